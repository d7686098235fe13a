/*
 * Runs the variant of the girl as a character of its own: it gives up the girl's manager slot at
 * start, registers its own set of animation states and picks either its companion AI or a player
 * as command source. The source in InputProvider drives the queries and requests, while the step
 * methods turn wind, sway, obstacles and spirits into position offsets and animator parameters.
 * The steps share the sway timer, so wind, turning or a linked object can interrupt the idle sway
 * and make it start again from wherever she then is. Base-class calls can end the object's life,
 * so several methods hold a reference to themselves and test it before going on.
 */
#include "game/characters/girl/GirlVariantAnimController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/GirlVariantCompanionAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/girl/GirlVariantStates.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterParamDriver.h"
#include "game/core/GameManager.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/level/wind/WindManager.h"

namespace game {

// ---- names ------------------------------------------------------------------------------

const std::array<const char*, GirlVariantAnimController::kVariantHashCount>& GirlVariantAnimController::VariantStateNames() {
    // The position in this array is the index VariantHash takes, so the order is fixed by the
    // registration tables: VariantHash(2) is "SpiritMove" and gets StateVariantHash2.
    static const std::array<const char*, kVariantHashCount> names = {
        "VariantFollow", "VariantWait", "SpiritMove", "SpiritStand", "VariantAction",
    };
    return names;
}

int GirlVariantAnimController::VariantHash(int index) {
    return NamedStateHash<&GirlVariantAnimController::VariantStateNames>(index);
}

const std::array<const char*, 3>& GirlVariantAnimController::KeptCurveEventNames() {
    // Two of the girl's own and the one she shares with the fox.
    static const std::array<const char*, 3> names = {"HandL", "HandR", "Shake"};
    return names;
}

void GirlVariantAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    // The key strings are independent of the member names: renaming a member leaves the key passed
    // to the reflector as it was.
    r.Field("startSideways", startSideways);
    r.Field("tuningA", tuningA);
    r.Field("facingTolerance", facingTolerance);
    r.Field("actionCheckRadius", actionCheckRadius);
    r.Field("aiTuningA", aiTuningA);
    r.Field("aiTuningB", aiTuningB);
    r.Field("linkedFollowRate", linkedFollowRate);
    r.Field("unstickMoveSpeed", unstickMoveSpeed);
    r.Field("followOffsetSource", followOffsetSource);
    r.Field("tuningB", tuningB);
    r.Field("unstickPushSpeed", unstickPushSpeed);
    r.Field("speedRatioMax", speedRatioMax);
    r.Field("swayCurveA", swayCurveA);
    r.Field("swayCurveX", swayCurveX);
    r.Field("swayCurveY", swayCurveY);
    r.Field("swayDuration", swayDuration);
    r.Field("swayFloatScale", swayFloatScale);
    r.Field("swayXScale", swayXScale);
    r.Field("swayYScale", swayYScale);
    r.Field("spiritModeSpeedFactor", spiritModeSpeedFactor);
    r.Field("spiritSteerRate", spiritSteerRate);
    r.Field("unstickDelay", unstickDelay);
    r.Field("windResponse", windResponse);
}

// ---- start-up ---------------------------------------------------------------------------

void GirlVariantAnimController::Awake() {
    GirlAnimController::Awake();
    // May stay unset; CanSpiritAttach, SetSpiritCarry and SpiritSteerStep each test it before use.
    spiritAnchor = GetComponent<SpiritAnchor>();
}

void GirlVariantAnimController::Start() {
    // Both the base start and the dispatched event may destroy her, so the handle is tested after
    // each before members are touched again.
    const Ref<GirlVariantAnimController> alive(this);
    GirlAnimController::Start();
    if (!alive) return;
    LeaveGirlSlot();
    unsticking = false;
    unstickTimer.Stop();
    DispatchEvent(false);
    if (!alive) return;
    variant1Active = false;
    swayTimer.Stop();
    if (motor) {
        // She collides with the same mask that UnstickStep probes with, and TryStartAction reads
        // this mask back from the motor.
        motor->set_CollisionMask(PhysicsLayerMasks::get_GroundCheckMask());
        motor->set_UprightSuppressed(true);
    }
    AddCurveEvent(kPulseCurveEvent);
    if (startSideways) SetFacing(get_FacingLeft());
}

