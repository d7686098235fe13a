/*
 * Ties the girl's input, animator states, carrying, gliding and interactions together. Start
 * prepares the components and parameters, and BuildStates maps animator hashes to state objects.
 * Each Update first makes sure of an input source, either the companion AI or the player, then
 * offers interactions and checks for a glide before the base frame runs; the animator inputs
 * follow. PushLocomotion adds the carry and facing values. The states and behaviours share the
 * carry bool, glide counters and sensor with this component, so the order within the frame
 * matters.
 */
#include "game/characters/girl/GirlAnimController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "engine/object/Reflection.h"
#include "game/ai/GirlCompanionAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/girl/GirlStates.h"
#include "game/characters/girl/HumanoidStates.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterParamDriver.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/fx/AnimEventFxDispatcher.h"

namespace game {

// ---- names ------------------------------------------------------------------------------

const std::array<const char*, GirlAnimController::kStateHashCount>& GirlAnimController::StateNames() {
    // A state's place here is its number in Girl(k) and StateHash(k), so a name inserted in the
    // middle shifts all that follow: Girl(5) is Carry and Girl(37) is PickUp. Unused44 keeps its
    // place for that reason and has no row in the tables below.
    static const std::array<const char*, kStateHashCount> names = {
        // Girl[0] .. Girl[19]
        "Lift", "PutDown", "ThrowForward", "ThrowBack", "CarryOnSegment", "Carry", "CarryTurnLeft",
        "CarryTurnRight", "SharedActionEnd", "Use", "UseLow", "Grip", "GripLow", "GlideRepeat", "GlideEnd",
        "GlideTakeOff", "GlideLand", "GlideLandRun", "Kneel", "UpperA",
        // Girl[20], Girl[21]
        "UpperB", "UpperC",
        // Girl[22] .. Girl[57]
        "LandHard", "SnapMove", "ActionStart", "ActionPlay", "ActionEnd", "WindGrab", "WindHold", "WindLetGo",
        "Crouch", "CrouchLow", "Lean", "LeanLow", "Wave", "WaveLow", "GrabPointHangB", "PickUp", "Push",
        "PlainA", "PlainB", "PlainC", "PlainD", "SlideNpcB", "Unused44", "GrabPointHangC", "SegmentIdle",
        "SegmentIdleB", "SegmentHold", "SegmentPush", "SegmentWalk", "SegmentStand", "SegmentHoldB",
        "SegmentPushB", "SegmentWalkB", "SegmentStandB", "SegmentPlain", "SegmentPlainB",
    };
    return names;
}

int GirlAnimController::StateHash(int index) { return NamedStateHash<&GirlAnimController::StateNames>(index); }

const std::array<const char*, 26>& GirlAnimController::CurveEventNames() {
    // RegisterCurveEvents picks out the extended pair by position, so these entries are bound to
    // their order. Counting from 0, the glide's two are 5 and 6, the extended pair 22 and 23, and
    // Settle is 25.
    static const std::array<const char*, 26> names = {
        "HandL", "HandR", "FootL", "FootR", "Breath",               // a first group of five
        kTakeOffEvent, kRepeatEvent,                                // the glide
        "Cloth0", "Cloth1", "Cloth2", "Cloth3", "Cloth4",           // ten more
        "Cloth5", "Cloth6", "Cloth7", "Cloth8", "Cloth9",
        "GripOn", "GripOff", "ReachOut", "Blink",                        // four further
        "Shake",                                                    // shared with the fox
        kExtendedMotionCurveEvents[0], kExtendedMotionCurveEvents[1],  // with extended motion only
        kLandingEndEvent, "Settle",                                 // two last
    };
    return names;
}

void GirlAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("handTransform", handTransform);
    r.Field("handSnapSpeed", handSnapSpeed);
    r.Field("remapDeadZone", remapDeadZone);
    r.Field("restDelay", restDelay);
    r.Field("reachDuration", reachDuration);
    r.Field("reachCurve", reachCurve);
    r.Field("stateTuningA", stateTuningA);
    r.Field("alignTolerance", alignTolerance);
    r.Field("holdVariantFlag", holdVariantFlag);
    r.Field("glideLiftScale", glideLiftScale);
    r.Field("glideGravityMin", glideGravityMin);
    r.Field("glideGravityRate", glideGravityRate);
    r.Field("glideForwardSpeed", glideForwardSpeed);
    r.Field("glideTiltAngle", glideTiltAngle);
    r.Field("turnDuration", turnDuration);
    r.Field("glideTireCount", glideTireCount);
    r.Field("glideExtraCount", glideExtraCount);
    r.Field("glideSmoothing", glideSmoothing);
    r.Field("glideWindFactor", glideWindFactor);
    r.Field("launchImpulse", launchImpulse);
    r.Field("sidePointHeight", sidePointHeight);
    r.Field("sideFadeDuration", sideFadeDuration);
    // The base's landing and motion options her states read.
    r.Field("hardLandingHeight", hardLandingHeight);
    r.Field("holdEnabled", holdEnabled);
}

