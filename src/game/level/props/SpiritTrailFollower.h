#pragma once
// Follows the path a character walked: it samples the character's pose at an interval, keeps
// the newest samples of its trail duration and eases toward the point of the trail a time
// delay (mode 1) or a distance behind the character. A follower under a spirit moves only
// while the character's spirit anchor accepts that spirit and no nearer spirit reaches for it.
// The look path volume finds it and steers its look-at controller.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class SpiritAnchor;
class SpiritObject;

class TrailSample {
public:
    TrailSample(const Vector3& p, const Quaternion& r, float t) : position(p), rotation(r), time(t) {}
    Vector3 position;
    Quaternion rotation;
    float time = 0.0f;
};

class SpiritTrailFollower : public MonoBehaviour {
    ENGINE_COMPONENT(SpiritTrailFollower, MonoBehaviour)
public:
    static constexpr int kTimeMode = 1;
    static constexpr const char* kDelayWarning = "SpiritTrailFollower: the time delay is longer than the trail";

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDrawGizmos() override;

    // Whether the anchor takes this follower's spirit now (and it becomes the current one).
    bool AttachTest(const Vector3& v);
    int Capacity() const;
    const std::vector<TrailSample>& get_Trail() const { return trail; }

    int player = 0;
    Ref<Transform> explicitTarget;
    Vector3 offset;
    float sampleInterval = 0.1f;
    float trailDuration = 2.0f;
    int mode = 0;
    float timeDelay = 0.25f;
    float followDistance = 1.0f;
    float smoothTime = 0.25f;
    float maximumSpeed = 3.0f;
    bool rotate = true;
    float attachRange = 4.0f;
    float leashRadius = -1.0f;

    Ref<Transform> target;
    std::vector<TrailSample> trail;
    GameTimer sampleTimer;
    Vector3 velocity;
    Vector3 startPosition;
    Ref<SpiritAnchor> anchor;
    Ref<SpiritObject> spirit;
    // The trail point it headed for last (its goal before smoothing).
    Vector3 lastGoal;
};

}  // namespace game