void GirlVariantAnimController::LeaveGirlSlot() {
    // The girl's start offers her the girl's slot of the game manager, and with it player 1's
    // input. The variant is not the girl: she gives both back, so that her first refresh chooses
    // her source (her AI, or player 2).
    GameManager* manager = GameManager::get_ExistingInstance();
    // The slot is cleared only when it holds this very object. If another character has it, both
    // the slot and her current input source are left alone.
    if (manager == nullptr || !manager->GetCharacter(kCharacterId).SameHandle(gameObject())) return;
    manager->SetCharacter(kCharacterId, Ref<GameObject>());
    // An empty provider is what makes EnsureInputSource choose; with one in place it returns at
    // once.
    InputProvider.reset();
}

// Doesn't call the girl's version, so the curve events registered here are just the three kept
// names; Start adds the pulse event separately.
void GirlVariantAnimController::RegisterCurveEvents() {
    for (const char* name : KeptCurveEventNames()) AddCurveEvent(name);
}

// ---- state building -----------------------------------------------------------------------

namespace {
using V = GirlVariantAnimController;
using S = SharedCharacterStates;
using BS = CharacterAnimBase::BaseState;
}  // namespace

void GirlVariantAnimController::RegisterLeadStates() {
    RegisterState(0, CharacterAnimBase::StateHash(BS::Locomotion), MakeState<V::StateBaseHash0>(gameObject()));
}

void GirlVariantAnimController::RegisterBaseStates() {
    // Each row is a layer, a state hash and the factory for that state, so the table itself
    // creates no state object.
    const StateRow rows[] = {
        {0, CharacterAnimBase::StateHash(BS::SwimEnter), MakeState<V::StateBaseHash30>},
        {0, CharacterAnimBase::StateHash(BS::WaterJump), MakeState<V::StateBaseHash36>},
        {0, CharacterAnimBase::StateHash(BS::Swim), MakeState<V::StateBaseHash31>},
        {0, CharacterAnimBase::StateHash(BS::SwimJumpHeld), MakeState<V::StateBaseHash32>},
        {0, S::StateHash(12), MakeState<S::StateHash12>},
        {0, VariantHash(2), MakeState<V::StateVariantHash2>},
        {0, VariantHash(3), MakeState<V::StateVariantHash3>},
    };
    RegisterStates(rows);
}

void GirlVariantAnimController::BuildStates() {
    // Without layer maps no state is registered, but the parameter driver below is still applied.
    if (!LayerMaps.empty()) {
        RegisterLeadStates();
        RegisterBaseStates();
        // The rest of layer 0, then layer 1 when the animator has it.
        const StateRow rows[] = {
            {0, S::StateHash(4), MakeState<S::StateHash4>},
            {0, S::StateHash(20), MakeState<V::StateSharedHash20>},
            {0, S::StateHash(21), MakeState<V::StateSharedHash21>},
            {0, S::StateHash(22), MakeState<V::StateSharedHash22>},
            {0, S::StateHash(18), MakeState<V::StateSharedHash18>},
            {0, VariantHash(0), MakeState<V::StateVariantHash0>},
            {0, VariantHash(1), MakeState<V::StateVariantHash1>},
            {0, S::StateHash(15), MakeState<S::StateHash14>},
            {0, VariantHash(4), MakeState<V::StateVariantHash4>},
            {0, S::StateHash(35), MakeState<V::StateSharedHash35>},
            {1, CharacterAnimBase::StateHash(BS::Plain), MakeState<CharacterAnimStateH25>},
            {1, CharacterAnimBase::StateHash(BS::RuleAction1), MakeState<CharacterAnimStateRuleAction>},
            {1, CharacterAnimBase::StateHash(BS::RuleAction2), MakeState<CharacterAnimStateRuleAction>},
            {1, CharacterAnimBase::StateHash(BS::RuleAction3), MakeState<CharacterAnimStateRuleAction>},
        };
        RegisterStates(rows);
    }
    if (const Ref<CharacterParamDriver> driver = GetComponent<CharacterParamDriver>()) driver->ApplyAll(this);
}

// ---- the command source ------------------------------------------------------------------

void GirlVariantAnimController::EnsureInputSource() {
    if (InputProvider) return;
    variantCompanion = GetComponent<GirlVariantCompanionAI>();
    // Asked without making the manager: a level without one gives her to player 2.
    const GameManager* manager = GameManager::get_ExistingInstance();
    // The AI is chosen only if a manager exists, it is in companion mode and she has the AI
    // component. If one of these fails, she takes the input of her player id.
    if (manager != nullptr && manager->get_CompanionMode() && variantCompanion) {
        SetInputProvider(variantCompanion->MakeInputSource());
        // Switched on after the source is set, because OnInputSourceChanged switches the AI off
        // whenever it runs.
        ActivateVariantAI(true);
        return;
    }
    SetInputSource(GetPlayerId());
}

