#pragma once
// The program's device backends on SDL2: keyboard, mouse, touch and game controllers for
// engine::Input, and an audio output that mixes the playing sources. Install them after
// creating the Player, only when running with a window.
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace app {

// `pumpEvents`: the backend drains SDL's event queue itself each frame (a quit event asks the
// application to quit). Pass false when a window loop reads the events and forwards them with
// ForwardSdlEvent. False when SDL's input subsystems do not start.
bool InstallSdlInput(bool pumpEvents);
void ForwardSdlEvent(const SDL_Event& event);
// The engine key code of an SDL key; KeyCode::None when it has none.
engine::KeyCode KeyCodeFromSdl(SDL_Keycode key);

// Opens the default audio device; false (and the virtual clock alone) when none opens.
bool InstallSdlAudio();

}  // namespace app
