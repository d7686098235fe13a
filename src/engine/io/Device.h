#pragma once
// Device, screen and quality facts, after Unity's SystemInfo, Screen and QualitySettings.
// Properties follow Application.h's style: getter `X::name()`, setter `X::set_name(value)`.
//
// The machine's facts come from an injectable DeviceProfile (SystemInfo::SetProfile), never from
// the host, so a run is the same on every machine. The default profile is a 1280x720 desktop;
// DeviceProfile::Handheld() is a phone for the mobile paths.
#include <string>
#include <vector>

namespace engine {

enum class DeviceType : int { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

enum class ScreenOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class AnisotropicFiltering : int { Disable = 0, Enable = 1, ForceEnable = 2 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    bool operator==(const Resolution&) const = default;
};

struct DeviceProfile {
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96.0f;
    int refreshRate = 60;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // The modes the display offers, smallest first (as the engine lists them).
    std::vector<Resolution> resolutions = {{800, 600, 60},   {1024, 768, 60},  {1280, 720, 60},
                                           {1366, 768, 60},  {1600, 900, 60},  {1920, 1080, 60}};
    std::string deviceModel = "PC";
    std::string deviceName = "tandem-desktop";
    DeviceType deviceType = DeviceType::Desktop;
    std::string deviceUniqueIdentifier = "5f1c2a7e9b3d4e60a8c1f2b3d4e5f607";
    std::string operatingSystem = "Windows 10  (10.0.0) 64bit";
    std::string processorType = "x86_64";
    int processorCount = 4;
    int systemMemorySize = 8192;    // MB
    int graphicsMemorySize = 1024;  // MB
    std::string graphicsDeviceName = "Tandem Software Renderer";
    std::string graphicsDeviceVendor = "Tandem";
    int graphicsShaderLevel = 30;
    bool supportsImageEffects = true;
    bool supportsRenderTextures = true;
    // Render textures of the depth format (soft water edges need them).
    bool supportsDepthRenderTextures = true;
    bool supportsVibration = false;
    bool supportsAccelerometer = false;
    bool supportsGyroscope = false;
    int maxTextureSize = 8192;
    // The quality level the device starts at (an index into QualitySettings::names()).
    int defaultQualityLevel = 5;

    static DeviceProfile Desktop() { return {}; }
    // A phone held in landscape, as the mobile paths expect.
    static DeviceProfile Handheld();
};

class SystemInfo {
public:
    // Also resets Screen and QualitySettings to the profile's starting values.
    static void SetProfile(const DeviceProfile& profile);
    static DeviceProfile profile();

    static std::string deviceModel();
    static std::string deviceName();
    static DeviceType deviceType();
    static std::string deviceUniqueIdentifier();
    static std::string operatingSystem();
    static std::string processorType();
    static int processorCount();
    static int systemMemorySize();
    static int graphicsMemorySize();
    static std::string graphicsDeviceName();
    static std::string graphicsDeviceVendor();
    static int graphicsShaderLevel();
    static bool supportsImageEffects();
    static bool supportsRenderTextures();
    // Whether render textures of the format can be made: the depth format as the profile says,
    // every other one with render textures.
    static bool SupportsRenderTextureFormat(int format);
    static bool supportsVibration();
    static bool supportsAccelerometer();
    static bool supportsGyroscope();
    static int maxTextureSize();

    // Back to the default desktop profile (and its screen and quality).
    static void ResetForTests();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The current mode: the window's size and the display's refresh rate.
    static Resolution currentResolution();
    static std::vector<Resolution> resolutions();
    // Non-positive sizes are ignored; refreshRate 0 keeps the current rate.
    static void SetResolution(int width, int height, bool fullscreen, int refreshRate = 0);

    static bool fullScreen();
    static void set_fullScreen(bool fullScreen);
    // A number of seconds, or SleepTimeout::NeverSleep / SystemSetting (the default).
    static int sleepTimeout();
    static void set_sleepTimeout(int timeout);
    static bool lockCursor();
    static void set_lockCursor(bool lock);
    static bool showCursor();
    static void set_showCursor(bool show);
    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation orientation);
    static bool autorotateToPortrait();
    static void set_autorotateToPortrait(bool allow);
    static bool autorotateToPortraitUpsideDown();
    static void set_autorotateToPortraitUpsideDown(bool allow);
    static bool autorotateToLandscapeLeft();
    static void set_autorotateToLandscapeLeft(bool allow);
    static bool autorotateToLandscapeRight();
    static void set_autorotateToLandscapeRight(bool allow);

    // Back to the current profile's screen.
    static void ResetForTests();
};

class QualitySettings {
public:
    // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic".
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Clamped to the list; applies the level's preset values to the settings below.
    // applyExpensiveChanges only matters to a renderer that rebuilds (anti-aliasing); kept for callers.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);

    // Clamped to 0..4.
    static int vSyncCount();
    static void set_vSyncCount(int count);
    // Negative -> 0.
    static int pixelLightCount();
    static void set_pixelLightCount(int count);
    // Negative -> 0.
    static float shadowDistance();
    static void set_shadowDistance(float distance);
    // 0, 2, 4 or 8 samples; other values round down to one of those.
    static int antiAliasing();
    static void set_antiAliasing(int samples);
    // Negative -> 0.
    static int masterTextureLimit();
    static void set_masterTextureLimit(int limit);
    static AnisotropicFiltering anisotropicFiltering();
    static void set_anisotropicFiltering(AnisotropicFiltering filtering);
    static float lodBias();
    static void set_lodBias(float bias);
    // Negative -> 0.
    static int maximumLODLevel();
    static void set_maximumLODLevel(int level);
    // 1, 2 or 4; other values round down to one of those (below 1 -> 1).
    static int shadowCascades();
    static void set_shadowCascades(int cascades);
    static bool softVegetation();
    static void set_softVegetation(bool soft);
    // Negative -> 0.
    static int particleRaycastBudget();
    static void set_particleRaycastBudget(int budget);

    // Back to the profile's default level and its presets.
    static void ResetForTests();
};

}  // namespace engine
