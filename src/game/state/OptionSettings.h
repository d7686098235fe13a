#pragma once
// The option values the world reads, kept below the options pages that edit and store them:
// the graphics page's nine settings (the anti-aliasing effect, the vignette's blur pass and the
// wind's particle updates read three of them) and the low-performance switch that the graphics
// page loads and the frame-rate monitor sets. And the hook through which the save game manager
// has the pages reload their settings when a save storage has loaded: the pages set it.
#include <functional>

#include "game/core/Prelude.h"

namespace game {

// The nine stored graphics settings, in key order.
struct GraphicsSettings {
    int preset = 0;  // 0 high, 1 low, 2 custom
    bool flag1 = true;
    int level2 = 0;
    bool antiAliasing = true;
    bool flag4 = true;
    bool vignetteBlur = true;
    bool flag6 = true;
    bool windParticles = true;
    int level8 = 0;

    friend bool operator==(const GraphicsSettings&, const GraphicsSettings&) = default;
};

namespace OptionSettings {

GraphicsSettings& Graphics();
inline bool AntiAliasing() { return Graphics().antiAliasing; }
inline bool VignetteBlur() { return Graphics().vignetteBlur; }
inline bool WindParticles() { return Graphics().windParticles; }

// The low-performance switch (class-wide, off at start) and its storage key.
constexpr const char* kLowPerformanceKey = "low_performance";
bool& LowPerformanceMode();

// Set by the options pages: every page reloads its settings from the storage; the controller
// settings alone reload (a controller joined). Empty: nothing to reload.
struct Reloaders {
    std::function<void()> all;
    std::function<void()> controllers;
};
Reloaders& reloaders();

}  // namespace OptionSettings

}  // namespace game
