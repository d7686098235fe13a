/*
 * Fetches the game root and counts its managers, answering 0 when either is missing.
 */
#include "game/core/Boot.h"

#include "game/core/GameRoot.h"

namespace game {

int Boot() {
    GameRoot* root = GameRoot::get_Instance().get();
    if (root == nullptr || root->get_Managers() == nullptr) return 0;
    return root->get_Managers()->get_Count();
}

}  // namespace game
