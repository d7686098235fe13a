#pragma once
// The four-legged controller (the fox, the animals, the creatures). So far it holds the flags
// other subsystems read of it and its turn state.
#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

class AnimalAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(AnimalAnimController, CharacterAnimBase)
public:
    AnimalAnimController() = default;

    // The shared turn, with the body left to the motor's upright meanwhile.
    class StateBaseHash2 : public CharacterAnimStateH2 {
    public:
        using CharacterAnimStateH2::CharacterAnimStateH2;
        void Enter() override;
    };

    // The seize request that a character attach point reads.
    bool get_FlagB() const { return flagB_; }
    void set_FlagB(bool value) { flagB_ = value; }
    // Raised and cleared by the capsule-shaping creature states; nothing reads it.
    bool get_PostureFlag() const { return postureFlag_; }
    void set_PostureFlag(bool value) { postureFlag_ = value; }
    // While set, the head's target position is ignored (some creature states suppress it).
    bool get_TargetSuppressed() const { return targetSuppressed_; }
    void set_TargetSuppressed(bool value) { targetSuppressed_ = value; }

private:
    bool flagB_ = false;
    bool postureFlag_ = false;
    bool targetSuppressed_ = false;
};

}  // namespace game
