/*
 * Binds animator state hashes to state objects for two prop-handling humanoids and runs the prop
 * actions those states ask for. A request bool leads into a state, entry lowers the bool, and a
 * named animation event (or the end of entry) calls back into the controller to spawn, show, hide
 * or throw. States reach their controller through the Prop reference of OwnerPart. Start adds the
 * event names the states compare against, and BuildStates fills the layer maps from tables indexed
 * by the order of the name lists. The AI supplies the input source. Calls that may end the
 * component are followed by a check of a local Ref or of Alive().
 */
#include "game/characters/girl/HumanoidPropControllers.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "game/ai/PairedPropNpcAI.h"
#include "game/ai/PropNpcAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/girl/HumanoidStates.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

using P = HumanoidPropAnimController;
using PP = HumanoidPairedPropAnimController;
using H = HumanoidAnimController;

// ---- the prop controller's states -------------------------------------------------------------

// The owner as the given controller class beside a state class of another family.
template <class Owner, class Base>
class OwnerPart : public Base {
public:
    // Prop stays empty when the state has no Controller, so states check Alive() before using it.
    // The explicit this-> is needed because Controller belongs to a base that depends on a
    // template parameter.
    explicit OwnerPart(Ref<GameObject> owner) : Base(owner) {
        if (this->Controller.IsSet()) Prop = this->Controller.template As<Owner>();
    }
    Ref<Owner> Prop;

protected:
    // Not in transition: a jump asked for sets the jump bool, else the facing follows the body
    // and the input.
    bool JumpOrFace(bool storeJumpStart) {
        if (Prop->WantsJump()) {
            // The start position is stored only while the jump bool is still down, so a request
            // that lasts several frames keeps its first position: frame 1 finds false, stores and
            // raises the bool; frame 2 finds true and leaves the stored point alone.
            if (storeJumpStart && !Prop->GetBool(CharacterAnimBase::kJumpParameter))
                Prop->SetJumpStartPosition(Prop->transform()->position());
            Prop->SetBool(CharacterAnimBase::kJumpParameter, true);
            return true;
        }
        // The facing is first matched to the body and only then updated from the input, so the
        // input is applied to the facing the body really has.
        Prop->SyncFacingWithTransform();
        Prop->UpdateFacingFromInput(true);
        return false;
    }
};

// Lowers its bool on entry and runs the owner's action at the named animation event.
template <class Base, class Owner>
class EventActionState : public BoolResetState<Base> {
public:
    // Only the pointer to the event name is kept, so the name must outlive the state; the callers
    // here pass string constants of the controller classes. The action must be a member function
    // without parameters.
    EventActionState(Ref<GameObject> owner, const char* parameter, const char* eventName, void (Owner::*action)())
        : BoolResetState<Base>(std::move(owner), parameter), eventName_(eventName), action_(action) {}
    void OnAnimationEvent(const std::string& name) override {
        BoolResetState<Base>::OnAnimationEvent(name);
        // The comparison is by content, since name is a std::string. Alive() is tested after the
        // base handler and before Prop is used. A pointer to member needs a raw pointer on its
        // left, hence the explicit operator->() call. The action runs once for each matching
        // event, so an event that occurs twice in a clip runs it twice.
        if (name == eventName_ && this->Alive()) (this->Prop.operator->()->*action_)();
    }

private:
    const char* eventName_;
    void (Owner::*action_)();
};

// Serves the prop states with no step of their own: indices 2, 7, 8, 9 and 12 of the name list are
// registered with it directly.
class P::PropState : public OwnerPart<P, CharacterAnimState> {
public:
    using OwnerPart::OwnerPart;
};

class P::StateBaseHash0 : public OwnerPart<P, H::StateBaseHash0> {
public:
    using OwnerPart::OwnerPart;
    bool EnsureEntered() override {
        if (!OwnerPart::EnsureEntered() || !Alive()) return false;
        // During a transition neither a jump nor a facing change is taken here. The false means
        // that a jump from locomotion records no start position, unlike the idle state below.
        if (!InTransition) JumpOrFace(false);
        return Alive();
    }
};

