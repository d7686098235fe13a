/*
 * Looks up the registered in-game UI manager and hands out the font set it holds, or null when
 * there is none.
 */
#include "game/frontend/ingame/InGameUIFonts.h"

#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"

namespace game {

InGameUIFonts* InGameUIFonts::OfManager() {
    const Ref<InGameUIManager> manager = GameRoot::Find<InGameUIManager>();
    return manager ? &manager->get_Fonts() : nullptr;
}

}  // namespace game
