#pragma once
// The player's options: kept in memory, read from the settings store when one is handed over,
// applied (audio category volumes, language and fonts, two touch-control settings) and
// written back at once on every change.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "game/core/ManagerBase.h"
#include "game/core/OptionKey.h"
#include "game/core/Prelude.h"
#include "game/data/LocalisationManager.h"

namespace game {

struct GameOptionsData {
    std::optional<LanguageInfo> language;
    float volumeA = 0.0f;
    float volumeB = 0.0f;
    float volumeC = 0.0f;
    bool switchA = false;
    bool switchB = false;
    bool switchC = false;
    int touchLayout = 0;
    int touchSetting = 0;
};

// The touch controls' answers to the two touch options.
namespace TouchOptionLinks {
void RequestLayout(int layout);
void SetStickResponse(int value);
}  // namespace TouchOptionLinks

class GameOptions : public ManagerBase {
public:
    // The store's key texts, indexed by OptionKey.
    static constexpr std::array<const char*, kOptionKeyCount> kKeys = {
        "opt_subtitles_hidden",         // 0: switch B, inverted
        "opt_insight_subtitles_hidden", // 1: switch C, inverted
        "opt_language_choice",          // 2
        "opt_language_code",            // 3
        "opt_extras",                   // 4: switch A
        "opt_volume_music",             // 5
        "opt_volume_effects",           // 6
        "opt_volume_voice",             // 7
        "opt_touch_layout",             // 8
        "opt_touch_setting",            // 9
    };
    static constexpr const char* KeyText(OptionKey key) { return kKeys[static_cast<std::size_t>(key)]; }
    // The audio kit's categories of each volume.
    static constexpr std::array<const char*, 3> kVolumeACategories = {"Music", "Ambience", "MenuMusic"};
    static constexpr std::array<const char*, 4> kVolumeBCategories = {"Effects", "Footsteps", "Interface", "World"};
    static constexpr std::array<const char*, 1> kVolumeCCategories = {"Voice"};
    // The language taken when the stored one is not in the language list.
    static constexpr const char* kFallbackLanguageCode = "en";

    GameOptions() = default;

    const std::optional<LanguageInfo>& get_Language() const { return data_.language; }
    float get_VolumeA() const { return data_.volumeA; }
    float get_VolumeB() const { return data_.volumeB; }
    float get_VolumeC() const { return data_.volumeC; }
    bool get_BoolOptionA() const { return data_.switchA; }
    bool get_BoolOptionB() const { return data_.switchB; }
    bool get_BoolOptionC() const { return data_.switchC; }
    int get_TouchLayout() const { return data_.touchLayout; }
    int get_TouchSetting() const { return data_.touchSetting; }
    GameOptionsData get_Data() const { return data_; }
    AsyncSaveWriter* get_Store() const { return store_; }

    // Keeps the store and loads from it (a null store is kept and nothing is read).
    void OnLoadSettings(AsyncSaveWriter* store) override;
    // Resets to the defaults, reads what the store holds and applies it. Needs the store and
    // the localisation manager (InvalidOperationException).
    void Load();
    void ApplyVolumes();

    // Each needs the store: writes the value, keeps it, saves the store, then applies it.
    void SetBoolOption(bool value);
    void SetBoolOptionB(bool value);
    void SetBoolOptionC(bool value);
    void SetVolumeA(float value);
    void SetVolumeB(float value);
    void SetVolumeC(float value);
    void SetTouchLayout(int value);
    void SetTouchSetting(int value);
    // Loads the language's table first; false (nothing stored, the language unchanged) when
    // it does not load.
    bool SetLanguage(const LanguageInfo& language);
    // The options pages write the same keys themselves: the options keep what they stored
    // (nothing is written or applied here).
    void KeepVolumes(float a, float b, float c);
    void KeepLanguage(const LanguageInfo& language) { data_.language = language; }

    // The subsystems the options reach that live elsewhere; each may be empty (nothing).
    struct Links {
        // The touch controls' layout request and stick response (answered by the touch
        // controls by default).
        std::function<void(int layout)> setTouchLayout = TouchOptionLinks::RequestLayout;
        std::function<void(int value)> setTouchSetting = TouchOptionLinks::SetStickResponse;
        std::function<void(const LanguageInfo&)> applyLanguageFonts;  // the language page's fonts
        std::function<void()> refreshPrompts;              // the in-game interface's prompts
        std::function<void(const LanguageInfo&)> languageChosen;  // the language page's current language
    };
    static Links& links();

private:
    AsyncSaveWriter& RequireStore(const char* operation) const;
    LocalisationManager& RequireLocalisation(const char* operation) const;
    void ApplyLanguage(const LanguageInfo& language);

    GameOptionsData data_;
    AsyncSaveWriter* store_ = nullptr;
};

}  // namespace game