class P::StateBaseHash1 : public OwnerPart<P, H::StateBaseHash1> {
public:
    using OwnerPart::OwnerPart;
    void EnterComplete() override {
        OwnerPart::EnterComplete();
        if (Alive()) Prop->ApplyCapsuleCurves(false, true, true, true);
    }
    bool EnsureEntered() override {
        if (!OwnerPart::EnsureEntered() || !Alive()) return false;
        if (!InTransition) JumpOrFace(true);
        return Alive();
    }
};

// The hold plays as shared; leaving it starts the state timer under the AI.
class P::StateBaseHash18 : public OwnerPart<P, CharacterAnimStateH18> {
public:
    using OwnerPart::OwnerPart;
    void ExitBegin() override {
        OwnerPart::ExitBegin();
        if (Alive()) Prop->StartStateTimer();
    }
};

class P::StateProp0 : public BoolResetState<P::PropState> {
public:
    explicit StateProp0(Ref<GameObject> owner) : BoolResetState(std::move(owner), kSignalRequestParameter) {}
    void OnAnimationEvent(const std::string& name) override {
        BoolResetState::OnAnimationEvent(name);
        // Not gated by Alive(), because the raise uses nothing of the owner: the signal goes out
        // even if the base handler has just ended it.
        if (name == kSignalEvent) EventManager::Raise(GameEventId::HumanoidPropSignal);
    }
};

// Entering this state only lowers the request; the prop appears when the clip reaches the spawn
// event, so the moment is set by the animation.
class P::StateProp1 : public EventActionState<P::PropState, P> {
public:
    explicit StateProp1(Ref<GameObject> owner)
        : EventActionState(std::move(owner), kSpawnRequestParameter, kSpawnEvent, &P::SpawnHeldProp) {}
};

class P::StateProp3 : public EventActionState<P::PropState, P> {
public:
    explicit StateProp3(Ref<GameObject> owner)
        : EventActionState(std::move(owner), kHideRequestParameter, kHideEvent, &P::HideHeldProp) {}
};

class P::StateProp4 : public BoolResetState<P::PropState> {
public:
    explicit StateProp4(Ref<GameObject> owner) : BoolResetState(std::move(owner), kStowRequestParameter) {}
    // Hides the prop without waiting for an event, so it is put away once this state is fully
    // entered even if the hide event never came. Repeating the call after StateProp3 has hidden
    // the prop changes nothing.
    void EnterComplete() override {
        BoolResetState::EnterComplete();
        if (Alive()) Prop->HideHeldProp();
    }
};

class P::StateProp5 : public BoolResetState<P::PropState> {
public:
    explicit StateProp5(Ref<GameObject> owner) : BoolResetState(std::move(owner), kActARequestParameter) {}
};

class P::StateProp6 : public BoolResetState<P::PropState> {
public:
    explicit StateProp6(Ref<GameObject> owner) : BoolResetState(std::move(owner), kActBRequestParameter) {}
};

// ---- the prop controller ----------------------------------------------------------------------

const std::array<const char*, P::kPropStateCount>& P::PropStateNames() {
    // The position in this list is the index used by PropStateHashes, GetPropStateHash and the
    // rows of BuildStates, so reordering it rebinds states: index 1, "PropTake", gets StateProp1.
    // Keep the length equal to kPropStateCount; a shorter list would still compile and leave null
    // names at its end.
    static const std::array<const char*, kPropStateCount> names = {
        "PropSignal", "PropTake",   "PropCarry",  "PropPutAway", "PropStowed", "PropActA",  "PropActB",
        "PropPlainA", "PropPlainB", "PropPlainC", "PropLightA",  "PropLightB", "PropPlainD",
    };
    return names;
}

HumanoidPropAnimController::HumanoidPropAnimController() : PropStateHashes(HashStateNames(PropStateNames())) {}

void HumanoidPropAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("PropVariants", PropVariants);
    r.Field("SelectedPropVariant", SelectedPropVariant);
    r.Field("HiddenAtStart", HiddenAtStart);
    r.Field("HeldPropPrefab", HeldPropPrefab);
}

