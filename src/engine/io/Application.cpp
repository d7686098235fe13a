/*
 * Keeps the process-wide application settings and works out where the game's data and assets live.
 * The settings sit in one State, created on first use and reached through Locked, which holds
 * gMutex while a short lambda reads or writes it; the quit flag is a separate atomic. The data
 * paths copy the settings they need under the lock and do their folder work after it is released.
 * Their folder is chosen in a fixed order: the data directory if set, then the XDG variable, then
 * HOME, then a per-user temp folder. The platform and locale parsers are plain table searches that
 * touch no shared state.
 */
#include "engine/io/Application.h"
#include "engine/io/PlayFlag.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"

namespace engine {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative values other than EOF.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The views point at string literals, which live as long as the program. When adding a short form,
// put it after the enumerator names, or RuntimePlatformName will return it instead.
struct PlatformName {
    std::string_view name;
    RuntimePlatform platform;
};

// Enumerator names first (RuntimePlatformName reads the first match), then short forms.
constexpr PlatformName kPlatformNames[] = {
    {"OSXEditor", RuntimePlatform::OSXEditor},
    {"OSXPlayer", RuntimePlatform::OSXPlayer},
    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
    {"OSXWebPlayer", RuntimePlatform::OSXWebPlayer},
    {"OSXDashboardPlayer", RuntimePlatform::OSXDashboardPlayer},
    {"WindowsWebPlayer", RuntimePlatform::WindowsWebPlayer},
    {"WindowsEditor", RuntimePlatform::WindowsEditor},
    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
    {"PS3", RuntimePlatform::PS3},
    {"XBOX360", RuntimePlatform::XBOX360},
    {"Android", RuntimePlatform::Android},
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
    {"LinuxEditor", RuntimePlatform::LinuxEditor},
    {"WebGLPlayer", RuntimePlatform::WebGLPlayer},
    {"WSAPlayerX86", RuntimePlatform::WSAPlayerX86},
    {"MetroPlayerX86", RuntimePlatform::MetroPlayerX86},
    {"WSAPlayerX64", RuntimePlatform::WSAPlayerX64},
    {"WSAPlayerARM", RuntimePlatform::WSAPlayerARM},
    {"TizenPlayer", RuntimePlatform::TizenPlayer},
    {"PSP2", RuntimePlatform::PSP2},
    {"PS4", RuntimePlatform::PS4},
    {"XboxOne", RuntimePlatform::XboxOne},
    {"SamsungTVPlayer", RuntimePlatform::SamsungTVPlayer},
    {"WiiU", RuntimePlatform::WiiU},
    {"tvOS", RuntimePlatform::tvOS},
    {"Switch", RuntimePlatform::Switch},
    {"iphone", RuntimePlatform::IPhonePlayer},
    {"ios", RuntimePlatform::IPhonePlayer},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"win", RuntimePlatform::WindowsPlayer},
    {"osx", RuntimePlatform::OSXPlayer},
    {"mac", RuntimePlatform::OSXPlayer},
    {"macos", RuntimePlatform::OSXPlayer},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"webgl", RuntimePlatform::WebGLPlayer},
    {"tizen", RuntimePlatform::TizenPlayer},
    {"vita", RuntimePlatform::PSP2},
    {"xbox360", RuntimePlatform::XBOX360},
    {"wsa", RuntimePlatform::WSAPlayerX64},
};

// Several codes may lead to one language, as "he" and "iw" both do for Hebrew. Codes must be lower
// case, since the search compares them with lower-cased text. Chinese is absent because its result
// also depends on the region or script; SystemLanguageFromLocale handles it.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// A variable that is set but empty counts as unset. The text is copied at once because a later
// change to the environment may invalidate getenv's pointer.
std::string EnvOr(const char* name, std::string fallback = {}) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::move(fallback);
}

