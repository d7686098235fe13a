// engine::Input's backend on SDL2 events.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>

#include "SdlDevices.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Debug.h"

namespace app {

using engine::KeyCode;

// Runs of neighbouring keys are shifted by their offset, single keys go through the switch, and
// anything else gives KeyCode::None, which SetKey drops. SDL sets a high bit in the codes of keys
// without a character, so those lie far above 127 and miss the first test.
KeyCode KeyCodeFromSdl(SDL_Keycode k) {
    // Printable keys share their codes with the engine's (ASCII, lower-case letters).
    if (k >= 8 && k <= 127 && k != SDLK_CAPSLOCK) return KeyCode(k);
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so 0 has its own case below.
    // SDLK_KP_3 is 2 past SDLK_KP_1 and becomes Keypad1 + 2.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + int(k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(k - SDLK_F1));
    // SDL's F13 does not directly follow F12, so these keys need a run of their own.
    if (k >= SDLK_F13 && k <= SDLK_F15) return KeyCode(int(KeyCode::F13) + int(k - SDLK_F13));
    switch (k) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RGUI: return KeyCode::RightWindows;
        case SDLK_LGUI: return KeyCode::LeftWindows;
        case SDLK_MODE: return KeyCode::AltGr;
        case SDLK_HELP: return KeyCode::Help;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_SYSREQ: return KeyCode::SysReq;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_MENU: return KeyCode::Menu;
        default: return KeyCode::None;
    }
}

namespace {

// SDL's game-controller buttons in the order of the common pad layout the joystick key
// codes expect (A, B, X, Y, shoulders, back, start, stick presses, guide, d-pad).
int PadButton(Uint8 b) {
    // SDL's own order differs (back, guide and start come before the stick presses and shoulders),
    // so its value can't serve as the index. Handle ignores a button that gives -1.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
        default: return -1;
    }
}

// Events change this state as they arrive and Poll copies it into a sample. Keys, pads and the
// mouse position are levels that persist between samples; mouse movement, scrolling and typed text
// are sums that start again after each one.
class SdlInput : public engine::InputBackend {
public:
    // SDL sends SDL_TEXTINPUT only while text input is on, and typed_ is filled from nothing else.
    explicit SdlInput(bool pump) : pump_(pump) { SDL_StartTextInput(); }
    ~SdlInput() override {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    }

    // Reached from Poll when the backend pumps the queue itself, or from ForwardSdlEvent when a
    // window loop does. Several events may arrive before one Poll, so movement, scroll and text
    // are added up rather than assigned.
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: engine::Application::Quit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: SetKey(KeyCodeFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Indexed by SDL's button number, which starts at 1: right is 3 and gives 1,
                // middle is 2 and gives 2. Numbers above 5 would run past the table and are
                // dropped first, as are the mouse events SDL makes up from touches, since Finger
                // already handles those touches.
                static const int order[] = {-1, 0, 2, 1, 3, 4};  // SDL left, middle, right, x1, x2
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button > 5) break;
                const int b = order[e.button.button];
                if (b >= 0) SetKey(KeyCode(engine::keys::kFirstMouse + b), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                mouse_ = Flip(e.motion.windowID, float(e.motion.x), float(e.motion.y));
                // SDL's y grows downwards and the engine's upwards, so the vertical movement
                // changes sign to agree with Flip.
                mouseDelta_ += engine::Vector2(float(e.motion.xrel), float(-e.motion.yrel));
                break;
            case SDL_MOUSEWHEEL: scroll_ += engine::Vector2(float(e.wheel.x), float(e.wheel.y)); break;
            case SDL_TEXTINPUT: typed_ += e.text.text; break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: Finger(e.tfinger, e.type); break;
            case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto it = pads_.find(e.cbutton.which);
                const int b = PadButton(e.cbutton.button);
                if (it != pads_.end() && b >= 0) joysticks_[it->second.slot].buttons[size_t(b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto it = pads_.find(e.caxis.which);
                // The raw value runs from -32768 to 32767, so full negative comes out slightly
                // below -1 and Axis clamps it.
                if (it != pads_.end()) Axis(joysticks_[it->second.slot], e.caxis.axis, float(e.caxis.value) / 32767.0f);
                break;
            }
            default: break;
        }
    }

    // The order matters: drain the queue, copy the state out, and only then reset the sums and
    // drop what was kept for this one sample.
    void Poll(engine::InputSample& s) override {
        if (pump_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) Handle(e);
        }
        s.keys = keys_;
        s.joysticks = joysticks_;
        s.mousePosition = mouse_;
        s.mouseDelta = mouseDelta_;
        s.scrollDelta = scroll_;
        s.typed = typed_;
        for (const auto& [id, f] : fingers_) s.fingers.push_back(f);
        mouseDelta_ = scroll_ = engine::Vector2::zero;
        typed_.clear();
        // A lifted finger stays until here so that one sample shows it with lifted set; its id
        // becomes free for the next touch afterwards.
        std::erase_if(fingers_, [](const auto& kv) { return kv.second.lifted; });
        // A key pressed and released between two polls is held for one sample.
        for (int k : releaseNext_) keys_[size_t(k)] = false;
        releaseNext_.clear();
        pressedSincePoll_.clear();
    }