// ---- start-up ---------------------------------------------------------------------------

void GirlAnimController::Start() {
    // The handle shows whether she still exists. It is tested after calls that can run other code,
    // because going on after her removal would touch a dead object.
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::Start();
    if (!alive) return;
    // Gives her the player's source before the first frame, unless another girl is the placed one.
    // EnsureInputSource then finds a source and leaves it in place.
    UsePlayerControl();
    if (!alive) return;
    behaviourComponent = GetComponent<PlayerBehavior>();
    liftCarryBehaviour = GetComponent<LiftCarryBehavior>();
    fxDispatcher = GetComponent<AnimEventFxDispatcher>();
    // Glide mode and the timers are put back to rest here, so a component started again does not
    // go on with a glide, turn or fade from before.
    glideMode = false;
    turnTimer.Stop();
    sideFadeInTimer.Stop();
    sideFadeOutTimer.Stop();
    DispatchEvent(true);
    if (!alive) return;
    SetFlagBool(false);
    // Layer 2 exists only when the animator has at least three layers. Its weight starts at zero,
    // so its states do not show until something raises it.
    if (GetLayerCount() > 2) SetLayerWeight(2, 0.0f);
    SetFloat(kFacingParameter, 1.0f);
    reachTimer.Stop();
    RegisterCurveEvents();
    // Comes last, after UsePlayerControl has asked the game manager whether another object already
    // holds this character id.
    if (alive) CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

void GirlAnimController::RegisterCurveEvents() {
    const auto& names = CurveEventNames();
    for (int i = 0; i < int(names.size()); ++i) {
        // kExtendedCurveFirst must be the index of the first extended name in CurveEventNames, 22
        // as the list stands. Without extended motion these two are left out and the other 24 are
        // still added.
        const bool extended = i == kExtendedCurveFirst || i == kExtendedCurveFirst + 1;
        if (extended && !extendedMotion) continue;
        AddCurveEvent(names[size_t(i)]);
    }
}

void GirlAnimController::UsePlayerControl() {
    // The second girl gets no source here, and EnsureInputSource refuses her on the same test, so
    // she stays without one.
    if (!IsOtherGirlPlaced()) SetInputSource(GetPlayerId());
}

bool GirlAnimController::IsOtherGirlPlaced() {
    // A second girl of the level is left alone: no player drives her.
    const GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr) return false;
    const Ref<GameObject> placed = manager->GetCharacter(kCharacterId);
    // Compares object handles. The answer is false when no girl is placed yet or when the placed
    // one is this very object, so a lone girl counts as the player's.
    return placed && !placed.SameHandle(gameObject());
}

// ---- the command source ------------------------------------------------------------------

namespace {
bool CompanionModeOn() {
    // Without a game manager companion mode is its default, on.
    const GameManager* manager = GameManager::get_ExistingInstance();
    return manager == nullptr || manager->get_CompanionMode();
}
}  // namespace

void GirlAnimController::EnsureInputSource() {
    // Update calls this in each frame, so a source that has been taken away is replaced on the
    // next one. A source already present is kept, whoever it belongs to.
    if (InputProvider || IsOtherGirlPlaced()) return;
    companionAI = GetComponent<GirlCompanionAI>();
    if (CompanionModeOn() && companionAI) {
        // OnInputSourceChanged switches the AI off, so the activation must follow the new source.
        // In the opposite order a change notice would put the AI back to sleep while its source is
        // in use.
        SetInputProvider(companionAI->MakeInputSource());
        ActivateCompanion(true);
        return;
    }
    // The fallback when companion mode is off or she has no AI component.
    SetInputSource(GetPlayerId());
}

void GirlAnimController::ActivateCompanion(bool on) {
    if (companionAI) companionAI->set_IsActive(on);
}

void GirlAnimController::OnInputSourceChanged() {
    HumanoidAnimController::OnInputSourceChanged();
    // Looked up afresh, since the change can come before EnsureInputSource has filled the field.
    // Whoever wants the AI awake has to activate it after the change.
    companionAI = GetComponent<GirlCompanionAI>();
    ActivateCompanion(false);
}

void GirlAnimController::SetCompanionControl(bool on) {
    companionAI = GetComponent<GirlCompanionAI>();
    // Without an AI there is nobody to hand her to: she keeps her source.
    if (!companionAI) return;
    // With companion mode off, an AI that cannot take over is put to sleep whatever was asked, and
    // her source stays as it is. An AI that can take over passes this test even with the mode off.
    if (!CompanionModeOn() && !companionAI->CanTakeOver()) {
        ActivateCompanion(false);
        return;
    }
    if (on) {
        // Makes a new source at each call with true, even if the AI already had control.
        SetInputProvider(companionAI->MakeInputSource());
        ActivateCompanion(true);
    } else {
        // Only the AI is put to sleep. The input source is not changed here, so a caller that
        // wants the player in control must set that source itself.
        ActivateCompanion(false);
    }
}

