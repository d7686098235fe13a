/*
 * Hands out one shared set of fonts, but only while an in-game UI manager is registered.
 */
#include "game/ui/ingame/InGameUIFonts.h"

#include "game/core/GameRoot.h"
#include "game/ui/ingame/InGameUIManager.h"

namespace game {

InGameUIFonts* InGameUIFonts::OfManager() {
    static InGameUIFonts fonts;
    return GameRoot::Find<InGameUIManager>() ? &fonts : nullptr;
}

}  // namespace game
