#pragma once
// The girl's companion AI: on the girl's object, it drives her while the player plays the fox.
// So far what her controller calls: the activation, the take-over query and her three notices.
#include "game/ai/companion/CompanionAI.h"
#include "game/core/Prelude.h"

namespace game {

class GirlCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(GirlCompanionAI, CompanionAI)
public:
    GirlCompanionAI() = default;

    bool CanTakeOver() const override { return takeOverAllowed; }
    void OnActionStateReset() override { ++actionResetCount; }

    // Whether the AI accepts to take her over (a level may refuse it).
    bool takeOverAllowed = true;
    int actionResetCount = 0;

    void Reflect(Reflector& r) override;
};

}  // namespace game
