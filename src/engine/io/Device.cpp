/*
 * Holds the simulated device behind SystemInfo, Screen and QualitySettings: a profile of fixed
 * facts, plus the screen and quality settings that start from it and can then be changed. All
 * three live in one DeviceState guarded by one mutex, and the getters and setters reach it through
 * Locked, usually by way of small helpers that take a pointer to the member wanted. Installing a
 * profile rebuilds screen and quality from it, so a profile must be set before any individual
 * settings that are meant to last. Setters for screen and quality never write back to the profile,
 * which is what lets their resets return to it.
 */
#include "engine/io/Device.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace engine {
namespace {

// The live screen settings. Size, refresh rate, full screen and orientation are filled from the
// profile by ScreenFrom; the rest start from the defaults here, whatever the profile says.
struct ScreenState {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool fullScreen = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool lockCursor = false;
    bool showCursor = true;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
};

// One complete set of quality settings. Preset fills it by position, so adding, removing or
// reordering a field means changing each row of the table there too.
struct QualityState {
    int level = 0;
    int vSyncCount = 1;
    int pixelLightCount = 0;
    float shadowDistance = 0.0f;
    int antiAliasing = 0;
    int masterTextureLimit = 0;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Disable;
    float lodBias = 1.0f;
    int maximumLODLevel = 0;
    int shadowCascades = 1;
    bool softVegetation = false;
    int particleRaycastBudget = 0;
};

// Indexed by level. Its size also sets the highest level ClampLevel lets through, so it must stay
// as long as the table in Preset.
const std::array<const char*, 6> kQualityNames = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

// Each level's settings, from cheapest to richest.
QualityState Preset(int level) {
    // Columns follow QualityState's field order, and the first must equal the row's index, since
    // GetQualityLevel reports it. Row 3, for example, means vSyncCount 1, two pixel lights, shadow
    // distance 40, no anti-aliasing, full textures, lodBias 1.0, two shadow cascades, soft
    // vegetation and 256 particle raycasts.
    static const std::array<QualityState, 6> presets = {{
        {0, 0, 0, 15.0f, 0, 1, AnisotropicFiltering::Disable, 0.3f, 0, 1, false, 4},
        {1, 0, 0, 20.0f, 0, 0, AnisotropicFiltering::Disable, 0.4f, 0, 1, false, 16},
        {2, 1, 1, 20.0f, 0, 0, AnisotropicFiltering::Enable, 0.7f, 0, 1, false, 64},
        {3, 1, 2, 40.0f, 0, 0, AnisotropicFiltering::Enable, 1.0f, 0, 2, true, 256},
        {4, 1, 3, 70.0f, 2, 0, AnisotropicFiltering::ForceEnable, 1.5f, 0, 2, true, 1024},
        {5, 1, 4, 150.0f, 2, 0, AnisotropicFiltering::ForceEnable, 2.0f, 0, 4, true, 4096},
    }};
    // No bounds check here: a negative level would turn into a huge index, so callers pass the
    // level through ClampLevel first.
    return presets[static_cast<std::size_t>(level)];
}

// Brings a level into 0 to 5: -3 becomes 0 and 9 becomes 5. The size is cast to int so that
// std::clamp sees a single type and compares negatives correctly.
int ClampLevel(int level) { return std::clamp(level, 0, static_cast<int>(kQualityNames.size()) - 1); }

// Builds a fresh state instead of patching the old one, so cursor, sleep and autorotation settings
// fall back to their defaults whenever a profile is applied or the screen is reset.
ScreenState ScreenFrom(const DeviceProfile& profile) {
    ScreenState screen;
    screen.width = profile.screenWidth;
    screen.height = profile.screenHeight;
    screen.refreshRate = profile.refreshRate;
    screen.fullScreen = profile.fullScreen;
    screen.orientation = profile.orientation;
    return screen;
}

// Members are initialised in declaration order, and both screen and quality read profile, so
// profile must stay first.
struct DeviceState {
    DeviceProfile profile;
    ScreenState screen = ScreenFrom(profile);
    QualityState quality = Preset(ClampLevel(profile.defaultQualityLevel));
};

std::mutex gMutex;

// Built on first use, which avoids depending on the order in which globals are initialised in
// other source files. Call it only through Locked, because the reference it returns is protected
// by nothing else.
DeviceState& StateRef() {
    static DeviceState state;
    return state;
}

// Runs f on the shared state while holding the mutex. The plain auto return type makes the result
// a copy taken under the lock, so strings and vectors stay valid after another thread changes the
// profile. The mutex is not recursive: f must not call a getter, a setter or anything else that
// comes back here.
template <typename F>
auto Locked(F&& f) {
    std::lock_guard lock(gMutex);
    return f(StateRef());
}

// Reads one field of the current profile.
template <typename T>
T ProfileField(T DeviceProfile::*field) {
    return Locked([&](DeviceState& s) { return s.profile.*field; });
}

template <typename T>
T ScreenField(T ScreenState::*field) {
    return Locked([&](DeviceState& s) { return s.screen.*field; });
}

// T is deduced from both arguments, so the value's type must match the field's exactly; passing a
// float for an int field does not compile.
template <typename T>
void SetScreenField(T ScreenState::*field, T value) {
    Locked([&](DeviceState& s) { s.screen.*field = value; });
}

template <typename T>
T QualityField(T QualityState::*field) {
    return Locked([&](DeviceState& s) { return s.quality.*field; });
}

// Changes one setting and leaves level alone, so the level names the preset last loaded, not a
// promise that each setting still matches it.
template <typename T>
void SetQualityField(T QualityState::*field, T value) {
    Locked([&](DeviceState& s) { s.quality.*field = value; });
}

// Rounds down to the largest allowed value not above it (or the smallest allowed).
int RoundDownTo(int value, std::initializer_list<int> allowed) {
    // The list must be non-empty and ascending, as the last candidate that fits wins. With {0, 2,
    // 4, 8}, 7 gives 4 and -1 gives 0; with {1, 2, 4}, 0 gives 1.
    int best = *allowed.begin();
    for (int candidate : allowed) {
        if (candidate <= value) best = candidate;
    }
    return best;
}

}  // namespace

