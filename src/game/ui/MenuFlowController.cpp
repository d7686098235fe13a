/*
 * Finds the popup controller beside the in-game UI manager, and answers null when the game root,
 * the manager or the component on its object is missing.
 */
#include "game/ui/MenuFlowController.h"

#include "engine/object/GameObject.h"
#include "game/core/GameRoot.h"
#include "game/ui/ingame/InGameUIManager.h"

namespace game {

Ref<MenuFlowController> MenuFlowController::Instance() {
    if (!GameRoot::get_HasInstance()) return Ref<MenuFlowController>();
    const Ref<InGameUIManager> ui = GameRoot::GetManager<InGameUIManager>();
    return ui ? ui->gameObject()->GetComponent<MenuFlowController>() : Ref<MenuFlowController>();
}

}  // namespace game
