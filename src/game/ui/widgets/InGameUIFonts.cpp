/*
 * Looks the font set up through the interface on each call; the caller does not own the result.
 */
#include "game/ui/widgets/InGameUIFonts.h"

#include "game/core/InterfacePort.h"

namespace game {

InGameUIFonts* InGameUIFonts::OfManager() {
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    return ui ? ui->Fonts() : nullptr;
}

}  // namespace game