void HumanoidPropAnimController::Start() {
    // Init may end this component, so a local reference is tested before any member is touched,
    // and again after the SetActive calls below, which can have the same effect.
    const Ref<HumanoidPropAnimController> alive(this);
    Init();
    if (!alive) return;
    AddCurveEvent(kSignalEvent);
    AddCurveEvent(kSpawnEvent);
    AddCurveEvent(kHideEvent);
    // 1-based: 0, or a number past the list, shows none.
    for (size_t i = 0; i < PropVariants.size(); ++i)
        if (PropVariants[i]) PropVariants[i]->SetActive(SelectedPropVariant == int(i) + 1);
    if (HiddenAtStart) HiddenAtStart->SetActive(false);
    if (!alive) return;
    if (get_Animator()) SetFloat(kDirectionParameter, 1.0f);
    // Starting with no held prop makes the first SpawnHeldProp create one. The AI is looked up
    // once, here; without it the input provider is left as it was.
    HeldProp = Ref<GameObject>();
    PropAi = GetComponent<PropNpcAI>();
    if (PropAi) SetInputProvider(PropAi->MakeInputSource());
}

namespace {

using BS = CharacterAnimBase::BaseState;

int Base(int k) { return CharacterAnimBase::StateHash(k); }
int Hum(int k) { return HumanoidAnimController::HumanoidStateHash(k); }

}  // namespace

void HumanoidPropAnimController::BuildStates() {
    // Without layers there is no map to register into.
    if (LayerMaps.empty()) return;
    const auto prop = [this](int k) { return PropStateHashes[size_t(k)]; };
    // Each row gives a layer, a state hash and a factory. The numbers in the class names need not
    // match the index: Hum(3) and Hum(4) both make StateHumanoidHash4, Hum(21) makes
    // StateHumanoidHash20, and prop(10) makes StateGirlHash37. The base BuildStates is not called,
    // so a shared state this character needs must have its own row here.
    const StateRow rows[] = {
        {0, Base(BS::Locomotion), MakeState<P::StateBaseHash0>},      {0, Base(BS::Idle), MakeState<P::StateBaseHash1>},
        {0, Base(BS::TurnRight), MakeState<H::StateBaseHash2>},       {0, Base(BS::TurnLeft), MakeState<H::StateBaseHash2>},
        {0, Base(BS::PushWall), MakeState<CharacterAnimStateH24>},    {0, Base(BS::Jump), MakeState<CharacterAnimStateH4>},
        {0, Base(BS::Airborne), MakeState<H::StateBaseHash5>},        {0, Base(BS::Land), MakeState<CharacterAnimStateH6>},
        {0, Base(BS::SlideNpc), MakeState<CharacterAnimStateH7>},     {0, Base(BS::MoveToHang), MakeState<CharacterAnimStateH15>},
        {0, Base(BS::LedgeHang), MakeState<CharacterAnimStateH16>},   {0, Base(BS::LedgeHold), MakeState<CharacterAnimStateH17>},
        {0, Base(BS::FastFollowHang), MakeState<P::StateBaseHash18>}, {0, Base(BS::LedgeDrop), MakeState<CharacterAnimStateH22>},
        {0, Base(BS::Recover), MakeState<CharacterAnimStateH23>},     {0, prop(5), MakeState<P::StateProp5>},
        {0, prop(6), MakeState<P::StateProp6>},                       {0, prop(7), MakeState<P::PropState>},
        {0, prop(8), MakeState<P::PropState>},                        {0, prop(9), MakeState<P::PropState>},
        {0, prop(10), MakeState<H::StateGirlHash37>},                 {0, prop(11), MakeState<H::StateGirlHash38>},
        {0, prop(12), MakeState<P::PropState>},                       {0, prop(0), MakeState<P::StateProp0>},
        {0, prop(1), MakeState<P::StateProp1>},                       {0, prop(2), MakeState<P::PropState>},
        {0, prop(3), MakeState<P::StateProp3>},                       {0, prop(4), MakeState<P::StateProp4>},
        {0, Hum(0), MakeState<H::StateHumanoidHash0>},                {0, Hum(1), MakeState<H::StateHumanoidHash1>},
        {0, Hum(2), MakeState<H::StateHumanoidHash2>},                {0, Hum(3), MakeState<H::StateHumanoidHash4>},
        {0, Hum(4), MakeState<H::StateHumanoidHash4>},                {0, Hum(5), MakeState<H::StateHumanoidHash5>},
        {0, Hum(6), MakeState<H::StateHumanoidHash6>},                {0, Hum(7), MakeState<H::StateHumanoidHash7>},
        {0, Hum(13), MakeState<H::StateHumanoidHash13>},              {0, Hum(15), MakeState<H::StateHumanoidHash15>},
        {0, Hum(16), MakeState<H::StateHumanoidHash16>},              {0, Hum(17), MakeState<H::StateHumanoidHash17>},
        {0, Hum(18), MakeState<H::StateHumanoidHash18>},              {0, Hum(20), MakeState<H::StateHumanoidHash20>},
        {0, Hum(21), MakeState<H::StateHumanoidHash20>},              {0, Hum(22), MakeState<H::StateHumanoidHash22>},
        {0, Hum(23), MakeState<H::StateHumanoidHash23>},              {0, Hum(24), MakeState<H::StateHumanoidHash24>},
        {0, Hum(25), MakeState<H::StateHumanoidHash25>},              {0, Hum(26), MakeState<H::StateHumanoidHash26>},
        {0, Hum(27), MakeState<H::StateHumanoidHash26>},              {0, Hum(28), MakeState<H::StateHumanoidHash28>},
    };
    RegisterStates(rows);
}

