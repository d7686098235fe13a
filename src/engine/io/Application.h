#pragma once
// The running program's facts and switches, after Unity's Application.
//
// Static properties, here and in Screen, SystemInfo and QualitySettings, are written as a getter
// `X::name()` and a setter `X::set_name(value)`, since C++ has no properties.
//
// Everything that differs between machines (platform, folders, language, reachability) is
// settable, so that every platform path can be run and every test repeats. `ResetForTests()`
// restores the defaults.
//
// Application is a plain class of static members; scene loading and resources join it elsewhere.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AsyncOperation;

// Unity's numbering, which saved data and the game's platform checks use.
enum class RuntimePlatform : int {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
    MetroPlayerX86 = 18,
    WSAPlayerX86 = 18,
    WSAPlayerX64 = 19,
    WSAPlayerARM = 20,
    TizenPlayer = 22,
    PSP2 = 23,
    PS4 = 25,
    XboxOne = 27,
    SamsungTVPlayer = 28,
    WiiU = 30,
    tvOS = 31,
    Switch = 32,
};

// Accepts the enumerator names and common short forms ("iphone", "ios", "windows", "osx", "mac",
// "linux", "webgl", "android", ...), case-insensitively, and numeric codes ("8"). Unknown -> nullopt.
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name);
// The enumerator name ("IPhonePlayer"); for a shared code, the current name (18 -> "WSAPlayerX86").
std::string RuntimePlatformName(RuntimePlatform platform);

// Unity's numbering.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hugarian = 18,  // the engine's own spelling, kept for code written against it
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// Maps a POSIX locale ("fr_FR.UTF-8", "de", "zh_TW", "pt-BR") to a language; "C", "POSIX", empty
// and unlisted languages give Unknown. Chinese with a region or script picks Simplified/Traditional.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Application {
public:
    // Default: WindowsPlayer (2), a desktop player; the game treats codes 1 and 2 as desktop.
    static RuntimePlatform platform();
    static void set_platform(RuntimePlatform platform);

    // True for the editor codes 0, 7 and 16.
    static bool isEditor();
    // True: the program always plays; tests may switch it (engine/io/PlayFlag.h).
    static bool isPlaying();
    // iPhone, Android and Tizen players.
    static bool isMobilePlatform();
    // PS3, PS4, PSP2, Xbox 360, Xbox One, Wii U and Switch.
    static bool isConsolePlatform();

    // Folders. Without a data directory, persistentDataPath is $XDG_DATA_HOME/tandem (or
    // ~/.local/share/tandem) and temporaryCachePath $XDG_CACHE_HOME/tandem (or ~/.cache/tandem).
    // With neither the variable nor HOME (a service, `env -i`), both are the per-user folder
    // "tandem-<uid>" in the temp folder. With SetDataDirectory(dir) they are dir/persistent and
    // dir/cache. Both are created on demand, new folders 0700.
    static std::string persistentDataPath();
    static std::string temporaryCachePath();
    // Why the data folders must not be used, empty when they may: the per-user temp folder is
    // shared ground, so it must be a real folder of the user's own, closed to everyone else (it is
    // made so when missing). The program refuses to run with this message.
    static std::string DataFolderProblem();
    // The folder the per-user temp folder is made in; empty (the default) is the system's temp
    // folder ($TMPDIR or /tmp).
    static void SetTempRoot(const std::string& dir);
    // The asset folder (default: the source tree's assets/), set with SetAssetsDirectory;
    // streamingAssetsPath is its StreamingAssets folder. These are read, never created.
    static std::string dataPath();
    static std::string streamingAssetsPath();
    // Empty clears it, back to the default folders.
    static void SetDataDirectory(const std::string& dir);
    static void SetAssetsDirectory(const std::string& dir);

    // Default from LC_ALL, LC_MESSAGES or LANG (the first one set, as POSIX orders them).
    static SystemLanguage systemLanguage();
    static void set_systemLanguage(SystemLanguage language);

    // -1: the platform's default rate.
    static int targetFrameRate();
    static void set_targetFrameRate(int rate);
    static bool runInBackground();
    static void set_runInBackground(bool run);

    // Asks the program's loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuitForTests();

    // Default ReachableViaLocalAreaNetwork.
    static NetworkReachability internetReachability();
    static void set_internetReachability(NetworkReachability reachability);

    static std::string version();
    static void set_version(const std::string& version);
    static std::string bundleIdentifier();
    static void set_bundleIdentifier(const std::string& id);
    static std::string productName();
    static void set_productName(const std::string& name);
    static std::string companyName();
    static void set_companyName(const std::string& name);

    // Scene loading by build index or name (assets/build.json); implemented in
    // engine/scene/SceneManager.cpp. LoadLevel replaces the loaded scenes at the frame's
    // scene-activation point (after LateUpdate); objects marked DontDestroyOnLoad survive, and
    // OnLevelWasLoaded(index) reaches every enabled behaviour. Additive loads keep what is loaded
    // and leave loadedLevel as it was. An unknown level logs an error and loads nothing.
    static void LoadLevel(int index);
    static void LoadLevel(const std::string& name);
    static void LoadLevelAdditive(int index);
    static void LoadLevelAdditive(const std::string& name);
    // Loads over a few frames: progress rises to 0.9, where it waits while
    // allowSceneActivation is false; activation then happens at a scene-activation point.
    static std::shared_ptr<AsyncOperation> LoadLevelAsync(int index);
    static std::shared_ptr<AsyncOperation> LoadLevelAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadLevelAdditiveAsync(int index);
    static std::shared_ptr<AsyncOperation> LoadLevelAdditiveAsync(const std::string& name);
    // Destroys a loaded scene's objects now; false when no loaded scene has that index or name.
    static bool UnloadLevel(int index);
    static bool UnloadLevel(const std::string& name);
    // The last level loaded without Additive (-1 and "" before any).
    static int loadedLevel();
    static std::string loadedLevelName();
    // Scenes in the build settings.
    static int levelCount();
    // A load is requested and not finished.
    static bool isLoadingLevel();

    // Restores every default above (platform, folders, language, flags, strings).
    static void ResetForTests();
};

}  // namespace engine