void GirlVariantAnimController::ActivateVariantAI(bool on) {
    if (variantCompanion) variantCompanion->set_IsActive(on);
}

void GirlVariantAnimController::OnInputSourceChanged() {
    // The girl's version looks for her own AI type; the variant has hers.
    HumanoidAnimController::OnInputSourceChanged();
    variantCompanion = GetComponent<GirlVariantCompanionAI>();
    if (variantCompanion) {
        // Update, IsBacktracking and CheckOtherCharacterMoving work through variantAI, so they do
        // nothing useful until this assignment has been made. If the component isn't found, the
        // earlier value is kept.
        variantAI = variantCompanion;
        ActivateVariantAI(false);
    }
}

void GirlVariantAnimController::SetCompanionControl(bool on) {
    variantCompanion = GetComponent<GirlVariantCompanionAI>();
    if (!variantCompanion) return;
    const GameManager* manager = GameManager::get_ExistingInstance();
    // Here a missing manager counts as companion mode, while EnsureInputSource treats it as a
    // reason to use player input.
    const bool companionMode = manager == nullptr || manager->get_CompanionMode();
    // Outside companion mode the AI must agree to take over; otherwise it is switched off and the
    // input source stays as it is, even when control was requested.
    if (!companionMode && !variantCompanion->CanTakeOver()) {
        ActivateVariantAI(false);
        return;
    }
    // Turning control off only deactivates the AI; its input source is not replaced here.
    if (on) SetInputProvider(variantCompanion->MakeInputSource());
    ActivateVariantAI(on);
}

void GirlVariantAnimController::SetInputEnabled(bool enabled) {
    // Disabling swaps the live source for a queued one. Enabling does not put the former source
    // back; it only switches the AI on.
    if (!enabled) SetInputProvider(std::make_unique<QueuedInputSource>(Ref<CharacterAnimBase>(this)));
    variantCompanion = GetComponent<GirlVariantCompanionAI>();
    ActivateVariantAI(enabled);
}

// ---- the frame ----------------------------------------------------------------------------

void GirlVariantAnimController::Update() {
    const Ref<GirlVariantAnimController> alive(this);
    // Runs before the base frame, so the test uses the position she has before this update moves
    // her.
    if (IsBacktracking() && variantAI) variantAI->StoreReferencePosition();
    if (!alive) return;
    GirlAnimController::Update();
}

void GirlVariantAnimController::PushLocomotion() {
    const Ref<GirlVariantAnimController> alive(this);
    WindDriftStep();
    if (!alive) return;
    GirlAnimController::PushLocomotion();
    if (!alive || !get_Animator()) return;
    // With speedRatioMax 4, a speed of 3 gives 0.75 and a speed of 6 is clamped to 1. The divisor
    // must be above zero.
    SetFloat(kSpeedRatioParameter, Mathf::Clamp01(GetTrackedSpeedXZ() / speedRatioMax));
}

// False only when the input points toward a blocked side: side 0 is the positive direction, side 1
// the negative. With X blocked on side 0, x = 1 gives false and x = -1 gives true. Input exactly
// at the dead zone counts as pushing; no source counts as no input.
bool GirlVariantAnimController::IsNotPushingIntoEdge() {
    IPlayableCharacter* source = InputProvider.get();
    const float x = source ? source->GetMoveX() : 0.0f;
    const float y = source ? source->GetMoveY() : 0.0f;
    const CharacterScreenEdges& e = ScreenEdges();
    if (e.edgeBlockX && ((x >= kInputDeadZone && e.edgeSideX == 0) || (x <= -kInputDeadZone && e.edgeSideX == 1))) return false;
    if (e.edgeBlockY && ((y >= kInputDeadZone && e.edgeSideY == 0) || (y <= -kInputDeadZone && e.edgeSideY == 1))) return false;
    return true;
}

// Not a pure query: each call also moves backtrackExtreme, the farthest x reached on the current
// side of the reference position. Past the reference, progress is toward +x. With a distance of 2
// and an extreme of 10, x = 8.5 is still tolerated and x = 7.9 is backtracking. On the other side
// the directions are mirrored.
bool GirlVariantAnimController::IsBacktracking() {
    if (!variantAI) return false;
    const float x = GetMotorPosition().x;
    const float distance = variantAI->backtrackDistance;
    if (variantAI->IsPastReferencePosition()) {
        backtrackExtreme = std::max(backtrackExtreme, x);
        return x < backtrackExtreme - distance;
    }
    backtrackExtreme = std::min(backtrackExtreme, x);
    return x > backtrackExtreme + distance;
}

