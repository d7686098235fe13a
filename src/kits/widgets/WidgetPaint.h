#pragma once
// The widget kit's part of the UI painter (engine/render/UiPaint.h): one function paints one
// command of the kit's draw list into the side view's image, and `PaintUi` is the one entry the
// side view calls for the whole interface (registered as its UI overlay when the kit is linked):
// the widget kit's screens and the canvases in their shared order (UiPaintOrder), then the
// immediate-mode GUI on top.
#include "engine/render/UiPaint.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {

void PaintWidgetCommand(engine::SideView::Image& image, const WidgetDrawCommand& command, const engine::uipaint::Mapping& map);
void PaintUi(engine::SideView::Image& image);

}  // namespace kits::widgets