// A phone held in landscape, hence a width greater than the height. The single entry in
// resolutions repeats the screen's own size and rate, so keep them in step. Fields not set here,
// such as supportsImageEffects, keep what DeviceProfile gives them. Quality level 2 selects the
// "Simple" preset.
DeviceProfile DeviceProfile::Handheld() {
    DeviceProfile p;
    p.screenWidth = 1334;
    p.screenHeight = 750;
    p.dpi = 326.0f;
    p.refreshRate = 60;
    p.fullScreen = true;
    p.orientation = ScreenOrientation::LandscapeLeft;
    p.resolutions = {{1334, 750, 60}};
    p.deviceModel = "iPhone8,1";
    p.deviceName = "tandem-phone";
    p.deviceType = DeviceType::Handheld;
    p.deviceUniqueIdentifier = "0a9b8c7d6e5f40312a3b4c5d6e7f8091";
    p.operatingSystem = "iOS 9.3";
    p.processorType = "arm64";
    p.processorCount = 2;
    p.systemMemorySize = 2048;
    p.graphicsMemorySize = 512;
    p.graphicsDeviceName = "Apple A9 GPU";
    p.graphicsDeviceVendor = "Apple";
    p.graphicsShaderLevel = 30;
    p.supportsVibration = true;
    p.supportsAccelerometer = true;
    p.supportsGyroscope = true;
    p.maxTextureSize = 4096;
    p.defaultQualityLevel = 2;
    return p;
}

// ---- SystemInfo ----

void SystemInfo::SetProfile(const DeviceProfile& profile) {
    // All three parts change under one lock, so no reader sees the new profile with the old screen
    // or quality. Earlier changes to resolution, cursor or quality settings are lost.
    Locked([&](DeviceState& s) {
        s.profile = profile;
        s.screen = ScreenFrom(profile);
        s.quality = Preset(ClampLevel(profile.defaultQualityLevel));
    });
}

DeviceProfile SystemInfo::profile() {
    return Locked([](DeviceState& s) { return s.profile; });
}

