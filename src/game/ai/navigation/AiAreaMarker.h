#pragma once
// A spot of interest of the AIs and of thrown props: a centre (its own position, or another
// transform's) and optional extra points. An AI asks whether an object is within a radius of it
// (planar, strict); game code lists every marker through the game root's AiAreaMarkerRegistry,
// which a marker joins at its awake and leaves when it is destroyed, unless it is unlisted.
// Kind 0 is carried by what lands on it, kind 1 is pulled in and tumbles with it (never seized),
// kind 2 is only marked. A projectile that sticks into the marker's object sends it
// kStuckMessage with itself as argument.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AiAreaMarker, MonoBehaviour)
public:
    static constexpr const char* kStuckMessage = "OnProjectileStuck";

    AiAreaMarker() = default;
    void Reflect(Reflector& r) override;

    // The centre transform's position, or the marker's own without one.
    Vector3 get_Position() const;
    // The centre transform, or the marker's own.
    Ref<Transform> get_CentreTransform() const;
    // Whether the object lies closer than the radius to the centre, or (with usePoints) to one of
    // the extra points that still exist; in x and y only, so depth does not count, and an object
    // exactly at the radius is outside.
    bool Contains(const Ref<Transform>& object, bool usePoints, float radius) const;
    // Takes the marked object out of the motion: its CharacterMotor, or its Rigidbody when it
    // has no motor, is destroyed.
    void RemoveBody();
    // The name thrown props called it by.
    void Remove() { RemoveBody(); }
    void OnProjectileStuck(Ref<Object> projectile);
    int get_StuckCount() const { return stuckCount_; }

    // The centre transform.
    Ref<Transform> anchor;
    std::vector<Ref<Transform>> points;
    // Set: the marker neither joins nor leaves the registry.
    bool unlisted = false;
    // 0, 1 or 2; markers of kind 1 are never seized.
    int Kind = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int stuckCount_ = 0;
};

}  // namespace game
