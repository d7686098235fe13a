#pragma once
// The controller of the four-legged non-player animals that the animal AIs drive: every
// four-legged state (the rest sequence and the grab among them), eleven states under its own
// names that lower the AI's bools on entry, a back-off that pushes the body away opposite to
// its facing while it turns around, and flag C, which the AI reads.
#include <array>
#include <string>

#include "game/characters/fox/AnimalAnimController.h"

namespace game {

class BaseAI;
class AnimalNpcAnimController;

// The base of the animal's own states: the controller kept as the animal's.
class AnimalNpcState : public CharacterAnimState {
public:
    explicit AnimalNpcState(Ref<GameObject> owner);

    Ref<AnimalNpcAnimController> Npc;
};

class AnimalNpcAnimController : public AnimalAnimController {
    ENGINE_COMPONENT(AnimalNpcAnimController, AnimalAnimController)
public:
    static constexpr int kNpcHashCount = 11;
    static const std::array<const char*, kNpcHashCount>& NpcStateNames();
    // The turn of the back-off ends (or starts again) at N1; N2 switches the push.
    static constexpr const char* kTurnEvent = "NpcTurnEnd";
    static constexpr const char* kPushEvent = "NpcPush";
    // The bools the animal AI raises and the states lower.
    static constexpr const char* kNpcAction0 = "NpcAction0";
    static constexpr const char* kRestParameterA = "NpcRest";
    static constexpr const char* kRestParameterB = "NpcRestEnd";
    static constexpr const char* kBackOffParameterA = "NpcBackOff";
    static constexpr const char* kBackOffParameterB = "NpcBackOffTurn";
    static constexpr const char* kNpcAction3 = "NpcAction3";
    static constexpr const char* kNpcAction4 = "NpcAction4";
    static constexpr const char* kNpcAction7 = "NpcAction7";
    static constexpr const char* kNpcAction9 = "NpcAction9";
    static constexpr const char* kNpcAction10 = "NpcAction10";

    AnimalNpcAnimController();
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;
    void UpdateAnimation() override;
    void EnsureInputSource();
    // A player takes the animal: its AI (when it has one) stops driving it.
    void SetInputSource(int player) override;
    void SetPlayerControlled(int player) { SetInputSource(player); }
    // The AI becomes the input source when there is none, then the four-legged step.
    void UpdateStateInfo() { UpdateAnimation(); }
    void ResetActionState() override;

    // On takes the direction once: the negated forward at this moment.
    void SetBackingOff(bool on);
    bool get_IsBackingOff() const { return IsBackingOff; }
    void ApplyBackOff();
    bool get_TurningAround() const { return TurningAround; }
    void set_TurningAround(bool on) { TurningAround = on; }
    Ref<BaseAI> get_NpcAI() const { return NpcAI; }

    std::array<int, kNpcHashCount> NpcHash{};
    float BackOffSpeed = 2.2f;
    float TurnFraction = 0.2f;
    Ref<BaseAI> NpcAI;
    bool IsBackingOff = false;
    Vector3 BackOffDirection;
    bool TurningAround = false;

    class StateBaseHash0 : public AnimalAnimController::StateBaseHash0 {
    public:
        using AnimalAnimController::StateBaseHash0::StateBaseHash0;
        bool EnsureEntered() override;
    };
    class StateBaseHash1 : public AnimalAnimController::StateBaseHash1 {
    public:
        using AnimalAnimController::StateBaseHash1::StateBaseHash1;
        bool EnsureEntered() override;
    };
    // A state whose entry lowers the AI's bools that sent the animator there.
    class StateClearing : public BoolResetState<AnimalNpcState> {
    public:
        using BoolResetState::BoolResetState;
    };
    // Base[41]: its second bool is lowered again on leaving.
    class StateBaseHash41 : public StateClearing {
    public:
        explicit StateBaseHash41(Ref<GameObject> owner);
        void Exit() override;
    };
    // The states of the table by their keys; most lower, on entry, the AI bool that sent the
    // animator there.
    class StateNpcHash0 : public StateClearing {
    public:
        explicit StateNpcHash0(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction0) {}
    };
    // The same bool as the Base[41] state's first.
    class StateNpcHash1 : public StateClearing {
    public:
        explicit StateNpcHash1(Ref<GameObject> owner) : StateClearing(std::move(owner), kRestParameterA) {}
    };
    class StateAnimalHash6 : public StateClearing {
    public:
        explicit StateAnimalHash6(Ref<GameObject> owner) : StateClearing(std::move(owner), kBackOffParameterA) {}
    };
    class StateNpcHash3 : public StateClearing {
    public:
        explicit StateNpcHash3(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction3) {}
    };
    class StateNpcHash4 : public StateClearing {
    public:
        explicit StateNpcHash4(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction4) {}
    };
    // Lowers its own bool and the Npc[10] state's.
    class StateNpcHash7 : public StateClearing {
    public:
        explicit StateNpcHash7(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction7, kNpcAction10) {}
    };
    class StateNpcHash9 : public StateClearing {
    public:
        explicit StateNpcHash9(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction9) {}
    };
    class StateNpcHash10 : public StateClearing {
    public:
        explicit StateNpcHash10(Ref<GameObject> owner) : StateClearing(std::move(owner), kNpcAction10) {}
    };
    // The back-off: turns around from its entry and pushes away; N1 and N2 steer it.
    class StateAnimalHash7 : public StateAnimalHash6 {
    public:
        explicit StateAnimalHash7(Ref<GameObject> owner);
        void Enter() override;
        void EnterComplete() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void OnAnimationEvent(const std::string& name) override;
    };
    // Npc[5] raises flag C, Npc[6] lowers it.
    class StateFlagC : public AnimalNpcState {
    public:
        StateFlagC(Ref<GameObject> owner, bool value) : AnimalNpcState(std::move(owner)), value_(value) {}
        void Enter() override;

    private:
        bool value_;
    };
    class StatePlain : public AnimalNpcState {
    public:
        using AnimalNpcState::AnimalNpcState;
    };
    class StateNpcHash5 : public StateFlagC {
    public:
        explicit StateNpcHash5(Ref<GameObject> owner) : StateFlagC(std::move(owner), true) {}
    };
    class StateNpcHash6 : public StateFlagC {
    public:
        explicit StateNpcHash6(Ref<GameObject> owner) : StateFlagC(std::move(owner), false) {}
    };
    class StateNpcHash2 : public StatePlain {
    public:
        using StatePlain::StatePlain;
    };
    class StateNpcHash8 : public StatePlain {
    public:
        using StatePlain::StatePlain;
    };
};

}  // namespace game
