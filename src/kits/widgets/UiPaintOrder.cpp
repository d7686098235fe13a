/*
 * Places widget-kit and canvas draw commands on one scale, a UiLayer, and sorts them into a single
 * paint sequence. WidgetLayer and CanvasCommandLayer turn a command's origin into such a place.
 * Merge applies them to both draw lists as they stand, and Build refreshes the canvas list before
 * merging. DepthAboveOthers uses the same places the other way round, to find a panel depth that
 * clears its rivals.
 */
#include "kits/widgets/UiPaintOrder.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/object/GameObject.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

using engine::UiLayer;

UiLayer UiPaintOrder::WidgetLayer(int objectLayer, int panelDepth) {
    UiLayer layer;
    layer.system = UiLayer::kWidgetKit;
    layer.pass = UiLayer::kCameraPass;
    layer.order = panelDepth;
    layer.cameraDepth = engine::kNoCameraDepth;
    // With no UI camera for the layer, or one without a cached camera, kNoCameraDepth stays in
    // place.
    if (const Ref<UICamera> ui = UICamera::FindCameraForLayer(objectLayer))
        if (const Ref<engine::Camera> cam = ui->cachedCamera()) layer.cameraDepth = cam->depth();
    return layer;
}

UiLayer UiPaintOrder::CanvasCommandLayer(const engine::CanvasDrawCommand& command) {
    // A command whose canvas reference is null still gets a place: the overlay pass, at the
    // sorting order it carries itself.
    if (const engine::Canvas* canvas = command.canvas.get()) return engine::CanvasLayer(*canvas);
    UiLayer layer;
    layer.system = UiLayer::kCanvas;
    layer.pass = UiLayer::kOverlayPass;
    layer.order = command.sortingOrder;
    return layer;
}

std::vector<UiPaintItem> UiPaintOrder::Merge() {
    const std::vector<WidgetDrawCommand>& widgets = WidgetDrawList::Commands();
    const std::vector<engine::CanvasDrawCommand>& canvases = engine::CanvasDrawList::Commands();
    std::vector<UiPaintItem> items;
    items.reserve(widgets.size() + canvases.size());
    // One camera lookup per layer, not per command.
    std::array<float, 32> depthOfLayer;
    std::array<bool, 32> known{};
    for (const WidgetDrawCommand& c : widgets) {
        const UIWidget* w = c.widget.get();
        // Clamped because it indexes both 32-entry arrays; a command without a widget counts as
        // layer 0.
        const int objectLayer = w ? std::clamp(w->gameObject()->layer(), 0, 31) : 0;
        // `depthOfLayer` starts uninitialised, so an entry may be read only once its `known` flag
        // is set.
        if (!known[size_t(objectLayer)]) {
            depthOfLayer[size_t(objectLayer)] = WidgetLayer(objectLayer, 0).cameraDepth;
            known[size_t(objectLayer)] = true;
        }
        UiLayer layer;
        layer.system = UiLayer::kWidgetKit;
        layer.cameraDepth = depthOfLayer[size_t(objectLayer)];
        layer.order = c.panelDepth;
        // Stores the address of the list's own element, so both loops must iterate by reference; a
        // copy would leave the pointer dangling.
        items.push_back({&c, nullptr, layer});
    }
    for (const engine::CanvasDrawCommand& c : canvases) items.push_back({nullptr, &c, CanvasCommandLayer(c)});
    // Stable: each list keeps its own order within one place.
    std::stable_sort(items.begin(), items.end(), [](const UiPaintItem& a, const UiPaintItem& b) { return a.layer < b.layer; });
    return items;
}

int UiPaintOrder::DepthAboveOthers(const UIPanel& panel) {
    const engine::Ref<engine::Transform> own = panel.transform();
    const float cameraDepth = WidgetLayer(panel.gameObject()->layer(), 0).cameraDepth;
    // Over a tie: equal panels paint in tree order, a canvas at the same number after the kit.
    int depth = panel.depth();
    // Each rival can only raise the result. With an own depth of 5, a rival at 4 leaves 5, one at
    // 5 gives 6 and one at 7 gives 8.
    for (const Ref<UIRoot>& root : UIRoot::list()) {
        if (!root) continue;
        for (const Ref<UIPanel>& other : root->GetComponentsInChildren<UIPanel>(false)) {
            // Skips the panel itself and those beneath it: counting a child at depth + 1 would
            // push the result up again on each call that applies it.
            if (!other->enabled() || other->transform().get() == own.get() || other->transform()->IsChildOf(own)) continue;
            if (WidgetLayer(other->gameObject()->layer(), 0).cameraDepth != cameraDepth) continue;
            depth = std::max(depth, other->depth() + 1);
        }
    }
    for (const Ref<engine::Canvas>& canvas : engine::Canvas::SortingRoots()) {
        if (!canvas) continue;
        const UiLayer layer = engine::CanvasLayer(*canvas);
        if (layer.pass == UiLayer::kCameraPass && layer.cameraDepth == cameraDepth) depth = std::max(depth, layer.order + 1);
    }
    return depth;
}

std::vector<UiPaintItem> UiPaintOrder::Build() {
    // Must come before Merge, whose items point into this list. The widget list is not rebuilt
    // here.
    engine::CanvasDrawList::Build();
    return Merge();
}

}  // namespace kits::widgets