SystemLanguage LanguageFromEnvironment() {
    // This is the POSIX order of precedence. The first variable with a value decides, even if its
    // locale is not known: LC_ALL=C gives Unknown without a look at LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = EnvOr(name);
        if (!value.empty()) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

// The per-user folder the data goes to when neither an XDG variable nor HOME names one: in a
// temp folder that every user shares, so it carries the user's id.
std::string PrivateTempFolder(const std::string& tempRoot) {
    std::string root = tempRoot;
    if (root.empty()) {
        // The error_code overload reports a missing temp folder without throwing, and /tmp then
        // stands in.
        std::error_code ec;
        root = std::filesystem::temp_directory_path(ec).string();
        if (ec || root.empty()) root = "/tmp";
    }
    // With user id 1000 and the root /tmp this gives /tmp/tandem-1000. The effective id is used
    // here because CheckPrivateFolder compares the folder's owner with the same id.
    return (std::filesystem::path(root) / ("tandem-" + std::to_string(::geteuid()))).string();
}

// An XDG base folder: the variable when it is absolute (relative ones are invalid there),
// else the home fallback, else the per-user temp folder (`privateFolder` is then set).
std::string XdgFolder(const char* variable, const char* homeRelative, const std::string& tempRoot,
                      bool* privateFolder = nullptr) {
    // Cleared first so that the early returns below leave a definite value.
    if (privateFolder) *privateFolder = false;
    const std::string value = EnvOr(variable);
    // XDG_DATA_HOME=/data gives /data/tandem, while a relative value such as "data" is passed over
    // and HOME is tried.
    if (!value.empty() && value.front() == '/') return value + "/tandem";
    const std::string home = EnvOr("HOME");
    if (!home.empty()) return home + "/" + homeRelative + "/tandem";
    if (privateFolder) *privateFolder = true;
    return PrivateTempFolder(tempRoot);
}

// Makes the per-user temp folder (0700), or checks the one found there: another user may have
// made it first, as a folder of theirs or a link. Empty when it is fit for the user's files.
std::string CheckPrivateFolder(const std::string& path) {
    // mkdir creates the folder or fails in a single step, so no separate test for existence is
    // needed. EEXIST isn't an error here: the folder is usually there from an earlier run, and the
    // checks below decide whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string("can't be made: ") + std::strerror(errno);
    struct stat st {};
    // lstat looks at the link itself. With stat, a link to a folder would pass as a folder.
    if (::lstat(path.c_str(), &st) != 0) return std::string("can't be read: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder (a link or a file is in its place)";
    if (st.st_uid != ::geteuid()) return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    // 077 covers the group and other permission bits: mode 750 leaves 050 and is refused, mode 700
    // leaves 0 and passes.
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        // Masking with 0777 limits the text to three octal digits, which fit the buffer with their
        // terminator.
        std::snprintf(mode, sizeof mode, "%03o", unsigned(st.st_mode & 0777));
        return std::string("is open to other users (mode ") + mode + ", not 700)";
    }
    return {};
}

// Without a source tree the result is the relative path "assets", which depends on the working
// directory.
std::string DefaultAssetsDirectory() {
    const std::string& tree = SourceTreeDir();
    return tree.empty() ? std::string("assets") : tree + "/assets";
}

// Best effort: a folder that cannot be made shows up as an IOException at the first write into
// it. New folders are 0700; the per-user temp folder is only used once it passed its check.
std::string EnsureFolder(std::string path, bool privateFolder) {
    if (privateFolder) {
        CheckPrivateFolder(path);
        return path;
    }
    try {
        Directory::CreateDirectory(path);
    } catch (const std::exception&) {
    }
    return path;
}

// The member initializers do real work: each new State asks for the source tree and reads the
// locale variables again. They run inside Locked, so they must not call anything that takes
// gMutex.
struct State {
    RuntimePlatform platform = RuntimePlatform::WindowsPlayer;
    bool playing = true;
    // Empty means not set; DataFolder then falls back to the XDG folders.
    std::string dataDirectory;
    // Empty means the system's temp folder. It matters only when neither the XDG variable nor HOME
    // names a place.
    std::string tempRoot;
    std::string assetsDirectory = DefaultAssetsDirectory();
    SystemLanguage language = LanguageFromEnvironment();
    int targetFrameRate = -1;
    bool runInBackground = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string version = "1.0";
    std::string bundleIdentifier = "com.tandem.game";
    std::string productName = "Tandem";
    std::string companyName = "Tandem";
};

// Guards the State. The mutex is not recursive, so a thread that holds it must not lock it again.
std::mutex gMutex;
// Kept out of State so that it can be raised and read without the lock.
std::atomic<bool> gQuitRequested{false};

// Call this only with gMutex held, as Locked does: the reference gives direct access to the shared
// fields.
State& StateRef() {
    static State state;
    return state;
}

// The plain auto return type drops references, so callers get a value made while the lock is held
// and never a reference into State. The function passed in must not call an Application getter or
// setter, since those lock the same mutex and the thread would deadlock.
template <typename F>
auto Locked(F&& f) {
    std::lock_guard lock(gMutex);
    return f(StateRef());
}

}  // namespace

