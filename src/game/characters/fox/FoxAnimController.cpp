/*
 * Runs the fox's frame around the shared four-legged controller and settles whether a player or an
 * AI feeds it input. A frame first turns the interact button into events for the offered action,
 * then makes sure there is an input source, runs the base step, and last matches the motor's mode
 * to whether the fox is carried. Control changes hands through InputProvider and the active flag
 * of companionAI. Base calls and event handlers may end the component's life, so many methods hold
 * a Ref to this and test it before going on.
 */
#include "game/characters/fox/FoxAnimController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

// ---- the shared names --------------------------------------------------------------------

const std::array<const char*, FoxNames::kFoxHashCount>& FoxNames::StateNames() {
    // A name's position is the index that FoxHash takes: 0 is the climb-up, and 3 and 4 are the
    // pair IsInActionState tests. Reordering the table silently changes what those calls mean, and
    // a list shorter than kFoxHashCount still compiles but ends in null pointers.
    static const std::array<const char*, kFoxHashCount> names = {
        "FoxClimbUp",   "FoxTurnJump",  "FoxLeap",      "FoxActionA",   "FoxActionB",   "FoxLevelEnd",  "FoxOneShot6",
        "FoxEffect",    "FoxPassive",   "FoxEffectEnd", "FoxHoldFlag",  "FoxPose11",    "FoxPose12",    "FoxPose13",
        "FoxPose14",    "FoxPose15",    "FoxFloat",     "FoxOneShot17", "FoxTraversal", "FoxTraversalMove",
    };
    return names;
}

const std::array<const char*, 14>& FoxNames::CurveEvents() {
    static const std::array<const char*, 14> names = {
        kTurnEvent,  kResolveEvent, kGripOnEvent, kGripOffEvent, kLevelEndEvent, "FoxCue6",    "FoxCue7",
        "FoxCue8",   "FoxCue9",     "FoxCue10",   "SharedCue1",  "FoxCue12",     kArrivalEvent, "SharedCue2",
    };
    return names;
}

const std::vector<FoxNames::Parameter>& FoxNames::Parameters() {
    static const std::vector<Parameter> parameters = {
        {kFacingDirection, "Float"}, {kInputMagnitude, "Float"}, {kLocomotionScale, "Float"}, {kSmoothSpeed, "Float"},
        {kLeapProgress, "Float"},    {kSurfaceFacing, "Float"},  {kSign, "Float"},            {kSignSource, "Float"},
        {kStateVariant, "Float"},    {kIdleCurve, "Float"},      {kLeap, "Bool"},             {kFinish, "Bool"},
        {kScriptAction, "Bool"},     {kTraversalJump, "Bool"},   {kHold, "Bool"},             {kTriggerHang, "Bool"},
        {kFacingLock, "Bool"},       {kPairedA, "Bool"},         {kPairedB, "Bool"},          {kPairedC, "Bool"},
        {kPairedD, "Bool"},          {kActionA, "Bool"},         {kActionB, "Bool"},          {kLevelEnd, "Bool"},
        {kOneShot6, "Bool"},         {kHoldFlag, "Bool"},        {kHoldFlagExit, "Bool"},     {kOneShot17, "Bool"},
        {AnimalAnimController::kVerticalSpeedParameter, "Float"},
        {AnimalAnimController::kLandingHeightParameter, "Float"},
        {AnimalAnimController::kStepJumpParameter, "Bool"},
        {AnimalAnimController::kRestParameter, "Bool"},
        {AnimalAnimController::kTriggerTargetParameter, "Bool"},
        {AnimalAnimController::kDispatchParameter, "Bool"},
    };
    return parameters;
}

int FoxAnimController::FoxHash(int index) { return NamedStateHash<&FoxNames::StateNames>(index); }

// ---- construction and start --------------------------------------------------------------

FoxAnimController::FoxAnimController() = default;

