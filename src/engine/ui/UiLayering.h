#pragma once
// One order for every UI system on the screen, as the engine the game was written for paints
// them: the cameras in depth order, each with the widget-kit panels it renders and the canvases
// placed in front of it (screen-space camera and world canvases with a camera), ordered among
// themselves by panel depth or canvas sorting order; then the screen-overlay canvases, after
// every camera, by sorting order. At an equal place the widget kit paints first.
//
// The same order settles who owns a press: only the topmost system under the point hears it.
// Each system registers a probe that says where its topmost pointer target under a screen point
// lies; the canvas event system and the widget kit's event camera ask the others before they
// send anything, and skip a point under something of a higher place. (The engine knows no kit:
// the widget kit registers its own probe.)
#include <functional>
#include <optional>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Canvas;

struct UiLayer {
    enum : int { kCameraPass = 0, kOverlayPass = 1 };
    enum : int { kWidgetKit = 0, kCanvas = 1 };
    int pass = kCameraPass;
    float cameraDepth = 0.0f;  // the camera's depth in the camera pass
    int order = 0;             // panel depth or sorting order within the camera or the overlay
    int system = kWidgetKit;   // breaks ties: the widget kit under the canvases

    bool operator<(const UiLayer& o) const {
        if (pass != o.pass) return pass < o.pass;
        if (pass == kCameraPass && cameraDepth != o.cameraDepth) return cameraDepth < o.cameraDepth;
        if (order != o.order) return order < o.order;
        return system < o.system;
    }
    bool operator>(const UiLayer& o) const { return o < *this; }
};

// A camera pass place for something no enabled camera renders: under every camera's.
inline constexpr float kNoCameraDepth = -1.0e30f;

// The place of a canvas's draw commands (of a sorting root: a root canvas, or a nested one that
// overrides sorting): overlay canvases and camera canvases without a camera paint as overlays.
UiLayer CanvasLayer(const Canvas& canvas);

class UiPointerOwners {
public:
    // Where a system's topmost pointer target under a screen point lies; nothing when none.
    using Probe = std::function<std::optional<UiLayer>(const Vector2& screenPoint)>;
    // One probe per system (a second replaces the first; an empty one removes it).
    static void Register(int system, Probe probe);
    // The highest place any other system has a pointer target at under the point.
    static std::optional<UiLayer> TopmostOther(int system, const Vector2& screenPoint);
    // Whether something of another system lies over `layer` at the point.
    static bool Covered(int system, const UiLayer& layer, const Vector2& screenPoint);
};

}  // namespace engine
