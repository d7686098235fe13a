#pragma once
// The velocity tracker of an animated character. While the animator drives the character by
// root motion, or the character is airborne, RootVelocity is the mean of the animation's root
// motion over the last samples (the take-off motion carried on through the air); otherwise it
// is what the base tracker measured. The base tracker's own getters are unchanged.
#include <optional>

#include "game/core/Prelude.h"
#include "game/core/RingBuffer.h"
#include "game/core/VelocityTracker.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterAnimBase;

class RootMotionRelay : public VelocityTracker {
    ENGINE_COMPONENT(RootMotionRelay, VelocityTracker)
public:
    RootMotionRelay() = default;

    void Sample() override;

    Vector3 RootVelocity() const { return rootVelocity; }
    Vector3 RootVelocityXZ() const { return Vector3(rootVelocity.x, 0.0f, rootVelocity.z); }
    float RootVelocityY() const { return rootVelocity.y; }
    float RootSpeedXZ() const { return RootVelocityXZ().magnitude(); }
    // The last root-motion sample it stored (carried on while airborne).
    Vector3 get_StoredDelta() const { return lastRootSample; }

protected:
    void Start() override;

private:
    void Recompute();

    Ref<engine::Animator> animator;
    Ref<CharacterAnimBase> controller;
    // Slots not written yet count as zero: the mean ramps up over the first samples.
    std::optional<RingBuffer<Vector3>> rootSamples;
    Vector3 rootVelocity = Vector3::zero;
    Vector3 lastRootSample = Vector3::zero;
};

}  // namespace game