void FoxAnimController::Reflect(Reflector& r) {
    // The strings are the keys of the serialised tuning values. Renaming a key without the stored
    // data separates the field from its saved value, and the field then keeps the default from its
    // declaration.
    Super::Reflect(r);
    r.Field("contactPoint", contactPoint);
    r.Field("targetApproachRate", targetApproachRate);
    r.Field("jumpTurnFraction", jumpTurnFraction);
    r.Field("jumpVerticalFactor", jumpVerticalFactor);
    r.Field("ceilingProbeLength", ceilingProbeLength);
    r.Field("lowFallHeight", lowFallHeight);
    r.Field("altModeValue", altModeValue);
    r.Field("slowMoveThreshold", slowMoveThreshold);
    r.Field("speedSmoothingRate", speedSmoothingRate);
    r.Field("traversalDepthRate", traversalDepthRate);
    r.Field("effectPrefab", effectPrefab);
    r.Field("leapPullRate", leapPullRate);
    r.Field("leapLiftSpeed", leapLiftSpeed);
    r.Field("leapBaseDuration", leapBaseDuration);
    r.Field("leapExtraDuration", leapExtraDuration);
    r.Field("leapLiftFraction", leapLiftFraction);
    r.Field("ledgeMaxAngle", ledgeMaxAngle);
    r.Field("leapStartAnimSpeed", leapStartAnimSpeed);
    r.Field("leapEndAnimSpeed", leapEndAnimSpeed);
    r.Field("leapVerticalSpeedLimit", leapVerticalSpeedLimit);
    r.Field("ledgeMinHeight", ledgeMinHeight);
    r.Field("leapCancelThreshold", leapCancelThreshold);
    r.Field("leapingValue", leapingValue);
    r.Field("hangDuration", hangDuration);
    r.Field("backOffSpeed", backOffSpeed);
    r.Field("highFallHeight", highFallHeight);
    r.Field("hangVelocityFactor", hangVelocityFactor);
}

void FoxAnimController::Start() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    // The state is reset only after the base start, once the component is known to be alive. Fresh
    // timers make sure that no leap or hang counts as running when the fox starts.
    ScriptFlag = false;
    SetStateVariant(0);
    hangTimer = GameTimer();
    leapTimer = GameTimer();
    TriggerFlag = false;
    triggerOptionFlag = false;
    SetFloat(FoxNames::kFacingDirection, 1.0f);
    for (const char* name : FoxNames::CurveEvents()) AddCurveEvent(name);
    if (extendedMotion)
        for (const char* name : kExtendedMotionCurveEvents) AddCurveEvent(name);
    uiManager = InterfacePort::Find();
    CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

// ---- the frame ---------------------------------------------------------------------------

void FoxAnimController::UpdateAnimation() {
    const Ref<FoxAnimController> alive(this);
    // Returning here skips the whole frame, so a change in being carried also waits until the
    // insight closes.
    if (uiManager && uiManager->IsInsightOpen()) return;
    // The interact button is handled here only while someone subscribes to OfferedActionChanged;
    // otherwise this block leaves the slot alone.
    if (IPlayableCharacter* source = InputProvider.get(); source != nullptr && OfferedActionChanged.IsSet()) {
        const Ref<GameObject> candidate =
            interactionSensor ? interactionSensor->get_CurrentCandidate() : Ref<GameObject>();
        if (source->IsTopAction(kOwnSlot)) {
            BehaviorEventArgs args(candidate, 1);
            OfferedActionChanged(this, &args);
            if (!alive) return;
        }
        // The request lasts from one pass to the next. A press in pass N raises the slot, pass N+1
        // can find it on top and send the event with 1, and the slot is then lowered unless
        // interact is pressed again. Testing IsTopAction after this line would miss the request.
        SetActionSlot(kOwnSlot, false);
        // The pointer is fetched again because a handler may have replaced InputProvider, which
        // would leave the old one dangling.
        source = InputProvider.get();
        if (source != nullptr && source->WasInteractPressed()) {
            SetActionSlot(kOwnSlot, true);
        } else if (source != nullptr && source->WasInteractReleased(false)) {
            BehaviorEventArgs args(candidate, 0);
            OfferedActionChanged(this, &args);
            if (!alive) return;
        }
    }
    EnsureInputSource();
    if (!alive) return;
    AnimalAnimController::UpdateAnimation();
    if (alive) UpdateCarried();
}

