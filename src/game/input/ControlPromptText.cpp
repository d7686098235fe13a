/*
 * Rewrites bracketed prompt tokens into what the current input device shows, by running a text
 * through one of four ordered tables. GetTable picks the table from the controller that the
 * replaceable source functions report, as classified by DeviceOf, and from the shared layout flag;
 * Lookup, ReplaceAll and ContainsToken go through it, so their results can change between calls.
 * Replacements then pass through KeyNameText. GetPromptButtons has its own groups and ignores the
 * device, and SubstituteForActiveDevice asks for the active controller, not the current one.
 */
#include "game/input/ControlPromptText.h"

#include "engine/object/GameObject.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/data/LocalisationManager.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "kits/widgets/UILabel.h"

namespace game {
namespace {

// Tokens, as written in the string tables.
constexpr const char* P1 = "[jump]";
constexpr const char* P2 = "[action]";
constexpr const char* P3 = "[switch]";
constexpr const char* P4 = "[use]";
constexpr const char* P5 = "[call]";
constexpr const char* P6 = "[crouch]";
constexpr const char* P7 = "[left]";
constexpr const char* P8 = "[right]";
constexpr const char* P9 = "[back]";
constexpr const char* P10 = "[forward]";
constexpr const char* P11 = "[grab]";
constexpr const char* P12 = "[drop]";
constexpr const char* P13 = "[move]";
constexpr const char* P14 = "[hold]";
constexpr const char* P15 = "[pause]";
constexpr const char* P16 = "[look]";
constexpr const char* P17 = "[tap]";

// Keyboard texts, alternate controller layout texts, touch texts and touch button symbols.
constexpr const char* K1 = "Space";
constexpr const char* K2 = "E";
constexpr const char* K3 = "Q";
constexpr const char* K4 = "S";
constexpr const char* K5 = "A";
constexpr const char* K6 = "D";
constexpr const char* K7 = "Tab";
constexpr const char* K8 = "Shift";
constexpr const char* K9 = "F";
constexpr const char* K10 = "Esc";
constexpr const char* H1 = "(B)";
constexpr const char* H2 = "(A)";
constexpr const char* U1 = "swipe left";
constexpr const char* U2 = "swipe right";
constexpr const char* I1 = "\u25B2";  // the jump button's symbol
constexpr const char* I2 = "\u25CF";
constexpr const char* I3 = "\u266A";
constexpr const char* I4 = "\u25BC";
constexpr const char* I5 = "\u270B";
constexpr const char* I6 = "\u2193";
constexpr const char* I7 = "\u2194";
constexpr const char* I8 = "\u25CE";
constexpr const char* I9 = "\u2630";  // the menu button: no table produces it

// Entries are applied in order to the text as changed so far, so a replacement must not contain a
// token that a later entry of the same table handles. The controller table turns tokens into other
// tokens: "[jump]" becomes "[action]" and stays so, as that table has no "[action]" entry. A token
// missing from a table is left as written, as "[pause]" is on touch.
struct Tables {
    ControlPromptText::Table controller{{P1, P2}, {P3, P5}};
    ControlPromptText::Table alternate{{P1, H1}, {P2, H1}, {P4, H2}};
    ControlPromptText::Table keyboard{{P1, K1}, {P2, K1}, {P4, K2}, {P5, K3}, {P6, K4},  {P7, K5},  {P8, K6}, {P9, K5},
                                      {P10, K6}, {P3, K7}, {P11, K8}, {P12, K9}, {P13, K6}, {P14, K8}, {P15, K10}};
    ControlPromptText::Table touch{{P1, I1}, {P2, I1}, {P4, I2},  {P5, I3},  {P6, I4},  {P7, U1},
                                   {P8, U2}, {P11, I5}, {P12, I6}, {P13, I7}, {P16, I8}, {P17, I1}};
};

// Built on the first call and kept until the program ends, so the references GetTable hands out
// stay valid.
const Tables& tables() {
    static const Tables t;
    return t;
}

// A group is matched by its tokens or by the touch symbol shown for them, so "[use]" and its
// symbol both give button 2.
struct ButtonGroup {
    std::vector<const char*> texts;
    std::vector<int> buttons;
};

const std::vector<ButtonGroup>& buttonGroups() {
    static const std::vector<ButtonGroup> groups = {
        {{P1, P2, I1}, {1, 4}}, {{P4, I2}, {2}}, {{P5, I3}, {3}},  {{P6, I4}, {5}},  {{P11, I5}, {8}},
        {{P12, I6}, {9}},       {{P13, I7}, {6}}, {{P16, I8}, {7}}, {{I9}, {12, 13}},
    };
    return groups;
}

std::string ReplaceEvery(std::string text, const std::string& token, const std::string& replacement) {
    // An empty token is found at every position, so the loop below would never end.
    if (token.empty()) return text;
    // The search goes on behind the inserted text, so a replacement containing its own token
    // cannot loop forever. In "Press [jump]" the token is found at 6, "Space" goes in, and the
    // next search starts at 11.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size()))
        text.replace(at, token.size(), replacement);
    return text;
}

}  // namespace

std::function<PromptDevice(const InputController*)> ControlPromptText::deviceClassifier;
std::function<InputController*()> ControlPromptText::currentController = [] { return InputWrapper::GetCurrentController(); };
std::function<InputController*()> ControlPromptText::secondPlayerController = [] {
    return InputWrapper::GetSecondPlayerController();
};
std::function<InputController*()> ControlPromptText::activeController = []() -> InputController* {
    InputManager* manager = InputWrapper::get_InputManager();
    return manager != nullptr ? manager->GetActiveController() : nullptr;
};

PromptDevice ControlPromptText::DeviceOf(const InputController* controller) {
    // An installed classifier decides alone and is also handed null controllers, so it must cope
    // with them itself.
    if (deviceClassifier) return deviceClassifier(controller);
    if (controller == nullptr) return PromptDevice::None;
    if (controller->get_Id() == kTouchControllerId) return PromptDevice::Touch;
    if (dynamic_cast<const KeyboardMouseController*>(controller) != nullptr) return PromptDevice::Keyboard;
    return PromptDevice::GameController;
}

const ControlPromptText::Table& ControlPromptText::GetTable(bool useSecondPlayer, bool skipKeyboard) {
    const Tables& t = tables();
    InputController* controller = currentController ? currentController() : nullptr;
    // Touch is decided by the current controller before the second player's is asked for, so
    // useSecondPlayer has no effect on a touch device.
    if (DeviceOf(controller) == PromptDevice::Touch) return t.touch;
    if (useSecondPlayer && secondPlayerController) {
        if (InputController* second = secondPlayerController()) controller = second;
    }
    if (DeviceOf(controller) == PromptDevice::Keyboard && !skipKeyboard) return t.keyboard;
    // Also reached with no controller at all, and by a keyboard when skipKeyboard is set.
    return alternateLayout_ ? t.alternate : t.controller;
}

std::string ControlPromptText::KeyNameText(const std::string& name) {
    if (name.empty()) return name;
    const LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    return localisation != nullptr ? localisation->GetString(name) : name;
}

std::string ControlPromptText::Lookup(const std::string& token, bool useSecondPlayer, bool skipKeyboard) {
    for (const auto& [from, to] : GetTable(useSecondPlayer, skipKeyboard))
        if (from == token) return KeyNameText(to);
    return token;
}

std::string ControlPromptText::ReplaceAll(const std::string& text, bool useSecondPlayer, bool skipKeyboard) {
    std::string result = text;
    for (const auto& [from, to] : GetTable(useSecondPlayer, skipKeyboard))
        if (result.find(from) != std::string::npos) result = ReplaceEvery(result, from, KeyNameText(to));
    return result;
}

void ControlPromptText::SetLabelText(const Ref<kits::widgets::UILabel>& label, bool skipKeyboard) {
    if (!label) return;
    const Ref<LocalizedLabel> localized = label->gameObject()->GetComponent<LocalizedLabel>();
    if (!localized || localized->get_Key().empty()) return;
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    const std::string& key = localized->get_Key();
    // The text is fetched anew from the key, not read off the label, whose tokens may already be
    // replaced; calling again after a change of device therefore gives the new device's text.
    const std::string text = localisation != nullptr ? localisation->GetString(key) : key;
    localized->set_enabled(false);
    label->SetText(ReplaceAll(text, false, skipKeyboard));
}

std::string ControlPromptText::SubstituteForActiveDevice(const std::string& text) {
    InputController* active = activeController ? activeController() : nullptr;
    if (DeviceOf(active) != PromptDevice::Touch) return text;
    if (text == kSwapTextA) return kSwapTextATouch;
    if (text == kSwapTextB) return kSwapTextBTouch;
    return text;
}

std::vector<int> ControlPromptText::GetPromptButtons(const std::string& text) {
    std::vector<int> buttons;
    // Buttons come out in group order, not in the order of the text: "[use] [jump]" gives 1, 4, 2.
    for (const ButtonGroup& group : buttonGroups()) {
        for (const char* token : group.texts) {
            if (text.find(token) == std::string::npos) continue;
            buttons.insert(buttons.end(), group.buttons.begin(), group.buttons.end());
            // One match is enough for a group; without this a text with both "[jump]" and
            // "[action]" would list 1 and 4 twice.
            break;
        }
    }
    return buttons;
}

bool ControlPromptText::ContainsToken(const std::string& text) {
    // Tests only the tokens of the table in use, so the answer depends on the device: "[hold]"
    // counts on the keyboard but not on touch.
    for (const auto& [from, to] : GetTable(false, false))
        if (text.find(from) != std::string::npos) return true;
    return false;
}

}  // namespace game
