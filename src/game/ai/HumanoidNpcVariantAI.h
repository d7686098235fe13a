#pragma once
// The AI of the non-player variant humanoid. So far the least its controller needs: it is the
// character's input source, and it asks for the variant's animations through its two request
// bools (the states that answer lower them).
#include "game/ai/BaseAI.h"
#include "game/core/Prelude.h"

namespace game {

class HumanoidNpcVariantAI : public BaseAI {
    ENGINE_COMPONENT(HumanoidNpcVariantAI, BaseAI)
public:
    HumanoidNpcVariantAI() = default;

    // Raise request bool A or B on the character's controller (nothing without one).
    void RequestA();
    void RequestB();
};

}  // namespace game