// ---- queries and requests -------------------------------------------------------------------

namespace {
Vector3 FacingDirection(const BasicAnimation& a) { return Vector3(a.IsFacingRight() ? 1.0f : -1.0f, 0.0f, 0.0f); }
}  // namespace

// Feeds the signed angle about the z axis to the animator's input angle, then reports whether the
// unsigned angle is within tolerance. Facing right with a target straight up is 90 degrees off, so
// a tolerance of 10 gives false.
bool GirlVariantAnimController::UpdateLookDirection(const Vector3& direction) {
    const Vector3 move = FacingDirection(*this);
    ComputeInputAngle(Vector3::forward, Vector3::SignedAngle(move, direction, Vector3::forward));
    return Vector3::Angle(direction, move) < facingTolerance;
}

bool GirlVariantAnimController::IsTurningBody() {
    // The body lags behind the facing while she turns (the half turn keeps her busy too).
    Vector3 forward = transform()->forward();
    // Dropping y keeps a pitched body from counting as turning. Midway through a turn, with the
    // body along z, she is 90 degrees off either facing.
    forward.y = 0.0f;
    return get_IsBusy() || Vector3::Angle(FacingDirection(*this), forward) > kTurnTolerance;
}

void GirlVariantAnimController::TryStartAction() {
    IPlayableCharacter* source = InputProvider.get();
    if (source == nullptr || !source->IsAIControlled()) return;
    const int mask = motor ? motor->get_CollisionMask() : PhysicsLayerMasks::get_GroundCheckMask();
    // One collider of the mask within actionCheckRadius is enough to refuse the request, so the
    // action starts only in open space.
    if (Physics::CheckSphere(GetMotorPosition(), actionCheckRadius, mask)) return;
    if (actionAllowed && !get_IsBusy()) SetBool(kActionRequestParameter, true);
}

bool GirlVariantAnimController::CanSpiritAttach() { return spiritAnchor && spiritAnchor->CanAttach(); }

void GirlVariantAnimController::SetSpiritCarry(bool on) {
    const Ref<GirlVariantAnimController> alive(this);
    SetBool(kSpiritCarryParameter, on);
    // The animator flag above is set in any case; the event needs both a listener and an anchor.
    // With no spirit attached, the arguments carry an empty object reference.
    if (!OfferedActionChanged.IsSet() || !spiritAnchor) return;
    const Ref<SpiritObject> spirit = spiritAnchor->get_AttachedSpirit();
    BehaviorEventArgs args(spirit ? spirit->gameObject() : Ref<GameObject>(), on);
    OfferedActionChanged(this, &args);
}

bool GirlVariantAnimController::HasRules() {
    // The base's count first: a character without rules never asks her animator.
    return GirlAnimController::HasRules() && !handTargetActive && GetFloat(kIdleCurveParameter) < 0.1f;
}

// UpdateRules has to come first, since it may start the action that the second test looks for.
bool GirlVariantAnimController::TryPlayIdleRule() { return UpdateRules() && IsPlayingRuleAction(); }

// ---- the per-frame steps --------------------------------------------------------------------

void GirlVariantAnimController::UnstickStep() {
    if (unsticking && !get_IsBusy()) unsticking = false;
    // A running timer holds the push back until unstickDelay has passed. A stopped timer does not,
    // so after the delay each further call goes straight on to the probes.
    if (unstickTimer.IsRunning() && !unstickTimer.HasElapsed(unstickDelay)) return;
    unstickTimer.Stop();
    unsticking = true;
    // The motor is used without a test, so callers need one in place.
    CharacterMotor& m = *motor;
    const Vector3 mid = m.GetCapsuleMidpointWorld();
    const float r = m.GetCapsuleHeight() * kUnstickSphereScale;
    const int mask = PhysicsLayerMasks::get_GroundCheckMask();
    if (!Physics::CheckSphere(mid, r, mask)) return;
    Vector3 push = Vector3::zero;
    // Each ray that hits adds a push the opposite way, and hits on opposite sides cancel out. A
    // wall on the left and a floor below give (1, 1, 0).
    if (Physics::Raycast(mid, Vector3::up, r, mask)) push += Vector3::down;
    if (Physics::Raycast(mid, Vector3::down, r, mask)) push += Vector3::up;
    if (Physics::Raycast(mid, Vector3::left, r, mask)) push += Vector3::right;
    if (Physics::Raycast(mid, Vector3::right, r, mask)) push += Vector3::left;
    // Normalizing keeps a corner from pushing faster than a single wall: (1, 1, 0) becomes about
    // (0.71, 0.71, 0) before the speed is applied.
    AddExternalOffset(push.normalized() * unstickPushSpeed * Time::deltaTime());
}

