/*
 * Tabulates which concrete service each platform factory makes for a numeric platform code, and
 * how hooks and the development switch override that choice. The tables compare the dynamic type
 * of the made object, so swapping in another class shows up even if it behaves the same. The last
 * test lets a root create a probing achievements service and reads from its log the order in which
 * the services manager initialises, starts, updates and shuts down. The hook for the iPhone
 * service is shared state, so a test that sets it also clears it.
 */
#include "game/core/platform/PlatformFactory.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "game/core/platform/Achievements.h"
#include "game/core/platform/AssetBundleService.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/platform/SaveSlot.h"
#include "game/core/ConsoleVariable.h"
#include "game/ui/services/AchievementsManager.h"

namespace {

using namespace game;
using engine::Application;
using engine::RuntimePlatform;

// For a polymorphic T, typeid on the dereferenced pointer gives the class of the object itself,
// not of T. With a null pointer it would throw std::bad_typeid, so null becomes typeid(void),
// which matches no service and fails the comparison.
template <class T>
std::type_index TypeOf(const std::unique_ptr<T>& made) {
    return made ? std::type_index(typeid(*made)) : std::type_index(typeid(void));
}

RuntimePlatform Code(int code) { return static_cast<RuntimePlatform>(code); }

class PlatformFactoryTest : public gametest::PlatformTest {};

TEST_F(PlatformFactoryTest, TheServicesManagerTableByPlatformCode) {
    const std::type_index a = typeid(PlatformServicesVariantA), b = typeid(PlatformServicesVariantB),
                          c = typeid(PlatformServicesVariantC);
    const std::vector<std::pair<int, std::type_index>> table = {
        {0, a}, {1, a}, {2, c}, {3, b}, {4, b}, {5, b}, {6, b}, {7, c}, {8, b}, {9, b}, {10, b}, {13, b}, {32, b},
    };
    for (const auto& [code, type] : table)
        EXPECT_EQ(TypeOf(PlatformServicesFactory::CreateForPlatform(Code(code))), type) << "code " << code;
    // Create is checked apart from the table, since it is expected to make PlatformMisc, which no
    // row lists.
    EXPECT_EQ(TypeOf(PlatformServicesFactory::Create()), std::type_index(typeid(PlatformMisc)));
}

TEST_F(PlatformFactoryTest, TheAchievementsTableByPlatformCode) {
    const std::type_index d = typeid(DesktopAchievements), n = typeid(NullAchievements), g = typeid(AchievementsManager);
    const std::vector<std::pair<int, std::type_index>> table = {
        {0, d}, {1, d}, {2, d}, {3, n}, {4, n}, {5, n}, {6, n}, {7, d}, {8, g}, {9, n}, {13, n},
    };
    for (const auto& [code, type] : table)
        EXPECT_EQ(TypeOf(AchievementsFactory::CreateForPlatform(Code(code))), type) << "code " << code;

    // The iPhone player gets the Game Center manager, or the stand-in a test gives.
    AchievementsFactory::iPhoneService() = [] { return std::make_unique<ConsoleAchievements>(); };
    EXPECT_EQ(TypeOf(AchievementsFactory::CreateForPlatform(Code(8))), std::type_index(typeid(ConsoleAchievements)));
    EXPECT_EQ(TypeOf(AchievementsFactory::CreateForPlatform(Code(9))), n);
    AchievementsFactory::iPhoneService() = nullptr;
}

TEST_F(PlatformFactoryTest, TheAssetBundleTableThrowsForPlatformsWithoutBundles) {
    for (int code : {0, 1, 2, 7})
        EXPECT_EQ(TypeOf(AssetBundleServiceFactory::CreateForPlatform(Code(code))),
                  std::type_index(typeid(AssetBundleServiceVariantA)));
    for (int code : {3, 6, 8, 13}) {
        // The try block is there to read the message as well as the type: it must be the
        // platform's name. ADD_FAILURE covers a call that returns without throwing.
        try {
            AssetBundleServiceFactory::CreateForPlatform(Code(code));
            ADD_FAILURE() << "code " << code << " made a service";
        } catch (const NotImplementedException& e) {
            EXPECT_EQ(std::string(e.what()), engine::RuntimePlatformName(Code(code)));
        }
    }
    EXPECT_EQ(TypeOf(AssetBundleServiceFactory::Create()), std::type_index(typeid(AssetBundleServiceStub)));
}

TEST_F(PlatformFactoryTest, TheSaveStoreTableAndTheHook) {
    for (int code : {0, 1, 2, 7})
        EXPECT_EQ(TypeOf(SaveStoreFactory::CreateForPlatform(Code(code))), std::type_index(typeid(AsyncSaveWriter)));
    for (int code : {3, 5, 8, 9, 13})
        EXPECT_EQ(TypeOf(SaveStoreFactory::CreateForPlatform(Code(code))), std::type_index(typeid(NullSaveStorage)));
    // In the table above the iPhone's code 8 gets NullSaveStorage, so an AsyncSaveWriter here
    // cannot come from the platform's own row.
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(TypeOf(SaveStoreFactory::Create()), std::type_index(typeid(AsyncSaveWriter)));  // the hook answers first
    EXPECT_EQ(TypeOf(SaveStoreFactory::CreateTestStore()), std::type_index(typeid(NotifyingSaveWriter)));
    EXPECT_EQ(LocalPlayerFactory::Create(4)->get_Id(), 4);
}

TEST_F(PlatformFactoryTest, TheDevelopmentSwitchPicksTheConsoleVariantsOnEveryPlatform) {
    // The development switch answers false while there is no game root, so the root has to exist
    // before the switch can have an effect.
    MakeRoot();
    ConsoleVariable devSwitch(FeatureQuery::kDevelopmentSwitchName, 0, 1);
    devSwitch.SetInt(1);
    // By the tables these three differ in achievements: desktop, Game Center manager and null
    // service. One common result for all of them shows that the switch is asked before the
    // platform.
    for (RuntimePlatform platform : {RuntimePlatform::WindowsPlayer, RuntimePlatform::IPhonePlayer, RuntimePlatform::PS3}) {
        Application::set_platform(platform);
        EXPECT_EQ(TypeOf(AchievementsFactory::Create()), std::type_index(typeid(ConsoleAchievements)));
        EXPECT_EQ(TypeOf(SaveStoreFactory::Create()), std::type_index(typeid(NotifyingSaveWriter)));
    }
    devSwitch.SetInt(0);
    // The loop left the platform at PS3, so turning the switch off brings back that platform's row
    // and not the one the test started with.
    EXPECT_EQ(TypeOf(AchievementsFactory::Create()), std::type_index(typeid(NullAchievements)));  // PS3
}

TEST_F(PlatformFactoryTest, PlatformTests) {
    struct Case {
        int code;
        bool editorOrDesktop, desktopPlayer, notPlatform9;
    };
    // Codes 0 and 7 tell the first two tests apart: they count as editor or desktop but not as a
    // desktop player. Code 9 is the one row where the third test is false. The two checks at the
    // end of the loop hold for every row.
    for (const Case& c : std::vector<Case>{{0, true, false, true}, {1, true, true, true}, {2, true, true, true},
                                           {3, false, false, true}, {7, true, false, true}, {8, false, false, true},
                                           {9, false, false, false}, {13, false, false, true}}) {
        Application::set_platform(Code(c.code));
        EXPECT_EQ(PlatformInfo::IsEditorOrDesktop(), c.editorOrDesktop) << c.code;
        EXPECT_EQ(PlatformInfo::IsDesktopPlayer(), c.desktopPlayer) << c.code;
        EXPECT_EQ(PlatformInfo::IsNotPlatform9(), c.notPlatform9) << c.code;
        EXPECT_TRUE(PlatformInfo::IsEffectPlatform());
        EXPECT_TRUE(PlatformInfo::IsStoredOptionsPlatform());
    }
}

// Records what exists when each hook runs.
class ProbeAchievements : public AchievementsBase {
public:
    // The log is static because the factory makes the instance and the test has no pointer to it.
    // It also has to outlast the service, as the shutdown entry is read after the player is gone.
    static inline std::vector<std::string> log;
    void Init() override { log.push_back(std::string("init, slots ") + (Slots() ? "yes" : "no")); }
    // By now the manager and its parts must be reachable, so the pointer is used without a check.
    // Init runs earlier, where the manager or its slots may still be null, and goes through Slots
    // for that reason.
    void Start() override {
        PlatformServicesManager* m = PlatformServicesManager::Get();
        log.push_back(std::string("start, all ") + (m->get_SaveSlots() && m->get_AssetBundles() ? "yes" : "no"));
    }
    void Update() override { log.push_back("update"); }
    void Shutdown() override { log.push_back("shutdown"); }

private:
    static bool Slots() {
        PlatformServicesManager* m = PlatformServicesManager::Get();
        return m != nullptr && m->get_SaveSlots() != nullptr;
    }
};

TEST_F(PlatformFactoryTest, TheServicesManagerInitialisesInOrderAndForwardsTheLifecycle) {
    ProbeAchievements::log.clear();
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    // The platform and the hook have to be set before MakeRoot, because making the root creates
    // the achievements service.
    AchievementsFactory::iPhoneService() = [] { return std::make_unique<ProbeAchievements>(); };
    MakeRoot();
    PlatformServicesManager* manager = PlatformServicesManager::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(std::type_index(typeid(*manager)), std::type_index(typeid(PlatformMisc)));
    const auto& bundles = *manager->get_AssetBundles();
    EXPECT_EQ(std::type_index(typeid(bundles)), std::type_index(typeid(AssetBundleServiceStub)));
    ASSERT_NE(manager->get_SaveSlots()->get_CurrentSlot(), nullptr);
    // PlatformMisc's start asked for the start-up load.
    EXPECT_EQ(manager->get_SaveSlots()->get_CurrentSlot()->get_Request(), SaveSlot::kLoad);
    Step(2);
    player.reset();
    AchievementsFactory::iPhoneService() = nullptr;
    // The root's quit and destroy passes each shut the managers down.
    ASSERT_GE(ProbeAchievements::log.size(), 5u);
    // Shutdown is logged more than once, so the list is cut after init, start, two updates and the
    // first shutdown. The size check before it matters: resize on a shorter log would fill up with
    // empty strings.
    ProbeAchievements::log.resize(5);
    EXPECT_EQ(ProbeAchievements::log,
              (std::vector<std::string>{"init, slots no", "start, all yes", "update", "update", "shutdown"}));
}

}  // namespace
