/*
 * Turns the flow volumes an object is in into motion along world x. Volume callbacks fill
 * volumes_; each Update then prunes that list, derives TargetSpeed from it, checks the threshold,
 * eases Speed toward the target and passes the result to ApplySpeed. The base class fixes this
 * order, and the two derived movers replace single steps: where to sample, how to average, how to
 * move and what the threshold does. Threshold callbacks run inside the target step, before the
 * motion of the same frame.
 */
#include "game/characters/motor/VolumeDrivenMover.h"

#include <algorithm>
#include <limits>

#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/TriggerVolumeGizmo.h"

namespace game {

namespace {
constexpr int kThresholdIndex = 2;
}  // namespace

// ---- VolumeDrivenMover -------------------------------------------------------------------

void VolumeDrivenMover::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SpeedChangeRate", SpeedChangeRate);
    r.Field("WakeInterval", WakeInterval);
}

// Both derived movers call this first from their own Awake, so that the volume list, the body and
// the running wake timer are ready before they look up their own component.
void VolumeDrivenMover::Awake() {
    volumes_.clear();
    body_ = GetComponent<Rigidbody>();
    wakeTimer_ = GameTimer();
    wakeTimer_.Start();
}

// Runs on every stay, so the handle search keeps a volume from being listed twice and counted
// twice in the average. The report transform is refreshed even for a volume already listed, so it
// belongs to the volume that reported last, and RemoveVolume does not clear it.
void VolumeDrivenMover::AddVolume(const Ref<TriggerVolumeGizmo>& volume) {
    if (!volume) return;
    const auto same = [&](const Ref<TriggerVolumeGizmo>& v) { return v.SameHandle(volume); };
    if (std::find_if(volumes_.begin(), volumes_.end(), same) == volumes_.end()) volumes_.push_back(volume);
    LastVolumeTransform = volume->GetReportTransform();
}

void VolumeDrivenMover::RemoveVolume(const Ref<TriggerVolumeGizmo>& volume) {
    const auto same = [&](const Ref<TriggerVolumeGizmo>& v) { return v.SameHandle(volume); };
    volumes_.erase(std::remove_if(volumes_.begin(), volumes_.end(), same), volumes_.end());
}

void VolumeDrivenMover::PruneVolumes() {
    volumes_.erase(std::remove_if(volumes_.begin(), volumes_.end(), [](const Ref<TriggerVolumeGizmo>& v) { return !v; }),
                   volumes_.end());
}

// Scaling by the frame time makes the speed a rate per second: 3 at a frame time of 0.02 moves the
// object 0.06 along world x, whatever its rotation.
void VolumeDrivenMover::ApplySpeed(float speed) {
    transform()->Translate(Vector3(speed * Time::deltaTime(), 0.0f, 0.0f), Space::World);
}

Vector3 VolumeDrivenMover::GetSamplePosition() { return transform()->position(); }

float VolumeDrivenMover::Threshold() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    // Index 2 needs a table of at least three entries. With a shorter table or no manager the
    // threshold is infinite, which a finite target cannot reach.
    if (!manager || manager->speedTable.size() <= static_cast<size_t>(kThresholdIndex))
        return std::numeric_limits<float>::infinity();
    return manager->speedTable[kThresholdIndex];
}

// The list must not be empty, as its size is the divisor; UpdateTarget returns before calling this
// when it is. With two listed volumes, of which only one contains the point and gives 4, the
// result is 4 / 2 = 2.
float VolumeDrivenMover::SpeedAt(const Vector3& point) const {
    float sum = 0.0f;
    for (const Ref<TriggerVolumeGizmo>& volume : volumes_)
        if (volume && volume->IsInsideRange(point.x, point.y)) sum += volume->EvaluateProgress(point.x, point.y);
    // Over every listed volume, not only those that contain the point.
    return sum / static_cast<float>(volumes_.size());
}

void VolumeDrivenMover::UpdateTarget() {
    PruneVolumes();
    // Without volumes the target keeps its last value and the threshold check is skipped, so
    // neither callback runs.
    if (volumes_.empty()) return;
    TargetSpeed = SpeedAt(GetSamplePosition());
    CheckThreshold();
}

// Compares the target, not the eased Speed, so the reaction can come before the object moves that
// fast. With a threshold of 5, targets of 4, 5, 3 and 2 on successive frames call nothing,
// Reached, Left and Left.
void VolumeDrivenMover::CheckThreshold() {
    const float threshold = Threshold();
    if (TargetSpeed >= threshold) {
        ThresholdReached = true;
        OnThresholdReached(threshold);
    } else if (ThresholdReached) {
        OnThresholdLeft(threshold);
    }
}