// Tries the names first, ignoring case, then a decimal number. "Android", "android" and the number
// of that enumerator give the same result; empty text gives nullopt.
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name) {
    const std::string wanted = Lower(name);
    if (wanted.empty()) return std::nullopt;
    for (const PlatformName& entry : kPlatformNames) {
        if (Lower(entry.name) == wanted) return entry.platform;
    }
    int code = -1;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), code);
    // The number must use up the whole text: "11x" stops at the x and is refused.
    if (error == std::errc() && end == wanted.data() + wanted.size()) {
        // Only numbers of listed platforms are accepted, so no arbitrary integer becomes a
        // RuntimePlatform.
        for (const PlatformName& entry : kPlatformNames) {
            if (static_cast<int>(entry.platform) == code) return entry.platform;
        }
    }
    return std::nullopt;
}

// The first match wins, so IPhonePlayer reads back as "IPhonePlayer" and not as "iphone" or "ios".
// A value with no entry comes back as its number, which RuntimePlatformFromName won't accept.
std::string RuntimePlatformName(RuntimePlatform platform) {
    for (const PlatformName& entry : kPlatformNames) {
        if (entry.platform == platform) return std::string(entry.name);
    }
    return std::to_string(static_cast<int>(platform));
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "ll[_-]RR[.codeset][@modifier]"
    const std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    // "pt_BR.UTF-8" has become "pt_br" by now and splits into "pt" and "br". Without a separator
    // the whole text is the language and `rest` is empty.
    const std::size_t cut = text.find_first_of("_-");
    const std::string language = text.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    // Region or script picks the variant: "zh_TW" is traditional, "zh-Hans-CN" leaves "hans-cn"
    // and is simplified, and a bare "zh" is plain Chinese. The prefix test is there because a
    // region may follow the script.
    if (language == "zh") {
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant")) {
            return SystemLanguage::ChineseTraditional;
        }
        if (rest == "cn" || rest == "sg" || rest.starts_with("hans")) return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    // For the other languages the region is ignored, so "en_GB" and "en_US" are both English. "C"
    // and "POSIX" match nothing and end as Unknown.
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.code == language) return entry.language;
    }
    return SystemLanguage::Unknown;
}

RuntimePlatform Application::platform() {
    return Locked([](State& s) { return s.platform; });
}
void Application::set_platform(RuntimePlatform platform) {
    Locked([&](State& s) { s.platform = platform; });
}

// Answers for the platform currently set, so the result changes with set_platform. The lock is
// already released when the switch runs.
bool Application::isEditor() {
    switch (platform()) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::LinuxEditor:
            return true;
        default:
            return false;
    }
}

bool Application::isPlaying() {
    return Locked([](State& s) { return s.playing; });
}
// The flag starts as true; only this call and ResetForTests change it.
void SetPlayingForTests(bool playing) {
    Locked([&](State& s) { s.playing = playing; });
}

bool Application::isMobilePlatform() {
    switch (platform()) {
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::Android:
        case RuntimePlatform::TizenPlayer:
            return true;
        default:
            return false;
    }
}

// tvOS and SamsungTVPlayer are in neither this list nor the mobile one, so both questions answer
// false for them.
bool Application::isConsolePlatform() {
    switch (platform()) {
        case RuntimePlatform::PS3:
        case RuntimePlatform::PS4:
        case RuntimePlatform::PSP2:
        case RuntimePlatform::XBOX360:
        case RuntimePlatform::XboxOne:
        case RuntimePlatform::WiiU:
        case RuntimePlatform::Switch:
            return true;
        default:
            return false;
    }
}

namespace {

// A data folder: under the data directory when one is set, else the XDG folder of `variable`.
std::string DataFolder(const char* subfolder, const char* variable, const char* homeRelative) {
    // Both settings are copied under one lock so that they belong to the same moment. The lock is
    // gone before any folder is made, so slow disk work doesn't hold up other threads.
    const auto [dir, tempRoot] = Locked([](State& s) { return std::pair(s.dataDirectory, s.tempRoot); });
    // With the data directory /run1 the two callers get /run1/persistent and /run1/cache; no
    // "tandem" part is added.
    if (!dir.empty()) return EnsureFolder(dir + "/" + subfolder, false);
    bool privateFolder = false;
    const std::string folder = XdgFolder(variable, homeRelative, tempRoot, &privateFolder);
    return EnsureFolder(folder, privateFolder);
}

}  // namespace

// The environment is read on each call, and the folder is created if needed. In the per-user temp
// case this path and temporaryCachePath are the same folder, because that name doesn't depend on
// the variable.
std::string Application::persistentDataPath() { return DataFolder("persistent", "XDG_DATA_HOME", ".local/share"); }

std::string Application::temporaryCachePath() { return DataFolder("cache", "XDG_CACHE_HOME", ".cache"); }

