#include "GuiInput.h"

#include "SdlDevices.h"

#include "engine/gui/GUI.h"

namespace app {

int GuiKeyFromSdl(SDL_Keycode key) {
    // The GUI's key codes are the engine's, so the input backend's table serves both.
    return static_cast<int>(KeyCodeFromSdl(key));
}

void FeedGuiEvent(const SDL_Event& event) {
    using engine::EventType;
    using engine::GuiInput;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = GuiKeyFromSdl(event.key.keysym.sym);
            if (code != 0) GuiInput::PushKey(code, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: GuiInput::PushText(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL counts buttons from 1 (left, middle, right); the GUI from 0 (left, right, middle).
            const int b = event.button.button;
            const int button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
            GuiInput::PushMouse(event.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp,
                                static_cast<float>(event.button.x), static_cast<float>(event.button.y), button);
            break;
        }
        case SDL_MOUSEMOTION:
            GuiInput::PushMouse(event.motion.state != 0 ? EventType::MouseDrag : EventType::MouseMove,
                                static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            // The wheel rolled towards the user (negative y) scrolls the content up.
            GuiInput::PushScroll(static_cast<float>(-event.wheel.y));
            break;
        default: break;
    }
}

}  // namespace app
