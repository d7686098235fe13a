#pragma once
// The controller of a creature driven by its own AI: a character with six animator states of
// its own besides the shared ones. The AI asks for animations through request bools, which the
// states lower on entry, and reads back Flag, which is set while the creature is in its own
// state 1. Its AI is its input source.
#include <array>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

class BaseAI;
class SixStateCreatureAnimController;

class SixStateCreatureState : public CharacterAnimState {
public:
    explicit SixStateCreatureState(Ref<GameObject> owner);

    Ref<SixStateCreatureAnimController> Creature;
};

template <class Base>
class SixStateOn : public Base {
public:
    explicit SixStateOn(Ref<GameObject> owner);

    Ref<SixStateCreatureAnimController> Creature;
};

class SixStateCreatureAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(SixStateCreatureAnimController, CharacterAnimBase)
public:
    static constexpr const char* kStateNames[6] = {"SixRest", "SixWatch", "SixLunge", "SixTurnA", "SixTurnB", "SixCall"};
    static constexpr const char* kRequestA = "SixRequestA";
    // Request B is the character base's request bool, which other code raises too.
    static constexpr const char* kRequestB = CharacterAnimBase::kRequestParameter;
    static constexpr const char* kRequestC = "SixRequestC";
    static constexpr const char* kRequestD = "SixRequestD";
    static constexpr const char* kCurveEvent = "SixStateEvent";

    SixStateCreatureAnimController();
    void Start() override;
    void BuildStates() override;
    // The AI becomes the input source while there is none, then the base frame and the hooks.
    void UpdateAnimation() override;
    void EnsureInputSource();

    bool get_Flag() const { return Flag; }
    void set_Flag(bool v) { Flag = v; }
    Ref<BaseAI> get_Ai() const { return Ai; }

    std::array<int, 6> CreatureStateHashes{};
    Ref<BaseAI> Ai;
    bool Flag = false;

    class StateBaseHash0 : public SixStateOn<CharacterAnimStateLocomotion> {
    public:
        using SixStateOn::SixStateOn;
        bool EnsureEntered() override;
    };
    class StateBaseHash1 : public SixStateOn<CharacterAnimStateIdle> {
    public:
        using SixStateOn::SixStateOn;
        bool EnsureEntered() override;
    };
    class StateCreatureHash0 : public SixStateCreatureState {
    public:
        using SixStateCreatureState::SixStateCreatureState;
    };
    class StateCreatureHash1 : public SixStateCreatureState {
    public:
        using SixStateCreatureState::SixStateCreatureState;
        void EnterComplete() override;
        void Exit() override;
    };
    class StateCreatureHash2 : public SixStateCreatureState {
    public:
        using SixStateCreatureState::SixStateCreatureState;
        void Enter() override;
    };
    class StateCreatureHash3 : public SixStateCreatureState {
    public:
        using SixStateCreatureState::SixStateCreatureState;
        void Enter() override;
    };
    class StateCreatureHash5 : public BoolResetState<SixStateCreatureState> {
    public:
        explicit StateCreatureHash5(Ref<GameObject> owner) : BoolResetState(std::move(owner), kRequestD) {}
    };

private:
    // The ground states' step; recordStart: the jump start is taken when the bool rises.
    bool GroundStep(bool inTransition, bool recordStart);
};

template <class Base>
SixStateOn<Base>::SixStateOn(Ref<GameObject> owner) : Base(std::move(owner)) {
    if (this->Owner) Creature = this->Owner->template GetComponent<SixStateCreatureAnimController>();
}

}  // namespace game
