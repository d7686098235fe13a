#pragma once
// Operating an animated prop (behaviour index 3) and driving a curve-timed object (index 5).
//
// OperatePropBehavior: the prop on the target (an AnimatedPropBehaviour) plays its clip and
// each release of the interact control advances it; the first release after the approach has
// finished ends the operation. A prop still running its timer refuses a new one.
//
// CurveDriveBehavior (the fox's): drives the target's CurveTimerAnimation from its progress to
// the end over the remaining share of the zone's Duration, moves the fox along a path that ends
// ApproachFraction of the way to the target and shrinks the target's box collider as it goes;
// a completed drive raises the fox's event (kind 2), a release leaves the progress where it got
// to, so a later drive goes on from there.
#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/Math.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/core/GameTimer.h"

namespace game {

class AnimatedPropBehaviour;
class CurveTimerAnimation;
class FoxAnimController;

class OperatePropBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(OperatePropBehavior, GrabbingBehavior)
public:
    OperatePropBehavior();

    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    Ref<AnimatedPropBehaviour> get_Prop() const { return Prop; }
    bool get_Released() const { return Released; }

private:
    Ref<AnimatedPropBehaviour> Prop;
    bool Released = false;
};

class CurveDriveBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(CurveDriveBehavior, GrabbingBehavior)
public:
    // The fox's animator bool while it drives; the fox's event kind of a completed drive.
    static constexpr engine::AnimatorParameterId kDriveParameter{"Drive"};
    static constexpr int kDriveCompleted = 2;

    CurveDriveBehavior();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    Ref<CurveTimerAnimation> get_Drive() const { return Drive; }
    float get_StartProgress() const { return StartProgress; }
    float get_DriveDuration() const { return DriveDuration; }
    Vector3 get_DriveStart() const { return DriveStart; }
    Vector3 get_DriveEnd() const { return DriveEnd; }
    bool IsDriving() const { return DriveTimer.IsRunning(); }

    float DriveSpeed = 4.0f;

private:
    void SetDriveBool(bool value);
    // The progress written, the box shrunk (and the fox moved along its path) to match.
    void ApplyProgress(float progress, bool moveActor);

    Ref<FoxAnimController> Fox;
    Ref<CurveTimerAnimation> Drive;
    float StartProgress = 0.0f;
    float DriveDuration = 0.0f;
    GameTimer DriveTimer;
    Vector3 DriveStart;
    Vector3 DriveEnd;
    float BoxSizeStart = 0.0f;
    float BoxSizeEnd = 0.0f;
    float BoxCenterStart = 0.0f;
};

}  // namespace game
