#include "game/characters/fox/AnimalNpcAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"

namespace game {

using AN = AnimalNpcAnimController;

const std::array<const char*, AN::kNpcHashCount>& AN::NpcStateNames() {
    static const std::array<const char*, kNpcHashCount> names = {"NpcGreet", "NpcRestBegin", "NpcLook",  "NpcSniff",
                                                                 "NpcShake", "NpcAlert",     "NpcCalm",  "NpcDig",
                                                                 "NpcWatch", "NpcScratch",   "NpcStretch"};
    return names;
}

AN::AnimalNpcAnimController() {
    for (size_t i = 0; i < NpcHash.size(); ++i) NpcHash[i] = Animator::StringToHash(NpcStateNames()[i]);
}

void AN::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("BackOffSpeed", BackOffSpeed);
    r.Field("TurnFraction", TurnFraction);
}

void AN::Start() {
    const Ref<AN> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    NpcAI = GetComponent<BaseAI>();
    if (NpcAI) NpcAI->set_IsActive(true);
    if (!alive) return;
    AddCurveEvent(kTurnEvent);
    AddCurveEvent(kPushEvent);
}

void AN::EnsureInputSource() {
    if (!InputProvider && NpcAI) InputProvider = NpcAI->MakeInputSource();
}

void AN::UpdateAnimation() {
    const Ref<AN> alive(this);
    EnsureInputSource();
    if (alive) AnimalAnimController::UpdateAnimation();
}

void AN::SetInputSource(int player) {
    const Ref<AN> alive(this);
    AnimalAnimController::SetInputSource(player);
    // An animal placed without an AI has nothing to switch off.
    if (alive && NpcAI) NpcAI->set_IsActive(false);
}

void AN::ResetActionState() {
    const Ref<AN> alive(this);
    AnimalAnimController::ResetActionState();
    if (alive && NpcAI) NpcAI->ResumeDefaultState();
}

void AN::SetBackingOff(bool on) {
    IsBackingOff = on;
    if (on) BackOffDirection = -transform()->forward();
}

void AN::ApplyBackOff() { AddExternalOffset(BackOffDirection * (BackOffSpeed * Time::deltaTime())); }

void AN::BuildStates() {
    if (GetLayerCount() < 1) return;
    using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
#define STATE(T) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(o); }
#define CLEARS(a, b) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StateClearing>(o, std::array<const char*, 2>{a, b}); }
#define FLAGC(v) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StateFlagC>(o, v); }
    const std::pair<int, Factory> table[] = {
        {StateHash(0), STATE(StateBaseHash0)},
        {StateHash(1), STATE(StateBaseHash1)},
        {StateHash(3), STATE(AnimalAnimController::StateBaseHash2)},
        {StateHash(2), STATE(AnimalAnimController::StateBaseHash2)},
        {StateHash(13), STATE(AnimalAnimController::StateBaseHash12)},
        {StateHash(12), STATE(AnimalAnimController::StateBaseHash12)},
        {StateHash(7), STATE(AnimalAnimController::StateBaseHash7)},
        {StateHash(9), STATE(AnimalAnimController::StateBaseHash9)},
        {StateHash(14), STATE(AnimalAnimController::StateBaseHash14)},
        {StateHash(10), STATE(AnimalAnimController::StateBaseHash10)},
        {StateHash(11), STATE(AnimalAnimController::StateBaseHash11)},
        {StateHash(4), STATE(AnimalAnimController::StateBaseHash4)},
        {AnimalHash(0), STATE(CharacterAnimStateH5)},
        {StateHash(5), STATE(CharacterAnimStateH5)},
        {StateHash(6), STATE(AnimalAnimController::StateBaseHash6)},
        {AnimalHash(1), STATE(AnimalAnimController::StateBaseHash6)},
        {StateHash(22), STATE(CharacterAnimStateH22)},
        {StateHash(23), STATE(CharacterAnimStateH23)},
        {AnimalHash(2), STATE(AnimalAnimController::StateAnimalHash2)},
        {AnimalHash(3), STATE(AnimalAnimController::StateAnimalHash3)},
        {AnimalHash(4), STATE(AnimalAnimController::StateAnimalHash4)},
        {AnimalHash(5), STATE(AnimalAnimController::StateAnimalHash5)},
        {NpcHash[0], CLEARS(kNpcAction0, nullptr)},
        {NpcHash[1], CLEARS(kRestParameterA, nullptr)},
        {StateHash(41), STATE(StateBaseHash41)},
        {AnimalHash(6), CLEARS(kBackOffParameterA, nullptr)},
        {AnimalHash(7), STATE(StateAnimalHash7)},
        {NpcHash[2], STATE(StatePlain)},
        {NpcHash[3], CLEARS(kNpcAction3, nullptr)},
        {NpcHash[7], CLEARS(kNpcAction7, kNpcAction10)},
        {NpcHash[8], STATE(StatePlain)},
        {NpcHash[9], CLEARS(kNpcAction9, nullptr)},
        {NpcHash[10], CLEARS(kNpcAction10, nullptr)},
        {NpcHash[5], FLAGC(true)},
        {NpcHash[6], FLAGC(false)},
        {NpcHash[4], CLEARS(kNpcAction4, nullptr)},
        {AnimalHash(8), STATE(AnimalAnimController::StateAnimalHash8)},
    };
#undef FLAGC
#undef CLEARS
#undef STATE
    const Ref<GameObject> o = gameObject();
    for (const auto& row : table) RegisterState(0, row.first, row.second(o));
}