void VolumeDrivenMover::Update() {
    // The threshold callbacks run other objects' code, which may destroy this mover; the check
    // after UpdateTarget stops the frame before its members are used again.
    const Ref<VolumeDrivenMover> alive(this);
    UpdateTarget();
    if (!alive) return;
    if (body_ && wakeTimer_.HasElapsed(WakeInterval)) {
        if (body_->IsSleeping()) body_->WakeUp();
        wakeTimer_.Start();
    }
    // Covers a share of the remaining gap each frame: at a rate of 2 and a frame time of 0.02 that
    // is 4 percent, so from 0 toward 5 the first step gives 0.2.
    Speed = Mathf::Lerp(Speed, TargetSpeed, SpeedChangeRate * Time::deltaTime());
    ApplySpeed(Speed);
}

// ---- SegmentVolumeMover ------------------------------------------------------------------

void SegmentVolumeMover::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SamplePoints", SamplePoints);
}

void SegmentVolumeMover::Awake() {
    VolumeDrivenMover::Awake();
    segment_ = GetComponent<TraversalSegment>();
    // The mover keeps running after this report: without a segment ApplySpeed has no end to check
    // and the threshold callbacks do nothing.
    if (!segment_) SetupFault::Report(*this, "SegmentVolumeMover without a TraversalSegment on its object");
}

// Averages twice: first over the volumes that contain a point, then over the sample points. Unlike
// SpeedAt, a volume that misses the point does not lower that point's value. If three points get 2
// and 4, only 3, and nothing, the target is (3 + 3 + 0) / 3 = 2.
void SegmentVolumeMover::UpdateTarget() {
    PruneVolumes();
    if (volumes_.empty() || SamplePoints.empty()) return;
    float sum = 0.0f;
    for (const Ref<Transform>& point : SamplePoints) {
        if (!point) continue;
        const Vector3 p = point->position();
        float inside = 0.0f;
        int count = 0;
        for (const Ref<TriggerVolumeGizmo>& volume : volumes_)
            if (volume && volume->IsInsideRange(p.x, p.y)) {
                inside += volume->EvaluateProgress(p.x, p.y);
                ++count;
            }
        if (count > 0) sum += inside / static_cast<float>(count);
    }
    // Points outside all volumes, and empty entries in SamplePoints, still count in the divisor,
    // so an object only partly in the flow is carried more slowly.
    TargetSpeed = sum / static_cast<float>(SamplePoints.size());
    CheckThreshold();
}

void SegmentVolumeMover::ApplySpeed(float speed) {
    if (segment_) {
        // Only motion toward the blocked end is dropped; the other direction stays open. Speed
        // goes on easing in Update meanwhile, so once the end is free the object moves at the
        // speed reached by then.
        if (speed > 0.0f && segment_->IsPositiveEndBlocked()) return;
        if (speed < 0.0f && segment_->IsNegativeEndBlocked()) return;
    }
    VolumeDrivenMover::ApplySpeed(speed);
}

void SegmentVolumeMover::OnThresholdReached(float /*threshold*/) {
    if (segment_) segment_->ForEachLinkedA();
}

void SegmentVolumeMover::OnThresholdLeft(float /*threshold*/) {
    if (segment_) segment_->ForEachLinkedB();
}

// ---- CharacterVolumeMover ----------------------------------------------------------------

void CharacterVolumeMover::Awake() {
    VolumeDrivenMover::Awake();
    controller_ = GetComponent<CharacterAnimBase>();
    if (!controller_) SetupFault::Report(*this, "CharacterVolumeMover without a CharacterAnimBase on its object");
}

// The early return also skips pruning and the threshold check. Update still eases Speed and calls
// ApplySpeed during that time.
void CharacterVolumeMover::UpdateTarget() {
    // On a traversal segment the segment carries the character: the target stays as it was.
    if (controller_ && controller_->HasCurrentTraversal()) return;
    VolumeDrivenMover::UpdateTarget();
}

void CharacterVolumeMover::ApplySpeed(float speed) {
    // The controller does the moving, so without one the character stays put instead of falling
    // back to a transform move.
    if (controller_) controller_->AddExternalOffset(Vector3(speed * Time::deltaTime(), 0.0f, 0.0f));
}

Vector3 CharacterVolumeMover::GetSamplePosition() {
    return controller_ ? controller_->GetMotorPosition() : VolumeDrivenMover::GetSamplePosition();
}

// Runs on every frame at or above the threshold, so the guards are tested anew each time: the
// motor must be overridden and no dive requested. The animator bool has further conditions of its
// own, but OnCurrentVolume is called whether or not it was set.
void CharacterVolumeMover::OnThresholdReached(float /*threshold*/) {
    if (!controller_ || !controller_->get_IsMotorOverridden() || controller_->get_diveRequested()) return;
    const Ref<CharacterAnimBase> c = controller_;
    if (c->IsReadyForCurrent() && c->EnsureAnimator()) c->SetBool(kCurrentParameter, true);
    if (!c) return;
    c->OnCurrentVolume(LastVolumeTransform ? LastVolumeTransform->position() : GetSamplePosition());
}

}  // namespace game
