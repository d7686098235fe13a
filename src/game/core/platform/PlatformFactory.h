#pragma once
// Platform-dependent objects come from a static factory that first asks the platform hook (which
// here always builds one fixed class) and falls back to a table over the engine's platform code.
// A code outside a table takes the result the table names for the codes above its range.
#include <functional>
#include <memory>

#include "engine/io/Application.h"
#include "game/core/Prelude.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

class AchievementsBase;
class AssetBundleService;
class AsyncSaveWriter;
class LocalPlayer;

class PlatformFactory {
public:
    static std::unique_ptr<PlatformServicesManager> CreateServicesManager();
    static std::unique_ptr<AssetBundleService> CreateAssetBundleService();
    static std::unique_ptr<AsyncSaveWriter> CreateSaveStore();

    // The development switch the achievements and save store factories test
    // (FeatureQuery::IsSwitchOn).
    static bool IsFeatureSwitchOn();
};

class PlatformServicesFactory {
public:
    static std::unique_ptr<PlatformServicesManager> Create();
    // The table behind the hook, for a hook that answers null.
    static std::unique_ptr<PlatformServicesManager> CreateForPlatform(RuntimePlatform platform);
};

class AchievementsFactory {
public:
    static std::unique_ptr<AchievementsBase> Create();
    static std::unique_ptr<AchievementsBase> CreateForPlatform(RuntimePlatform platform);
    // Builds the iPhone player's achievements service: the Game Center achievements manager,
    // unless a test puts its own maker here (an empty one or a null answer: the manager again).
    static std::function<std::unique_ptr<AchievementsBase>()>& iPhoneService();
};

class AssetBundleServiceFactory {
public:
    static std::unique_ptr<AssetBundleService> Create();
    // Codes 3 to 6 and above 7 throw NotImplementedException naming the platform.
    static std::unique_ptr<AssetBundleService> CreateForPlatform(RuntimePlatform platform);
};

class SaveStoreFactory {
public:
    static std::unique_ptr<AsyncSaveWriter> Create();
    static std::unique_ptr<AsyncSaveWriter> CreateForPlatform(RuntimePlatform platform);
    static std::unique_ptr<AsyncSaveWriter> CreateTestStore();
};

class PlatformInfo {
public:
    // The editors and desktop players: codes 0, 1, 2 and 7.
    static bool IsEditorOrDesktop();
    // The desktop players: codes 1 and 2.
    static bool IsDesktopPlayer();
    static bool IsNotPlatform9();
    static bool IsEffectPlatform() { return true; }
    static bool IsStoredOptionsPlatform() { return true; }
};

}  // namespace game