void GirlAnimController::SetInputEnabled(bool enabled) {
    // Disabling swaps her source for a queue, so that she listens to queued commands instead of
    // the player or the AI. Enabling installs no source here; it only wakes the AI below.
    if (!enabled) SetInputProvider(std::make_unique<QueuedInputSource>(Ref<CharacterAnimBase>(this)));
    companionAI = GetComponent<GirlCompanionAI>();
    // A missing AI is not woken (nor made up).
    ActivateCompanion(enabled);
}

void GirlAnimController::ResetActionState() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::ResetActionState();
    if (!alive) return;
    // The AI hears of the reset after the base has done its part and before the running behaviour
    // is ended. Its handler may remove her, hence the test before the last step.
    if (companionAI) companionAI->OnActionStateReset();
    if (alive) EndCurrentBehaviour();
}

// ---- state building -----------------------------------------------------------------------

namespace {

// The pick-up: a capsule-curve state that also takes back the bool that started it.
class PickUpState final : public BoolResetState<HumanoidAnimController::StateGirlHash37> {
public:
    // Names the bool that is lowered, which is the same one PickUpBehavior uses to start the
    // animation. Were it left up, the animator could take the pick-up again.
    explicit PickUpState(Ref<GameObject> owner) : BoolResetState(std::move(owner), PickUpBehavior::kPickUpParameter) {}
};

// The four short names keep the tables readable. Each counts in its own list, so equal numbers do
// not mean the same state: Girl(5) is Carry, while Shared(5) belongs to the shared states.
int Base(int k) { return CharacterAnimBase::StateHash(k); }
int Girl(int k) { return GirlAnimController::StateHash(k); }
int Hum(int k) { return HumanoidAnimController::HumanoidStateHash(k); }
int Shared(int k) { return SharedCharacterStates::StateHash(k); }

using G = GirlAnimController;
using H = HumanoidAnimController;
using S = SharedCharacterStates;
using BS = CharacterAnimBase::BaseState;

}  // namespace

