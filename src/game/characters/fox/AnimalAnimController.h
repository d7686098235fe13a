#pragma once
// The four-legged controller (the fox, the animals, the creatures). So far it holds the two
// flags other subsystems read of it.
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

class AnimalAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(AnimalAnimController, CharacterAnimBase)
public:
    AnimalAnimController() = default;

    // The seize request that a character attach point reads.
    bool get_FlagB() const { return flagB_; }
    void set_FlagB(bool value) { flagB_ = value; }
    // Raised and cleared by the capsule-shaping creature states; nothing reads it.
    bool get_PostureFlag() const { return postureFlag_; }
    void set_PostureFlag(bool value) { postureFlag_ = value; }

private:
    bool flagB_ = false;
    bool postureFlag_ = false;
};

}  // namespace game