std::string SystemInfo::deviceModel() { return ProfileField(&DeviceProfile::deviceModel); }
std::string SystemInfo::deviceName() { return ProfileField(&DeviceProfile::deviceName); }
DeviceType SystemInfo::deviceType() { return ProfileField(&DeviceProfile::deviceType); }
std::string SystemInfo::deviceUniqueIdentifier() { return ProfileField(&DeviceProfile::deviceUniqueIdentifier); }
std::string SystemInfo::operatingSystem() { return ProfileField(&DeviceProfile::operatingSystem); }
std::string SystemInfo::processorType() { return ProfileField(&DeviceProfile::processorType); }
int SystemInfo::processorCount() { return ProfileField(&DeviceProfile::processorCount); }
int SystemInfo::systemMemorySize() { return ProfileField(&DeviceProfile::systemMemorySize); }
int SystemInfo::graphicsMemorySize() { return ProfileField(&DeviceProfile::graphicsMemorySize); }
std::string SystemInfo::graphicsDeviceName() { return ProfileField(&DeviceProfile::graphicsDeviceName); }
std::string SystemInfo::graphicsDeviceVendor() { return ProfileField(&DeviceProfile::graphicsDeviceVendor); }
int SystemInfo::graphicsShaderLevel() { return ProfileField(&DeviceProfile::graphicsShaderLevel); }
bool SystemInfo::supportsImageEffects() { return ProfileField(&DeviceProfile::supportsImageEffects); }
bool SystemInfo::supportsRenderTextures() { return ProfileField(&DeviceProfile::supportsRenderTextures); }
// Without render textures no format is supported. Otherwise only format 1 depends on a further
// flag, and any other number, even an unknown one, gives true. The two reads lock one after the
// other, never nested.
bool SystemInfo::SupportsRenderTextureFormat(int format) {
    if (!supportsRenderTextures()) return false;
    return format != 1 || ProfileField(&DeviceProfile::supportsDepthRenderTextures);  // 1: the depth format
}
bool SystemInfo::supportsVibration() { return ProfileField(&DeviceProfile::supportsVibration); }
bool SystemInfo::supportsAccelerometer() { return ProfileField(&DeviceProfile::supportsAccelerometer); }
bool SystemInfo::supportsGyroscope() { return ProfileField(&DeviceProfile::supportsGyroscope); }
int SystemInfo::maxTextureSize() { return ProfileField(&DeviceProfile::maxTextureSize); }

// Resets Screen and QualitySettings as well, since SetProfile rebuilds both.
void SystemInfo::ResetForTests() { SetProfile(DeviceProfile::Desktop()); }

// ---- Screen ----

int Screen::width() { return ScreenField(&ScreenState::width); }
int Screen::height() { return ScreenField(&ScreenState::height); }
// Read from the profile, like resolutions(), so SetResolution does not affect it.
float Screen::dpi() { return ProfileField(&DeviceProfile::dpi); }

Resolution Screen::currentResolution() {
    return Locked([](DeviceState& s) { return Resolution{s.screen.width, s.screen.height, s.screen.refreshRate}; });
}

std::vector<Resolution> Screen::resolutions() { return ProfileField(&DeviceProfile::resolutions); }

void Screen::SetResolution(int width, int height, bool fullscreen, int refreshRate) {
    // A size that is not positive drops the whole request, including the full screen flag and
    // refresh rate.
    if (width <= 0 || height <= 0) return;
    Locked([&](DeviceState& s) {
        s.screen.width = width;
        s.screen.height = height;
        s.screen.fullScreen = fullscreen;
        // Zero or a negative rate keeps the current one.
        if (refreshRate > 0) s.screen.refreshRate = refreshRate;
    });
}

bool Screen::fullScreen() { return ScreenField(&ScreenState::fullScreen); }
void Screen::set_fullScreen(bool fullScreen) { SetScreenField(&ScreenState::fullScreen, fullScreen); }
int Screen::sleepTimeout() { return ScreenField(&ScreenState::sleepTimeout); }
void Screen::set_sleepTimeout(int timeout) { SetScreenField(&ScreenState::sleepTimeout, timeout); }
bool Screen::lockCursor() { return ScreenField(&ScreenState::lockCursor); }
void Screen::set_lockCursor(bool lock) { SetScreenField(&ScreenState::lockCursor, lock); }
bool Screen::showCursor() { return ScreenField(&ScreenState::showCursor); }
void Screen::set_showCursor(bool show) { SetScreenField(&ScreenState::showCursor, show); }
ScreenOrientation Screen::orientation() { return ScreenField(&ScreenState::orientation); }
void Screen::set_orientation(ScreenOrientation orientation) { SetScreenField(&ScreenState::orientation, orientation); }
bool Screen::autorotateToPortrait() { return ScreenField(&ScreenState::autorotateToPortrait); }
void Screen::set_autorotateToPortrait(bool allow) { SetScreenField(&ScreenState::autorotateToPortrait, allow); }
bool Screen::autorotateToPortraitUpsideDown() { return ScreenField(&ScreenState::autorotateToPortraitUpsideDown); }
void Screen::set_autorotateToPortraitUpsideDown(bool allow) {
    SetScreenField(&ScreenState::autorotateToPortraitUpsideDown, allow);
}
bool Screen::autorotateToLandscapeLeft() { return ScreenField(&ScreenState::autorotateToLandscapeLeft); }
void Screen::set_autorotateToLandscapeLeft(bool allow) {
    SetScreenField(&ScreenState::autorotateToLandscapeLeft, allow);
}
bool Screen::autorotateToLandscapeRight() { return ScreenField(&ScreenState::autorotateToLandscapeRight); }
void Screen::set_autorotateToLandscapeRight(bool allow) {
    SetScreenField(&ScreenState::autorotateToLandscapeRight, allow);
}

