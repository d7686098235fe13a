#include "game/characters/girl/GirlAnimController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "engine/render/Gizmos.h"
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

int GirlAnimController::StateHash(int index) {
    static const std::array<int, kStateHashCount> hashes = [] {
        std::array<int, kStateHashCount> h{};
        for (int i = 0; i < kStateHashCount; ++i) h[size_t(i)] = Animator::StringToHash(StateNames()[size_t(i)]);
        return h;
    }();
    return index >= 0 && index < kStateHashCount ? hashes[size_t(index)] : 0;
}

const std::array<const char*, 26>& GirlAnimController::CurveEventNames() {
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
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::Start();
    if (!alive) return;
    UsePlayerControl();
    if (!alive) return;
    behaviourComponent = GetComponent<PlayerBehavior>();
    liftCarryBehaviour = GetComponent<LiftCarryBehavior>();
    fxDispatcher = GetComponent<AnimEventFxDispatcher>();
    glideMode = false;
    turnTimer.Stop();
    sideFadeInTimer.Stop();
    sideFadeOutTimer.Stop();
    DispatchEvent(true);
    if (!alive) return;
    SetFlagBool(false);
    if (GetLayerCount() > 2) SetLayerWeight(2, 0.0f);
    SetFloat(kFacingParameter, 1.0f);
    reachTimer.Stop();
    RegisterCurveEvents();
    if (alive) CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

void GirlAnimController::RegisterCurveEvents() {
    const auto& names = CurveEventNames();
    for (int i = 0; i < int(names.size()); ++i) {
        const bool extended = i == kExtendedCurveFirst || i == kExtendedCurveFirst + 1;
        if (extended && !extendedMotion) continue;
        AddCurveEvent(names[size_t(i)]);
    }
}

void GirlAnimController::UsePlayerControl() {
    if (!IsOtherGirlPlaced()) SetInputSource(GetPlayerId());
}

bool GirlAnimController::IsOtherGirlPlaced() {
    // A second girl of the level is left alone: no player drives her.
    const GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr) return false;
    const Ref<GameObject> placed = manager->GetCharacter(kCharacterId);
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
    if (InputProvider || IsOtherGirlPlaced()) return;
    companionAI = GetComponent<GirlCompanionAI>();
    if (CompanionModeOn() && companionAI) {
        SetInputProvider(companionAI->MakeInputSource());
        ActivateCompanion(true);
        return;
    }
    SetInputSource(GetPlayerId());
}

void GirlAnimController::ActivateCompanion(bool on) {
    if (companionAI) companionAI->set_IsActive(on);
}

void GirlAnimController::OnInputSourceChanged() {
    HumanoidAnimController::OnInputSourceChanged();
    companionAI = GetComponent<GirlCompanionAI>();
    ActivateCompanion(false);
}

void GirlAnimController::SetCompanionControl(bool on) {
    companionAI = GetComponent<GirlCompanionAI>();
    // Without an AI there is nobody to hand her to: she keeps her source.
    if (!companionAI) return;
    if (!CompanionModeOn() && !companionAI->CanTakeOver()) {
        ActivateCompanion(false);
        return;
    }
    if (on) {
        SetInputProvider(companionAI->MakeInputSource());
        ActivateCompanion(true);
    } else {
        ActivateCompanion(false);
    }
}

void GirlAnimController::SetInputEnabled(bool enabled) {
    if (!enabled) SetInputProvider(std::make_unique<QueuedInputSource>(Ref<CharacterAnimBase>(this)));
    companionAI = GetComponent<GirlCompanionAI>();
    // A missing AI is not woken (nor made up).
    ActivateCompanion(enabled);
}

void GirlAnimController::ResetActionState() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::ResetActionState();
    if (!alive) return;
    if (companionAI) companionAI->OnActionStateReset();
    if (alive) EndCurrentBehaviour();
}

// ---- state building -----------------------------------------------------------------------