void GirlVariantAnimController::MoveStep(float speed) {
    AddExternalOffset(Vector3(InputX * speed * Time::deltaTime(), 0.0f, 0.0f));
}

void GirlVariantAnimController::SwayStep() {
    if (IsTurningBody() || IsPlayingRuleAction() || linkedObject) {
        // Stopping the timer makes the next undisturbed call take a new start position, so she
        // isn't pulled back to the old one.
        swayTimer.Stop();
        return;
    }
    if (!swayTimer.IsRunning() || swayTimer.HasElapsed(swayDuration)) {
        swayTimer.Start();
        swayStart = transform()->position();
    }
    const float t = swayTimer.Ratio(swayDuration);
    SetFloat(kSwayParameter, swayCurveA.Evaluate(t) * swayFloatScale);
    const Vector3 target = swayStart + Vector3(swayCurveX.Evaluate(t) * swayXScale, swayCurveY.Evaluate(t) * swayYScale, 0.0f);
    // The curves give a position relative to swayStart, so only the remaining difference is added
    // and errors don't build up. If the target is 0.2 right of the start and she is already at
    // 0.15, the offset is 0.05.
    AddExternalOffset(target - transform()->position());
}

void GirlVariantAnimController::WindDriftStep() {
    if (!Wind().windEnabled) return;
    // Eases toward the wind speed instead of jumping to it. From 0 toward 4 with a response of 5
    // and a 0.02 s frame, the factor is 0.1, the speed becomes 0.4 and she moves 0.008. With wind
    // disabled the last speed is kept, and easing resumes from it.
    windDriftSpeed = Mathf::Lerp(windDriftSpeed, GetWindAirSpeed(), Time::deltaTime() * windResponse);
    AddExternalOffset(Vector3(windDriftSpeed * Time::deltaTime(), 0.0f, 0.0f));
    // SwayStep steers back to a fixed start and would undo the drift, so strong wind in either
    // direction makes it restart from her current position.
    if (std::fabs(WindManager::get_GlobalWindScalar()) > kWindSwayLimit) swayTimer.Stop();
}

void GirlVariantAnimController::SpiritSteerStep() {
    if (!get_FlagR() || !spiritAnchor) return;
    float target = 0.0f;
    if (const Ref<SpiritObject> spirit = spiritAnchor->get_AttachedSpirit()) {
        const Vector3 d = (spirit->transform()->position() - GetMotorPosition()).normalized();
        // A spirit exactly level with her counts as ahead. Without an attached spirit the target
        // stays 0, so the value eases back.
        target = Vector3::Dot(d, FacingDirection(*this)) >= 0.0f ? 1.0f : 0.0f;
    }
    spiritSteer = Mathf::Lerp(spiritSteer, target, spiritSteerRate * Time::deltaTime());
    SetFloat(kSpiritAheadParameter, spiritSteer);
}

// Brings the followOffsetSource point, not her own origin, onto the linked object. If that point
// is 1 above her and the object is at y = 5, her goal is y = 4. Both references must be set. The
// position is written directly, and SwayStep stays out of the way while an object is linked.
void GirlVariantAnimController::FollowLinkedObject() {
    const Ref<Transform> self = transform();
    const Vector3 offset = followOffsetSource->position() - self->position();
    const Vector3 goal = linkedObject->transform()->position() - offset;
    self->set_position(Vector3::Lerp(self->position(), goal, Time::deltaTime() * linkedFollowRate));
}

void GirlVariantAnimController::RelayButton2() {
    IPlayableCharacter* source = InputProvider.get();
    if (source == nullptr) return;
    bool pressed;
    // A press wins if both edges are reported in the same frame; with neither, no event is raised.
    if (source->WasButton2Pressed()) pressed = true;
    else if (source->WasButton2Released()) pressed = false;
    else return;
    if (!WindBraceChanged.IsSet()) return;
    BehaviorFlagEventArgs args(Ref<GameObject>(), false, pressed);
    WindBraceChanged(this, &args);
}

void GirlVariantAnimController::CheckOtherCharacterMoving() {
    if (!variantAI) return;
    const Ref<CharacterAnimBase> other = variantAI->get_OtherCharacter();
    // Comparing squares avoids a root: the other character counts as moving above a speed of 0.1.
    // The flag is only raised here, not lowered when that character stops.
    if (other && other->GetTrackedVelocity().sqrMagnitude() > 0.1f * 0.1f) SetBool(kCompanionFollowParameter, true);
}

}  // namespace game
