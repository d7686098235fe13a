#include "game/state/OptionSettings.h"

namespace game::OptionSettings {

GraphicsSettings& Graphics() {
    static GraphicsSettings stored;
    return stored;
}

Reloaders& reloaders() {
    static Reloaders hooks;
    return hooks;
}

}  // namespace game::OptionSettings
