/*
 * Divides the animator's root motion by the time it covered, keeps the result in a ring buffer and
 * averages that. Start has to run first, since it makes the buffer; until then only the base
 * tracker samples.
 */
#include "game/characters/vitals/RootMotionRelay.h"

#include "engine/animation/Animator.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void RootMotionRelay::Start() {
    animator = GetComponent<Animator>();
    controller = GetComponent<CharacterAnimBase>();
    if (SampleCount < 1) SampleCount = 1;
    rootSamples.emplace(SampleCount);
    rootSamples->Fill(Vector3::zero);
}

void RootMotionRelay::Sample() {
    // The interval the base measured at its previous sample: the animator's last root motion
    // covered it.
    const float interval = get_LastInterval();
    if (animator && controller && rootSamples && !get_SkipNextSample() && interval > 0.0f) {
        // In the air the last ground sample is stored again each time, so the mean settles on the
        // take-off velocity.
        const Vector3 v = controller->airborneFlag ? lastRootSample : animator->deltaPosition() / interval;
        rootSamples->Add(v);
        lastRootSample = v;
        Recompute();
    }
    VelocityTracker::Sample();
}

void RootMotionRelay::Recompute() {
    if (!animator || !controller || (!animator->applyRootMotion() && !controller->airborneFlag)) {
        rootVelocity = get_Velocity();
        return;
    }
    const int capacity = rootSamples ? rootSamples->get_Capacity() : 0;
    if (capacity <= 0) {
        rootVelocity = Vector3::zero;
        return;
    }
    Vector3 sum = Vector3::zero;
    for (const Vector3& s : rootSamples->get_Items()) sum += s;
    // With 4 slots and a first sample of 8, the mean is 2.
    rootVelocity = sum / static_cast<float>(capacity);
}

}  // namespace game
