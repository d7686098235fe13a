/*
 * Picks platform-dependent service objects and answers platform questions from the engine's
 * numeric platform code. Creation asks the hook first and reaches the table only when the hook
 * answers null.
 */
#include "game/core/platform/PlatformFactory.h"

namespace game {

std::unique_ptr<PlatformServicesManager> PlatformFactory::CreateServicesManager() {
    return std::make_unique<PlatformMisc>();
}

std::unique_ptr<PlatformServicesManager> PlatformServicesFactory::Create() {
    if (auto hooked = PlatformFactory::CreateServicesManager()) return hooked;
    return CreateForPlatform(Application::platform());
}

std::unique_ptr<PlatformServicesManager> PlatformServicesFactory::CreateForPlatform(RuntimePlatform platform) {
    switch (static_cast<int>(platform)) {
        case 0:
        case 1: return std::make_unique<PlatformServicesVariantA>();
        case 2:
        case 7: return std::make_unique<PlatformServicesVariantC>();
        // Codes without a case, negative ones included, build this variant; code 13 lands here,
        // for example.
        default: return std::make_unique<PlatformServicesVariantB>();
    }
}

bool PlatformInfo::IsEditorOrDesktop() {
    const int code = static_cast<int>(Application::platform());
    // Code 0 counts here but not in IsDesktopPlayer, and the same holds for 7.
    return code == 0 || code == 1 || code == 2 || code == 7;
}

bool PlatformInfo::IsDesktopPlayer() {
    const int code = static_cast<int>(Application::platform());
    return code == 1 || code == 2;
}

}  // namespace game
