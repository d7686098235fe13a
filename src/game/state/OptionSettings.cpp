/*
 * Holds the shared option values and reload hooks in function-local statics, each built on its
 * first call.
 */
#include "game/state/OptionSettings.h"

namespace game::OptionSettings {

GraphicsSettings& Graphics() {
    static GraphicsSettings stored;
    return stored;
}

bool& LowPerformanceMode() {
    static bool on = false;
    return on;
}

Reloaders& reloaders() {
    static Reloaders hooks;
    return hooks;
}

}  // namespace game::OptionSettings