void GirlAnimController::BuildStates() {
    // Without layer maps there is nothing to attach states to, so all the tables are skipped. The
    // parameter driver at the end is applied in either case.
    if (!LayerMaps.empty()) {
        // The locomotion state goes in ahead of the lead table. The full order is lead states,
        // lead table, base states, and then the rest.
        RegisterLeadStates();
        // Layer 0 up to Girl[16], Girl[17]; RegisterBaseStates runs after these.
        const StateRow lead[] = {
            {0, Base(BS::Idle), MakeState<G::StateBaseHash1>},           {0, Base(BS::TurnRight), MakeState<H::StateBaseHash2>},
            {0, Base(BS::TurnLeft), MakeState<H::StateBaseHash2>},       {0, Base(BS::Shared13), MakeState<G::StateBaseHash12>},
            {0, Base(BS::Shared12), MakeState<G::StateBaseHash12>},      {0, Base(BS::SlideNpc), MakeState<G::StateBaseHash7>},
            {0, Girl(43), MakeState<G::StateBaseHash7>},                 {0, Base(BS::Slide), MakeState<CharacterAnimStateH8>},
            {0, Base(BS::PushWall), MakeState<H::StateBaseHash24>},      {0, Shared(0), MakeState<S::StateHash0>},
            {0, Shared(1), MakeState<S::StateHash0>},                    {0, Shared(2), MakeState<S::StateHash0>},
            {0, Shared(3), MakeState<S::StateHash0>},                    {0, Shared(4), MakeState<S::StateHash4>},
            {0, ExtraStateHash, MakeState<G::StateHumanoidInstanceHash>}, {0, Base(BS::Shared09), MakeState<G::StateBaseHash9>},
            {0, Base(BS::Shared14), MakeState<G::StateBaseHash14>},      {0, Base(BS::Shared10), MakeState<G::StateBaseHash10>},
            {0, Base(BS::Shared11), MakeState<G::StateBaseHash11>},      {0, Base(BS::Jump), MakeState<G::StateBaseHash4>},
            {0, Base(BS::Airborne), MakeState<G::StateBaseHash5>},       {0, Base(BS::Land), MakeState<CharacterAnimStateH6>},
            {0, Base(BS::MoveToHang), MakeState<CharacterAnimStateH15>}, {0, Base(BS::LedgeHang), MakeState<G::StateBaseHash16>},
            {0, Base(BS::LedgeHold), MakeState<G::StateBaseHash17>},     {0, Base(BS::FastFollowHang), MakeState<G::StateBaseHash18>},
            {0, Base(BS::GrabPointHang), MakeState<G::StateBaseHash19>}, {0, Girl(36), MakeState<G::StateBaseHash19>},
            {0, Girl(45), MakeState<G::StateBaseHash19>},                {0, Base(BS::Shared20), MakeState<H::StateBaseHash20>},
            {0, Base(BS::SlideToGrab), MakeState<G::StateBaseHash21>},   {0, Shared(36), MakeState<CharacterAnimStateShared36>},
            {0, Base(BS::LedgeDrop), MakeState<G::StateBaseHash22>},     {0, Base(BS::Recover), MakeState<G::StateBaseHash23>},
            {0, Base(BS::WindStaggerA), MakeState<G::StateBaseHash39>},  {0, Base(BS::WindStaggerB), MakeState<G::StateBaseHash40>},
            {0, Girl(23), MakeState<G::StateGirlHash23>},                {0, Girl(22), MakeState<G::StateBaseHash23>},
            {0, Girl(0), MakeState<G::StateGirlHash0>},                  {0, Girl(1), MakeState<G::StateGirlHash1>},
            {0, Girl(2), MakeState<G::StateGirlHash2>},                  {0, Girl(3), MakeState<G::StateGirlHash3>},
            {0, Girl(4), MakeState<G::StateGirlHash4>},                  {0, Girl(5), MakeState<G::StateGirlHash5>},
            {0, Girl(6), MakeState<H::StateBaseHash2>},                  {0, Girl(7), MakeState<H::StateBaseHash2>},
            {0, Girl(8), MakeState<G::StateGirlHash8>},                  {0, Base(BS::BoolReset), MakeState<CharacterAnimStateH26>},
            {0, Girl(11), MakeState<G::StateGirlHash11>},                {0, Girl(12), MakeState<G::StateGirlHash11>},
            // The two hands-on states hold the hands while they play.
            {0, Girl(37), MakeState<PickUpState>},                       {0, Girl(38), MakeState<H::StateGirlHash38>},
            {0, Hum(0), MakeState<H::StateHumanoidHash0>},               {0, Hum(1), MakeState<H::StateHumanoidHash1>},
            {0, Hum(2), MakeState<H::StateHumanoidHash2>},               {0, Hum(3), MakeState<G::StateHumanoidHash3>},
            {0, Hum(4), MakeState<H::StateHumanoidHash4>},               {0, Hum(5), MakeState<H::StateHumanoidHash5>},
            {0, Hum(6), MakeState<H::StateHumanoidHash6>},               {0, Hum(7), MakeState<H::StateHumanoidHash7>},
            {0, Hum(8), MakeState<H::StateHumanoidHash8>},               {0, Hum(9), MakeState<H::StateHumanoidHash9>},
            {0, Hum(10), MakeState<H::StateHumanoidHash10>},             {0, Hum(11), MakeState<G::StateHumanoidHash11>},
            {0, Hum(12), MakeState<G::StateHumanoidHash11>},             {0, Hum(13), MakeState<H::StateHumanoidHash13>},
            {0, Hum(14), MakeState<H::StateHumanoidHash14>},             {0, Hum(15), MakeState<H::StateHumanoidHash15>},
            {0, Hum(16), MakeState<H::StateHumanoidHash16>},             {0, Hum(17), MakeState<H::StateHumanoidHash17>},
            {0, Hum(18), MakeState<H::StateHumanoidHash18>},             {0, Hum(19), MakeState<H::StateHumanoidHash18>},
            {0, Hum(20), MakeState<H::StateHumanoidHash20>},             {0, Hum(21), MakeState<H::StateHumanoidHash20>},
            {0, Hum(22), MakeState<H::StateHumanoidHash22>},             {0, Hum(23), MakeState<H::StateHumanoidHash23>},
            {0, Hum(24), MakeState<H::StateHumanoidHash24>},             {0, Hum(25), MakeState<H::StateHumanoidHash25>},
            {0, Hum(26), MakeState<H::StateHumanoidHash26>},             {0, Hum(27), MakeState<H::StateHumanoidHash26>},
            {0, Hum(28), MakeState<H::StateHumanoidHash28>},             {0, Hum(29), MakeState<H::StateHumanoidHash29>},
            {0, Girl(24), MakeState<G::StateGirlHash24>},                {0, Girl(25), MakeState<G::StateGirlHash25>},
            {0, Girl(26), MakeState<G::StateGirlHash26>},                {0, Girl(27), MakeState<G::StateGirlHash27>},
            {0, Girl(28), MakeState<G::StateGirlHash28>},                {0, Girl(29), MakeState<G::StateGirlHash29>},
            {0, Shared(5), MakeState<G::StateGirlHash25>},               {0, Shared(6), MakeState<G::StateGirlHash25>},
            {0, Shared(8), MakeState<G::StateSharedHash8>},              {0, Shared(9), MakeState<G::StateSharedHash9>},
            {0, Shared(10), MakeState<G::StateSharedHash9>},             {0, Shared(11), MakeState<G::StateSharedHash11>},
            {0, Girl(13), MakeState<G::StateGirlHash13>},                {0, Girl(14), MakeState<G::StateGirlHash14>},
            {0, Girl(15), MakeState<G::StateGirlHash15>},                {0, Girl(16), MakeState<G::StateGirlHash16>},
            {0, Girl(17), MakeState<G::StateGirlHash16>},
        };
        // One state class can serve several rows. StateGirlHash25 plays Girl(25), Shared(5) and
        // Shared(6) here and three more shared states on layer 1 in the later table, so a change
        // to that class reaches six animator states.
        RegisterStates(lead);
        // Adds the water states and a few others between the two tables. It is a method of its
        // own, as is RegisterLeadStates, so a change to either group leaves the tables untouched.
        RegisterBaseStates();
        // Layer 0 after RegisterBaseStates, then layers 1 and 2 (as far as the animator has them).
        const StateRow rest[] = {
            {0, Hum(30), MakeState<H::StateHumanoidHash30>},             {0, Hum(31), MakeState<H::StateHumanoidHash31>},
            {0, Hum(32), MakeState<H::StateHumanoidHash32>},             {0, Shared(20), MakeState<S::StateHash20>},
            {0, Shared(21), MakeState<S::StateHash21>},                  {0, Shared(22), MakeState<S::StateHash22>},
            {0, Shared(18), MakeState<S::StateHash18>},                  {0, Shared(19), MakeState<S::StateHash18>},
            {0, Base(BS::FallWatch), MakeState<CharacterAnimStateH27>},  {0, Girl(18), MakeState<G::StateGirlHash18>},
            {0, Shared(13), MakeState<S::StateHash13>},                  {0, Girl(30), MakeState<G::StateGirlHash30>},
            {0, Girl(31), MakeState<G::StateGirlHash30>},                {0, Girl(32), MakeState<G::StateGirlHash32>},
            {0, Girl(33), MakeState<G::StateGirlHash32>},                {0, Girl(34), MakeState<G::StateGirlHash34>},
            {0, Girl(35), MakeState<G::StateGirlHash34>},                {0, Girl(9), MakeState<G::StateGirlHash9>},
            {0, Girl(10), MakeState<G::StateGirlHash9>},                 {0, Base(BS::BoolResetA), MakeState<CharacterAnimStateH42>},
            {0, Base(BS::BoolResetB), MakeState<CharacterAnimStateH42>}, {0, Base(BS::BoolResetC), MakeState<CharacterAnimStateH42>},
            {0, Shared(14), MakeState<S::StateHash14>},                  {0, Shared(15), MakeState<S::StateHash14>},
            {0, Shared(16), MakeState<S::StateHash16>},                  {0, Shared(17), MakeState<S::StateHash17>},
            {0, Girl(39), MakeState<GirlState>},                         {0, Girl(40), MakeState<GirlState>},
            {0, Girl(41), MakeState<GirlState>},                         {0, Girl(42), MakeState<GirlState>},
            {0, Girl(46), MakeState<G::StateGirlHash46>},                {0, Girl(47), MakeState<G::StateGirlHash46>},
            {0, Girl(48), MakeState<G::StateGirlHash48>},                {0, Girl(49), MakeState<G::StateGirlHash49>},
            {0, Girl(50), MakeState<G::StateGirlHash50>},                {0, Girl(51), MakeState<G::StateGirlHash51>},
            {0, Girl(52), MakeState<G::StateGirlHash48>},                {0, Girl(53), MakeState<G::StateGirlHash53>},
            {0, Girl(54), MakeState<G::StateGirlHash50>},                {0, Girl(55), MakeState<G::StateGirlHash51>},
            {0, Girl(56), MakeState<G::StateGirlHash56>},                {0, Girl(57), MakeState<G::StateGirlHash56>},
            {0, Shared(37), MakeState<S::StateHash37>},                  {0, Shared(38), MakeState<S::StateHash38>},
            {0, Shared(39), MakeState<S::StateHash39>},                  {0, Shared(40), MakeState<S::StateHash40>},
            {1, Base(BS::Plain), MakeState<CharacterAnimStateH25>},      {1, Base(BS::RuleAction1), MakeState<CharacterAnimStateH47>},
            {1, Base(BS::RuleAction2), MakeState<CharacterAnimStateH47>}, {1, Base(BS::RuleAction3), MakeState<CharacterAnimStateH47>},
            {1, Base(BS::RuleAction4), MakeState<CharacterAnimStateH47>}, {1, Base(BS::RuleAction5), MakeState<CharacterAnimStateH47>},
            {1, Shared(33), MakeState<G::StateSharedHash33>},            {1, Shared(26), MakeState<G::StateGirlHash24>},
            {1, Shared(27), MakeState<G::StateGirlHash25>},              {1, Shared(23), MakeState<G::StateGirlHash25>},
            {1, Shared(24), MakeState<G::StateGirlHash25>},              {1, Shared(28), MakeState<G::StateGirlHash26>},
            {1, Shared(29), MakeState<G::StateSharedHash29>},            {1, Shared(30), MakeState<CharacterAnimState>},
            {1, Shared(31), MakeState<G::StateSharedHash31>},            {1, Shared(32), MakeState<G::StateSharedHash32>},
            {1, Shared(34), MakeState<G::StateSharedHash34>},            {1, Shared(35), MakeState<G::StateSharedHash35>},
            {2, Girl(19), MakeState<G::StateGirlHash19>},                {2, Girl(20), MakeState<G::StateGirlHash20>},
            {2, Girl(21), MakeState<G::StateGirlHash20>},
        };
        // The layer is the first value of each row. Hashes from one list can sit on different
        // layers: Shared(13) is on layer 0 while Shared(23) is on layer 1, so a moved row needs
        // its layer checked too.
        RegisterStates(rest);
    }
    // Runs after the registration, so the driver meets a controller whose states are already in
    // place.
    if (const Ref<CharacterParamDriver> driver = GetComponent<CharacterParamDriver>()) driver->ApplyAll(this);
}

