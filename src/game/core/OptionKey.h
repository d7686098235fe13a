#pragma once
// The keys under which the game options are stored in the settings store. Each number indexes
// the option manager's key texts (GameOptions::kKeys), which are what the store holds, so
// neither the numbers nor the texts change. The comment of each says which option it keeps and
// how it is written.
namespace game {

enum class OptionKey : int {
    SubtitlesHidden = 0,         // switch B (dialog subtitles), an int stored inverted: 0 for on
    InsightSubtitlesHidden = 1,  // switch C (subtitles in the insight player too), an int stored inverted
    LanguageChoice = 2,          // the language's stored-choice text
    LanguageCode = 3,            // the language's code; read back at load in place of the device's
    Extras = 4,                  // switch A (the extras the prefab effect node and the options screens read), a bool
    VolumeMusic = 5,             // volume A, a float
    VolumeEffects = 6,           // volume B, a float
    VolumeVoice = 7,             // volume C, a float
    TouchLayout = 8,             // the touch controls' layout, an int; applied only when stored
    TouchSetting = 9,            // the touch stick setting, an int; applied only when stored
};
constexpr int kOptionKeyCount = 10;

}  // namespace game
