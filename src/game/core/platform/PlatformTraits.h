#pragma once
// Fixed answers that describe the platform, asked instead of testing the platform code:
// PlatformTraits (flags and overrides) and PlatformDisplayInfo (display and console facts).
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Device.h"
#include "game/core/Prelude.h"

namespace game {

class PlatformTraits {
public:
    static bool get_FlagA() { return false; }
    static bool get_FeatureSwitchDefault() { return false; }
    static bool get_IsDebugBuild();
    static bool get_FlagC() { return true; }
    static bool get_IsDebugBuildB();
    // The layer of the special effects layer name; -1 when the project defines no such layer.
    static int GetSpecialLayer();
    static constexpr const char* kSpecialLayerName = "SpecialEffects";
    // A platform-supplied bindings script path; none on every platform here.
    static std::optional<std::string> GetBindingsScriptOverride() { return std::nullopt; }
    static bool get_ButtonKind2Override() { return false; }
    static bool get_ButtonKind16Override() { return false; }
    static bool get_KeyScanOverride() { return false; }
    static bool get_FlagB() { return false; }
};

class PlatformDisplayInfo {
public:
    static bool get_EffectsFlag() { return true; }
    static bool get_CanToggleVSync() { return true; }
    static std::string get_ConsoleScriptNameA() { return "console_android_dev.cfg"; }
    static std::string get_ConsoleScriptNameB() { return "console_android.cfg"; }
    // The display's modes, or five 16:9 sizes, largest first, when it lists none.
    static std::vector<Resolution> GetResolutions();
    static Resolution MakeResolution(int width, int height) { return Resolution{width, height, 0}; }
};

}  // namespace game
