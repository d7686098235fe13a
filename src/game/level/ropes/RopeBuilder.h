#pragma once
// A rope that carries the bodies hanging on it. So far its climbers: attaching one (kinematic,
// the rope's path link as its own, a weight from where it touched, the character's on-rope bool)
// and releasing it (back to physics with the release push, no weight, no path, the bool cleared).
// Its segments are its children in order from the top, each with a rigidbody; its top anchor is
// the object the top segment hangs from. The carrying along the path comes with the ropes.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Prelude.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

class RopeBodyLink;

class RopeBuilder : public MonoBehaviour {
    ENGINE_COMPONENT(RopeBuilder, MonoBehaviour)
public:
    static constexpr const char* kOnRopeParameter = "OnRope";

    RopeBuilder() = default;
    void Reflect(Reflector& r) override;

    // Refuses (false) a link that already hangs on a rope, this one or another.
    bool AttachClimber(const Ref<RopeBodyLink>& link);
    // Releases a link that hangs on this rope; in every case it leaves the climber list.
    void ReleaseClimber(const Ref<RopeBodyLink>& link);
    const std::vector<Ref<RopeBodyLink>>& get_Climbers() const { return climbers_; }
    // Where the point lies along the rope, 0..1: on the linked path when there is one, else
    // between the rope's ends (0 without both).
    float WeightAt(const Vector3& point) const;
    // The segments: the children, from the top.
    int get_SegmentCount() const;
    // The segment's rigidbody; none for a child without one or an index outside the rope.
    Ref<Rigidbody> GetSegmentBody(int index) const;
    Ref<Transform> get_TopAnchor() const { return topAnchor; }

    // The path the climbers ride; handed to each as its own path link.
    Ref<BezierPathLink> pathLink;
    Ref<Transform> pathStart;
    Ref<Transform> pathEnd;
    float releaseStrength = 1.0f;
    Ref<Transform> topAnchor;

private:
    std::vector<Ref<RopeBodyLink>> climbers_;
};

}  // namespace game