namespace {

using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
// One registration: a layer, a hash and the class that gets a new object.
struct Row {
    int layer;
    int (*hash)(const GirlAnimController&, int);
    int index;
    Factory make;
};

template <class T>
std::unique_ptr<AnimStateBase> Make(Ref<GameObject> owner) {
    return std::make_unique<T>(std::move(owner));
}
// The pick-up: a capsule-curve state that also takes back the bool that started it.
class PickUpState final : public HumanoidAnimController::StateGirlHash37 {
public:
    using StateGirlHash37::StateGirlHash37;
    void Enter() override {
        StateGirlHash37::Enter();
        if (Alive()) Controller->SetBool(PickUpBehavior::kPickUpParameter, false);
    }
};
std::unique_ptr<AnimStateBase> MakePickUp(Ref<GameObject> owner) { return std::make_unique<PickUpState>(std::move(owner)); }
std::unique_ptr<AnimStateBase> MakePush(Ref<GameObject> owner) {
    return std::make_unique<HumanoidAnimController::StateGirlHash38>(std::move(owner));
}

int Base(const GirlAnimController&, int k) { return CharacterAnimBase::StateHash(k); }
int Girl(const GirlAnimController&, int k) { return GirlAnimController::StateHash(k); }
int Hum(const GirlAnimController&, int k) { return HumanoidAnimController::HumanoidStateHash(k); }
int Shared(const GirlAnimController&, int k) { return SharedCharacterStates::StateHash(k); }
int HumExtra(const GirlAnimController& girl, int) { return girl.ExtraStateHash; }

using G = GirlAnimController;
using H = HumanoidAnimController;
using S = SharedCharacterStates;

// Layer 0 up to Girl[16], Girl[17]; RegisterBaseStates runs after these.
const Row kLeadRows[] = {
    {0, Base, 1, Make<G::StateBaseHash1>},      {0, Base, 3, Make<H::StateBaseHash2>},
    {0, Base, 2, Make<H::StateBaseHash2>},      {0, Base, 13, Make<G::StateBaseHash12>},
    {0, Base, 12, Make<G::StateBaseHash12>},    {0, Base, 7, Make<G::StateBaseHash7>},
    {0, Girl, 43, Make<G::StateBaseHash7>},     {0, Base, 8, Make<CharacterAnimStateH8>},
    {0, Base, 24, Make<H::StateBaseHash24>},    {0, Shared, 0, Make<S::StateHash0>},
    {0, Shared, 1, Make<S::StateHash0>},        {0, Shared, 2, Make<S::StateHash0>},
    {0, Shared, 3, Make<S::StateHash0>},        {0, Shared, 4, Make<S::StateHash4>},
    {0, HumExtra, 0, Make<G::StateHumanoidInstanceHash>},
    {0, Base, 9, Make<G::StateBaseHash9>},      {0, Base, 14, Make<G::StateBaseHash14>},
    {0, Base, 10, Make<G::StateBaseHash10>},    {0, Base, 11, Make<G::StateBaseHash11>},
    {0, Base, 4, Make<G::StateBaseHash4>},      {0, Base, 5, Make<G::StateBaseHash5>},
    {0, Base, 6, Make<CharacterAnimStateH6>},   {0, Base, 15, Make<CharacterAnimStateH15>},
    {0, Base, 16, Make<G::StateBaseHash16>},    {0, Base, 17, Make<G::StateBaseHash17>},
    {0, Base, 18, Make<G::StateBaseHash18>},    {0, Base, 19, Make<G::StateBaseHash19>},
    {0, Girl, 36, Make<G::StateBaseHash19>},    {0, Girl, 45, Make<G::StateBaseHash19>},
    {0, Base, 20, Make<H::StateBaseHash20>},    {0, Base, 21, Make<G::StateBaseHash21>},
    {0, Shared, 36, Make<CharacterAnimStateShared36>},
    {0, Base, 22, Make<G::StateBaseHash22>},    {0, Base, 23, Make<G::StateBaseHash23>},
    {0, Base, 39, Make<G::StateBaseHash39>},    {0, Base, 40, Make<G::StateBaseHash40>},
    {0, Girl, 23, Make<G::StateGirlHash23>},    {0, Girl, 22, Make<G::StateBaseHash23>},
    {0, Girl, 0, Make<G::StateGirlHash0>},      {0, Girl, 1, Make<G::StateGirlHash1>},
    {0, Girl, 2, Make<G::StateGirlHash2>},      {0, Girl, 3, Make<G::StateGirlHash3>},
    {0, Girl, 4, Make<G::StateGirlHash4>},      {0, Girl, 5, Make<G::StateGirlHash5>},
    {0, Girl, 6, Make<H::StateBaseHash2>},      {0, Girl, 7, Make<H::StateBaseHash2>},
    {0, Girl, 8, Make<G::StateGirlHash8>},      {0, Base, 26, Make<CharacterAnimStateH26>},
    {0, Girl, 11, Make<G::StateGirlHash11>},    {0, Girl, 12, Make<G::StateGirlHash11>},
    // The two hands-on states hold the hands while they play.
    {0, Girl, 37, MakePickUp},                  {0, Girl, 38, MakePush},
    {0, Hum, 0, Make<H::StateHumanoidHash0>},   {0, Hum, 1, Make<H::StateHumanoidHash1>},
    {0, Hum, 2, Make<H::StateHumanoidHash2>},   {0, Hum, 3, Make<G::StateHumanoidHash3>},
    {0, Hum, 4, Make<H::StateHumanoidHash4>},   {0, Hum, 5, Make<H::StateHumanoidHash5>},
    {0, Hum, 6, Make<H::StateHumanoidHash6>},   {0, Hum, 7, Make<H::StateHumanoidHash7>},
    {0, Hum, 8, Make<H::StateHumanoidHash8>},   {0, Hum, 9, Make<H::StateHumanoidHash9>},
    {0, Hum, 10, Make<H::StateHumanoidHash10>}, {0, Hum, 11, Make<G::StateHumanoidHash11>},
    {0, Hum, 12, Make<G::StateHumanoidHash11>}, {0, Hum, 13, Make<H::StateHumanoidHash13>},
    {0, Hum, 14, Make<H::StateHumanoidHash14>}, {0, Hum, 15, Make<H::StateHumanoidHash15>},
    {0, Hum, 16, Make<H::StateHumanoidHash16>}, {0, Hum, 17, Make<H::StateHumanoidHash17>},
    {0, Hum, 18, Make<H::StateHumanoidHash18>}, {0, Hum, 19, Make<H::StateHumanoidHash18>},
    {0, Hum, 20, Make<H::StateHumanoidHash20>}, {0, Hum, 21, Make<H::StateHumanoidHash20>},
    {0, Hum, 22, Make<H::StateHumanoidHash22>}, {0, Hum, 23, Make<H::StateHumanoidHash23>},
    {0, Hum, 24, Make<H::StateHumanoidHash24>}, {0, Hum, 25, Make<H::StateHumanoidHash25>},
    {0, Hum, 26, Make<H::StateHumanoidHash26>}, {0, Hum, 27, Make<H::StateHumanoidHash26>},
    {0, Hum, 28, Make<H::StateHumanoidHash28>}, {0, Hum, 29, Make<H::StateHumanoidHash29>},
    {0, Girl, 24, Make<G::StateGirlHash24>},    {0, Girl, 25, Make<G::StateGirlHash25>},
    {0, Girl, 26, Make<G::StateGirlHash26>},    {0, Girl, 27, Make<G::StateGirlHash27>},
    {0, Girl, 28, Make<G::StateGirlHash28>},    {0, Girl, 29, Make<G::StateGirlHash29>},
    {0, Shared, 5, Make<G::StateGirlHash25>},   {0, Shared, 6, Make<G::StateGirlHash25>},
    {0, Shared, 8, Make<G::StateSharedHash8>},  {0, Shared, 9, Make<G::StateSharedHash9>},
    {0, Shared, 10, Make<G::StateSharedHash9>}, {0, Shared, 11, Make<G::StateSharedHash11>},
    {0, Girl, 13, Make<G::StateGirlHash13>},    {0, Girl, 14, Make<G::StateGirlHash14>},
    {0, Girl, 15, Make<G::StateGirlHash15>},    {0, Girl, 16, Make<G::StateGirlHash16>},
    {0, Girl, 17, Make<G::StateGirlHash16>},
};

// Layer 0 after RegisterBaseStates.
const Row kLayer0Rows[] = {
    {0, Hum, 30, Make<H::StateHumanoidHash30>}, {0, Hum, 31, Make<H::StateHumanoidHash31>},
    {0, Hum, 32, Make<H::StateHumanoidHash32>}, {0, Shared, 20, Make<S::StateHash20>},
    {0, Shared, 21, Make<S::StateHash21>},      {0, Shared, 22, Make<S::StateHash22>},
    {0, Shared, 18, Make<S::StateHash18>},      {0, Shared, 19, Make<S::StateHash18>},
    {0, Base, 27, Make<CharacterAnimStateH27>}, {0, Girl, 18, Make<G::StateGirlHash18>},
    {0, Shared, 13, Make<S::StateHash13>},      {0, Girl, 30, Make<G::StateGirlHash30>},
    {0, Girl, 31, Make<G::StateGirlHash30>},    {0, Girl, 32, Make<G::StateGirlHash32>},
    {0, Girl, 33, Make<G::StateGirlHash32>},    {0, Girl, 34, Make<G::StateGirlHash34>},
    {0, Girl, 35, Make<G::StateGirlHash34>},    {0, Girl, 9, Make<G::StateGirlHash9>},
    {0, Girl, 10, Make<G::StateGirlHash9>},     {0, Base, 42, Make<CharacterAnimStateH42>},
    {0, Base, 43, Make<CharacterAnimStateH42>}, {0, Base, 44, Make<CharacterAnimStateH42>},
    {0, Shared, 14, Make<S::StateHash14>},      {0, Shared, 15, Make<S::StateHash14>},
    {0, Shared, 16, Make<S::StateHash16>},      {0, Shared, 17, Make<S::StateHash17>},
    {0, Girl, 39, Make<GirlState>},             {0, Girl, 40, Make<GirlState>},
    {0, Girl, 41, Make<GirlState>},             {0, Girl, 42, Make<GirlState>},
    {0, Girl, 46, Make<G::StateGirlHash46>},    {0, Girl, 47, Make<G::StateGirlHash46>},
    {0, Girl, 48, Make<G::StateGirlHash48>},    {0, Girl, 49, Make<G::StateGirlHash49>},
    {0, Girl, 50, Make<G::StateGirlHash50>},    {0, Girl, 51, Make<G::StateGirlHash51>},
    {0, Girl, 52, Make<G::StateGirlHash48>},    {0, Girl, 53, Make<G::StateGirlHash53>},
    {0, Girl, 54, Make<G::StateGirlHash50>},    {0, Girl, 55, Make<G::StateGirlHash51>},
    {0, Girl, 56, Make<G::StateGirlHash56>},    {0, Girl, 57, Make<G::StateGirlHash56>},
    {0, Shared, 37, Make<S::StateHash37>},      {0, Shared, 38, Make<S::StateHash38>},
    {0, Shared, 39, Make<S::StateHash39>},      {0, Shared, 40, Make<S::StateHash40>},
};

const Row kLayer1Rows[] = {
    {1, Base, 25, Make<CharacterAnimStateH25>},       {1, Base, 47, Make<CharacterAnimStateH47>},
    {1, Base, 48, Make<CharacterAnimStateH47>},       {1, Base, 49, Make<CharacterAnimStateH47>},
    {1, Base, 50, Make<CharacterAnimStateH47>},       {1, Base, 51, Make<CharacterAnimStateH47>},
    {1, Shared, 33, Make<G::StateSharedHash33>},      {1, Shared, 26, Make<G::StateGirlHash24>},
    {1, Shared, 27, Make<G::StateGirlHash25>},        {1, Shared, 23, Make<G::StateGirlHash25>},
    {1, Shared, 24, Make<G::StateGirlHash25>},        {1, Shared, 28, Make<G::StateGirlHash26>},
    {1, Shared, 29, Make<G::StateSharedHash29>},      {1, Shared, 30, Make<CharacterAnimState>},
    {1, Shared, 31, Make<G::StateSharedHash31>},      {1, Shared, 32, Make<G::StateSharedHash32>},
    {1, Shared, 34, Make<G::StateSharedHash34>},      {1, Shared, 35, Make<G::StateSharedHash35>},
};

const Row kLayer2Rows[] = {
    {2, Girl, 19, Make<G::StateGirlHash19>},
    {2, Girl, 20, Make<G::StateGirlHash20>},
    {2, Girl, 21, Make<G::StateGirlHash20>},
};

template <std::size_t N>
void RegisterRows(GirlAnimController& girl, const Row (&rows)[N]) {
    for (const Row& row : rows) girl.RegisterState(row.layer, row.hash(girl, row.index), row.make(girl.gameObject()));
}

}  // namespace

