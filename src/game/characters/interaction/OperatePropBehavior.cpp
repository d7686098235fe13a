/*
 * Runs two interactions that start with the base approach and then follow the interact control
 * frame by frame. One attaches the character to an animated prop and steps its playback; the other
 * writes a timed progress into a curve animation while the fox and the target's box collider
 * follow it. In both, a refusing Begin hands control back to the sensor and returns false. Both
 * Updates hold a reference to their own component and test it after calls that may destroy it.
 */
#include "game/characters/interaction/OperatePropBehavior.h"

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/TimedMorphBase.h"
#include "game/core/DebugLog.h"
#include "game/level/paths/PathConstraint.h"
#include "game/level/props/AnimatedPropBehaviour.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
// Only magnitudes strictly above this count as moving for the prop.
constexpr float kMovingMagnitude = 0.1f;

// Without a controller or an input provider nothing counts as a release, so the interaction keeps
// running.
bool InteractReleased(const Ref<CharacterAnimBase>& controller) {
    IPlayableCharacter* input = controller ? controller->get_InputProvider() : nullptr;
    return input != nullptr && input->WasInteractReleased(true);
}
}  // namespace

// ---- OperatePropBehavior -----------------------------------------------------------------

OperatePropBehavior::OperatePropBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

// The prop is checked before the base Begin, so a refusal at this point has taken nothing from the
// target and only the sensor must be freed.
bool OperatePropBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    Released = false;
    Prop = target ? target->GetComponent<AnimatedPropBehaviour>() : Ref<AnimatedPropBehaviour>();
    if (!Prop || Prop->IsTimerRunning()) {
        Trace(Prop ? "refused: the prop still plays" : "refused: no prop");
        Prop = nullptr;
        EndInteraction();
        return false;
    }
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    Prop->Attach(gameObject());
    if (LookAt) LookAt->set_Enabled(false);
    DebugLog::Log(gameObject()->name() + ": operates " + target->name());
    return true;
}

void OperatePropBehavior::Update() {
    if (!IsActive) return;
    const Ref<OperatePropBehavior> alive(this);
    TurnToTarget();
    if (!alive) return;
    // A release during the approach is remembered: Released stays true, and the interaction ends
    // in the first Update that finds the turn timer stopped. A later release ends it in the same
    // frame, after the playback step.
    if (Target && InteractReleased(Controller)) {
        if (Prop) Prop->UpdatePlayback();
        Released = true;
    }
    if (!alive) return;
    if (!TurnTimer.IsRunning() && Released) {
        End();
        if (alive) EndInteraction();
        return;
    }
    if (Prop && Controller) Prop->set_Moving(Controller->get_MoveMagnitude() > kMovingMagnitude);
}

// Does not free the sensor; the caller follows with EndInteraction.
void OperatePropBehavior::End() {
    GrabbingBehavior::End();
    if (LookAt) LookAt->set_Enabled(true);
    Prop = nullptr;
    DebugLog::Log(gameObject()->name() + ": stops operating");
}

// ---- CurveDriveBehavior ------------------------------------------------------------------

CurveDriveBehavior::CurveDriveBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
    DriveSpeed = 4.0f;
}

void CurveDriveBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("DriveSpeed", DriveSpeed);
}

void CurveDriveBehavior::Awake() {
    GrabbingBehavior::Awake();
    // Null for any other controller, which is what makes Begin refuse.
    Fox = Controller.As<FoxAnimController>();
    DriveTimer = GameTimer();
}

void CurveDriveBehavior::SetDriveBool(bool value) {
    if (Fox && Fox->EnsureAnimator()) Fox->SetBool(kDriveParameter, value);
}

