#pragma once
// The humanoid non-player characters whose animator states the level's designers choose: besides
// the humanoid ground state, one state object per name of two lists set on the component. States
// of the first list answer the animation request that drove the animator into them (the request
// bool and integer go back to 0 on entry); those of the second list only follow the animator.
// The non-player variant (HumanoidNpcVariantAnimController) and the prop controllers
// (HumanoidPropControllers.h) derive from it.
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/girl/HumanoidAnimController.h"

namespace game {

class BaseAI;

class HumanoidNpcAnimController : public HumanoidAnimController {
    ENGINE_COMPONENT(HumanoidNpcAnimController, HumanoidAnimController)
public:
    // The request parameters other parts of the game set to start an animation.
    static constexpr engine::AnimatorParameterId kRequestBoolParameter{SharedStateNames::kResetBBool};
    static constexpr engine::AnimatorParameterId kRequestIntParameter{"RequestIndex"};

    class HumanoidNpcNamedState;

    HumanoidNpcAnimController() = default;
    void Reflect(Reflector& r) override;

    void BuildStates() override;
    // Both lists' states on layer 0; a name already registered there is reported on the
    // developer console with its name, and the others are still registered.
    void RegisterNamedStates();
    int GetRequestStateHash(int i) const;
    int GetPassiveStateHash(int i) const;
    // The request bool's name followed by n.
    static std::string MakeIndexedName(int n);

    std::vector<std::string> RequestStateNames;
    std::vector<std::string> PassiveStateNames;

protected:
    // Registers on layer 0 unless the hash is taken (reported, then skipped).
    void RegisterOrReport(int hash, const std::string& name, std::unique_ptr<AnimStateBase> state);
};

// A state of the first list: its entry clears the request bool and sets the integer to 0.
class HumanoidNpcAnimController::HumanoidNpcNamedState : public CharacterAnimStateParamReset {
public:
    explicit HumanoidNpcNamedState(Ref<GameObject> owner);
    void Enter() override;
    Ref<HumanoidNpcAnimController> Npc;
};

// A non-player humanoid with seven states of its own that its AI asks for through two request
// bools, two of them turning it about in place (animation event V0 starts and ends the turn).
class HumanoidNpcVariantAnimController : public HumanoidNpcAnimController {
    ENGINE_COMPONENT(HumanoidNpcVariantAnimController, HumanoidNpcAnimController)
public:
    static constexpr int kVariantStateCount = 7;
    static const std::array<const char*, kVariantStateCount>& VariantStateNames();
    static constexpr engine::AnimatorParameterId kRequestAParameter{"NpcRequestA"};
    static constexpr engine::AnimatorParameterId kRequestBParameter{"NpcRequestB"};
    static constexpr int kCurveEventCount = 11;
    // V0 .. V10; V0 turns.
    static const std::array<const char*, kCurveEventCount>& CurveEventNames();

    class StateVariantHash0; class StateVariantHash1; class StateVariantHash2; class StateVariantHash3;
    class StateVariantHash4; class StateVariantHash5; class StateVariantHash6; class StateBaseHash0;
    class StateBaseHash1; class TurnStateBase; class TurnStateBaseA;

    HumanoidNpcVariantAnimController();
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;
    // The input source: its AI whenever it has none (before the humanoid's frame).
    void Update() override;
    void EnsureInputSource();

    int GetVariantStateHash(int i) const { return VariantStateHashes[size_t(i)]; }
    Ref<BaseAI> get_Ai() const { return Ai; }
    bool get_TurnPending() const { return TurnPending; }
    void set_TurnPending(bool v) { TurnPending = v; }

    std::array<int, kVariantStateCount> VariantStateHashes{};
    Ref<BaseAI> Ai;
    float TurnFractionA = 0.25f;
    float TurnFractionB = 0.125f;
    bool TurnPending = false;
};

}  // namespace game
