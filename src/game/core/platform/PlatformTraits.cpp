/*
 * Answers the platform questions that need an engine call: build kind, layer lookup and display
 * modes, the last with a fixed fallback list.
 */
#include "game/core/platform/PlatformTraits.h"

#include "engine/math/LayerMask.h"
#include "engine/object/Debug.h"

namespace game {

bool PlatformTraits::get_IsDebugBuild() { return Debug::isDebugBuild(); }
bool PlatformTraits::get_IsDebugBuildB() { return Debug::isDebugBuild(); }
int PlatformTraits::GetSpecialLayer() { return LayerMask::NameToLayer(kSpecialLayerName); }

std::vector<Resolution> PlatformDisplayInfo::GetResolutions() {
    std::vector<Resolution> modes = Screen::resolutions();
    // The engine's list is returned as it comes, so its order is the engine's own.
    if (!modes.empty()) return modes;
    return {MakeResolution(1920, 1080), MakeResolution(1600, 900), MakeResolution(1280, 720),
            MakeResolution(1024, 576), MakeResolution(640, 360)};
}

}  // namespace game
