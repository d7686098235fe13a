#include "game/ai/HumanoidNpcVariantAI.h"

#include "game/characters/girl/HumanoidNpcAnimController.h"

namespace game {

namespace {
void Raise(const Component& ai, const char* parameter) {
    if (const Ref<HumanoidNpcVariantAnimController> c = ai.GetComponent<HumanoidNpcVariantAnimController>())
        if (c->get_Animator()) c->SetBool(parameter, true);
}
}  // namespace

void HumanoidNpcVariantAI::RequestA() { Raise(*this, HumanoidNpcVariantAnimController::kRequestAParameter); }
void HumanoidNpcVariantAI::RequestB() { Raise(*this, HumanoidNpcVariantAnimController::kRequestBParameter); }

}  // namespace game
