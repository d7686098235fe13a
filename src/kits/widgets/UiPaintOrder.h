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
};

}  // namespace kits::widgets