void GirlAnimController::RegisterLeadStates() {
    // A single state is registered as a finished object, made here for her game object. The tables
    // hold the factories instead, without the call.
    RegisterState(0, Base(BS::Locomotion), MakeState<G::StateBaseHash0>(gameObject()));
}

void GirlAnimController::RegisterBaseStates() {
    // Mostly swimming and floating, all on layer 0. FloatBreathe is the state that IsInStateBase38
    // asks about, and Shared(12) is the one row here from the shared list.
    const StateRow rows[] = {
        {0, Base(BS::SurfaceSwim), MakeState<G::StateBaseHash28>},   {0, Base(BS::SwimStart), MakeState<CharacterAnimStateH29>},
        {0, Base(BS::SwimEnter), MakeState<CharacterAnimStateH30>},  {0, Base(BS::WaterJump), MakeState<CharacterAnimStateH36>},
        {0, Base(BS::Swim), MakeState<CharacterAnimStateH31>},       {0, Base(BS::SwimJumpHeld), MakeState<CharacterAnimStateH32>},
        {0, Base(BS::AIStateReset), MakeState<CharacterAnimStateH33>}, {0, Base(BS::PulseReset), MakeState<CharacterAnimStateH34>},
        {0, Base(BS::PlainState), MakeState<CharacterAnimState>},    {0, Base(BS::Sink), MakeState<CharacterAnimStateH37>},
        {0, Base(BS::FloatBreathe), MakeState<H::StateBaseHash38>},  {0, Shared(12), MakeState<S::StateHash12>},
        {0, Base(BS::MotorHold), MakeState<CharacterAnimStateH46>},
    };
    RegisterStates(rows);
}