void GirlAnimController::BuildStates() {
    const size_t layers = LayerMaps.size();
    if (layers >= 1) {
        RegisterLeadStates();
        RegisterRows(*this, kLeadRows);
        RegisterBaseStates();
        RegisterRows(*this, kLayer0Rows);
    }
    if (layers >= 2) RegisterRows(*this, kLayer1Rows);
    if (layers >= 3) RegisterRows(*this, kLayer2Rows);
    if (const Ref<CharacterParamDriver> driver = GetComponent<CharacterParamDriver>()) driver->ApplyAll(this);
}

void GirlAnimController::RegisterLeadStates() {
    RegisterState(0, CharacterAnimBase::StateHash(0), Make<G::StateBaseHash0>(gameObject()));
}

void GirlAnimController::RegisterBaseStates() {
    static const Row rows[] = {
        {0, Base, 28, Make<G::StateBaseHash28>},       {0, Base, 29, Make<CharacterAnimStateH29>},
        {0, Base, 30, Make<CharacterAnimStateH30>},    {0, Base, 36, Make<CharacterAnimStateH36>},
        {0, Base, 31, Make<CharacterAnimStateH31>},    {0, Base, 32, Make<CharacterAnimStateH32>},
        {0, Base, 33, Make<CharacterAnimStateH33>},    {0, Base, 34, Make<CharacterAnimStateH34>},
        {0, Base, 35, Make<CharacterAnimState>},       {0, Base, 37, Make<CharacterAnimStateH37>},
        {0, Base, 38, Make<H::StateBaseHash38>},       {0, Shared, 12, Make<S::StateHash12>},
        {0, Base, 46, Make<CharacterAnimStateH46>},
    };
    RegisterRows(*this, rows);
}