void FoxAnimController::Update() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::Update();
    // The parameter carries strength without direction: an InputX of -0.6 is written as 0.6.
    if (alive && get_Animator()) SetFloat(FoxNames::kInputMagnitude, std::fabs(InputX));
}

void FoxAnimController::PushLocomotion() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::PushLocomotion();
    if (!alive || !get_Animator()) return;
    // While the facing is locked or the fox is busy, the animator keeps the last direction, so a
    // turn in the middle of an action does not flip the animation.
    if (!GetBool(FoxNames::kFacingLock) && !IsBusy) SetFloat(FoxNames::kFacingDirection, GetFacingSign());
    // The scale is written only during real movement and never below 0.11: a magnitude of 0.105
    // gives 0.11, and 0.8 stays 0.8. When movement stops the last value stays, so the parameter
    // does not drop to zero here.
    if (std::fabs(InputX) > 0.1f && MoveMagnitude > 0.1f) SetFloat(FoxNames::kLocomotionScale, std::max(0.11f, MoveMagnitude));
}

void FoxAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::OnGameEvent(id, sender, args);
    // An event without a sender is dropped, although the sender is not passed on.
    if (!alive || id != GameEventId::ScreenEdgeLockChanged || !sender) return;
    TakeScreenEdgeEvent(id, args);
}

void FoxAnimController::OnMotorCollision(const MotorCollisionInfo& info) { AnimalAnimController::OnMotorCollision(info); }

void FoxAnimController::UpdateCarried() {
    const Ref<FoxCompanionAI> ai = GetComponent<FoxCompanionAI>();
    const bool carried = ai && ai->get_IsCarried();
    // Without a motor carried_ stays unchanged, so the difference is found again and applied in a
    // later frame once a motor exists.
    if (carried == carried_ || !motor) return;
    carried_ = carried;
    motor->SetActiveMode(carried);
}

// ---- who drives the fox ------------------------------------------------------------------

void FoxAnimController::SetInputSource(int player) {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::SetInputSource(player);
    if (alive) set_IdleInterval(DefaultIdleInterval);
}

void FoxAnimController::OnInputSourceChanged() {
    companionAI = GetComponent<BaseAI>();
    if (companionAI) companionAI->set_IsActive(false);
}

void FoxAnimController::EnsureInputSource() {
    if (InputProvider) return;
    companionAI = GetComponent<BaseAI>();
    GameManager* manager = GameRoot::Find<GameManager>().get();
    // All three conditions must hold for the AI to take over. A missing manager, shared control
    // switched off or an absent AI each lead to the player's source below.
    if (manager != nullptr && manager->get_SharedControl() && companionAI) {
        InputProvider = companionAI->MakeInputSource();
        companionAI->set_IsActive(true);
        return;
    }
    SetInputSource(2);
}

void FoxAnimController::SetCompanionControl(bool on) {
    const Ref<FoxAnimController> alive(this);
    EnsureInputSource();
    if (!alive) return;
    companionAI = GetComponent<BaseAI>();
    if (!companionAI) return;
    GameManager* manager = GameRoot::Find<GameManager>().get();
    if (manager == nullptr) return;
    // Asking for companion control is not enough by itself. With on true, shared control off and
    // an AI that does not want control, the code falls through and switches the AI off, leaving
    // the installed source in place.
    if (on && (manager->get_SharedControl() || companionAI->get_WantsControl())) {
        InputProvider = companionAI->MakeInputSource();
        // The AI is tested again because MakeInputSource has run since the last test.
        if (companionAI) companionAI->set_IsActive(true);
        return;
    }
    companionAI->set_IsActive(false);
}

void FoxAnimController::SetInputEnabled(bool enabled) {
    // The neutral source also keeps EnsureInputSource from handing control back, as that method
    // acts only when there is no source at all.
    if (!enabled) InputProvider = std::make_unique<QueuedInputSource>(Ref<CharacterAnimBase>(this));
    companionAI = GetComponent<BaseAI>();
    if (companionAI) companionAI->set_IsActive(enabled);
}

