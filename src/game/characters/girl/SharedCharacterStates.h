#pragma once
// The states the girl, her variant and the fox all register under the same 41 animator states,
// so that those states behave alike for both characters: standing, holding on, the screen edge,
// and moving along and between traversal segments. Every class works on its owner only as a
// CharacterAnimBase (never as a girl or a fox controller), keeps no fields and changes only the
// owner, its motor and its animator. Every override runs its base class's hook first.
#include <array>
#include <string>

#include "engine/animation/AnimatorParameterId.h"
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

class SharedCharacterStates {
public:
    static constexpr int kStateCount = 41;
    // The animator state names behind Shared[0] to Shared[40] (docs/CONTENT.md lists them).
    static const std::array<const char*, kStateCount>& StateNames();
    // Animator::StringToHash of StateNames()[index].
    static int StateHash(int index);

    // ---- animator parameters (bools) the states clear, set or read ----
    static constexpr engine::AnimatorParameterId kStandEnterParameter{"StandEnter"};
    static constexpr engine::AnimatorParameterId kStandSettledParameter{"StandSettled"};
    // Rewritten every frame in the standing states with whether an AI drives the character.
    static constexpr engine::AnimatorParameterId kAIDrivenParameter{"AIDriven"};
    static constexpr engine::AnimatorParameterId kStandVariantParameter{"StandVariant"};
    static constexpr engine::AnimatorParameterId kHoldParameter{"Hold"};
    static constexpr engine::AnimatorParameterId kHoldMoveAParameter{"HoldMoveA"};
    static constexpr engine::AnimatorParameterId kHoldMoveBParameter{"HoldMoveB"};
    static constexpr engine::AnimatorParameterId kSharedState13Parameter{"Shared13"};
    static constexpr engine::AnimatorParameterId kSuspendAParameter{"SuspendA"};
    static constexpr engine::AnimatorParameterId kSuspendBParameter{"SuspendB"};
    static constexpr engine::AnimatorParameterId kSharedState16Parameter{"Shared16"};
    static constexpr engine::AnimatorParameterId kSharedState17Parameter{"Shared17"};
    static constexpr engine::AnimatorParameterId kSharedState18Parameter{"Shared18"};
    static constexpr engine::AnimatorParameterId kScreenEdgeParameter{"ScreenEdge"};
    // Float, written 0 every frame on a traversal move.
    static constexpr engine::AnimatorParameterId kTraversalMoveParameter{"TraversalMove"};
    static constexpr engine::AnimatorParameterId kTraversalExitJumpParameter{"TraversalExitJump"};
    static constexpr engine::AnimatorParameterId kTraversalNextAParameter{"TraversalNextA"};
    static constexpr engine::AnimatorParameterId kTraversalNextBParameter{"TraversalNextB"};
    static constexpr engine::AnimatorParameterId kAirborneParameter{"Airborne"};
    // Below it the hold states count the character as standing still.
    static constexpr float kHoldStillMagnitude = 0.1f;

    // Standing.
    class StateHash0 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        void EnterComplete() override;
        bool EnsureEntered() override;
    };
    class StateHash4 : public BoolResetState<StateHash0> {
    public:
        explicit StateHash4(Ref<GameObject> owner) : BoolResetState(std::move(owner), kStandVariantParameter) {}
    };
    // Holding on.
    class StateHash8 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        bool EnsureEntered() override;
        void Exit() override;
    };
    // Holding on, moving.
    class StateHash9 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        bool EnsureEntered() override;
    };
    // Letting go.
    class StateHash11 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    class StateHash12 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        void Exit() override;
    };
    class StateHash13 : public BoolResetState<CharacterAnimState> {
    public:
        explicit StateHash13(Ref<GameObject> owner) : BoolResetState(std::move(owner), kSharedState13Parameter) {}
    };
    // Suspended: gravity stays off while it runs.
    class StateHash14 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateHash16 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        void Exit() override;
    };
    class StateHash17 : public BoolResetState<CharacterAnimStateH23> {
    public:
        explicit StateHash17(Ref<GameObject> owner) : BoolResetState(std::move(owner), kSharedState17Parameter) {}
    };
    class StateHash18 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
    };
    // The screen edge.
    class StateHash20 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateHash21 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        bool EnsureEntered() override;
    };
    // The screen edge's end.
    class StateHash22 : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    // ---- along and between traversal segments ----
    class TraversalMoveBase : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
        void Enter() override;
        bool EnsureEntered() override;
        void Exit() override;
    };
    // Along the current segment.
    class TraversalCurrentBase : public TraversalMoveBase {
    public:
        using TraversalMoveBase::TraversalMoveBase;
        void Enter() override;
        void ExitBegin() override;
    };
    class StateHash37 : public TraversalCurrentBase {
    public:
        using TraversalCurrentBase::TraversalCurrentBase;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateHash38 : public TraversalCurrentBase {
    public:
        using TraversalCurrentBase::TraversalCurrentBase;
        void Enter() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    // Onto the next segment.
    class TraversalNextBase : public TraversalMoveBase {
    public:
        using TraversalMoveBase::TraversalMoveBase;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    class StateHash39 : public TraversalNextBase {
    public:
        using TraversalNextBase::TraversalNextBase;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateHash40 : public TraversalNextBase {
    public:
        using TraversalNextBase::TraversalNextBase;
        void Enter() override;
        bool EnsureEntered() override;
    };
};

}  // namespace game