private:
    // The slot is an index into joysticks_, which never shrinks, so it stays right while other
    // pads come and go.
    struct Pad {
        SDL_GameController* controller;
        size_t slot;
    };

    // Keys and mouse buttons share this path. A release takes effect at once unless the press came
    // after the last Poll; then it waits in releaseNext_, so a quick tap still shows as down in
    // one sample.
    void SetKey(KeyCode key, bool down) {
        if (key == KeyCode::None) return;
        const int k = int(key);
        if (down) {
            keys_[size_t(k)] = true;
            pressedSincePoll_.insert(k);
            // Down, up, down between two polls ends with the key held, so the waiting release is
            // cancelled.
            std::erase(releaseNext_, k);
        } else if (pressedSincePoll_.count(k)) {
            releaseNext_.push_back(k);
        } else {
            keys_[size_t(k)] = false;
        }
        if (!down) pressedSincePoll_.erase(k);
    }

    engine::Vector2 Flip(Uint32 windowId, float x, float y) const {
        // The renderer's logical size is the engine's screen, and SDL gives mouse positions in it.
        (void)windowId;
        // On a screen 720 high, an SDL y of 700 becomes 20 from the bottom.
        return {x, float(engine::Screen::height()) - y};
    }

    void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // SDL gives touches as fractions of the surface from the top left: y 0.25 on a screen 800
        // high becomes 600.
        const engine::Vector2 pos(f.x * float(engine::Screen::width()), (1.0f - f.y) * float(engine::Screen::height()));
        auto it = fingers_.find(f.fingerId);
        if (type == SDL_FINGERDOWN) {
            // With ids 0 and 2 in use the new finger gets 1. SDL's own finger ids are only the
            // map's keys.
            int id = 0;  // the lowest id not in use, as touch screens number fingers
            while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second.id == id; })) ++id;
            fingers_[f.fingerId] = {id, pos, false, false};
        } else if (it != fingers_.end()) {
            it->second.position = pos;
            if (type == SDL_FINGERUP) it->second.lifted = true;
        }
    }

    // The added event carries a device index, while later events carry the instance id, so the id
    // is read from the opened controller and used as the key.
    void AddPad(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Opening a controller that is already open adds a reference, and this close gives it
        // back.
        if (pads_.count(id)) {
            SDL_GameControllerClose(c);
            return;
        }
        // A free slot (left by an unplugged device) is taken first, as the engine does.
        size_t slot = 0;
        while (slot < joysticks_.size() && !joysticks_[slot].name.empty()) ++slot;
        // Without a free slot the pad is closed and never enters pads_, so its later events find
        // nothing and are ignored.
        if (slot >= size_t(engine::keys::kMaxJoysticks)) {
            SDL_GameControllerClose(c);
            return;
        }
        if (slot == joysticks_.size()) joysticks_.emplace_back();
        joysticks_[slot] = {};
        const char* name = SDL_GameControllerName(c);
        // An empty name marks a free slot, so a nameless pad needs this stand-by name or the next
        // pad would take its place.
        joysticks_[slot].name = name && *name ? name : "Controller";
        pads_[id] = {c, slot};
    }

    void RemovePad(SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        // The slot is emptied rather than erased, which keeps the other pads' indices and also
        // lets go of buttons held when the pad was unplugged.
        joysticks_[it->second.slot] = {};
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
    }

    // Axes: 0/1 left stick, 2 triggers (left positive), 3/4 right stick, 8/9 the triggers alone.
    static void Axis(engine::InputSample::Joystick& j, Uint8 axis, float v) {
        v = std::clamp(v, -1.0f, 1.0f);
        switch (axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: j.axes[0] = v; break;
            case SDL_CONTROLLER_AXIS_LEFTY: j.axes[1] = v; break;
            case SDL_CONTROLLER_AXIS_RIGHTX: j.axes[3] = v; break;
            case SDL_CONTROLLER_AXIS_RIGHTY: j.axes[4] = v; break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: j.axes[8] = v; break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: j.axes[9] = v; break;
            default: return;
        }
        // Worked out from the stored values, so one trigger's event keeps the other's share: left
        // 1.0 and right 0.25 give 0.75, and both fully pressed give 0.
        j.axes[2] = j.axes[8] - j.axes[9];
    }

    bool pump_;
    std::bitset<engine::keys::kCount> keys_;
    std::set<int> pressedSincePoll_;
    std::vector<int> releaseNext_;
    std::vector<engine::InputSample::Joystick> joysticks_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<SDL_FingerID, engine::InputSample::Finger> fingers_;
    engine::Vector2 mouse_, mouseDelta_, scroll_;
    std::string typed_;
};

// Not an owner: engine::Input is handed the backend. ForwardSdlEvent follows this pointer only
// while it is still the current backend.
SdlInput* installed = nullptr;

}  // namespace

bool InstallSdlInput(bool pumpEvents) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Debug::LogWarning(std::string("SDL input not available: ") + SDL_GetError());
        return false;
    }
    auto backend = std::make_unique<SdlInput>(pumpEvents);
    // Taken before the move, which leaves the unique_ptr empty.
    installed = backend.get();
    engine::Input::SetBackend(std::move(backend));
    return true;
}

void ForwardSdlEvent(const SDL_Event& event) {
    if (installed && engine::Input::backend() == installed) installed->Handle(event);
}

}  // namespace app