bool CurveDriveBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    // Only the fox drives.
    if (!Fox) {
        Trace("refused: not the fox");
        EndInteraction();
        return false;
    }
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    DebugLog::Log(gameObject()->name() + ": drives " + target->name());
    Drive = target ? target->GetComponent<CurveTimerAnimation>() : Ref<CurveTimerAnimation>();
    if (Drive) {
        // With a fraction of 0.75, a fox at x 0 and a drive at x 8 give a path end at x 6, and a
        // box 2 wide is to shrink to 0.5.
        const float approach = zone ? zone->consumeFraction : 0.75f;
        DriveStart = transform()->position();
        DriveEnd = Vector3::Lerp(DriveStart, Drive->transform()->position(), approach);
        if (const Ref<BoxCollider> box = target->GetComponent<BoxCollider>()) {
            BoxSizeStart = box->size().x;
            BoxSizeEnd = box->size().x * (1.0f - approach);
            BoxCenterStart = box->center().y;
        }
        StartProgress = Drive->get_Progress();
        // The base Begin has already taken the target's body, so this refusal goes through End,
        // which gives it back and frees the sensor too.
        if (StartProgress >= 1.0f) {
            Trace("refused: the drive is complete");
            End();
            return false;
        }
        // Only the remaining share of the time is used: from progress 0.25 with an approach time
        // of 4, the drive lasts 3.
        DriveDuration = (1.0f - StartProgress) * (zone ? zone->approachTime : 0.0f);
        DriveTimer.Start();
    }
    SetDriveBool(true);
    return true;
}

void CurveDriveBehavior::Update() {
    if (!IsActive) return;
    const Ref<CurveDriveBehavior> alive(this);
    TurnToTarget();
    if (!alive || !Target) return;
    if (InteractReleased(Controller)) {
        End();
        return;
    }
    if (!Drive || !DriveTimer.IsRunning()) return;
    if (DriveTimer.HasElapsed(DriveDuration)) {
        // A completed drive stands at its end, so that a later one is refused.
        ApplyProgress(1.0f, false);
        if (Fox && Fox->FoxEvent.IsSet()) Fox->RaiseFoxEvent(kDriveCompleted, Drive);
        // Listeners of the event may destroy this component, so it is tested before its members
        // are used again.
        if (!alive) return;
        SetTargetHeld(false, true);
        DriveTimer.Stop();
        End();
        return;
    }
    // From a start of 0.25 with a duration of 3, an elapsed 1.5 gives 0.25 + 0.75 * 0.5 = 0.625. A
    // zero duration goes straight to 1 instead of dividing by it.
    ApplyProgress(DriveDuration > 0.0f ? StartProgress + (1.0f - StartProgress) * DriveTimer.get_Elapsed() / DriveDuration
                                       : 1.0f,
                  true);
}

void CurveDriveBehavior::ApplyProgress(float progress, bool moveActor) {
    if (Drive) Drive->SetProgressDirect(progress);
    const Ref<BoxCollider> box = Target ? Target->GetComponent<BoxCollider>() : Ref<BoxCollider>();
    // Without a box or a zone only the drive's progress is written; the fox is not moved either.
    if (!box || !Zone) return;
    if (Zone->MoveActor != 0) {
        if (moveActor) {
            const Ref<Transform> self = transform();
            const Vector3 onPath = Vector3::Lerp(DriveStart, DriveEnd, progress);
            // Covers a share of the remaining gap, so the fox trails its path point: a frame time
            // of 0.02 and a speed of 4 close 8 percent of it.
            self->set_position(Vector3::Lerp(self->position(), onPath, Time::deltaTime() * DriveSpeed));
        }
        const Vector3 size = box->size();
        box->set_size(Vector3(Mathf::Lerp(BoxSizeStart, BoxSizeEnd, progress), size.y, size.z));
    }
    if (Zone->AdjustCenter != 0) {
        const Vector3 c = box->center();
        box->set_center(Vector3(c.x, Mathf::Lerp(BoxCenterStart, Zone->EndCenterY, progress), c.z));
    }
}

// Calls EndInteraction itself, before the base gives the target back, so callers do not add their
// own.
void CurveDriveBehavior::End() {
    SetDriveBool(false);
    const Ref<CurveDriveBehavior> alive(this);
    DriveTimer.Stop();
    EndInteraction();
    if (!alive) return;
    GrabbingBehavior::End();
    DebugLog::Log(gameObject()->name() + ": stops driving");
}

}  // namespace game
