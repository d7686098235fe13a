#pragma once
// Ambient flocks of flying creatures: a controller copies a member prefab a number of times,
// wanders its own place around its home point and keeps the member count in line with its
// setting; each member flies towards a target near the controller, turns smoothly, changes
// speed and wing-beat rate, now and then glides down below the flock and climbs back, and can
// switch between two clips of the legacy Animation on its model child.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/Coroutine.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace engine {
class Animation;
}

namespace game {

class FlockMember;

class FlockController : public MonoBehaviour {
    ENGINE_COMPONENT(FlockController, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void Tick();
    // A new place around home, and, when set, a scattered retarget of every member.
    void Roam();

    const std::vector<Ref<FlockMember>>& Members() const { return members_; }
    Vector3 HomePosition() const { return home_; }
    float RoamTimer() const { return roamTimer_; }

    // Must carry a FlockMember; copying one that does not is an invalid cast.
    Ref<GameObject> memberPrefab;
    int memberCount = 250;
    float spawnRadius = 3.0f;
    float heightSpread = 1.5f;
    float minSpeed = 6.0f;
    float maxSpeed = 10.0f;
    float minScale = 0.7f;
    float maxScale = 1.0f;
    float alternateClipChance = 0.0f;
    std::string alternateClip;
    std::string flightClip = kFlightClip;
    float descentDepth = 7.0f;
    float descentChance = 0.5f;
    float minTurnRate = 1.0f;
    float maxTurnRate = 2.0f;
    float arrivalRadius = 1.0f;
    float minFlapSpeed = 2.0f;
    float maxFlapSpeed = 4.0f;
    float roamInterval = 10.0f;
    int roamRadius = 25;
    int roamHeight = 5;
    bool followMembers = false;
    bool scatterOnRoam = false;
    float scatterDelay = 1.5f;
    bool pitchInFlightClip = false;
    bool pitchInAlternateClip = false;

    static constexpr const char* kFlightClip = "Fly";
    // A following member this close makes the controller roam at once.
    static constexpr float kFollowDistance = 1.0f;

protected:
    void Start() override;
    void Update() override { Tick(); }

private:
    friend class FlockMember;
    Ref<FlockMember> SpawnMember();
    // A point inside the spawn sphere, its height within the height spread.
    Vector3 PointAround() const;

    std::vector<Ref<FlockMember>> members_;
    Vector3 home_;
    float roamTimer_ = 0.0f;
};

class FlockMember : public MonoBehaviour {
    ENGINE_COMPONENT(FlockMember, MonoBehaviour)
public:
    void Tick();
    // Waits `delay` seconds (at least one frame), then picks the next leg. Safe to start on
    // another component: it ends quietly when the member is gone by then.
    Coroutine Retarget(float delay);

    Ref<FlockController> get_Controller() const { return controller_; }
    void set_Controller(const Ref<FlockController>& c) { controller_ = c; }

    Vector3 target;
    int speed = 10;
    bool descending = true;
    float retargetTimer = 0.0f;
    float turnRate = 0.0f;
    bool alternateClipActive = true;

    // The child that holds the model and its legacy Animation.
    static constexpr const char* kModelChild = "Model";
    // Above a glider's current target by less than this, its clips slow to a glide.
    static constexpr float kGlideSlowBand = 25.0f;
    static constexpr float kGlideClipSpeed = 0.1f;

protected:
    void Start() override;
    void Update() override { Tick(); }

private:
    static Coroutine RetargetAfter(Ref<FlockMember> self, float delay);
    void ChooseLeg();
    Ref<engine::Animation> ModelAnimation() const;

    Ref<FlockController> controller_;
};

}  // namespace game
