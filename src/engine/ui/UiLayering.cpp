/*
 * Gives a canvas its place in the paint order and keeps one table of probes, keyed by system
 * number, to tell what lies on top at a screen point. TopmostOther asks the probes of the other
 * systems, and Covered compares the highest answer with the caller's own layer.
 */
#include "engine/ui/UiLayering.h"

#include <map>

#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::map<int, UiPointerOwners::Probe>& Probes() {
    static std::map<int, UiPointerOwners::Probe> probes;
    return probes;
}
}  // namespace

UiLayer CanvasLayer(const Canvas& canvas) {
    UiLayer layer;
    layer.system = UiLayer::kCanvas;
    layer.order = canvas.sortingOrder();
    const Ref<Camera> cam = canvas.eventCamera();
    if (const Camera* c = cam.get()) {
        layer.pass = UiLayer::kCameraPass;
        layer.cameraDepth = c->depth();
    } else {
        layer.pass = UiLayer::kOverlayPass;
    }
    return layer;
}

void UiPointerOwners::Register(int system, Probe probe) {
    // An empty function is never stored, because TopmostOther calls its entries untested and
    // calling an empty std::function throws.
    if (probe) Probes()[system] = std::move(probe);
    else Probes().erase(system);
}

std::optional<UiLayer> UiPointerOwners::TopmostOther(int system, const Vector2& point) {
    std::optional<UiLayer> top;
    // A copy: a probe runs no game code, but registering from one must not break the walk.
    const std::map<int, Probe> probes = Probes();
    for (const auto& [owner, probe] : probes) {
        if (owner == system) continue;
        const std::optional<UiLayer> hit = probe(point);
        if (hit && (!top || *top < *hit)) top = hit;
    }
    return top;
}

bool UiPointerOwners::Covered(int system, const UiLayer& layer, const Vector2& point) {
    const std::optional<UiLayer> other = TopmostOther(system, point);
    // No hit means not covered. With pass, depth and order equal, the system decides: a canvas (1)
    // covers the kit (0), not the reverse.
    return other && layer < *other;
}

}  // namespace engine