// ---- the states --------------------------------------------------------------------------

AnimalNpcState::AnimalNpcState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)) {
    if (Owner) Npc = Owner->GetComponent<AnimalNpcAnimController>();
}

namespace {

// The ground states' shared answer: the jump bool on a jump request (the jump start recorded
// first when asked), else the facing follows the input.
bool GroundStep(AnimalNpcAnimController& a, bool inTransition, bool recordStart) {
    const Ref<AnimalNpcAnimController> alive(&a);
    if (a.WantsJump()) {
        if (!alive) return false;
        if (recordStart && !a.GetBool(CharacterAnimBase::kJumpParameter)) a.SetJumpStartPosition(a.transform()->position());
        a.SetBool(CharacterAnimBase::kJumpParameter, true);
        return true;
    }
    if (!alive) return false;
    if (!inTransition) {
        a.SyncFacingWithTransform();
        a.UpdateFacingFromInput(true);
    }
    return static_cast<bool>(alive);
}

}  // namespace

bool AN::StateBaseHash0::EnsureEntered() {
    if (!AnimalAnimController::StateBaseHash0::EnsureEntered()) return false;
    const Ref<AN> npc = Owner ? Owner->GetComponent<AN>() : Ref<AN>();
    return npc && GroundStep(*npc, InTransition, false);
}

bool AN::StateBaseHash1::EnsureEntered() {
    if (!AnimalAnimController::StateBaseHash1::EnsureEntered()) return false;
    const Ref<AN> npc = Owner ? Owner->GetComponent<AN>() : Ref<AN>();
    return npc && GroundStep(*npc, InTransition, true);
}

AN::StateClearing::StateClearing(Ref<GameObject> owner, std::array<const char*, 2> bools) : AnimalNpcState(std::move(owner)), bools_(bools) {}

void AN::StateClearing::Enter() {
    AnimalNpcState::Enter();
    for (const char* name : bools_)
        if (name != nullptr && Npc) Npc->SetBool(name, false);
}

AN::StateBaseHash41::StateBaseHash41(Ref<GameObject> owner) : StateClearing(std::move(owner), {kRestParameterA, kRestParameterB}) {}

void AN::StateBaseHash41::Exit() {
    StateClearing::Exit();
    if (Npc) Npc->SetBool(kRestParameterB, false);
}

AN::StateAnimalHash7::StateAnimalHash7(Ref<GameObject> owner) : StateClearing(std::move(owner), {kBackOffParameterA, nullptr}) {}

void AN::StateAnimalHash7::Enter() {
    StateClearing::Enter();
    if (!Npc) return;
    Npc->set_TurningAround(true);
    Npc->SetBackingOff(true);
    Npc->SetBool(kBackOffParameterB, false);
    Npc->ClearCounter();
}

void AN::StateAnimalHash7::EnterComplete() {
    StateClearing::EnterComplete();
    if (Npc) Npc->SetLookEnabled(false);
}

bool AN::StateAnimalHash7::EnsureEntered() {
    if (!StateClearing::EnsureEntered() || !Npc) return false;
    if (Npc->get_TurningAround()) Npc->RotateStep(true, false, false, Npc->TurnFraction);
    if (Npc && Npc->get_IsBackingOff()) Npc->ApplyBackOff();
    return true;
}

void AN::StateAnimalHash7::ExitBegin() {
    StateClearing::ExitBegin();
    if (Npc) Npc->SetLookEnabled(true);
}

void AN::StateAnimalHash7::OnAnimationEvent(const std::string& name) {
    StateClearing::OnAnimationEvent(name);
    if (!Npc) return;
    if (name == kTurnEvent) {
        const bool wasTurning = Npc->get_TurningAround();
        Npc->set_TurningAround(!wasTurning);
        // The facing follows the completed turn.
        if (wasTurning) Npc->ToggleFacing();
    } else if (name == kPushEvent) {
        Npc->SetBackingOff(!Npc->get_IsBackingOff());
    }
}

void AN::StateFlagC::Enter() {
    AnimalNpcState::Enter();
    if (Npc) Npc->set_FlagC(value_);
}

}  // namespace game