void HumanoidPropAnimController::PushLocomotion() {
    const Ref<HumanoidPropAnimController> alive(this);
    HumanoidNpcAnimController::PushLocomotion();
    // Written after the base has pushed its own values. Only the sign of the movement counts: a
    // MoveValue of -0.4 gives a direction of -1, and 0.4 gives 1.
    if (alive && get_Animator()) SetFloat(kDirectionParameter, Mathf::Sign(MoveValue));
}

void HumanoidPropAnimController::SpawnHeldProp() {
    // The prop is created once and then reused: the first call spawns and attaches it,
    // HideHeldProp only deactivates it, and the next call skips this block and activates the same
    // object. With no prefab set, HeldProp stays empty and the call does nothing.
    if (!HeldProp && HeldPropPrefab) {
        const Ref<GameManager> manager = GameRoot::Find<GameManager>();
        // Without a game manager the prefab is instantiated directly, so the prop still appears.
        HeldProp = manager ? manager->SpawnPrefab(HeldPropPrefab, false) : Ref<GameObject>(Object::Instantiate(HeldPropPrefab));
        const Ref<game::AttachmentSlots> slots = GetComponent<game::AttachmentSlots>();
        const Ref<SlotAttachment> attachment = HeldProp ? HeldProp->GetComponent<SlotAttachment>() : Ref<SlotAttachment>();
        // The slot number comes from the prop's own SlotAttachment, so the prefab decides where it
        // hangs. If the character has no slots or the prop no attachment, it is still shown but
        // not attached.
        if (slots && attachment) attachment->AttachTo(slots, attachment->SlotIndex);
    }
    if (HeldProp) HeldProp->SetActive(true);
}

void HumanoidPropAnimController::HideHeldProp() {
    if (HeldProp) HeldProp->SetActive(false);
}

// ---- the paired-prop controller's states ------------------------------------------------------

class PP::PairedPropState : public OwnerPart<PP, CharacterAnimState> {
public:
    using OwnerPart::OwnerPart;
};

