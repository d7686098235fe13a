/*
 * Checks Application's static state: platforms, settings, the quit flag, data and asset folders,
 * and the mapping from locale to language. Values go in through static setters and come back
 * through static getters, so one test's change would reach the next if the fixture did not reset
 * it. The folder tests steer the result by data directory, environment variables or temp root.
 * Environment variables belong to the whole process, so tests that change them put them back
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // gtest calls TearDown after the body's locals are gone, so a TempDir or UnsetEnvironment in a
    // test is destroyed before this reset.
    void TearDown() override { Application::ResetForTests(); }
};

// Unsets environment variables for one scope and puts them back after.
class UnsetEnvironment {
public:
    // Each value is copied into a std::string before unsetenv, because getenv's pointer may not
    // outlive a change to the environment. The names are kept as bare pointers and must outlive
    // this object, as literals do.
    explicit UnsetEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // A variable that was not set is saved as nullopt and one set to an empty string as an
            // empty string, so the destructor can tell the two apart.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~UnsetEnvironment() {
        // The 1 makes setenv overwrite, so a value the test body set in between does not survive.
        // A variable saved as nullopt is unset again.
        for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

// Pins the numbers behind the enumerators, so reordering or inserting one without an explicit
// value shows up here. Two spellings of one value must compare equal: Hungarian and Hugarian are
// both 18, and MetroPlayerX86 equals WSAPlayerX86.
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
    // Three kinds of input are accepted: the enumerator's name, a short alias such as iphone or
    // osx, and a decimal code. The whole text must match, so 8 gives IPhonePlayer while 8x gives
    // nullopt.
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
    // Columns are platform, editor, mobile, console. At most one flag is true in a row, and the
    // desktop players and WebGLPlayer have none.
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
    // Settings are moved away from their defaults first, since a reset checked on untouched state
    // would pass without doing anything.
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
    // A second request changes nothing: the flag is neither a toggle nor a counter, so one reset
    // below clears both calls.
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
    // WriteAllText fails when its folder is missing, so this works only if persistentDataPath
    // makes the folder again rather than remembering that it once did.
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
    // Copied because setenv may invalidate what getenv returned. After this line oldData and
    // oldCache only tell whether the variable was set; they are not read through.
    const std::string savedData = oldData ? oldData : "", savedCache = oldCache ? oldCache : "";
    ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);

    EXPECT_EQ(Application::persistentDataPath(), dir / "share/tandem");
    EXPECT_EQ(Application::temporaryCachePath(), dir / "cache/tandem");
    EXPECT_TRUE(Directory::Exists(dir / "share/tandem"));

    oldData ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldCache ? ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
}

// Without the XDG variables and HOME (a service, `env -i`) the player's files go to a folder of
// their own in the temp folder every user shares: made 0700, and refused when someone else made
// it first (the program then stops with the message).
TEST_F(ApplicationTest, WithoutHomeTheDataGoesToAPerUserTempFolderThatIsChecked) {
    TempDir root;
    const UnsetEnvironment noHome({"XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"});
    Application::SetTempRoot(root.str());
    const std::string own = root / ("tandem-" + std::to_string(::geteuid()));
    const auto modeOf = [](const std::string& path) {
        // lstat looks at a link itself rather than its target. A path that can't be examined gives
        // 0, which can't equal the 0700 expected below.
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    EXPECT_EQ(Application::DataFolderProblem(), "");
    EXPECT_EQ(Application::persistentDataPath(), own);
    EXPECT_EQ(Application::temporaryCachePath(), own);
    EXPECT_EQ(modeOf(own), 0700u);

    struct Case {
        const char* name;
        std::function<bool()> plant;  // false when this machine can't plant it
        const char* problem;
    };
    // The umask cuts mkdir's mode, so the open folder gets its 0777 from a separate chmod. The
    // chown normally needs root; when it fails the case is skipped. The link leads to a real
    // folder yet counts as no folder, so the check must not follow it.
    const Case cases[] = {
        {"open to others", [&] { return ::mkdir(own.c_str(), 0700) == 0 && ::chmod(own.c_str(), 0777) == 0; },
         "is open to other users (mode 777"},
        {"another user's", [&] { return ::mkdir(own.c_str(), 0700) == 0 && ::chown(own.c_str(), 4242, 4242) == 0; },
         "belongs to another user (uid 4242)"},
        {"a link to another user's folder",
         [&] {
             std::filesystem::create_directory(root / "theirs");
             std::filesystem::create_directory_symlink(root / "theirs", own);
             return true;
         },
         "is not a folder"},
        {"a file", [&] { File::WriteAllText(own, "x"); return true; }, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each plant needs the name free. On a symlink, remove_all removes the link and leaves its
        // target.
        std::filesystem::remove_all(own);
        if (!c.plant()) {
            std::printf("skipped the case '%s': it can't be planted here\n", c.name);
            continue;
        }
        const std::string problem = Application::DataFolderProblem();
        EXPECT_NE(problem.find(own), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }

    // With a data directory the temp folder is not asked about.
    Application::SetDataDirectory(root / "given");
    // The last planted file is still at own, so an empty answer shows that the data directory
    // takes precedence.
    EXPECT_EQ(Application::DataFolderProblem(), "");
}

TEST_F(ApplicationTest, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The language part decides, except for Chinese, where region or script picks the variant:
    // zh_CN is simplified, zh_TW and zh-Hant-HK are traditional, and bare zh stays Chinese. Both _
    // and - separate the parts, and JA_JP shows that case is ignored.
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
