/*
 * Builds the animator state tables of two non-player humanoid controllers, keyed by the hash of
 * each state's name. The first registers the locomotion state and then one state object per name
 * in its two reflected lists, so its states are set by data. The second replaces that with a fixed
 * table of twelve rows and takes its input from a BaseAI component on the same character. Its
 * hashes are ready from construction, while the AI is looked up in Start and its input source is
 * checked again on every Update.
 */
#include "game/characters/girl/HumanoidNpcAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/girl/HumanoidNpcVariantStates.h"
#include "game/characters/girl/HumanoidStates.h"
#include "game/core/ConsoleVariable.h"

namespace game {

// ---- the named states -------------------------------------------------------------------------

void HumanoidNpcAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RequestStateNames", RequestStateNames);
    r.Field("PassiveStateNames", PassiveStateNames);
}

// Locomotion goes in before the lists, so a listed name with the same hash is the one reported and
// dropped.
void HumanoidNpcAnimController::BuildStates() {
    if (LayerMaps.empty()) return;
    RegisterState(0, CharacterAnimBase::StateHash(BaseState::Locomotion), MakeState<HumanoidAnimController::StateBaseHash0>(gameObject()));
    RegisterNamedStates();
}

// The first registration of a hash wins. A name in both lists keeps its request state, and the
// passive state is destroyed on return because its unique_ptr is never handed over. Layer 0 must
// exist, which the callers check.
void HumanoidNpcAnimController::RegisterOrReport(int hash, const std::string& name, std::unique_ptr<AnimStateBase> state) {
    // Two states under one name would leave the second without its object: say which name and go on.
    if (LayerMaps[0]->Find(hash) != nullptr) {
        ConsoleCommand::Print(gameObject()->name() + ": the state name \"" + name +
                              "\" is already registered; its second state is left out");
        return;
    }
    RegisterState(0, hash, std::move(state));
}

void HumanoidNpcAnimController::RegisterNamedStates() {
    if (LayerMaps.empty()) return;
    const Ref<GameObject> go = gameObject();
    for (size_t i = 0; i < RequestStateNames.size(); ++i)
        RegisterOrReport(GetRequestStateHash(int(i)), RequestStateNames[i], std::make_unique<HumanoidNpcNamedState>(go));
    for (size_t j = 0; j < PassiveStateNames.size(); ++j)
        RegisterOrReport(GetPassiveStateHash(int(j)), PassiveStateNames[j], std::make_unique<AnimStateBase>(go));
}

// Hashes the list's present text on each call, so a name changed after registration gives a hash
// with no state behind it. An index outside the list, negative ones included, throws from at().
int HumanoidNpcAnimController::GetRequestStateHash(int i) const { return Animator::StringToHash(RequestStateNames.at(size_t(i))); }
int HumanoidNpcAnimController::GetPassiveStateHash(int i) const { return Animator::StringToHash(PassiveStateNames.at(size_t(i))); }

std::string HumanoidNpcAnimController::MakeIndexedName(int n) { return std::string(kRequestBoolParameter) + std::to_string(n); }

HumanoidNpcAnimController::HumanoidNpcNamedState::HumanoidNpcNamedState(Ref<GameObject> owner)
    : CharacterAnimStateParamReset(std::move(owner)) {
    if (Controller.IsSet()) Npc = Controller.As<HumanoidNpcAnimController>();
}

// Entering a request state sets the request integer back to 0. Passive states are plain
// AnimStateBase objects and don't do this.
void HumanoidNpcAnimController::HumanoidNpcNamedState::Enter() {
    CharacterAnimStateParamReset::Enter();
    if (Alive()) Character().SetInteger(kRequestIntParameter, 0);
}

// ---- the non-player variant -------------------------------------------------------------------

const std::array<const char*, HumanoidNpcVariantAnimController::kVariantStateCount>&
HumanoidNpcVariantAnimController::VariantStateNames() {
    // The position is the link to the code: entry 2, "NpcTurnShort", becomes VariantStateHashes[2]
    // and is served by StateVariantHash2. Reordering names means reordering the rows in
    // BuildStates.
    static const std::array<const char*, kVariantStateCount> names = {
        "NpcGreet", "NpcTalk", "NpcTurnShort", "NpcTurnLong", "NpcWait", "NpcReact", "NpcLeave",
    };
    return names;
}

const std::array<const char*, HumanoidNpcVariantAnimController::kCurveEventCount>& HumanoidNpcVariantAnimController::CurveEventNames() {
    static const std::array<const char*, kCurveEventCount> names = {
        "NpcTurn",  "NpcStepL", "NpcStepR", "NpcBreath", "NpcBlink", "NpcNod",
        "NpcShrug", "NpcPoint", "NpcWave",  "NpcSigh",   "NpcSettle",
    };
    return names;
}

HumanoidNpcVariantAnimController::HumanoidNpcVariantAnimController() : VariantStateHashes(HashStateNames(VariantStateNames())) {}

void HumanoidNpcVariantAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("TurnFractionA", TurnFractionA);
    r.Field("TurnFractionB", TurnFractionB);
}

// The AI gets its input source before it is made active. The self reference is tested after Init
// and after the activation, since either may end this object.
void HumanoidNpcVariantAnimController::Start() {
    const Ref<HumanoidNpcVariantAnimController> alive(this);
    Init();
    if (!alive) return;
    Ai = GetComponent<BaseAI>();
    if (Ai) {
        EnsureInputSource();
        Ai->set_IsActive(true);
        if (!alive) return;
    }
    for (const char* name : CurveEventNames()) AddCurveEvent(name);
}

void HumanoidNpcVariantAnimController::BuildStates() {
    // Its own fixed table: the lists of its base play no part.
    using N = HumanoidNpcVariantAnimController;
    using BS = CharacterAnimBase::BaseState;
    const StateRow rows[] = {
        {0, VariantStateHashes[0], MakeState<N::StateVariantHash0>},
        {0, VariantStateHashes[1], MakeState<N::StateVariantHash1>},
        {0, VariantStateHashes[2], MakeState<N::StateVariantHash2>},
        {0, VariantStateHashes[3], MakeState<N::StateVariantHash3>},
        {0, VariantStateHashes[4], MakeState<N::StateVariantHash4>},
        {0, VariantStateHashes[5], MakeState<N::StateVariantHash5>},
        {0, VariantStateHashes[6], MakeState<N::StateVariantHash6>},
        {0, CharacterAnimBase::StateHash(BS::Locomotion), MakeState<N::StateBaseHash0>},
        {0, CharacterAnimBase::StateHash(BS::Idle), MakeState<N::StateBaseHash1>},
        {0, CharacterAnimBase::StateHash(BS::Jump), MakeState<CharacterAnimStateH4>},
        {0, CharacterAnimBase::StateHash(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, CharacterAnimBase::StateHash(BS::Land), MakeState<CharacterAnimStateH6>},
    };
    RegisterStates(rows);
}

// A provider that is already set is kept. Without an AI nothing happens.
void HumanoidNpcVariantAnimController::EnsureInputSource() {
    if (!InputProvider && Ai) SetInputProvider(Ai->MakeInputSource());
}

// The input source is filled first so that the base's update in the same frame can use it.
void HumanoidNpcVariantAnimController::Update() {
    const Ref<HumanoidNpcVariantAnimController> alive(this);
    EnsureInputSource();
    if (alive) HumanoidNpcAnimController::Update();
}

}  // namespace game
