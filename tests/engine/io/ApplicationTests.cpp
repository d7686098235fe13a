#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override { Application::ResetForTests(); }
};

}  // namespace

TEST_F(ApplicationTest, PlatformCodesKeepTheEngineNumbering) {
    EXPECT_EQ(static_cast<int>(RuntimePlatform::WindowsEditor), 7);
    EXPECT_EQ(static_cast<int>(RuntimePlatform::IPhonePlayer), 8);
    EXPECT_EQ(static_cast<int>(RuntimePlatform::LinuxPlayer), 13);
    EXPECT_EQ(RuntimePlatform::MetroPlayerX86, RuntimePlatform::WSAPlayerX86);
    EXPECT_EQ(static_cast<int>(RuntimePlatform::Switch), 32);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Hugarian), 18);
    EXPECT_EQ(SystemLanguage::Hungarian, SystemLanguage::Hugarian);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}

TEST_F(ApplicationTest, PlatformNamesParseCaseInsensitively) {
    struct Case {
        const char* name;
        std::optional<RuntimePlatform> expected;
    };
    const Case cases[] = {
        {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
        {"iphone", RuntimePlatform::IPhonePlayer},
        {"iOS", RuntimePlatform::IPhonePlayer},
        {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
        {"windowsplayer", RuntimePlatform::WindowsPlayer},
        {"OSXEditor", RuntimePlatform::OSXEditor},
        {"osx", RuntimePlatform::OSXPlayer},
        {"LINUX", RuntimePlatform::LinuxPlayer},
        {"MetroPlayerX86", RuntimePlatform::WSAPlayerX86},
        {"tvos", RuntimePlatform::tvOS},
        {"8", RuntimePlatform::IPhonePlayer},
        {"6", std::nullopt},  // no platform has code 6
        {"8x", std::nullopt},
        {"gameboy", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RuntimePlatformFromName(c.name), c.expected) << c.name;
    EXPECT_EQ(RuntimePlatformName(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
    EXPECT_EQ(RuntimePlatformFromName(RuntimePlatformName(RuntimePlatform::XboxOne)), RuntimePlatform::XboxOne);
}

TEST_F(ApplicationTest, PlatformKindsTable) {
    struct Case {
        RuntimePlatform platform;
        bool editor;
        bool mobile;
        bool console;
    };
    const Case cases[] = {
        {RuntimePlatform::OSXEditor, true, false, false},     {RuntimePlatform::WindowsEditor, true, false, false},
        {RuntimePlatform::LinuxEditor, true, false, false},   {RuntimePlatform::OSXPlayer, false, false, false},
        {RuntimePlatform::WindowsPlayer, false, false, false}, {RuntimePlatform::LinuxPlayer, false, false, false},
        {RuntimePlatform::IPhonePlayer, false, true, false},  {RuntimePlatform::Android, false, true, false},
        {RuntimePlatform::PS4, false, false, true},           {RuntimePlatform::Switch, false, false, true},
        {RuntimePlatform::WebGLPlayer, false, false, false},
    };
    for (const Case& c : cases) {
        Application::set_platform(c.platform);
        const std::string name = RuntimePlatformName(c.platform);
        EXPECT_EQ(Application::isEditor(), c.editor) << name;
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile) << name;
        EXPECT_EQ(Application::isConsolePlatform(), c.console) << name;
        EXPECT_TRUE(Application::isPlaying());
    }
}

TEST_F(ApplicationTest, DefaultsAndResetForTests) {
    Application::set_platform(RuntimePlatform::Android);
    Application::set_targetFrameRate(30);
    Application::set_runInBackground(true);
    Application::set_internetReachability(NetworkReachability::NotReachable);
    Application::set_productName("Other");
    Application::set_systemLanguage(SystemLanguage::Thai);
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());

    Application::ResetForTests();

    EXPECT_EQ(Application::platform(), RuntimePlatform::WindowsPlayer);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::productName(), "Tandem");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_NE(Application::systemLanguage(), SystemLanguage::Thai);
}

TEST_F(ApplicationTest, QuitFlagIsResettable) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuitForTests();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, DataFoldersAreCreatedOnDemandUnderTheDataDirectory) {
    TempDir dir;
    Application::SetDataDirectory(dir.str());
    EXPECT_FALSE(Directory::Exists(dir / "persistent"));
    EXPECT_FALSE(Directory::Exists(dir / "cache"));

    EXPECT_EQ(Application::persistentDataPath(), dir / "persistent");
    EXPECT_TRUE(Directory::Exists(dir / "persistent"));
    EXPECT_EQ(Application::temporaryCachePath(), dir / "cache");
    EXPECT_TRUE(Directory::Exists(dir / "cache"));

    // Removed behind our back: made again on the next call.
    std::filesystem::remove_all(dir / "persistent");
    File::WriteAllText(Path::Combine(Application::persistentDataPath(), "x"), "y");
    EXPECT_TRUE(File::Exists(dir / "persistent/x"));
}

TEST_F(ApplicationTest, AssetFoldersFollowTheAssetsDirectory) {
    Application::SetAssetsDirectory("/games/tandem/assets");
    EXPECT_EQ(Application::dataPath(), "/games/tandem/assets");
    EXPECT_EQ(Application::streamingAssetsPath(), "/games/tandem/assets/StreamingAssets");
    Application::SetAssetsDirectory("");
    EXPECT_NE(Application::dataPath(), "/games/tandem/assets");
}

TEST_F(ApplicationTest, DefaultFoldersFollowXdgVariables) {
    TempDir dir;
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const std::string savedData = oldData ? oldData : "", savedCache = oldCache ? oldCache : "";
    ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);

    EXPECT_EQ(Application::persistentDataPath(), dir / "share/tandem");
    EXPECT_EQ(Application::temporaryCachePath(), dir / "cache/tandem");
    EXPECT_TRUE(Directory::Exists(dir / "share/tandem"));

    oldData ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldCache ? ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(ApplicationTest, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"de", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"hu_HU", SystemLanguage::Hungarian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"JA_JP", SystemLanguage::Japanese},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
}