void FoxAnimController::ResetInteractionInput() {
    // The magnitude is read before the base reset, which may clear it. If the fox was moving, the
    // horizontal input is read afresh from the source, so a held direction carries on through the
    // reset.
    const float magnitudeBefore = MoveMagnitude;
    AnimalAnimController::ResetInteractionInput();
    if (magnitudeBefore > 0.1f && InputProvider) InputX = MoveValue = InputProvider->GetMoveX();
}

void FoxAnimController::ResetActionState() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::ResetActionState();
    if (alive && companionAI) companionAI->ResetActionState();
}

void FoxAnimController::EmptyNotifyHook() {
    if (companionAI) companionAI->EmptyNotifyHook();
}

void FoxAnimController::SetSignalBool(bool on) {
    SetBool(kAIStateParameter, on);
    if (companionAI) companionAI->SetSignalBool(on);
}

void FoxAnimController::SmoothSpeedParameter(float target) {
    // Each call covers a fraction of the remaining distance, so it has to be called every frame to
    // arrive. With a rate of 5 and a frame of 0.02 s the fraction is 0.1: from 0 towards 10 the
    // value goes to 1.0, then 1.9.
    smoothedSpeed = Mathf::Lerp(smoothedSpeed, target, speedSmoothingRate * Time::deltaTime());
    SetFloat(FoxNames::kSmoothSpeed, smoothedSpeed);
}

void FoxAnimController::RaiseFoxEvent(int kind, const Ref<Object>& object) {
    if (!FoxEvent.IsSet()) return;
    // The arguments live on the stack for the length of the call, so a handler must copy what it
    // needs and not keep the pointer.
    FoxEventArgs args(kind, object);
    FoxEvent(this, &args);
}

// ---- the base queries the fox answers ----------------------------------------------------

bool FoxAnimController::CastForward(const Ray& ray, float lengthScale) {
    CharacterGround& ground = Ground();
    RaycastHit hit;
    // On a miss, wallTarget and the surface parameter keep the values of the last hit, so callers
    // have to check the result before relying on them.
    if (!Physics::SphereCast(ray, ground.castRadius, hit, ground.castDistance * lengthScale,
                             PhysicsLayerMasks::get_DefaultCollisionMask()))
        return false;
    const Vector3 forward = transform()->forward();
    // The target lies the full castDistance back from the hit, whatever lengthScale was used for
    // the cast.
    ground.wallTarget = hit.point - forward * ground.castDistance;
    // A wall met head-on gives 1, one slanted by 45 degrees gives 0.5, and at 90 degrees or more
    // the value is 0.
    SetFloat(FoxNames::kSurfaceFacing, Mathf::Clamp01((90.0f - Vector3::Angle(-forward, hit.normal)) / 90.0f));
    return true;
}

bool FoxAnimController::IsInStateH5() { return AnimalAnimController::IsInStateH5() || GetCurrentStateHash() == FoxHash(0); }

bool FoxAnimController::IsInActionState() const {
    const int h = GetCurrentStateHash();
    return h == FoxHash(3) || h == FoxHash(4);
}

bool FoxAnimController::IsShelteredFromWind() {
    if (Wind().inWindShelter || leapActive || FlagO || rootMotionFlag) return true;
    return IsInAnimalState0();
}

bool FoxAnimController::IsIdleReady() {
    // The interaction amount must be exactly zero, so an interaction that is still blending out
    // holds the idle back.
    return HasRules() && !IsBusy && !GetBool(FoxNames::kHold) && interactionAmount == 0.0f && GetFloat(FoxNames::kIdleCurve) < 0.1f;
}

bool FoxAnimController::IsNearlyStillFox() const {
    // The alternate mode has its own threshold: at the default 0.7, a magnitude of 0.5 still
    // counts as nearly still.
    if (alternateMode) return MoveMagnitude < slowMoveThreshold;
    return IsNearlyStill();
}

float FoxAnimController::GetMoveValue() const { return alternateMode ? altModeValue : StepSpeedSetting; }
float FoxAnimController::GetSecondMoveValue() const { return leapActive ? leapingValue : airSpeed; }

bool FoxAnimController::UpdateMovePermission() {
    // A running leap timer refuses movement before the general block is even asked.
    if (leapTimer.IsRunning()) return false;
    return !IsMovementBlocked();
}

