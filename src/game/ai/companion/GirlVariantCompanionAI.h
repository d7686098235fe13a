#pragma once
// The girl variant's companion AI: on the variant's object, it drives her while no player does.
// So far what her controller asks: the activation, the reference position it keeps (from
// CompanionAI) and the distance she may turn back before it takes a new one.
#include "game/ai/companion/CompanionAI.h"
#include "game/core/Prelude.h"

namespace game {

class GirlVariantCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(GirlVariantCompanionAI, CompanionAI)
public:
    GirlVariantCompanionAI() = default;
    void Reflect(Reflector& r) override;

    // How far back (along x) she may go from the furthest point of her way before the AI takes
    // its bearings again.
    float backtrackDistance = 1.0f;
};

}  // namespace game
