#pragma once
// The window front end's side of the widget kit: painting the kit's recorded draw list
// (kits/widgets/WidgetDrawList.h) with SDL2, texts with SDL2_ttf. The window calls DrawWidgets
// after the scene and before the debug GUI.
#include <SDL.h>

namespace app {

// Paints the last frame's widgets, scaled from the screen size they were laid out for to the
// renderer's output. Fonts open on first use (a label's font file, else DejaVu Sans Mono);
// textures are read from their pixels the first time they are drawn.
void DrawWidgets(SDL_Renderer* renderer);
// Frees the fonts and textures opened for widgets (before the renderer and SDL2_ttf go).
void ReleaseWidgetDrawing();

}  // namespace app
