#pragma once
// The engine's key codes: keyboard keys up to 322, mouse buttons 323-329, joystick buttons
// 330 + k for any joystick and 350 + 20 * (j - 1) + k for joystick j (1..8), k in 0..19.
#include <string>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
    Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37, Ampersand = 38, Quote = 39,
    LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
    LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269, KeypadPlus = 270,
    KeypadEnter = 271, KeypadEquals = 272,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276, Insert = 277, Home = 278, End = 279,
    PageUp = 280, PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304,
    RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
    RightCommand = 309, RightApple = 309, LeftCommand = 310, LeftApple = 310,
    LeftWindows = 311, RightWindows = 312, AltGr = 313, Help = 315, Print = 316, SysReq = 317,
    Break = 318, Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
    Joystick1Button0 = 350,
    Joystick2Button0 = 370,
    Joystick3Button0 = 390,
    Joystick4Button0 = 410,
    Joystick5Button0 = 430,
    Joystick6Button0 = 450,
    Joystick7Button0 = 470,
    Joystick8Button0 = 490,
    Joystick8Button19 = 509,
};

namespace keys {
constexpr int kCount = 510;            // key codes 0..509
constexpr int kJoystickButtons = 20;   // buttons per joystick
constexpr int kMaxJoysticks = 8;
constexpr int kFirstMouse = 323;
constexpr int kFirstJoystick = 330;

// Button k of joystick j (1..8); j = 0 gives the any-joystick code.
constexpr KeyCode JoystickButton(int joystick, int button) {
    return KeyCode(joystick <= 0 ? kFirstJoystick + button : 350 + 20 * (joystick - 1) + button);
}
}  // namespace keys

// The enumeration member name ("Space", "Joystick2Button5"); empty for a value with no member.
std::string KeyCodeName(KeyCode key);
// Parses a member name, ignoring case; KeyCode::None when unknown.
KeyCode ParseKeyCodeName(const std::string& name);
// The input name of a key as `Input::GetKey(name)` takes it ("left shift", "joystick 1 button 3");
// empty when the key has none.
std::string KeyInputName(KeyCode key);
// Parses an input name; false when unknown.
bool TryParseKeyInputName(const std::string& name, KeyCode& key);

}  // namespace engine
