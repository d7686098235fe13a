/*
 * Turns position changes into a velocity and a smoothed average. Update and FixedUpdate both offer
 * a step, but UseFixedTime lets only one of them call Sample, which measures against the position
 * and time left by the previous sample or Reset.
 */
#include "game/core/VelocityTracker.h"

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"

namespace game {

void VelocityTracker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ShowGraphs", ShowGraphs);
    r.Field("SampleCount", SampleCount);
    r.Field("UseFixedTime", UseFixedTime);
}

void VelocityTracker::Awake() {
    // Keeps the capacity at 1 or more, as Sample divides by it. Later changes to SampleCount do
    // not resize the history.
    if (SampleCount < 1) SampleCount = 1;
    history_ = std::make_unique<RingBuffer<Vector3>>(SampleCount);
    Reset();
}

void VelocityTracker::Update() {
    if (!UseFixedTime) Sample();
}

void VelocityTracker::FixedUpdate() {
    if (UseFixedTime) Sample();
}

void VelocityTracker::Reset() {
    if (history_) history_->Fill(Vector3::zero);
    lastSampleTime_ = Time::time();
    lastPosition_ = GetPosition();
    smoothedVelocity_ = Vector3::zero;
    currentVelocity_ = Vector3::zero;
}

Vector3 VelocityTracker::GetPosition() const { return transform()->position(); }

void VelocityTracker::Sample() {
    const float t = UseFixedTime ? Time::fixedTime() : Time::time();
    const float interval = t - lastSampleTime_;
    lastInterval_ = interval;
    // A skipped step still records position and time below, so the next one measures only its own
    // movement. A zero interval also leaves the velocities as they were.
    if (skipNextSample_) {
        skipNextSample_ = false;
    } else if (interval > 0.0f && history_) {
        currentVelocity_ = (GetPosition() - lastPosition_) / interval;
        history_->Add(currentVelocity_);
        // Slots not written since the last reset count as zero, so speed builds up.
        Vector3 sum = Vector3::zero;
        for (const Vector3& v : history_->get_Items()) sum += v;
        // Divides by the capacity: with 5 slots, one sample of 10 after a reset gives 2.
        smoothedVelocity_ = sum / float(history_->get_Capacity());
    }
    lastPosition_ = GetPosition();
    lastSampleTime_ = t;
}

}  // namespace game