// ---- the frame ----------------------------------------------------------------------------

void GirlAnimController::Update() {
    const Ref<GirlAnimController> alive(this);
    EnsureInputSource();
    RaiseInteractionRequests();
    if (!alive) return;
    // A jump asked for in the air starts the glide.
    if (IsInStateH5() && !glideMode && !GetBool(kSpecialJumpParameter) && WantsJump()) {
        if (!alive) return;
        SetBool(kSpecialJumpParameter, true);
        if (GameRoot::get_HasInstance())
            if (EventManager* bus = EventManager::Get())
                bus->Dispatch(GameEventId(kSpecialMoveEvent), gameObject(), EventManager::get_EmptyArgs());
        if (!alive) return;
    }
    HumanoidAnimController::Update();
    if (!alive) return;
    SetFloat(kMoveInputParameter, std::fabs(InputX));
}

void GirlAnimController::RaiseInteractionRequests() {
    IPlayableCharacter* source = InputProvider.get();
    if (source == nullptr || !OfferedActionChanged.IsSet()) return;
    const Ref<GameObject> candidate = GetInteractionCandidate();
    if (source->IsTopAction(kOwnAction)) {
        BehaviorEventArgs args(candidate, true);
        OfferedActionChanged(this, &args);
        if (InputProvider.get() != source) return;
        SetActionSlot(kOwnAction, false);
        if (source->WasInteractPressed()) SetActionSlot(kOwnAction, true);
    } else if (source->WasInteractReleased(false)) {
        BehaviorEventArgs args(candidate, false);
        OfferedActionChanged(this, &args);
    }
}

