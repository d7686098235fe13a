#pragma once
// A rope that carries the bodies hanging on it. So far its climbers: attaching one (kinematic,
// the rope as its path link, a weight from where it touched, the character's on-rope bool) and
// releasing it (back to physics with the release push, no weight, no path, the bool cleared).
// The rope's segments, its path and the carrying come with the ropes.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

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
    // Where the point lies between the rope's ends, 0..1 (0 without both ends).
    float WeightAt(const Vector3& point) const;

    Ref<Transform> pathStart;
    Ref<Transform> pathEnd;
    float releaseStrength = 1.0f;

private:
    std::vector<Ref<RopeBodyLink>> climbers_;
};

}  // namespace game
