// The factories make the concrete platform services (save store, achievements), which live on
// higher floors: written here on the boot floor, declared in core/platform/PlatformFactory.h.
#include "game/core/platform/PlatformFactory.h"

#include "game/core/platform/Achievements.h"
#include "game/core/platform/AssetBundleService.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/ui/services/AchievementsManager.h"

namespace game {

namespace {
int PlatformCode(RuntimePlatform platform) { return static_cast<int>(platform); }
int CurrentCode() { return PlatformCode(Application::platform()); }
// Codes 0, 1, 2 and 7 form one group for achievements, bundles, saves and the last two managers of
// the boot list, so a change here moves all of them at once.
bool IsEditorOrDesktopCode(int code) { return code == 0 || code == 1 || code == 2 || code == 7; }
}  // namespace

std::unique_ptr<PlatformServicesManager> PlatformFactory::CreateServicesManager() {
    return std::make_unique<PlatformMisc>();
}

std::unique_ptr<AssetBundleService> PlatformFactory::CreateAssetBundleService() {
    return std::make_unique<AssetBundleServiceStub>();
}

std::unique_ptr<AsyncSaveWriter> PlatformFactory::CreateSaveStore() { return std::make_unique<AsyncSaveWriter>(); }

bool PlatformFactory::IsFeatureSwitchOn() { return FeatureQuery::IsSwitchOn(); }

// CreateServicesManager gets the first say and its object is used whatever the platform; the
// platform code is consulted only when it returns null.
std::unique_ptr<PlatformServicesManager> PlatformServicesFactory::Create() {
    if (auto hooked = PlatformFactory::CreateServicesManager()) return hooked;
    return CreateForPlatform(Application::platform());
}

// The grouping is not that of IsEditorOrDesktopCode: its four codes are split here into 0 and 1
// against 2 and 7, and the rest, such as 8, share the default.
std::unique_ptr<PlatformServicesManager> PlatformServicesFactory::CreateForPlatform(RuntimePlatform platform) {
    switch (PlatformCode(platform)) {
        case 0:
        case 1: return std::make_unique<PlatformServicesVariantA>();
        case 2:
        case 7: return std::make_unique<PlatformServicesVariantC>();
        default: return std::make_unique<PlatformServicesVariantB>();
    }
}

// Returns the maker itself by reference, so an assignment through it changes what later calls with
// code 8 produce. The static is made on the first call.
std::function<std::unique_ptr<AchievementsBase>()>& AchievementsFactory::iPhoneService() {
    static std::function<std::unique_ptr<AchievementsBase>()> maker = [] { return std::make_unique<AchievementsManager>(); };
    return maker;
}

std::unique_ptr<AchievementsBase> AchievementsFactory::Create() {
    // The switch outranks the platform: when it is on, the platform code is not read here at all.
    if (PlatformFactory::IsFeatureSwitchOn()) return std::make_unique<ConsoleAchievements>();
    return CreateForPlatform(Application::platform());
}

std::unique_ptr<AchievementsBase> AchievementsFactory::CreateForPlatform(RuntimePlatform platform) {
    const int code = PlatformCode(platform);
    if (IsEditorOrDesktopCode(code)) return std::make_unique<DesktopAchievements>();
    if (code == 8) {
        // Two tests are needed: calling an empty std::function throws std::bad_function_call, and
        // a maker that is set may still return null. Either case falls through to the default
        // below.
        if (const auto& maker = iPhoneService())
            if (auto made = maker()) return made;
        // A cleared maker (a test's stand-in removed) leaves the platform its own service.
        return std::make_unique<AchievementsManager>();
    }
    return std::make_unique<NullAchievements>();
}

std::unique_ptr<AssetBundleService> AssetBundleServiceFactory::Create() {
    if (auto hooked = PlatformFactory::CreateAssetBundleService()) return hooked;
    return CreateForPlatform(Application::platform());
}

std::unique_ptr<AssetBundleService> AssetBundleServiceFactory::CreateForPlatform(RuntimePlatform platform) {
    if (IsEditorOrDesktopCode(PlatformCode(platform))) return std::make_unique<AssetBundleServiceVariantA>();
    // The achievements and save factories fall back on NullAchievements and NullSaveStorage; this
    // one has no substitute and throws with the platform's name.
    throw NotImplementedException(RuntimePlatformName(platform));
}

std::unique_ptr<AsyncSaveWriter> SaveStoreFactory::Create() {
    // Order matters: the switch replaces the store even where the hook would supply one, and the
    // platform choice comes last.
    if (PlatformFactory::IsFeatureSwitchOn()) return CreateTestStore();
    if (auto hooked = PlatformFactory::CreateSaveStore()) return hooked;
    return CreateForPlatform(Application::platform());
}

std::unique_ptr<AsyncSaveWriter> SaveStoreFactory::CreateForPlatform(RuntimePlatform platform) {
    if (IsEditorOrDesktopCode(PlatformCode(platform))) return std::make_unique<AsyncSaveWriter>();
    return std::make_unique<NullSaveStorage>();
}

std::unique_ptr<AsyncSaveWriter> SaveStoreFactory::CreateTestStore() { return std::make_unique<NotifyingSaveWriter>(); }

bool PlatformInfo::IsEditorOrDesktop() { return IsEditorOrDesktopCode(CurrentCode()); }

// Narrower than IsEditorOrDesktop: codes 0 and 7 answer true there and false here.
bool PlatformInfo::IsDesktopPlayer() {
    const int code = CurrentCode();
    return code == 1 || code == 2;
}

bool PlatformInfo::IsNotPlatform9() { return CurrentCode() != 9; }

}  // namespace game
