#pragma once
// The immediate-mode GUI's events, after Unity's Event, and the queue that feeds them.
//
// The window front end (or a test) pushes key, text and mouse input into GuiInput at any time.
// At the frame's input phase the pushed input becomes the frame's events and updates the held
// key state (GetKey / GetKeyDown / GetKeyUp); the GUI pass then hands each event to the OnGUI
// pass as Event::current(), each preceded by a Layout event, and ends with Layout and Repaint.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Key codes with the engine's numbering (Unity's KeyCode values), as plain ints so that they
// mix freely with the input module's own key enumeration.
struct GuiKey {
    enum : int {
        None = 0,
        Backspace = 8,
        Tab = 9,
        Clear = 12,
        Return = 13,
        Pause = 19,
        Escape = 27,
        Space = 32,
        Quote = 39,
        Comma = 44,
        Minus = 45,
        Period = 46,
        Slash = 47,
        Alpha0 = 48,
        Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
        Semicolon = 59,
        Equals = 61,
        LeftBracket = 91,
        Backslash = 92,
        RightBracket = 93,
        BackQuote = 96,
        A = 97,
        B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Delete = 127,
        Keypad0 = 256,
        KeypadEnter = 271,
        UpArrow = 273,
        DownArrow = 274,
        RightArrow = 275,
        LeftArrow = 276,
        Insert = 277,
        Home = 278,
        End = 279,
        PageUp = 280,
        PageDown = 281,
        F1 = 282,
        F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
        RightShift = 303,
        LeftShift = 304,
        RightControl = 305,
        LeftControl = 306,
        RightAlt = 307,
        LeftAlt = 308,
        Mouse0 = 323,
        Mouse1 = 324,
        Mouse2 = 325,
    };
};

// Unity's numbering (the console tests for type 4, a key-down).
enum class EventType : int {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,
    Used = 12,
};

class Event {
public:
    EventType type = EventType::Ignore;
    int keyCode = GuiKey::None;
    // A Unicode code point; 0 for a key event without a character.
    char32_t character = 0;
    Vector2 mousePosition;  // GUI coordinates: pixels, origin at the top left
    Vector2 delta;          // mouse drag distance, or the scroll amount
    int button = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
    bool isMouse() const {
        return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseMove ||
               type == EventType::MouseDrag;
    }
    // Marks the event as handled: later controls and behaviours see it as Used.
    void Use() { type = EventType::Used; }

    // The event being processed, or null outside the GUI pass.
    static Event* current();
    static void set_current(Event* event);
};

class GuiInput {
public:
    // A key went down or up. Modifiers come from the keys held at that point.
    static void PushKey(int keyCode, bool down, char32_t character = 0);
    // Typed text: one key-down event per code point, without a key code (as text input arrives).
    static void PushText(std::string_view utf8);
    // A mouse event at (x, y) in GUI coordinates: MouseDown, MouseUp, MouseMove or MouseDrag.
    static void PushMouse(EventType type, float x, float y, int button = 0);
    // A scroll of dy lines (positive scrolls the content up) at the mouse position.
    static void PushScroll(float dy);

    // Held state as of the frame's input phase.
    static bool GetKey(int keyCode);
    static bool GetKeyDown(int keyCode);
    static bool GetKeyUp(int keyCode);
    static Vector2 mousePosition();

    // Engine use: the input phase moves pushed input into the frame's events.
    static void SampleFrame();
    static const std::vector<Event>& FrameEvents();
    // Drops all queued input and held keys.
    static void Reset();
};

}  // namespace engine
