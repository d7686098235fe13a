#pragma once
// The one painting order of the widget kit's and the canvases' draw commands (the order and its
// reasons: engine/ui/UiLayering.h). The widget kit's commands keep their own order within one
// camera and panel depth, the canvases' theirs within one sorting order; the two lists are
// merged by place: camera depth, then panel depth or sorting order (widgets first at a tie),
// screen-overlay canvases last.
//
// A painter walks the sequence from first to last, each item pointing into the draw list it
// came from: the items stay valid until either list is made again.
#include <vector>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UiLayering.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {

class UIPanel;

struct UiPaintItem {
    const WidgetDrawCommand* widget = nullptr;         // set for a widget-kit command
    const engine::CanvasDrawCommand* canvas = nullptr;  // set for a canvas command
    engine::UiLayer layer;
};

class UiPaintOrder {
public:
    // Merges the two lists as they stand (WidgetDrawList::Commands(), CanvasDrawList::Commands()).
    static std::vector<UiPaintItem> Merge();
    // Builds the canvas list first (CanvasDrawList::Build), then merges.
    static std::vector<UiPaintItem> Build();

    // The place of a widget-kit command or touchable area: the UI camera that renders the
    // object's layer (none: under every camera) and the panel's depth.
    static engine::UiLayer WidgetLayer(int objectLayer, int panelDepth);
    // The place of a canvas command (its sorting canvas).
    static engine::UiLayer CanvasCommandLayer(const engine::CanvasDrawCommand& command);

    // The least depth at which `panel` paints over every other enabled panel of an enabled root
    // and every canvas placed in front of the same camera (a modal popup's place: over the page
    // it answers, whatever depths that page's own panels carry), and never under its own depth.
    // The panels below `panel` do not count; nor do the screen-overlay canvases, which paint
    // after every camera.
    static int DepthAboveOthers(const UIPanel& panel);
};

}  // namespace kits::widgets
