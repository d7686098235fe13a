#pragma once
// The window front end's side of the immediate-mode GUI: drawing the frame's recorded draw list
// with SDL2 and SDL2_ttf, and feeding SDL input events into the GUI's event queue.
#include <SDL.h>
#include <SDL_ttf.h>

namespace app {

// Where the bundled monospaced font is looked for (Debian's fonts-dejavu-core).
inline constexpr const char* kGuiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Draws the GUI of the last frame on top of whatever the renderer holds. A null font draws the
// rects and textures' frames only.
void DrawGui(SDL_Renderer* renderer, TTF_Font* font);
// Key, text, mouse and wheel events; others are ignored. Call for every polled event.
void FeedGuiEvent(const SDL_Event& event);
// The engine key code of an SDL key, 0 when it has none.
int GuiKeyFromSdl(SDL_Keycode key);

}  // namespace app
