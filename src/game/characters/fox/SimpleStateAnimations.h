#pragma once
// Small animated components for creatures and props without a character motor: they register
// a few state objects so that the animation framework follows their animator, and the action
// states lower the bool that brought the animator there. SimpleStateAnimation itself registers
// nothing; SimpleCreatureAnimation and ToggleCreatureAnimation (the turning creature, whose AI
// raises its two action bools in turn) build tables and take their AI as input source;
// PlainStateAnimation registers three plain states.
#include <array>

#include "engine/animation/AnimatorParameterId.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/characters/animation/BasicAnimation.h"

namespace game {

class SimpleStateAnimation;

class SimpleStateAnimationState : public AnimStateBase {
public:
    explicit SimpleStateAnimationState(Ref<GameObject> owner);

    Ref<SimpleStateAnimation> Simple;
};

class SimpleStateAnimation : public BasicAnimation {
    ENGINE_COMPONENT(SimpleStateAnimation, BasicAnimation)
public:
    static constexpr const char* kStateNames[4] = {"SimpleRest", "SimpleActionA", "Locomotion", "SimpleActionB"};
    static constexpr engine::AnimatorParameterId kActionAParameter{"SimpleRequestA"};
    static constexpr engine::AnimatorParameterId kActionBParameter{"SimpleRequestB"};

    SimpleStateAnimation();
    // The records, the states and curve events, the input-source hook, then the frame hooks.
    void Update() override;
    // Nothing here: the creatures take their AI.
    virtual void EnsureInputSource() {}

    std::array<int, 4> SimpleHash{};

    class ActionStateA : public SimpleStateAnimationState {
    public:
        using SimpleStateAnimationState::SimpleStateAnimationState;
        void Enter() override;
    };
    class ActionStateB : public SimpleStateAnimationState {
    public:
        using SimpleStateAnimationState::SimpleStateAnimationState;
        void Enter() override;
    };

protected:
    // Without a source, the AI on the object becomes it and is switched on.
    void TakeAIAsInputSource();
};

class SimpleCreatureAnimation : public SimpleStateAnimation {
    ENGINE_COMPONENT(SimpleCreatureAnimation, SimpleStateAnimation)
public:
    static constexpr const char* kStateNames[2] = {"SimpleCreatureA", "SimpleCreatureB"};

    SimpleCreatureAnimation();
    void BuildStates() override;
    void EnsureInputSource() override { TakeAIAsInputSource(); }

    std::array<int, 2> CreatureHash{};
};

class ToggleCreatureAnimation : public SimpleStateAnimation {
    ENGINE_COMPONENT(ToggleCreatureAnimation, SimpleStateAnimation)
public:
    static constexpr const char* kStateNames[3] = {"ToggleA", "ToggleB", "ToggleC"};
    static constexpr engine::AnimatorParameterId kStartParameter{"ToggleStart"};

    ToggleCreatureAnimation();
    void Reflect(Reflector& r) override;
    // The base start builds the table; then the start bool follows StartFlag.
    void Start() override;
    void BuildStates() override;
    void EnsureInputSource() override { TakeAIAsInputSource(); }

    std::array<int, 3> ToggleHash{};
    bool StartFlag = false;
};

class PlainStateAnimation : public BasicAnimation {
    ENGINE_COMPONENT(PlainStateAnimation, BasicAnimation)
public:
    static constexpr const char* kStateNames[3] = {"PlainA", "PlainB", "PlainC"};
    static int PlainHash(int index);

    PlainStateAnimation() = default;
    void Update() override;
    void BuildStates() override;
};

}  // namespace game
