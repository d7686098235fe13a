#pragma once
// Objects that flow volumes (FlowVolume) carry along the world x axis. A volume joins a mover
// while the mover stays in it and leaves when it exits; each frame the mover averages the speeds
// the volumes give at its sample point over the number of volumes it is in, eases its speed
// toward that target and moves. Once the target has reached the threshold (the third entry of
// the game manager's speed table) the mover reacts: OnThresholdReached while at or above it,
// OnThresholdLeft on every frame below it after that (the reached flag is never cleared).
//
// - VolumeDrivenMover moves its own transform.
// - SegmentVolumeMover moves an object bound to a traversal segment, sampling several points,
//   never toward a blocked end; the threshold switches the segment's linked animator bools.
// - CharacterVolumeMover hands the motion to the character's controller as external offset and
//   keeps its target while the character rides a traversal segment.
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerVolumeGizmo.h"

namespace game {

class CharacterAnimBase;
class TraversalSegment;

class VolumeDrivenMover : public MonoBehaviour, public IFlowVolumeListener {
    ENGINE_COMPONENT(VolumeDrivenMover, MonoBehaviour)
public:
    VolumeDrivenMover() = default;
    void Reflect(Reflector& r) override;

    // The flow volume's calls: it joins on every stay (once) and leaves on the exit.
    void OnFlowVolumeStay(FlowVolume* volume) override { AddVolume(Ref<TriggerVolumeGizmo>(volume)); }
    void OnFlowVolumeExit(FlowVolume* volume) override { RemoveVolume(Ref<TriggerVolumeGizmo>(volume)); }

    // ---- overridable operations, in slot order ----
    void Awake() override;
    virtual void AddVolume(const Ref<TriggerVolumeGizmo>& volume);
    virtual void RemoveVolume(const Ref<TriggerVolumeGizmo>& volume);
    virtual void ApplySpeed(float speed);
    virtual void UpdateTarget();
    virtual void OnThresholdReached(float /*threshold*/) {}
    virtual void OnThresholdLeft(float /*threshold*/) {}
    virtual Vector3 GetSamplePosition();

    void Update() override;

    float get_Speed() const { return Speed; }
    float get_TargetSpeed() const { return TargetSpeed; }
    bool get_ThresholdReached() const { return ThresholdReached; }
    Vector3 get_Position() const { return transform()->position(); }
    const std::vector<Ref<TriggerVolumeGizmo>>& get_Volumes() const { return volumes_; }
    Ref<Transform> get_LastVolumeTransform() const { return LastVolumeTransform; }
    // The third entry of the game manager's speed table (never reached without one).
    static float Threshold();

    float SpeedChangeRate = 2.0f;
    float WakeInterval = 0.5f;

protected:
    // Drops volumes destroyed while the mover was in them (they never report the exit).
    void PruneVolumes();
    // The mean speed of the listed volumes that contain the point.
    float SpeedAt(const Vector3& point) const;
    void CheckThreshold();

    std::vector<Ref<TriggerVolumeGizmo>> volumes_;
    Ref<Transform> LastVolumeTransform;
    Ref<Rigidbody> body_;
    GameTimer wakeTimer_;
    float TargetSpeed = 0.0f;
    float Speed = 0.0f;
    bool ThresholdReached = false;
};

class SegmentVolumeMover : public VolumeDrivenMover {
    ENGINE_COMPONENT(SegmentVolumeMover, VolumeDrivenMover)
public:
    SegmentVolumeMover() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void ApplySpeed(float speed) override;
    void UpdateTarget() override;
    void OnThresholdReached(float threshold) override;
    void OnThresholdLeft(float threshold) override;

    Ref<TraversalSegment> get_Segment() const { return segment_; }

    std::vector<Ref<Transform>> SamplePoints;

private:
    Ref<TraversalSegment> segment_;
};

class CharacterVolumeMover : public VolumeDrivenMover {
    ENGINE_COMPONENT(CharacterVolumeMover, VolumeDrivenMover)
public:
    // The controller's animator bool raised when a current takes a swimming character.
    static constexpr engine::AnimatorParameterId kCurrentParameter{"InCurrent"};

    CharacterVolumeMover() = default;

    void Awake() override;
    void ApplySpeed(float speed) override;
    void UpdateTarget() override;
    Vector3 GetSamplePosition() override;
    void OnThresholdReached(float threshold) override;

private:
    Ref<CharacterAnimBase> controller_;
};

}  // namespace game
