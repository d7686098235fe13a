#pragma once
// Platform-dependent objects come from a static factory that first asks the platform hook (which
// here always builds one fixed class) and falls back to a table over the engine's platform code.
#include <memory>

#include "engine/io/Application.h"
#include "game/core/Prelude.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

class PlatformFactory {
public:
    static std::unique_ptr<PlatformServicesManager> CreateServicesManager();
};

class PlatformServicesFactory {
public:
    static std::unique_ptr<PlatformServicesManager> Create();
    // The table behind the hook, for a hook that answers null.
    static std::unique_ptr<PlatformServicesManager> CreateForPlatform(RuntimePlatform platform);
};

class PlatformInfo {
public:
    // The editors and desktop players: codes 0, 1, 2 and 7.
    static bool IsEditorOrDesktop();
    // The desktop players: codes 1 and 2.
    static bool IsDesktopPlayer();
};

}  // namespace game