// Repeats the folder choice of DataFolder and returns a readable reason when the per-user temp
// folder is unfit, such as "the data folder /tmp/tandem-1000 belongs to another user (uid 1001)".
// Empty means no problem was found. The check creates the folder if it is missing.
std::string Application::DataFolderProblem() {
    const auto [dir, tempRoot] = Locked([](State& s) { return std::pair(s.dataDirectory, s.tempRoot); });
    // A set data directory overrides the other choices, so the temp folder isn't used.
    if (!dir.empty()) return {};
    for (auto [variable, homeRelative] : {std::pair("XDG_DATA_HOME", ".local/share"), std::pair("XDG_CACHE_HOME", ".cache")}) {
        bool privateFolder = false;
        const std::string folder = XdgFolder(variable, homeRelative, tempRoot, &privateFolder);
        // Folders from an XDG variable or HOME are not examined; only the one in shared temp space
        // is.
        if (!privateFolder) continue;
        if (std::string problem = CheckPrivateFolder(folder); !problem.empty()) return "the data folder " + folder + " " + problem;
    }
    return {};
}

// Nothing is created here: the new root counts from the next path lookup, and an empty string
// returns to the system's temp folder.
void Application::SetTempRoot(const std::string& dir) {
    Locked([&](State& s) { s.tempRoot = dir; });
}

std::string Application::dataPath() {
    return Locked([](State& s) { return s.assetsDirectory; });
}

// Builds on dataPath, which locks for itself, so this must not be called from inside Locked. The
// folder is neither created nor checked.
std::string Application::streamingAssetsPath() { return dataPath() + "/StreamingAssets"; }

// An empty string brings back the XDG choice. Paths handed out earlier don't change.
void Application::SetDataDirectory(const std::string& dir) {
    Locked([&](State& s) { s.dataDirectory = dir; });
}

void Application::SetAssetsDirectory(const std::string& dir) {
    // An empty string restores the default and does not leave the path empty. The default is
    // worked out while the lock is held.
    Locked([&](State& s) { s.assetsDirectory = dir.empty() ? DefaultAssetsDirectory() : dir; });
}

// Read from the environment when the State was made; later changes to LANG go unseen until
// ResetForTests or an explicit set.
SystemLanguage Application::systemLanguage() {
    return Locked([](State& s) { return s.language; });
}
void Application::set_systemLanguage(SystemLanguage language) {
    Locked([&](State& s) { s.language = language; });
}

int Application::targetFrameRate() {
    return Locked([](State& s) { return s.targetFrameRate; });
}
// The rate is only stored, just as given; it is -1 until set.
void Application::set_targetFrameRate(int rate) {
    Locked([&](State& s) { s.targetFrameRate = rate; });
}

bool Application::runInBackground() {
    return Locked([](State& s) { return s.runInBackground; });
}
void Application::set_runInBackground(bool run) {
    Locked([&](State& s) { s.runInBackground = run; });
}

// Only raises the flag and returns, so the caller keeps running until some loop checks
// quitRequested. Repeated calls have no further effect.
void Application::Quit() { gQuitRequested.store(true); }
bool Application::quitRequested() { return gQuitRequested.load(); }
void Application::ResetQuitForTests() { gQuitRequested.store(false); }

// This is a stored value, not a probe of the network: it reports the local network until someone
// sets another.
NetworkReachability Application::internetReachability() {
    return Locked([](State& s) { return s.reachability; });
}
void Application::set_internetReachability(NetworkReachability reachability) {
    Locked([&](State& s) { s.reachability = reachability; });
}

// The copy is made under the lock, so a set_version on another thread can't alter the text while
// the caller reads it. The other string getters work the same way.
std::string Application::version() {
    return Locked([](State& s) { return s.version; });
}
void Application::set_version(const std::string& version) {
    Locked([&](State& s) { s.version = version; });
}
std::string Application::bundleIdentifier() {
    return Locked([](State& s) { return s.bundleIdentifier; });
}
void Application::set_bundleIdentifier(const std::string& id) {
    Locked([&](State& s) { s.bundleIdentifier = id; });
}
std::string Application::productName() {
    return Locked([](State& s) { return s.productName; });
}
void Application::set_productName(const std::string& name) {
    Locked([&](State& s) { s.productName = name; });
}
std::string Application::companyName() {
    return Locked([](State& s) { return s.companyName; });
}
void Application::set_companyName(const std::string& name) {
    Locked([&](State& s) { s.companyName = name; });
}

void Application::ResetForTests() {
    // Building the new State reads the locale variables and the source tree again, so a test may
    // change the environment first and then reset.
    Locked([](State& s) { s = State(); });
    // The quit flag lives outside State, so the assignment above doesn't clear it.
    ResetQuitForTests();
}

}  // namespace engine
