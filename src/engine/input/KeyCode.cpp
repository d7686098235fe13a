/*
 * Translates between key codes and two kinds of text, the enumeration member name and the input
 * name, using tables filled once on first use. The constructor of KeyTables passes its codes
 * through Add, which fills an array indexed by code for code-to-text and two hash maps for
 * text-to-code. The public functions only read those tables, which they reach through Tables(). A
 * code outside 0..509 gives empty text, and unknown text gives None or false, so lookups don't
 * throw on bad input.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// Both strings stay empty for a code that is never added, such as 314, and that empty text is what
// callers then get.
struct KeyNames {
    std::string member;
    std::string input;
};

// Appends in place: GCC 12 misreports chained operator+ on strings at -O2 (-Wrestrict).
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

// tolower is undefined for negative values other than EOF, and a plain char may be negative for
// bytes above 127, hence the cast.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Built once: member and input names of every code, and reverse maps by lower-cased text.
struct KeyTables {
    std::array<KeyNames, keys::kCount> names;
    // Keys are lower-cased on insertion, so a lookup has to lower-case its text too.
    std::unordered_map<std::string, int> byMember;
    // Keys are stored as given and matched exactly: "space" is found, "Space" is not.
    std::unordered_map<std::string, int> byInput;

    // `code` indexes the array unchecked, so it must lie in 0..kCount-1.
    void Add(int code, std::string member, std::string input) {
        // RightApple and LeftApple share their codes with the Command keys; the first name stays.
        if (names[code].member.empty()) names[code] = {member, input};
        // emplace adds an alias without touching earlier entries: "rightapple" and "rightcommand"
        // both parse to 309, while 309 reads back as RightCommand.
        byMember.emplace(Lower(member), code);
        // Skipping empty input names keeps the empty string from parsing as a key.
        if (!input.empty()) byInput.emplace(input, code);
    }

    KeyTables() {
        struct Named {
            int code;
            const char* member;
            const char* input;
        };
        static const Named fixed[] = {
            {8, "Backspace", "backspace"}, {9, "Tab", "tab"}, {12, "Clear", "clear"}, {13, "Return", "return"},
            {19, "Pause", "pause"}, {27, "Escape", "escape"}, {32, "Space", "space"}, {33, "Exclaim", "!"},
            {34, "DoubleQuote", "\""}, {35, "Hash", "#"}, {36, "Dollar", "$"}, {37, "Percent", "%"},
            {38, "Ampersand", "&"}, {39, "Quote", "'"}, {40, "LeftParen", "("}, {41, "RightParen", ")"},
            {42, "Asterisk", "*"}, {43, "Plus", "+"}, {44, "Comma", ","}, {45, "Minus", "-"},
            {46, "Period", "."}, {47, "Slash", "/"}, {58, "Colon", ":"}, {59, "Semicolon", ";"},
            {60, "Less", "<"}, {61, "Equals", "="}, {62, "Greater", ">"}, {63, "Question", "?"},
            {64, "At", "@"}, {91, "LeftBracket", "["}, {92, "Backslash", "\\"}, {93, "RightBracket", "]"},
            {94, "Caret", "^"}, {95, "Underscore", "_"}, {96, "BackQuote", "`"},
            {123, "LeftCurlyBracket", "{"}, {124, "Pipe", "|"}, {125, "RightCurlyBracket", "}"},
            {126, "Tilde", "~"}, {127, "Delete", "delete"},
            {266, "KeypadPeriod", "[.]"}, {267, "KeypadDivide", "[/]"}, {268, "KeypadMultiply", "[*]"},
            {269, "KeypadMinus", "[-]"}, {270, "KeypadPlus", "[+]"}, {271, "KeypadEnter", "enter"},
            {272, "KeypadEquals", "equals"}, {273, "UpArrow", "up"}, {274, "DownArrow", "down"},
            {275, "RightArrow", "right"}, {276, "LeftArrow", "left"}, {277, "Insert", "insert"},
            {278, "Home", "home"}, {279, "End", "end"}, {280, "PageUp", "page up"},
            {281, "PageDown", "page down"}, {300, "Numlock", "numlock"}, {301, "CapsLock", "caps lock"},
            {302, "ScrollLock", "scroll lock"}, {303, "RightShift", "right shift"},
            {304, "LeftShift", "left shift"}, {305, "RightControl", "right ctrl"},
            {306, "LeftControl", "left ctrl"}, {307, "RightAlt", "right alt"}, {308, "LeftAlt", "left alt"},
            {309, "RightCommand", "right cmd"}, {309, "RightApple", ""}, {310, "LeftCommand", "left cmd"},
            {310, "LeftApple", ""}, {311, "LeftWindows", "left super"}, {312, "RightWindows", "right super"},
            {313, "AltGr", "alt gr"}, {315, "Help", "help"}, {316, "Print", "print"},
            {317, "SysReq", "sys req"}, {318, "Break", "break"}, {319, "Menu", "menu"},
        };
        // None has a member name but no input name, so it can't be reached by input text.
        Add(0, "None", "");
        for (const Named& n : fixed) Add(n.code, n.member, n.input);
        for (int d = 0; d <= 9; ++d) {
            const std::string n = std::to_string(d);
            Add(48 + d, Cat({"Alpha", n}), n);
            // The brackets keep the keypad apart from the digit row: "5" is Alpha5 (53), "[5]" is
            // Keypad5 (261).
            Add(256 + d, Cat({"Keypad", n}), Cat({"[", n, "]"}));
        }
        for (int c = 0; c < 26; ++c) Add(97 + c, std::string(1, char('A' + c)), std::string(1, char('a' + c)));
        // The base is 281 because f starts at 1: F1 is 282 and F15 is 296.
        for (int f = 1; f <= 15; ++f) Add(281 + f, Cat({"F", std::to_string(f)}), Cat({"f", std::to_string(f)}));
        for (int m = 0; m <= 6; ++m) {
            const std::string n = std::to_string(m);
            Add(keys::kFirstMouse + m, Cat({"Mouse", n}), Cat({"mouse ", n}));
        }
        // j = 0 fills the any-joystick codes 330..349. Joystick 2, button 5 gets 350 + 20 * 1 + 5
        // = 375, and the last pair, 8 and 19, gets 509, the last array slot.
        for (int j = 0; j <= keys::kMaxJoysticks; ++j)
            for (int k = 0; k < keys::kJoystickButtons; ++k) {
                const std::string b = std::to_string(k);
                const int code = int(keys::JoystickButton(j, k));
                if (j == 0) {
                    Add(code, Cat({"JoystickButton", b}), Cat({"joystick button ", b}));
                } else {
                    const std::string n = std::to_string(j);
                    Add(code, Cat({"Joystick", n, "Button", b}), Cat({"joystick ", n, " button ", b}));
                }
            }
    }
};

// The local static is built on the first call, and the language makes that step thread-safe;
// afterwards the tables are only read.
const KeyTables& Tables() {
    static const KeyTables tables;
    return tables;
}

// A cast can put any int in a KeyCode, so this must pass before the code is used as an index.
bool InRange(KeyCode key) { return int(key) >= 0 && int(key) < keys::kCount; }

}  // namespace

std::string KeyCodeName(KeyCode key) { return InRange(key) ? Tables().names[int(key)].member : std::string(); }

// The result None is ambiguous: both "none" and unknown text give it.
KeyCode ParseKeyCodeName(const std::string& name) {
    auto it = Tables().byMember.find(Lower(name));
    return it == Tables().byMember.end() ? KeyCode::None : KeyCode(it->second);
}

std::string KeyInputName(KeyCode key) { return InRange(key) ? Tables().names[int(key)].input : std::string(); }

// On failure `key` keeps its old value.
bool TryParseKeyInputName(const std::string& name, KeyCode& key) {
    auto it = Tables().byInput.find(name);
    if (it == Tables().byInput.end()) return false;
    key = KeyCode(it->second);
    return true;
}

}  // namespace engine
