#pragma once
// Replaces the prompt tokens of localised texts ("[jump]") by what the input device in use
// shows: keyboard keys, game controller buttons (two layouts) or touch button symbols. Also
// reports which on-screen buttons a text's tokens name, and swaps two whole texts on touch.
// The table is chosen anew on every call, so a text follows the device of the moment.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Object.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
}

namespace game {

class InputController;

enum class PromptDevice { None, Keyboard, GameController, Touch };

class ControlPromptText {
public:
    // An ordered token -> replacement table; replacement follows this order.
    using Table = std::vector<std::pair<std::string, std::string>>;

    static const Table& GetTable(bool useSecondPlayer, bool skipKeyboard);
    static std::string Lookup(const std::string& token, bool useSecondPlayer, bool skipKeyboard);
    // The tokens' replacements are key names (and symbols): each is written as the chosen
    // language writes it (KeyNameText).
    static std::string ReplaceAll(const std::string& text, bool useSecondPlayer, bool skipKeyboard);
    // A key's name ("Space", "SPACE", "E") as the chosen language writes it: the localisation's
    // text under that name, or the name itself (letters, and every name without a table or an
    // entry).
    static std::string KeyNameText(const std::string& name);
    // The label's localised text with its tokens replaced; switches the label's LocalizedLabel
    // off so that it does not overwrite the text. Nothing without a LocalizedLabel key.
    static void SetLabelText(const Ref<kits::widgets::UILabel>& label, bool skipKeyboard);
    static std::string SubstituteForActiveDevice(const std::string& text);
    // The 1-based on-screen button ids that the text's tokens name, group by group.
    static std::vector<int> GetPromptButtons(const std::string& text);
    static void SetAlternateLayout(bool on) { alternateLayout_ = on; }
    static bool get_AlternateLayout() { return alternateLayout_; }
    static bool ContainsToken(const std::string& text);

    // What kind of device a controller is. The keyboard controller and the touch screen's id
    // are known here; the touch controls may install a finer test.
    static PromptDevice DeviceOf(const InputController* controller);
    static std::function<PromptDevice(const InputController*)> deviceClassifier;
    // Where the current, second-player and active controllers come from: the input wrapper
    // unless a test replaces them.
    static std::function<InputController*()> currentController;
    static std::function<InputController*()> secondPlayerController;
    static std::function<InputController*()> activeController;

    // The texts swapped on touch devices.
    static constexpr const char* kSwapTextA = "PROMPT_PRESS_ANY";
    static constexpr const char* kSwapTextATouch = "PROMPT_TAP_ANYWHERE";
    static constexpr const char* kSwapTextB = "PROMPT_PRESS_START";
    static constexpr const char* kSwapTextBTouch = "PROMPT_TAP_TO_START";

private:
    static inline bool alternateLayout_ = false;
};

}  // namespace game
