#pragma once
// A small four-legged controller for a non-player animal: two locomotion states of its own that
// only turn it upright or start a jump, two plain states under its own names and the shared
// airborne, falling and landing states. Its AI (when it has one) is its input source.
#include <array>

#include "game/characters/fox/AnimalAnimController.h"

namespace game {

class BaseAI;
class AnimalVariantAnimController;

template <class Base>
class VariantStateOn : public Base {
public:
    explicit VariantStateOn(Ref<GameObject> owner) : Base(std::move(owner)) {
        if (this->Owner) Variant = this->Owner->template GetComponent<AnimalVariantAnimController>();
    }

    Ref<AnimalVariantAnimController> Variant;
};

class AnimalVariantAnimController : public AnimalAnimController {
    ENGINE_COMPONENT(AnimalVariantAnimController, AnimalAnimController)
public:
    static constexpr const char* kVariantStateNames[2] = {"VariantPoseA", "VariantPoseB"};

    AnimalVariantAnimController();
    void Start() override;
    void BuildStates() override;
    // The AI becomes the input source while there is none; the four-legged frame; then the two
    // frame hooks once more.
    void UpdateAnimation() override;
    void EnsureInputSource();
    Ref<BaseAI> get_VariantAI() const { return VariantAI; }

    std::array<int, 2> VariantHash{};
    Ref<BaseAI> VariantAI;

    // The jump bool on a jump request (the position untouched), else upright.
    class StateBaseHash0 : public VariantStateOn<CharacterAnimStateLocomotion> {
    public:
        using VariantStateOn::VariantStateOn;
        bool EnsureEntered() override;
    };
    // As #0, and the jump start is the position where the bool was first raised.
    class StateBaseHash1 : public VariantStateOn<CharacterAnimStateIdle> {
    public:
        using VariantStateOn::VariantStateOn;
        bool EnsureEntered() override;
    };
    class StateVariant : public CharacterAnimState {
    public:
        using CharacterAnimState::CharacterAnimState;
    };
};

}  // namespace game