// Goes back to the profile now installed, which need not be the desktop one;
// SystemInfo::ResetForTests changes the profile itself.
void Screen::ResetForTests() {
    Locked([](DeviceState& s) { s.screen = ScreenFrom(s.profile); });
}

// ---- QualitySettings ----

std::vector<std::string> QualitySettings::names() { return {kQualityNames.begin(), kQualityNames.end()}; }

int QualitySettings::GetQualityLevel() { return QualityField(&QualityState::level); }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    // Loads the whole preset, overwriting settings changed one by one, even when the level stays
    // the same.
    Locked([&](DeviceState& s) { s.quality = Preset(ClampLevel(index)); });
}

// SetQualityLevel does the clamping: at level 5 the request for 6 becomes 5 again, which still
// reloads that preset.
void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(GetQualityLevel() + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(GetQualityLevel() - 1, applyExpensiveChanges);
}

int QualitySettings::vSyncCount() { return QualityField(&QualityState::vSyncCount); }
void QualitySettings::set_vSyncCount(int count) { SetQualityField(&QualityState::vSyncCount, std::clamp(count, 0, 4)); }
int QualitySettings::pixelLightCount() { return QualityField(&QualityState::pixelLightCount); }
void QualitySettings::set_pixelLightCount(int count) {
    SetQualityField(&QualityState::pixelLightCount, std::max(count, 0));
}
float QualitySettings::shadowDistance() { return QualityField(&QualityState::shadowDistance); }
void QualitySettings::set_shadowDistance(float distance) {
    // Written so that NaN, which fails every comparison, becomes 0 just as negative distances do.
    SetQualityField(&QualityState::shadowDistance, distance > 0.0f ? distance : 0.0f);
}
int QualitySettings::antiAliasing() { return QualityField(&QualityState::antiAliasing); }
void QualitySettings::set_antiAliasing(int samples) {
    SetQualityField(&QualityState::antiAliasing, RoundDownTo(samples, {0, 2, 4, 8}));
}
int QualitySettings::masterTextureLimit() { return QualityField(&QualityState::masterTextureLimit); }
void QualitySettings::set_masterTextureLimit(int limit) {
    SetQualityField(&QualityState::masterTextureLimit, std::max(limit, 0));
}
AnisotropicFiltering QualitySettings::anisotropicFiltering() { return QualityField(&QualityState::anisotropicFiltering); }
void QualitySettings::set_anisotropicFiltering(AnisotropicFiltering filtering) {
    SetQualityField(&QualityState::anisotropicFiltering, filtering);
}
float QualitySettings::lodBias() { return QualityField(&QualityState::lodBias); }
void QualitySettings::set_lodBias(float bias) { SetQualityField(&QualityState::lodBias, bias); }
int QualitySettings::maximumLODLevel() { return QualityField(&QualityState::maximumLODLevel); }
void QualitySettings::set_maximumLODLevel(int level) {
    SetQualityField(&QualityState::maximumLODLevel, std::max(level, 0));
}
int QualitySettings::shadowCascades() { return QualityField(&QualityState::shadowCascades); }
void QualitySettings::set_shadowCascades(int cascades) {
    SetQualityField(&QualityState::shadowCascades, RoundDownTo(cascades, {1, 2, 4}));
}
bool QualitySettings::softVegetation() { return QualityField(&QualityState::softVegetation); }
void QualitySettings::set_softVegetation(bool soft) { SetQualityField(&QualityState::softVegetation, soft); }
int QualitySettings::particleRaycastBudget() { return QualityField(&QualityState::particleRaycastBudget); }
void QualitySettings::set_particleRaycastBudget(int budget) {
    SetQualityField(&QualityState::particleRaycastBudget, std::max(budget, 0));
}

// Uses the installed profile's default level, clamped as in SetProfile, and not level 0.
void QualitySettings::ResetForTests() {
    Locked([](DeviceState& s) { s.quality = Preset(ClampLevel(s.profile.defaultQualityLevel)); });
}

}  // namespace engine
