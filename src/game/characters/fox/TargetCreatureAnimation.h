#pragma once
// The animation of a creature that the character-interaction AI works with: the AI asks for
// animations through four request bools and reads back four flags that the creature's states
// set and clear as the animator passes through them. A plain animated component (no motor, no
// shared character states); its AI on the same object becomes its input source on first use.
#include <array>

#include "game/characters/animation/AnimStateBase.h"
#include "game/characters/animation/BasicAnimation.h"

namespace game {

class TargetCreatureAnimation;

class TargetCreatureState : public AnimStateBase {
public:
    explicit TargetCreatureState(Ref<GameObject> owner);

    Ref<TargetCreatureAnimation> Creature;
};

class TargetCreatureAnimation : public BasicAnimation {
    ENGINE_COMPONENT(TargetCreatureAnimation, BasicAnimation)
public:
    static constexpr int kHashCount = 10;
    static const std::array<const char*, kHashCount>& StateNames();
    static constexpr const char* kRequestA = "TargetRequestA";
    static constexpr const char* kRequestB = "TargetRequestB";
    static constexpr const char* kRequestC = "TargetRequestC";
    static constexpr const char* kRequestD = "TargetRequestD";

    TargetCreatureAnimation();
    void Start() override;
    void BuildStates() override;
    // The records and states, the input source, hook A, the facing by the last move, hook B.
    void Update() override;
    // Without a source the AI on the object becomes it and is switched on; an object without
    // an AI keeps no source.
    void EnsureInputSource();

    bool get_Flag0() const { return Flag0; }
    // The awake flag, as the interaction AI reads it.
    bool get_StateValue() const { return Flag0; }
    void set_Flag0(bool v) { Flag0 = v; }
    bool get_FlagA() const { return FlagA; }
    void set_FlagA(bool v) { FlagA = v; }
    bool get_FlagB() const { return FlagB; }
    void set_FlagB(bool v) { FlagB = v; }
    bool get_FlagC() const { return FlagC; }
    void set_FlagC(bool v) { FlagC = v; }

    std::array<int, kHashCount> CreatureStateHashes{};
    bool Flag0 = false;
    bool FlagA = false;
    bool FlagB = true;
    bool FlagC = false;

    // Enter lowers a request bool (or none) and sets a flag (or none); Exit sets a flag.
    class StateFlags : public TargetCreatureState {
    public:
        struct Rule {
            const char* clears = nullptr;
            bool TargetCreatureAnimation::*enterFlag = nullptr;
            bool enterValue = false;
            bool TargetCreatureAnimation::*exitFlag = nullptr;
            bool exitValue = false;
        };
        StateFlags(Ref<GameObject> owner, Rule rule) : TargetCreatureState(std::move(owner)), rule_(rule) {}
        void Enter() override;
        void Exit() override;

    private:
        Rule rule_;
    };
};

}  // namespace game