void FoxAnimController::SetCurrentTrigger(const Ref<CharacterTrigger>& trigger, bool take, float value, bool clear) {
    AnimalAnimController::SetCurrentTrigger(trigger, take, value, clear);
    // Letting go of a trigger, or passing none, leaves the option of the last one taken in force.
    if (take && trigger) triggerOptionFlag = trigger->foxOption;
}

void FoxAnimController::set_CallForCompanion(bool on) {
    // The wish is stored before the checks, so the getter reports it even when the girl could not
    // be told.
    callForCompanion = on;
    if (!GameManager::get_HasInstance() || !ScriptFlag) return;
    const Ref<CompanionAI> girlAI = CharacterLookup::GetCharacterComponent<CompanionAI>(CharacterId::Girl);
    if (!girlAI) return;
    if (on) girlAI->EnterMode(CompanionAI::kFoxCallMode);
    else if (girlAI->get_ModeValue() == CompanionAI::kFoxCallMode) girlAI->LeaveMode();
}

Vector3 FoxAnimController::get_FootPairCenter() const {
    if (!FootPoint3 || !FootPoint4) return Vector3::zero;
    return (FootPoint3->position() + FootPoint4->position()) * 0.5f;
}

std::vector<std::string> FoxAnimController::GetDebugLines() {
    std::vector<std::string> lines;
    lines.push_back(std::string("Facing right: ") + (IsFacingRight() ? "true" : "false"));
    if (!get_Animator()) return lines;
    for (const char* name : std::initializer_list<const char*>{kJumpParameter, kFallParameter, kLandParameter, FoxNames::kLeap, FoxNames::kFinish,
                             FoxNames::kScriptAction, FoxNames::kTriggerHang, kRestParameter, kTriggerTargetParameter,
                             FoxNames::kHold})
        lines.push_back(std::string(name) + ": " + (GetBool(name) ? "true" : "false"));
    for (const char* name : std::initializer_list<const char*>{kVerticalSpeedParameter, FoxNames::kLeapProgress})
        lines.push_back(std::string(name) + ": " + std::to_string(GetFloat(name)));
    return lines;
}

void FoxAnimController::SetStateVariant(int value) {
    stateVariant = value;
    if (get_Animator()) SetFloat(FoxNames::kStateVariant, value != 0 ? 1.0f : 0.0f);
}

// ---- operations of the fox's states ------------------------------------------------------

void FoxAnimController::DispatchFoxGameEvent(int value) {
    if (value == 2) return;
    IntObjectEventArgs args(value, Ref<Object>());
    EventManager::Raise(GameEventId::AttachPointSeized, gameObject(), &args);
}

void FoxAnimController::SpawnEffect() {
    const Vector3 position = FootPoint3 && FootPoint4 ? (FootPoint3->position() + FootPoint4->position()) * 0.5f
                                                      : transform()->position();
    const Quaternion rotation = transform()->rotation() * Quaternion::Euler(0.0f, get_FacingLeft() == 1 ? 270.0f : -90.0f, 0.0f);
    if (!effectInstance) {
        GameManager* manager = GameRoot::Find<GameManager>().get();
        if (manager == nullptr || !effectPrefab) return;
        const Ref<Object> spawned = manager->SpawnPrefabUnder(effectPrefab, false, Ref<GameObject>(), position, rotation);
        effectInstance = Ref<GameObject>(dynamic_cast<GameObject*>(spawned.get()));
        return;
    }
    effectInstance->transform()->set_position(position);
    effectInstance->transform()->set_rotation(rotation);
    if (const Ref<ParticleSystem> particles = effectInstance->GetComponentInChildren<ParticleSystem>()) particles->Play();
}

void FoxAnimController::StopEffect() {
    if (!effectInstance) return;
    if (const Ref<ParticleSystem> particles = effectInstance->GetComponentInChildren<ParticleSystem>()) particles->Stop();
}

Vector3 FoxAnimController::GetContactPointOffset() const {
    return contactPoint ? contactPoint->position() - transform()->position() : Vector3::zero;
}

}  // namespace game
