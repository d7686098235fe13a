/*
 * Runs a four-legged animal by feeding an AI's input into the inherited animation step and adding
 * states of its own to the animator's table. The constructor hashes the state names, BuildStates
 * pairs those hashes with state classes, and Start finds the AI and registers the two animation
 * events that steer the back-off. The states act through the controller, which holds the turn and
 * push flags they share. Methods that call out to base or AI code hold a Ref to the controller and
 * test it before touching members again.
 */
#include "game/characters/fox/AnimalNpcAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"

namespace game {

using AN = AnimalNpcAnimController;

// Order matters: BuildStates picks hashes by position, so NpcDig, the eighth name, is used as
// NpcHash[7] and gets StateNpcHash7. A new name needs kNpcHashCount raised and a row in
// BuildStates.
const std::array<const char*, AN::kNpcHashCount>& AN::NpcStateNames() {
    static const std::array<const char*, kNpcHashCount> names = {"NpcGreet", "NpcRestBegin", "NpcLook",  "NpcSniff",
                                                                 "NpcShake", "NpcAlert",     "NpcCalm",  "NpcDig",
                                                                 "NpcWatch", "NpcScratch",   "NpcStretch"};
    return names;
}

AN::AnimalNpcAnimController() : NpcHash(HashStateNames(NpcStateNames())) {}

void AN::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("BackOffSpeed", BackOffSpeed);
    r.Field("TurnFraction", TurnFraction);
}

void AN::Start() {
    const Ref<AN> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    // The AI is looked up after the base start and may be absent; the other methods test NpcAI for
    // that reason.
    NpcAI = GetComponent<BaseAI>();
    if (NpcAI) NpcAI->set_IsActive(true);
    if (!alive) return;
    // StateAnimalHash7::OnAnimationEvent compares against these same two names.
    AddCurveEvent(kTurnEvent);
    AddCurveEvent(kPushEvent);
}

void AN::EnsureInputSource() {
    // Fills an empty slot and nothing more, so a source that is already set is never replaced by
    // the AI's.
    if (!InputProvider && NpcAI) InputProvider = NpcAI->MakeInputSource();
}

void AN::UpdateAnimation() {
    const Ref<AN> alive(this);
    // Must precede the base step, which would otherwise run its first update without the AI's
    // input.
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
    // The AI resumes after the base reset, so whatever it sets in the controller is not wiped by
    // that reset.
    if (alive && NpcAI) NpcAI->ResumeDefaultState();
}

void AN::SetBackingOff(bool on) {
    IsBackingOff = on;
    // The direction is frozen here because the body rotates during the push; reading forward every
    // frame would bend the path. Switching off leaves the old direction in place, and switching on
    // again takes a new one.
    if (on) BackOffDirection = -transform()->forward();
}

// Scaled by frame time to keep the speed independent of frame rate: at the default 2.2, a 0.02 s
// frame adds an offset of 0.044.
void AN::ApplyBackOff() { AddExternalOffset(BackOffDirection * (BackOffSpeed * Time::deltaTime())); }

void AN::BuildStates() {
    using BS = BaseState;
    // Unqualified names pick the classes nested in this controller, which shadow inherited ones of
    // the same name; the AnimalAnimController prefix picks the inherited class. Dropping or adding
    // the prefix can therefore change behaviour and still compile.
    const StateRow rows[] = {
        {0, StateHash(BS::Locomotion), MakeState<StateBaseHash0>},
        {0, StateHash(BS::Idle), MakeState<StateBaseHash1>},
        {0, StateHash(BS::TurnRight), MakeState<AnimalAnimController::StateBaseHash2>},
        {0, StateHash(BS::TurnLeft), MakeState<AnimalAnimController::StateBaseHash2>},
        {0, StateHash(BS::Shared13), MakeState<AnimalAnimController::StateBaseHash12>},
        {0, StateHash(BS::Shared12), MakeState<AnimalAnimController::StateBaseHash12>},
        {0, StateHash(BS::SlideNpc), MakeState<AnimalAnimController::StateBaseHash7>},
        {0, StateHash(BS::Shared09), MakeState<AnimalAnimController::StateBaseHash9>},
        {0, StateHash(BS::Shared14), MakeState<AnimalAnimController::StateBaseHash14>},
        {0, StateHash(BS::Shared10), MakeState<AnimalAnimController::StateBaseHash10>},
        {0, StateHash(BS::Shared11), MakeState<AnimalAnimController::StateBaseHash11>},
        {0, StateHash(BS::Jump), MakeState<AnimalAnimController::StateBaseHash4>},
        {0, AnimalHash(0), MakeState<CharacterAnimStateH5>},
        {0, StateHash(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, StateHash(BS::Land), MakeState<AnimalAnimController::StateBaseHash6>},
        {0, AnimalHash(1), MakeState<AnimalAnimController::StateBaseHash6>},
        {0, StateHash(BS::LedgeDrop), MakeState<CharacterAnimStateH22>},
        {0, StateHash(BS::Recover), MakeState<CharacterAnimStateH23>},
        {0, AnimalHash(2), MakeState<AnimalAnimController::StateAnimalHash2>},
        {0, AnimalHash(3), MakeState<AnimalAnimController::StateAnimalHash3>},
        {0, AnimalHash(4), MakeState<AnimalAnimController::StateAnimalHash4>},
        {0, AnimalHash(5), MakeState<AnimalAnimController::StateAnimalHash5>},
        {0, NpcHash[0], MakeState<StateNpcHash0>},
        {0, NpcHash[1], MakeState<StateNpcHash1>},
        {0, StateHash(BS::Shared41), MakeState<StateBaseHash41>},
        {0, AnimalHash(6), MakeState<StateAnimalHash6>},
        {0, AnimalHash(7), MakeState<StateAnimalHash7>},
        {0, NpcHash[2], MakeState<StateNpcHash2>},
        {0, NpcHash[3], MakeState<StateNpcHash3>},
        {0, NpcHash[7], MakeState<StateNpcHash7>},
        {0, NpcHash[8], MakeState<StateNpcHash8>},
        {0, NpcHash[9], MakeState<StateNpcHash9>},
        {0, NpcHash[10], MakeState<StateNpcHash10>},
        {0, NpcHash[5], MakeState<StateNpcHash5>},
        {0, NpcHash[6], MakeState<StateNpcHash6>},
        {0, NpcHash[4], MakeState<StateNpcHash4>},
        {0, AnimalHash(8), MakeState<AnimalAnimController::StateAnimalHash8>},
    };
    RegisterStates(rows);
}

// ---- the states --------------------------------------------------------------------------

AnimalNpcState::AnimalNpcState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)) {
    // Looked up once, at construction. Npc stays empty without an owner or without this controller
    // on it, hence the tests in the hooks below.
    if (Owner) Npc = Owner->GetComponent<AnimalNpcAnimController>();
}