class PP::StateBaseHash0 : public OwnerPart<PP, H::StateBaseHash0> {
public:
    using OwnerPart::OwnerPart;
    bool EnsureEntered() override {
        if (!OwnerPart::EnsureEntered() || !Alive()) return false;
        // Here a jump is taken even during a transition, while facing waits for the transition to
        // end. The turning step below runs in both cases.
        if (Prop->WantsJump()) Prop->SetBool(CharacterAnimBase::kJumpParameter, true);
        else if (!InTransition) JumpOrFace(false);
        if (Alive()) Prop->RotateTowardsStep();
        return Alive();
    }
};

// Builds on the shared idle state but is registered for the first two names of the paired list,
// PairedWalkA and PairedWalkB.
class PP::StatePairedPropHash1 : public OwnerPart<PP, H::StateBaseHash1> {
public:
    using OwnerPart::OwnerPart;
    void EnterComplete() override {
        OwnerPart::EnterComplete();
        if (Alive()) Prop->ApplyCapsuleCurves(false, true, true, true);
    }
    bool EnsureEntered() override {
        if (!OwnerPart::EnsureEntered() || !Alive()) return false;
        // A jump is again taken during a transition, this time with its start position recorded.
        // Unlike StateBaseHash0, the turning step is skipped on a jump frame and throughout a
        // transition.
        if (Prop->WantsJump()) {
            JumpOrFace(true);
        } else if (!InTransition) {
            JumpOrFace(false);
            if (Alive()) Prop->RotateTowardsStep();
        }
        return Alive();
    }
};

class PP::StateBaseHash6 : public OwnerPart<PP, CharacterAnimStateH6> {
public:
    using OwnerPart::OwnerPart;
    void Exit() override {
        OwnerPart::Exit();
        if (Alive()) Prop->SetFloat(kLandWeightParameter, 0.0f);
    }
};

// Defines a state that differs from its siblings only in the request bool it lowers on entry. Name
// must already be declared inside the controller class, because the macro defines it as a nested
// class.
#define TANDEM_PAIRED_RESET_STATE(Name, Parameter)                                               \
    class PP::Name : public BoolResetState<PP::PairedPropState> {                                \
    public:                                                                                      \
        explicit Name(Ref<GameObject> owner) : BoolResetState(std::move(owner), Parameter) {}    \
    };
TANDEM_PAIRED_RESET_STATE(StatePairedPropHash2, kReadyRequestParameter)
TANDEM_PAIRED_RESET_STATE(StatePairedPropHash3, kStartRequestParameter)
TANDEM_PAIRED_RESET_STATE(StatePairedPropHash10, kAskRequestParameter)
TANDEM_PAIRED_RESET_STATE(StatePairedPropHash16, kEndRequestParameter)
TANDEM_PAIRED_RESET_STATE(StatePairedPropHash12, kUpperRequestParameter)
#undef TANDEM_PAIRED_RESET_STATE

class PP::StatePairedPropHash4 : public BoolResetState<PP::PairedPropState> {
public:
    explicit StatePairedPropHash4(Ref<GameObject> owner) : BoolResetState(std::move(owner), kShowRequestParameter) {}
    void Enter() override {
        BoolResetState::Enter();
        // The flag is true only between this state's entry and exit. It records the condition and
        // does not switch the objects; ShowPairedObjects does that.
        if (Alive()) Prop->set_Flag(true);
    }
    void Exit() override {
        BoolResetState::Exit();
        if (Alive()) Prop->set_Flag(false);
    }
};

class PP::StatePairedPropHash6 : public EventActionState<PP::PairedPropState, PP> {
public:
    // The wrapper ShowPairedObjectsNow is passed because ShowPairedObjects takes a bool and so
    // does not fit the parameterless action type.
    explicit StatePairedPropHash6(Ref<GameObject> owner)
        : EventActionState(std::move(owner), kRevealRequestParameter, kShowEvent, &PP::ShowPairedObjectsNow) {}
};

class PP::StatePairedPropHash17 : public EventActionState<PP::PairedPropState, PP> {
public:
    explicit StatePairedPropHash17(Ref<GameObject> owner)
        : EventActionState(std::move(owner), kThrowRequestParameter, kThrowEvent, &PP::ThrowProjectile) {}
};

