#pragma once
// The language of the menus (class-wide, it survives scene loads), the language page of the
// options menu that chooses and stores it, and the font swap that puts a language on the
// interface: its three bitmap fonts and two true-type fonts, chosen per label by the label's
// style tag. The in-game UI manager applies the system language's fonts once when it wakes
// (EnsureApplied); the save game manager then loads the stored choice (LoadSettings); the game
// options apply the fonts of a language they load or set. The page stores the language under
// the game options' own language keys, and a choice made through either reaches the other.
#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameOptions.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/OptionsPage.h"
#include "game/data/LocalisationManager.h"
#include "kits/widgets/WidgetAssets.h"

namespace kits::widgets {
class UILabel;
}

namespace game {

class InGameUIManager;
class OptionsMenu;

// The fonts of one language, by style: bitmap and true-type (a label takes the true-type one
// when its style tag asks for it). The interface's screen-space texts take the true-type ones
// as engine fonts.
struct LanguageFontSet {
    Ref<kits::widgets::UIFont> bitmapRegular, bitmapStyle1, bitmapStyle2;
    Ref<kits::widgets::TrueTypeFont> dynamicRegular, dynamicStyle1, dynamicStyle2;
    Ref<Font> screenRegular, screenStyle2;
};

class LanguagePage : public OptionsPage {
    ENGINE_COMPONENT(LanguagePage, OptionsPage)
public:
    int get_PanelRank() const override { return 3; }
    void ChooseOption(OptionsMenu& option) override { ChooseLanguage(option); }
    // The bitmap fonts' resources: prefix + font name + the style's suffix.
    static constexpr const char* kBitmapFontPrefix = "Fonts/Bitmap/";
    static constexpr const char* kRegularSuffix = "_Regular";
    static constexpr const char* kStyle1Suffix = "_Style1";
    static constexpr const char* kStyle2Suffix = "_Style2";
    // Languages whose one font serves every style.
    static constexpr const char* kSingleFontCodes[] = {"ja", "ko", "zh"};
    // The store keys of the language's name and code: the game options' language keys.
    static constexpr const char* nameKey = GameOptions::KeyText(OptionKey::LanguageChoice);
    static constexpr const char* codeKey = GameOptions::KeyText(OptionKey::LanguageCode);
    // Developer variables that override the stored language at the first load (quotes in the
    // value are dropped).
    static constexpr const char* kCodeVariable = "lang_code";
    static constexpr const char* kNameVariable = "lang_name";
    static constexpr char kRemovedCharacter = '"';

    // The stored choice and the developer overrides have been read (the early font pass at
    // start-up is skipped from then on).
    static bool settingsLoaded;
    static std::string currentLanguageName;
    static std::string currentLanguageCode;

    // The current language becomes the device's system language.
    static void DetectSystemLanguage();
    // The last language record of the current code; none without one or without the
    // localisation manager.
    static std::optional<LanguageInfo> FindCurrentLanguage();
    // Until the settings are loaded: the system language's fonts on the interface.
    static void EnsureApplied(InGameUIManager* uiManager);
    // Every label under the root of the manager's object (the registered manager when none is
    // given) takes the language's font of its style; the manager keeps the set for later
    // labels; then event 74. Nothing (a log line) without a language, without its font name or
    // without a manager.
    static void ApplyLanguageFonts(const std::optional<LanguageInfo>& language, InGameUIManager* uiManager);
    static LanguageFontSet LoadLanguageFonts(const LanguageInfo& language);
    static void AssignLabelFont(const Ref<kits::widgets::UILabel>& label, const LanguageFontSet& fonts);
    // Called by the save game manager when its storage is ready: the stored choice (the
    // developer overrides at the first load), its tables and its fonts; a code without a
    // language record falls back to the default language.
    static void LoadSettings();
    static void SaveSettings();
    // The language of the selector's current value: its record when that is a language, else
    // its payload (an empty text) or the language of the code its text holds.
    static bool ResolveLanguage(OptionsMenu& option, std::optional<LanguageInfo>& language);
    // The game options set a language: it becomes the page's current one.
    static void TakeLanguage(const LanguageInfo& language);

    void Reflect(Reflector& r) override;
    // The panel's shown callback: the selector shows the current language.
    void RefreshFromSettings(Ref<MenuPanel> shownPanel);
    // Makes the language chosen in the selector current, stores it and relabels the interface
    // (the panel's apply-language entry).
    virtual void ChooseLanguage(OptionsMenu& option);
    // The language entries' target: choose, then close the page.
    void ChooseAndClose(Ref<OptionsMenu> option);
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;

    // The row of the languages; unset, the panel's entry 0 (a page whose panel builds its entries).
    Ref<OptionsMenu> languageOption;

    // Back to the program's start (for tests).
    static void ResetForTests();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
