// CharacterAnimBase: the requests and switches that the interaction system, the input sources,
// the AI, level scripts and trigger volumes leave for the character's states: offered actions,
// the cancel and reset of an interaction, the action bools, the half turn around a pivot, the
// capsule curves, root motion, the mode flags' operations and the input queries.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/vitals/PlayerInputProvider.h"

namespace game {

namespace {
// A half turn whose share of the state is this short turns nothing.
constexpr float kMinTurnDuration = 0.00001f;
constexpr float kHalfTurn = 180.0f;
}  // namespace

// ---- input sources -----------------------------------------------------------------------

void CharacterAnimBase::SetInputSource(int player) {
    InputProvider = std::make_unique<PlayerInputProvider>(player, Ref<CharacterAnimBase>(this));
    OnInputSourceChanged();
}

// ---- offered actions and interaction -----------------------------------------------------

void CharacterAnimBase::SetActionSlot(int index, bool value) {
    if (index >= 0 && index < kOfferedActionCount) offeredActions[size_t(index)] = value;
}

bool CharacterAnimBase::IsActionSlotSet(int index) const {
    return index >= 0 && index < kOfferedActionCount && offeredActions[size_t(index)];
}

bool CharacterAnimBase::IsTopOfferedAction(int index) const {
    for (int i = 0; i <= index && i < kOfferedActionCount; ++i)
        if (offeredActions[size_t(i)]) return i == index;
    return false;
}

void CharacterAnimBase::CancelInteraction() {
    // A running behaviour ends as if its control were released; nothing is queued without one,
    // so that a later behaviour does not end at once.
    if (interactionSensor && interactionSensor->HasActiveBehaviour()) queuedInteractRelease = true;
    ClearOfferedActions();
    if (interactionSensor) interactionSensor->ClearCandidate();
    speedOverride = secondarySpeedOverride = -1.0f;
    interactionAmount = 0.0f;
}

void CharacterAnimBase::ResetInteractionInput() {
    InputX = MoveValue = 0.0f;
    speedOverride = secondarySpeedOverride = -1.0f;
    interactionAmount = 0.0f;
    SetBool(kRequestParameter, false);
    queuedJump = false;
}

// ---- action bools ------------------------------------------------------------------------

void CharacterAnimBase::SetActionBool(bool on) {
    if (!on || (IsMotorOverridden && OverrideHoldsActionBool())) return;
    SetBool(kActionParameter, true);
    actionTimer_.Start();
}

void CharacterAnimBase::SetAction(bool on) {
    const Ref<CharacterAnimBase> alive(this);
    if (on) {
        // In the wind a stay zone holds the character with the other action.
        if (wind_.windEnabled && inStayZone) {
            SetBool(kAltActionParameter, true);
            return;
        }
        SetBool(kActionParameter, true);
        RaiseCharacterEvent(ActionChanged, this, [] { return BehaviorEventArgs(Ref<GameObject>(), true); });
        return;
    }
    if (wind_.windEnabled) SetBool(kAltActionParameter, false);
    else RaiseCharacterEvent(ActionChanged, this, [] { return BehaviorEventArgs(Ref<GameObject>(), false); });
    if (alive) SetBool(kActionParameter, false);
}

// ---- the half turn -----------------------------------------------------------------------

void CharacterAnimBase::BeginTurnAround() {
    SetRotatePivot(motor ? motor->GetFreeCentre() : transform()->position());
    rotateAxis = transform()->up();
    rotateAroundPivot = true;
    SetLookEnabled(false);
    MoveSmoothVelocity = 0.0f;
    StartTurnTimer();
    SetApplyRootMotion(false);
    IsBusy = true;
    rotatedDegrees = 0.0f;
}

void CharacterAnimBase::ResetActionState() {
    const Ref<CharacterAnimBase> alive(this);
    SetLookEnabled(true);
    SetAction(false);
    if (!alive) return;
    MoveSmoothVelocity = 0.0f;
    IsBusy = externalBusy = groundBelowFlag = false;
    SetApplyRootMotion(true);
    // After a half turn the drive keeps its direction in the world.
    slideDrive_.forwardSpeed = -slideDrive_.forwardSpeed;
    rotatedDegrees = 0.0f;
    scriptedTurnPending = false;
}

void CharacterAnimBase::SetRotatePivot(const Vector3& pivot) {
    rotatePivot = pivot;
    pivotParent = transform()->parent();
    pivotParentStart = pivotParent ? pivotParent->position() : Vector3::zero;
}

void CharacterAnimBase::RotateStep(bool useDirection, bool direction, bool throughMotor, float fraction) {
    const float speed = GetAnimatorSpeed();
    if (speed == 0.0f) return;
    const float length = (useCurrentStateLength ? CurrentStateInfo : NextStateInfo).length;
    const float duration = length * fraction / speed;
    const float sign = useDirection ? (direction ? -1.0f : 1.0f) : (IsFacingRight() ? -1.0f : 1.0f);
    const float angle = std::fabs(duration) <= kMinTurnDuration ? 0.0f : sign * kHalfTurn / duration * Time::deltaTime();
    if (rotatedDegrees >= kHalfTurn) return;
    const float size = std::min(std::fabs(angle), kHalfTurn - rotatedDegrees);
    rotatedDegrees += size;
    if (size == 0.0f) return;
    const float step = angle < 0.0f ? -size : size;
    // Around the pivot, which rides along in x with the platform it was taken on.
    Vector3 pivot = transform()->position();
    if (rotateAroundPivot) {
        pivot = rotatePivot;
        if (pivotParent) pivot.x += pivotParent->position().x - pivotParentStart.x;
    }
    if (throughMotor && motor) motor->RotateAroundSafe(pivot, rotateAxis, step);
    else transform()->RotateAround(pivot, rotateAxis, step);
}

// ---- capsule and root motion -------------------------------------------------------------

void CharacterAnimBase::ApplyCapsuleCurves(bool radius, bool height, bool centreY, bool centreZ) {
    CharacterMotor& m = Motor();
    // A share of 0 (a clip without the curve) leaves the capsule as it is.
    if (radius) {
        const float r = GetFloat(kCapsuleRadiusParameter) * m.get_StartRadius();
        if (!(r > 0.0f)) return;
        m.SetCapsuleRadius(r);
    }
    if (height) {
        const float h = GetFloat(kCapsuleHeightParameter) * m.get_StartHeight();
        if (!(h > 0.0f)) return;
        m.SetCapsuleHeight(h);
    }
    if (centreY || centreZ) {
        const Vector3 start = m.get_StartCenter();
        m.SetCapsuleCenter(Vector3(0.0f, start.y + (centreY ? GetFloat(kCapsuleCenterYParameter) : 0.0f),
                                   start.z + (centreZ ? GetFloat(kCapsuleCenterZParameter) : 0.0f)));
    }
}

void CharacterAnimBase::RestoreCapsule() { Motor().RestoreCapsuleSize(); }

void CharacterAnimBase::SetApplyRootMotion(bool on) {
    if (EnsureAnimator()) get_Animator()->set_applyRootMotion(on);
    TraceController(std::string("root motion ") + (on ? "True" : "False"));
}

bool CharacterAnimBase::IsApplyingRootMotion() { return EnsureAnimator() && get_Animator()->applyRootMotion(); }

// ---- snap move ---------------------------------------------------------------------------

void CharacterAnimBase::BeginSnapMove() {
    snapMoveStart = transform()->position();
    snapMoveDuration = snapMoveTarget && snapMoveSpeed > 0.0f
                           ? Vector3::Distance(snapMoveStart, snapMoveTarget->position()) / snapMoveSpeed
                           : 0.0f;
    snapMoveTimer_.Start();
}

bool CharacterAnimBase::StepSnapMove() {
    if (!snapMoveTarget || !snapMoveTimer_.IsRunning()) return true;
    const float t = snapMoveDuration > 0.0f ? Mathf::Clamp01(snapMoveTimer_.get_Elapsed() / snapMoveDuration) : 1.0f;
    transform()->set_position(Vector3::Lerp(snapMoveStart, snapMoveTarget->position(), t));
    if (t < 1.0f) return false;
    snapMoveTimer_.Stop();
    return true;
}

// ---- mode flags --------------------------------------------------------------------------

void CharacterAnimBase::SetFlagBool(bool value) {
    hangFlag = value;
    SetBool(kHangParameter, value);
}

void CharacterAnimBase::ForwardMotorFlag(bool value) {
    slope_.GroundAlignEnabled = value;
    if (!IsMotorOverridden) Motor().set_UprightSuppressed(value);
}

bool CharacterAnimBase::IsButton2Usable() const {
    if (!button2Flag) return true;
    return button2Console_ && button2Console_->get_IntValue() > 0;
}

bool CharacterAnimBase::IsMovementBlocked() {
    return wind_.inWindShelter || hangLock || hangBlocked || ledgeCatchBlocked || interactionLock || IsInBlockingState();
}

// ---- input queries -----------------------------------------------------------------------

bool CharacterAnimBase::IsJumpRequested() {
    if (inputLocked) return false;
    IPlayableCharacter* source = InputProvider.get();
    return source != nullptr && source->WasJumpPressed();
}

bool CharacterAnimBase::IsVerticalInputHeld(bool up) {
    if (verticalInputIgnored) return false;
    return up ? InputY > 0.5f : InputY < -0.5f;
}

bool CharacterAnimBase::WantsClimbUp() const {
    if (!ledges_.climbUpAllowed) return false;
    const float forward = InputX * GetFacingSign();
    return InputY > 0.5f || (InputY >= 0.0f && forward >= 0.1f) || (InputY >= -0.2f && forward >= 0.5f);
}

bool CharacterAnimBase::WantsDrop() const {
    return ledges_.dropAllowed && InputY < -0.5f;
}

}  // namespace game