// ---- the frame ----------------------------------------------------------------------------

void GirlAnimController::Update() {
    // The order is input source, interaction offers, glide request, base frame and then the values
    // derived from input. The handle is tested after the steps that may call listeners.
    const Ref<GirlAnimController> alive(this);
    // Has to be first, because the interaction offers read the source directly and do nothing
    // without one.
    EnsureInputSource();
    RaiseInteractionRequests();
    if (!alive) return;
    // A jump asked for in the air starts the glide.
    if (IsInStateH5() && !glideMode && !GetBool(kSpecialJumpParameter) && WantsJump()) {
        // WantsJump is the last of the conditions and is asked only when the others hold, so a
        // jump press on the ground is not queried here.
        if (!alive) return;
        // Raised before the event, so listeners already find the bool set. It also acts as a
        // latch: while it is up the condition above fails, and the event is not sent again in the
        // next frame.
        SetBool(kSpecialJumpParameter, true);
        EventManager::Raise(GameEventId::GirlSpecialMove, gameObject());
        if (!alive) return;
    }
    HumanoidAnimController::Update();
    if (!alive) return;
    // The size of the input without its direction: -0.7 is written as 0.7. The signed value goes
    // out separately in PushLocomotion.
    SetFloat(kMoveInputParameter, std::fabs(InputX));
    UpdateRest();
}

bool GirlAnimController::IsAskedToAct() {
    // Values up to and including 0.05 count as still, so a stick that rests slightly off centre
    // does not break the rest. Buttons are asked only after the sticks, and without a source only
    // the sticks decide.
    constexpr float kStill = 0.05f;
    if (std::fabs(InputX) > kStill || std::fabs(InputY) > kStill || MoveMagnitude > kStill) return true;
    IPlayableCharacter* source = InputProvider.get();
    return source != nullptr && (source->WasJumpPressed() || source->IsJumpHeld() || source->WasInteractPressed() ||
                                 source->IsInteractHeld() || source->WasButton2Pressed() || source->IsButton2Held() ||
                                 source->WasButton5Pressed());
}

