#pragma once
// The window front end's side of the immediate-mode GUI: SDL input events into the GUI's event
// queue. (The GUI is painted by the engine's UI painter into the side view's image.)
#include <SDL.h>

namespace app {

// Key, text, mouse and wheel events; others are ignored. Call for every polled event.
void FeedGuiEvent(const SDL_Event& event);
// The engine key code of an SDL key, 0 when it has none.
int GuiKeyFromSdl(SDL_Keycode key);

}  // namespace app