namespace {

// The ground states' shared answer: the jump bool on a jump request (the jump start recorded
// first when asked), else the facing follows the input.
bool GroundStep(AnimalNpcAnimController& a, bool inTransition, bool recordStart) {
    const Ref<AnimalNpcAnimController> alive(&a);
    if (a.WantsJump()) {
        if (!alive) return false;
        // The start is stored while the jump bool is still low. If the request lasts two frames,
        // at x = 4.0 and then 4.3, the second finds the bool raised and 4.0 is kept.
        if (recordStart && !a.GetBool(CharacterAnimBase::kJumpParameter)) a.SetJumpStartPosition(a.transform()->position());
        a.SetBool(CharacterAnimBase::kJumpParameter, true);
        return true;
    }
    if (!alive) return false;
    // Facing is left alone during a blend; once settled, it is matched to the transform before the
    // input may turn it.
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
    // False: a jump out of locomotion does not record its start position here, unlike one out of
    // StateBaseHash1.
    return npc && GroundStep(*npc, InTransition, false);
}

bool AN::StateBaseHash1::EnsureEntered() {
    if (!AnimalAnimController::StateBaseHash1::EnsureEntered()) return false;
    const Ref<AN> npc = Owner ? Owner->GetComponent<AN>() : Ref<AN>();
    return npc && GroundStep(*npc, InTransition, true);
}

AN::StateBaseHash41::StateBaseHash41(Ref<GameObject> owner) : StateClearing(std::move(owner), kRestParameterA, kRestParameterB) {}

void AN::StateBaseHash41::Exit() {
    StateClearing::Exit();
    // Entry already lowered this bool; lowering it again drops a raise that came while the state
    // was playing.
    if (Npc) Npc->SetBool(kRestParameterB, false);
}

AN::StateAnimalHash7::StateAnimalHash7(Ref<GameObject> owner) : StateAnimalHash6(std::move(owner)) {}

void AN::StateAnimalHash7::Enter() {
    StateAnimalHash6::Enter();
    if (!Npc) return;
    Npc->set_TurningAround(true);
    // Taken at entry, before EnsureEntered has made its first rotation step, so the push runs
    // opposite to the facing the animal came in with.
    Npc->SetBackingOff(true);
    Npc->SetBool(kBackOffParameterB, false);
    Npc->ClearCounter();
}

void AN::StateAnimalHash7::EnterComplete() {
    StateAnimalHash6::EnterComplete();
    // Looking stays off from here until ExitBegin turns it back on.
    if (Npc) Npc->SetLookEnabled(false);
}

bool AN::StateAnimalHash7::EnsureEntered() {
    if (!StateAnimalHash6::EnsureEntered() || !Npc) return false;
    // Turn and push are independent: either can run without the other, as the events switch them
    // separately.
    if (Npc->get_TurningAround()) Npc->RotateStep(true, false, false, Npc->TurnFraction);
    if (Npc && Npc->get_IsBackingOff()) Npc->ApplyBackOff();
    return true;
}

void AN::StateAnimalHash7::ExitBegin() {
    StateAnimalHash6::ExitBegin();
    if (Npc) Npc->SetLookEnabled(true);
}

void AN::StateAnimalHash7::OnAnimationEvent(const std::string& name) {
    StateAnimalHash6::OnAnimationEvent(name);
    if (!Npc) return;
    if (name == kTurnEvent) {
        const bool wasTurning = Npc->get_TurningAround();
        // Enter sets the turn running, so the first event stops it and flips the facing, the
        // second restarts it without a flip, and the third stops and flips again.
        Npc->set_TurningAround(!wasTurning);
        // The facing follows the completed turn.
        if (wasTurning) Npc->ToggleFacing();
    } else if (name == kPushEvent) {
        // The first event after entry ends the push; a further one restarts it along the backward
        // direction of that moment.
        Npc->SetBackingOff(!Npc->get_IsBackingOff());
    }
}

void AN::StateFlagC::Enter() {
    AnimalNpcState::Enter();
    if (Npc) Npc->set_FlagC(value_);
}

}  // namespace game