void GirlAnimController::UpdateRest() {
    // Only her ground walk and stand count the stillness: standing after a climb starts anew.
    if (restDelay <= 0.0f || !IsInLocomotionState() || IsAskedToAct()) stillTime_ = 0.0f;
    else stillTime_ += Time::deltaTime();
    // With a restDelay of 3 and frames of 0.5 s, the sixth still frame brings the time to 3.0 and
    // she is rested; one asked action sets it back to 0 and ends the rest in the same frame. A
    // delay of zero or less turns resting off.
    const bool rested = restDelay > 0.0f && stillTime_ >= restDelay;
    if (rested == rested_) return;
    rested_ = rested;
    // Written on a change only, and only to an animator that has the bool: a controller without
    // an idle to rest in is left alone.
    const Ref<Animator> animator = GetComponent<Animator>();
    if (!animator) return;
    // The parameter list is searched by name before the write, and the search stops at the first
    // match. As the write happens on a change only, the search does not run in each frame.
    for (const AnimatorControllerParameter& p : animator->parameters())
        if (p.name == kRestedParameter.name) {
            animator->SetBool(kRestedParameter, rested);
            return;
        }
}

void GirlAnimController::RaiseInteractionRequests() {
    IPlayableCharacter* source = InputProvider.get();
    // Without a listener nobody can answer an offer, so nothing is raised and the action slot is
    // left alone.
    if (source == nullptr || !OfferedActionChanged.IsSet()) return;
    const Ref<GameObject> candidate = GetInteractionCandidate();
    if (source->IsTopAction(kOwnAction)) {
        // While her own action is on top the listeners get the current candidate with true, and
        // this repeats in each frame. The candidate may be empty when the sensor offers none.
        BehaviorEventArgs args(candidate, true);
        OfferedActionChanged(this, &args);
        // A listener may replace her input source, which would leave the local pointer dangling.
        // Only the address is compared here; the old source is not used again after a change.
        if (InputProvider.get() != source) return;
        // The slot is lowered first and raised again only in the frame of the press, so it works
        // as a pulse and does not stay up while the button is held.
        SetActionSlot(kOwnAction, false);
        if (source->WasInteractPressed()) SetActionSlot(kOwnAction, true);
    } else if (source->WasInteractReleased(false)) {
        // Only reached when her own action is not on top. The false tells the listeners that the
        // interact button was let go.
        BehaviorEventArgs args(candidate, false);
        OfferedActionChanged(this, &args);
    }
}

void GirlAnimController::PushLocomotion() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::PushLocomotion();
    if (!alive) return;
    // The carry bool chooses this branch. Without it the base's move magnitude and root motion
    // stay as they were written.
    if (GetAnimatorFlag()) {
        // Carrying: a slow walk, and the release her input asks for.
        if (liftCarryBehaviour)
            SetFloat(kMoveMagnitudeParameter, std::clamp(MoveMagnitude, 0.0f, liftCarryBehaviour->get_CarryMaxSpeed()));
        // Down is tested first, so it wins over sideways: y -0.8 with x 0.9 gives 3, x 0.9 alone
        // gives 2, and a centred stick gives 1. Exactly half deflection does not count in either
        // direction.
        const int choice = InputY < -0.5f ? 3 : std::fabs(InputX) > 0.5f ? 2 : 1;
        SetInteger(kReleaseChoiceParameter, choice);
        // Follows the release choice because the lift behaviour may start or stop holding from one
        // frame to the next, and root motion depends on that.
        UpdateRootMotion();
        if (!alive) return;
    }
    SetFloat(kFacingParameter, GetFacingSign());
    const float v = InputX;
    // Cuts out the dead zone and stretches the rest back to the full range, so the value starts
    // from 0 at the edge without a jump. With a dead zone of 0.2, an input of 0.1 gives 0, 0.6
    // gives 0.4 / 0.8 = 0.5, and -1 stays -1. The dead zone must stay below 1, or the division has
    // no range left.
    const float remapped = std::fabs(v) < remapDeadZone ? 0.0f : (std::fabs(v) - remapDeadZone) / (1.0f - remapDeadZone) * Mathf::Sign(v);
    SetFloat(kRemappedInputParameter, remapped);
    UpdateHandTargets();
}

void GirlAnimController::OnAnimatorIK(int /*layerIndex*/) {
    // Runs while sidePointsActive still has the value that the locomotion update left; it is
    // lowered afterwards.
    ApplyIK();
    // The locomotion update raises it again while a reach or a fade runs.
    sidePointsActive = false;
}

bool GirlAnimController::IsShelteredFromWind() {
    // An active interaction shelters her from the wind by itself. With no sensor, no behaviour or
    // an inactive one, the base's answer counts.
    const Ref<PlayerBehavior> behaviour = interactionSensor ? interactionSensor->get_ActiveBehaviour() : Ref<PlayerBehavior>();
    if (behaviour && behaviour->get_IsActive()) return true;
    return HumanoidAnimController::IsShelteredFromWind();
}

void GirlAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    // The base handles the event first, then the same id and arguments are offered to the
    // screen-edge handling, which does not get the sender.
    HumanoidAnimController::OnGameEvent(id, sender, args);
    TakeScreenEdgeEvent(id, args);
}

void GirlAnimController::OnMotorCollision(const MotorCollisionInfo& info) { HumanoidAnimController::OnMotorCollision(info); }