class PP::StatePairedPropHash8 : public PP::PairedPropState {
public:
    using PairedPropState::PairedPropState;
};

class PP::StatePairedPropHash13 : public PP::PairedPropState {
public:
    using PairedPropState::PairedPropState;
};

// ---- the paired-prop controller ---------------------------------------------------------------

const std::array<const char*, PP::kPairedStateCount>& PP::PairedStateNames() {
    // The order fixes the indices taken by PairedPropHash, by the table in BuildStates and by the
    // list in UsesFootIK. Mostly the A and B forms of a name share one state class; indices 12 and
    // 13 do not.
    static const std::array<const char*, kPairedStateCount> names = {
        "PairedWalkA",  "PairedWalkB",  "PairedReady",  "PairedStart",  "PairedShowA",  "PairedShowB",
        "PairedRevealA", "PairedRevealB", "PairedHoldA", "PairedHoldB",  "PairedAskA",   "PairedAskB",
        "PairedUpperA", "PairedUpperB", "PairedFloatA", "PairedFloatB", "PairedEnd",    "PairedThrow",
    };
    return names;
}

int PP::PairedPropHash(int index) { return NamedStateHash<&PP::PairedStateNames>(index); }

const std::array<const char*, 6>& PP::CurveEventNames() {
    // The first two entries are the same constants that StatePairedPropHash6 and
    // StatePairedPropHash17 compare with, and Start adds every name in this list.
    static const std::array<const char*, 6> names = {kShowEvent, kThrowEvent, "PairStepL", "PairStepR", "PairBreath", "PairSettle"};
    return names;
}

void HumanoidPairedPropAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("PairedObjectA", PairedObjectA);
    r.Field("PairedObjectB", PairedObjectB);
    r.Field("ProjectileForwardOffset", ProjectileForwardOffset);
}

void HumanoidPairedPropAnimController::Awake() {
    HumanoidNpcAnimController::Awake();
    PairedPropAi = GetComponent<PairedPropNpcAI>();
    // The member has the same name as its type and hides it inside the class, so the type must be
    // written with game::. Both lookups happen only here, and either may come back empty.
    AttachmentSlots = GetComponent<game::AttachmentSlots>();
}

void HumanoidPairedPropAnimController::Start() {
    const Ref<HumanoidPairedPropAnimController> alive(this);
    Init();
    if (!alive) return;
    for (const char* name : CurveEventNames()) AddCurveEvent(name);
    if (get_Animator()) SetFloat(kDirectionParameter, 1.0f);
    // The flag and the objects are separate, and ShowPairedObjects does not touch the flag, so
    // both are reset here.
    PairedObjectsShown = false;
    ShowPairedObjects(false);
}