void GirlAnimController::PushLocomotion() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::PushLocomotion();
    if (!alive) return;
    if (GetAnimatorFlag()) {
        // Carrying: a slow walk, and the release her input asks for.
        if (liftCarryBehaviour)
            SetFloat(kMoveMagnitudeParameter, std::clamp(MoveMagnitude, 0.0f, liftCarryBehaviour->get_CarryMaxSpeed()));
        const int choice = InputY < -0.5f ? 3 : std::fabs(InputX) > 0.5f ? 2 : 1;
        SetInteger(kReleaseChoiceParameter, choice);
        UpdateRootMotion();
        if (!alive) return;
    }
    SetFloat(kFacingParameter, GetFacingSign());
    const float v = InputX;
    const float remapped = std::fabs(v) < remapDeadZone ? 0.0f : (std::fabs(v) - remapDeadZone) / (1.0f - remapDeadZone) * Mathf::Sign(v);
    SetFloat(kRemappedInputParameter, remapped);
    UpdateHandTargets();
}

void GirlAnimController::OnAnimatorIK(int /*layerIndex*/) {
    ApplyIK();
    // The locomotion update raises it again while a reach or a fade runs.
    sidePointsActive = false;
}

bool GirlAnimController::IsShelteredFromWind() {
    const Ref<PlayerBehavior> behaviour = interactionSensor ? interactionSensor->get_ActiveBehaviour() : Ref<PlayerBehavior>();
    if (behaviour && behaviour->get_IsActive()) return true;
    return HumanoidAnimController::IsShelteredFromWind();
}

void GirlAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    HumanoidAnimController::OnGameEvent(id, sender, args);
    TakeScreenEdgeEvent(id, args);
}

void GirlAnimController::OnMotorCollision(const MotorCollisionInfo& info) { HumanoidAnimController::OnMotorCollision(info); }

// ---- carry flag, queries ------------------------------------------------------------------

bool GirlAnimController::GetAnimatorFlag() { return get_Animator() ? GetBool(kCarryParameter) : false; }

void GirlAnimController::SetAnimatorFlag(bool value) {
    if (get_Animator()) SetBool(kCarryParameter, value);
}

float GirlAnimController::GetAnimatorFloat() { return GetFloat(kCarryHeightParameter); }

float GirlAnimController::GetGlideEffort() const {
    if (glideRepeatCount < glideTireCount) return 0.0f;
    return float(glideRepeatCount - glideTireCount + 1) / float(glideExtraCount * 2) + 0.5f;
}

bool GirlAnimController::IsInStateGirl27Or28() const {
    const int h = GetCurrentStateHash();
    return h == StateHash(27) || h == StateHash(28);
}

bool GirlAnimController::IsInStateGirl24Or25OrShared5Or6() const {
    const int h = GetCurrentStateHash();
    return h == StateHash(24) || h == StateHash(25) || h == SharedCharacterStates::StateHash(6) ||
           h == SharedCharacterStates::StateHash(5);
}

bool GirlAnimController::IsInStateBase38() const { return GetCurrentStateHash() == CharacterAnimBase::StateHash(38); }

Ref<GameObject> GirlAnimController::GetInteractionCandidate() {
    return interactionSensor ? interactionSensor->get_CurrentCandidate() : Ref<GameObject>();
}

void GirlAnimController::PlayNamedEffect() {
    if (fxDispatcher) fxDispatcher->DispatchByName(kNamedEffect);
}

void GirlAnimController::UpdateRootMotion() {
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
    if (behaviour && behaviour->enabled()) behaviour->End();
}

bool GirlAnimController::TryStartJump() {
    if (glideMode) return false;
    SetBool(kJumpParameter, true);
    return true;
}

void GirlAnimController::DrawGizmos() {
    Gizmos::set_color(Color::blue);
    Gizmos::DrawCube(glideLookPoint, Vector3::one * 0.1f);
}

std::vector<std::string> GirlAnimController::GetDebugLines() {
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