// ---- carry flag, queries ------------------------------------------------------------------

bool GirlAnimController::GetAnimatorFlag() { return get_Animator() ? GetBool(kCarryParameter) : false; }

void GirlAnimController::SetAnimatorFlag(bool value) {
    // Without an animator the request is dropped and not remembered for later.
    if (get_Animator()) SetBool(kCarryParameter, value);
}

float GirlAnimController::GetAnimatorFloat() { return GetFloat(kCarryHeightParameter); }

float GirlAnimController::GetGlideEffort() const {
    // Repeats below the tiring count cost no effort. From there the value starts above one half
    // and rises evenly: with glideTireCount 3 and glideExtraCount 4, the third repeat gives 1 / 8
    // + 0.5 = 0.625 and the sixth gives 1.0. There is no upper limit here, so a seventh gives
    // 1.125. glideExtraCount must not be zero.
    if (glideRepeatCount < glideTireCount) return 0.0f;
    return float(glideRepeatCount - glideTireCount + 1) / float(glideExtraCount * 2) + 0.5f;
}

bool GirlAnimController::IsInStateGirl27Or28() const {
    const int h = GetCurrentStateHash();
    // WindGrab and WindHold count, while the letting go in Girl(29) does not.
    return h == StateHash(27) || h == StateHash(28);
}

bool GirlAnimController::IsInStateGirl24Or25OrShared5Or6() const {
    // Covers the start and the play of an action and the two shared states that run on the same
    // class as Girl(25). The ending in Girl(26) is not included, nor are the layer 1 states built
    // from these classes.
    const int h = GetCurrentStateHash();
    return h == StateHash(24) || h == StateHash(25) || h == SharedCharacterStates::StateHash(6) ||
           h == SharedCharacterStates::StateHash(5);
}

bool GirlAnimController::IsInStateBase38() const { return GetCurrentStateHash() == CharacterAnimBase::StateHash(BaseState::FloatBreathe); }

Ref<GameObject> GirlAnimController::GetInteractionCandidate() {
    // An empty reference means no sensor or no candidate; callers cannot tell the two apart.
    return interactionSensor ? interactionSensor->get_CurrentCandidate() : Ref<GameObject>();
}

void GirlAnimController::PlayNamedEffect() {
    if (fxDispatcher) fxDispatcher->DispatchByName(kNamedEffect);
}

void GirlAnimController::UpdateRootMotion() {
    // While an object is held, the leftover offset and the motor's pending move are dropped and
    // root motion is off, so movement gathered earlier does not push her. When the holding ends,
    // the next call turns root motion back on.
    if (liftCarryBehaviour && liftCarryBehaviour->IsHolding()) {
        ClearExternalOffset();
        if (motor) motor->ClearPendingMove();
        SetApplyRootMotion(false);
    } else {
        SetApplyRootMotion(true);
    }
}

void GirlAnimController::EndCurrentBehaviour() {
    if (!interactionSensor) return;
    const Ref<PlayerBehavior> behaviour = interactionSensor->get_ActiveBehaviour();
    // Only an enabled behaviour is ended, so one that is already switched off is not ended a
    // second time by a reset.
    if (behaviour && behaviour->enabled()) behaviour->End();
}

bool GirlAnimController::TryStartJump() {
    // No jump begins during a glide. The result tells the caller whether the jump bool was raised;
    // the jump itself is left to the animator.
    if (glideMode) return false;
    SetBool(kJumpParameter, true);
    return true;
}

void GirlAnimController::DrawGizmos() {
    Gizmos::set_color(Color::blue);
    // Marks the point the glide looks at with a cube of 0.1 a side.
    Gizmos::DrawCube(glideLookPoint, Vector3::one * 0.1f);
}

std::vector<std::string> GirlAnimController::GetDebugLines() {
    // Builds one line from a label and the present value of an animator bool. The lines show what
    // the animator holds, so the input value below is the remapped one, after the dead zone, and
    // not the raw stick.
    auto flag = [this](const char* label, const char* name) { return std::string(label) + (GetBool(name) ? "true" : "false"); };
    return {
        std::string("facing right: ") + (IsFacingRight() ? "true" : "false"),
        flag("jump: ", kJumpParameter),
        flag("carry: ", kCarryParameter),
        flag("airborne: ", SharedCharacterStates::kAirborneParameter),
        flag("repeat: ", kRepeatRequestParameter),
        flag("contact: ", kContactParameter),
        flag("glide end: ", kGlideEndParameter),
        flag("hold: ", SharedCharacterStates::kHoldParameter),
        flag("segment: ", kTraversalEnterParameter),
        flag("against: ", kAgainstFacingParameter),
        flag("along: ", kAlongFacingParameter),
        "input: " + std::to_string(GetFloat(kRemappedInputParameter)),
        "effort: " + std::to_string(GetFloat(kGlideEffortParameter)),
    };
}

}  // namespace game