void HumanoidPairedPropAnimController::BuildStates() {
    // Runs before the layer check and before this controller's own rows, so the designers' named
    // states are the first to be registered.
    RegisterNamedStates();
    if (LayerMaps.empty()) return;
    const auto pp = [](int k) { return PairedPropHash(k); };
    const StateRow rows[] = {
        {0, Base(BS::Locomotion), MakeState<PP::StateBaseHash0>},       {0, pp(0), MakeState<PP::StatePairedPropHash1>},
        {0, pp(1), MakeState<PP::StatePairedPropHash1>},                {0, pp(2), MakeState<PP::StatePairedPropHash2>},
        {0, Base(BS::TurnRight), MakeState<H::StateBaseHash2>},         {0, Base(BS::TurnLeft), MakeState<H::StateBaseHash2>},
        {0, Base(BS::SlideNpc), MakeState<CharacterAnimStateH7>},       {0, Base(BS::Jump), MakeState<CharacterAnimStateH4>},
        {0, Base(BS::Airborne), MakeState<H::StateBaseHash5>},          {0, Base(BS::Land), MakeState<PP::StateBaseHash6>},
        {0, Base(BS::MoveToHang), MakeState<CharacterAnimStateH15>},    {0, Base(BS::LedgeHang), MakeState<CharacterAnimStateH16>},
        {0, Base(BS::LedgeHold), MakeState<CharacterAnimStateH17>},     {0, Base(BS::FastFollowHang), MakeState<CharacterAnimStateH18>},
        {0, Base(BS::GrabPointHang), MakeState<CharacterAnimStateH19>}, {0, pp(3), MakeState<PP::StatePairedPropHash3>},
        {0, pp(4), MakeState<PP::StatePairedPropHash4>},                {0, pp(5), MakeState<PP::StatePairedPropHash4>},
        {0, pp(6), MakeState<PP::StatePairedPropHash6>},                {0, pp(7), MakeState<PP::StatePairedPropHash6>},
        {0, pp(8), MakeState<PP::StatePairedPropHash8>},                {0, pp(9), MakeState<PP::StatePairedPropHash8>},
        {0, pp(10), MakeState<PP::StatePairedPropHash10>},              {0, pp(11), MakeState<PP::StatePairedPropHash10>},
        {0, pp(17), MakeState<PP::StatePairedPropHash17>},              {0, pp(14), MakeState<CharacterAnimStateH38>},
        {0, pp(15), MakeState<CharacterAnimStateH38>},                  {0, pp(16), MakeState<PP::StatePairedPropHash16>},
        {0, Base(BS::FallWatch), MakeState<CharacterAnimStateH27>},
        // Layer 1, when the animator has it.
        {1, pp(12), MakeState<PP::StatePairedPropHash12>},              {1, pp(13), MakeState<PP::StatePairedPropHash13>},
    };
    RegisterStates(rows);
}

void HumanoidPairedPropAnimController::EnsureInputSource() {
    // Does nothing while a provider is set. If the provider is empty on a later frame, a new one
    // is made from the AI; without the AI it stays empty.
    if (!InputProvider && PairedPropAi) SetInputProvider(PairedPropAi->MakeInputSource());
}

void HumanoidPairedPropAnimController::Update() {
    const Ref<HumanoidPairedPropAnimController> alive(this);
    // Must come before the base update, so that the frame already has an input source to read.
    EnsureInputSource();
    if (alive) HumanoidNpcAnimController::Update();
}

void HumanoidPairedPropAnimController::PushLocomotion() {
    const Ref<HumanoidPairedPropAnimController> alive(this);
    HumanoidNpcAnimController::PushLocomotion();
    // Taken from the body rather than the input, so it changes gradually during a turn: 1 when
    // facing along +x, 0 when facing along z, and -1 when facing along -x.
    if (alive && get_Animator()) SetFloat(kDirectionParameter, transform()->forward().x);
}

bool HumanoidPairedPropAnimController::UsesFootIK() {
    if (HumanoidNpcAnimController::UsesFootIK()) return true;
    const int h = GetCurrentStateHash();
    // Indices 6 to 9 are PairedRevealA, PairedRevealB, PairedHoldA and PairedHoldB; they add foot
    // IK to whatever states the base already allows.
    for (int k : {6, 7, 8, 9})
        if (h == PairedPropHash(k)) return true;
    return false;
}

void HumanoidPairedPropAnimController::ShowPairedObjects(bool show) {
    // Each object on its own: a level may give the pair only one of them.
    if (PairedObjectA) PairedObjectA->gameObject()->SetActive(show);
    if (PairedObjectB) PairedObjectB->gameObject()->SetActive(show);
}

void HumanoidPairedPropAnimController::ThrowProjectile() {
    // Without the AI or the hand slot there is nothing to throw with.
    if (!PairedPropAi || !AttachmentSlots) return;
    const Ref<Transform> socket = AttachmentSlots->GetSlot(kHandSlot);
    if (!socket) return;
    // The offset follows the body's forward, not the hand's, so the hand's pose does not tilt it.
    // With the hand at (2, 1.5, 0), a forward of (1, 0, 0) and the default 0.75, the point is
    // (2.75, 1.5, 0).
    const Vector3 aim = socket->position() + transform()->forward() * ProjectileForwardOffset;
    PairedPropAi->ThrowProjectileAt(aim.x, aim.y, aim.z);
}

}  // namespace game
