#pragma once
// The window front end's side of the canvas UI: paints the engine's canvas draw list
// (engine/ui/CanvasDrawList.h) with SDL2 and SDL2_ttf. Canvases come in sorting order; the
// window calls this over the scene and the widget kit, under the debug GUI.
#include <SDL.h>

namespace app {

// Builds the frame's canvas draw list and paints it on whatever the renderer holds.
void DrawCanvases(SDL_Renderer* renderer);
// Frees the fonts and textures the canvas drawing keeps (before the renderer goes).
void ReleaseCanvasDrawing();

}  // namespace app
