/*
 * Holds the current language as a code and a name shared by the whole program, and puts that
 * language's fonts on the labels of the interface. LoadSettings builds the pair in layers: the
 * device's language, the stored keys, then the developer variables on the first load, with the
 * default language when no record has the code. A choice in the menu passes through
 * ResolveLanguage to ChooseLanguage, which takes the record, loads the text tables, swaps the
 * fonts, stores the pair and rewrites the labels. Both routes end in ApplyLanguageFonts, which
 * raises the language-changed event once the new fonts are in place.
 */
#include "game/frontend/options/LanguagePage.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/object/Reflection.h"
#include "game/core/ConsolePort.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GameVariable.h"
#include "game/core/LanguageDetector.h"
#include "game/core/TransformExtensions.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/ui/panels/LabelFontStyle.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"

namespace game {

bool LanguagePage::settingsLoaded = false;
std::string LanguagePage::currentLanguageName = LanguageDetector::kDefaultName;
std::string LanguagePage::currentLanguageCode = LanguageDetector::kDefaultCode;

namespace {

// The constant exists for its initialiser, which registers the reset hook during static
// initialisation, so no other code has to call it.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { LanguagePage::ResetForTests(); });
    return true;
}();

// A developer variable's text without the removed character; empty when it is not set.
std::string OverrideValue(const char* name) {
    // A missing console, an unknown variable and a value made only of quotes all give an empty
    // text, which LoadSettings treats as no override. A value of "ja" with its quotes becomes the
    // bare code ja.
    ConsolePort* console = GameRoot::Find<ConsolePort>();
    std::shared_ptr<GameVariable> variable;
    if (console == nullptr || !console->TryGetVariable(name, variable) || !variable) return {};
    std::string text = variable->get_AsString();
    text.erase(std::remove(text.begin(), text.end(), LanguagePage::kRemovedCharacter), text.end());
    return text;
}

void Unload() {
    Resources::UnloadUnusedAssets();
}

// Compares the whole code, so zh matches but a longer code that starts with zh does not.
bool IsSingleFont(const std::string& code) {
    return std::any_of(std::begin(LanguagePage::kSingleFontCodes), std::end(LanguagePage::kSingleFontCodes),
                       [&](const char* single) { return code == single; });
}

Ref<kits::widgets::UIFont> LoadBitmapFont(const std::string& name) {
    // A missing font is logged and returned as an empty reference; the other styles still load,
    // and labels of this style end up without a font.
    const Ref<kits::widgets::UIFont> font = Resources::Load<kits::widgets::UIFont>(name);
    if (!font) DebugLog::Log("LanguagePage: no bitmap font " + name);
    return font;
}

// The widget labels' true-type font of a front-end font name; none when absent.
Ref<kits::widgets::TrueTypeFont> LoadLabelFont(const std::string& name) {
    return Resources::Load<kits::widgets::TrueTypeFont>(std::string(FrontEndResources::kFontFolder) + name);
}

}  // namespace

void LanguagePage::ResetForTests() {
    settingsLoaded = false;
    currentLanguageName = LanguageDetector::kDefaultName;
    currentLanguageCode = LanguageDetector::kDefaultCode;
}

void LanguagePage::DetectSystemLanguage() {
    currentLanguageCode = LanguageDetector::GetLanguageCode();
    currentLanguageName = LanguageDetector::GetLanguageName();
}

// The record is returned as a copy, so callers can keep it without depending on the manager's
// list.
std::optional<LanguageInfo> LanguagePage::FindCurrentLanguage() {
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    if (localisation == nullptr) return std::nullopt;
    std::optional<LanguageInfo> found;
    for (const LanguageInfo& language : localisation->GetLanguages())
        if (language.languageCode == currentLanguageCode) found = language;
    return found;
}

// Leaves settingsLoaded unset, so each call before LoadSettings detects the system language and
// swaps the fonts again.
void LanguagePage::EnsureApplied(InGameUIManager* uiManager) {
    if (settingsLoaded) return;
    DetectSystemLanguage();
    ApplyLanguageFonts(FindCurrentLanguage(), uiManager);
}

// With fontName Sans and smallFontName SansSmall, the three bitmap fonts are
// Fonts/Bitmap/Sans_Regular, Fonts/Bitmap/Sans_Style1 and Fonts/Bitmap/SansSmall_Style2.
LanguageFontSet LanguagePage::LoadLanguageFonts(const LanguageInfo& language) {
    LanguageFontSet fonts;
    fonts.bitmapRegular = LoadBitmapFont(kBitmapFontPrefix + language.fontName + kRegularSuffix);
    if (IsSingleFont(language.languageCode)) {
        // All three bitmap styles share one reference here, so the small font name plays no part
        // in them; it still picks the true-type and screen fonts of style 2 below.
        fonts.bitmapStyle1 = fonts.bitmapStyle2 = fonts.bitmapRegular;
    } else {
        fonts.bitmapStyle1 = LoadBitmapFont(kBitmapFontPrefix + language.fontName + kStyle1Suffix);
        fonts.bitmapStyle2 = LoadBitmapFont(kBitmapFontPrefix + language.smallFontName + kStyle2Suffix);
    }
    fonts.screenRegular = FrontEndResources::Load(language.fontName);
    fonts.screenStyle2 = FrontEndResources::Load(language.smallFontName);
    fonts.dynamicRegular = fonts.dynamicStyle1 = LoadLabelFont(language.fontName);
    fonts.dynamicStyle2 = LoadLabelFont(language.smallFontName);
    return fonts;
}

// A label without a style tag counts as style 0 with a bitmap font. A style outside 0 to 2 gets an
// empty reference, which leaves the label without a font.
void LanguagePage::AssignLabelFont(const Ref<kits::widgets::UILabel>& label, const LanguageFontSet& fonts) {
    if (!label) return;
    const Ref<LabelFontStyle> tag = label->GetComponent<LabelFontStyle>();
    const int style = tag ? tag->style : 0;
    if (tag && tag->useDynamicFont) {
        // The other kind of font is cleared first, so the label does not hold a bitmap and a
        // true-type font together.
        label->set_bitmapFont({});
        label->set_trueTypeFont(style == 0   ? fonts.dynamicRegular
                                : style == 1 ? fonts.dynamicStyle1
                                : style == 2 ? fonts.dynamicStyle2
                                             : Ref<kits::widgets::TrueTypeFont>());
    } else {
        label->set_trueTypeFont({});
        label->set_bitmapFont(style == 0   ? fonts.bitmapRegular
                              : style == 1 ? fonts.bitmapStyle1
                              : style == 2 ? fonts.bitmapStyle2
                                           : Ref<kits::widgets::UIFont>());
    }
    // Runs after the font is set, so the text is applied again with the new font already on the
    // label.
    if (const Ref<LabelTextSetter> setter = label->GetComponent<LabelTextSetter>()) setter->ApplyText();
}

// The checks for language, font name and manager all come before the first label is touched, so a
// failed call leaves the interface with its old fonts.
void LanguagePage::ApplyLanguageFonts(const std::optional<LanguageInfo>& language, InGameUIManager* uiManager) {
    if (!language) {
        DebugLog::Log("LanguagePage: no language to apply");
        return;
    }
    if (language->fontName.empty()) {
        DebugLog::Log("LanguagePage: the language " + language->languageCode + " names no font");
        return;
    }
    // Declared outside the if block so that the reference stays in scope for as long as the raw
    // pointer taken from it is used.
    Ref<InGameUIManager> registered;
    if (uiManager == nullptr) {
        registered = GameRoot::Find<InGameUIManager>();
        uiManager = registered.get();
    }
    if (uiManager == nullptr) {
        DebugLog::Log("LanguagePage: no in-game interface to apply the fonts to");
        return;
    }
    const LanguageFontSet fonts = LoadLanguageFonts(*language);
    // The search starts at the root of the manager's hierarchy, not at the manager, and includes
    // inactive labels. The same list serves the clearing and the assigning pass, so each cleared
    // label is also given its new font.
    const std::vector<Ref<kits::widgets::UILabel>> labels =
        uiManager->transform()->root()->gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true);
    for (const Ref<kits::widgets::UILabel>& label : labels) {
        label->set_bitmapFont({});
        label->set_trueTypeFont({});
    }
    // The old language's fonts go while no label holds them.
    Unload();
    for (const Ref<kits::widgets::UILabel>& label : labels) AssignLabelFont(label, fonts);
    // A reference, so the writes below change the manager's own set. The names do not run in
    // parallel: fontOther takes the style 2 bitmap font, while ttfOther takes the regular screen
    // font.
    InGameUIFonts& kept = uiManager->get_Fonts();
    kept.fontDefault = fonts.bitmapRegular;
    kept.fontStyle1 = fonts.bitmapStyle1;
    kept.fontOther = fonts.bitmapStyle2;
    kept.ttfStyle2 = fonts.screenStyle2;
    kept.ttfOther = fonts.screenRegular;
    // Raised after the labels and the manager's set are updated, so listeners that read either
    // find the new fonts.
    EventManager::Raise(GameEventId::LanguageChanged);
    // The first unload ran while the manager's set still named the previous fonts; this one runs
    // after they have been replaced.
    Unload();
}

void LanguagePage::LoadSettings() {
    // Returning here leaves settingsLoaded false, so a later call still reads the developer
    // variables.
    if (!SaveGameManager::GetRegistered()) {
        DebugLog::Log("LanguagePage: no save game manager");
        return;
    }
    // Detection fills both values first, and each stored key then replaces only its own half: a
    // store with just the code keeps the detected name.
    DetectSystemLanguage();
    if (AsyncSaveWriter* store = SaveGameManager::GetSaveStorage()) {
        if (store->HasKey(nameKey)) currentLanguageName = store->GetString(nameKey);
        if (store->HasKey(codeKey)) currentLanguageCode = store->GetString(codeKey);
    } else {
        DebugLog::Log("LanguagePage: no settings store");
    }
    // Overrides come after the store and therefore win, but only once. With ja stored and
    // lang_code set to ko, the first load gives ko; a second load gives ja again if nothing was
    // saved in between.
    if (!settingsLoaded) {
        if (const std::string code = OverrideValue(kCodeVariable); !code.empty()) currentLanguageCode = code;
        if (const std::string name = OverrideValue(kNameVariable); !name.empty()) currentLanguageName = name;
        settingsLoaded = true;
    }
    std::optional<LanguageInfo> record = FindCurrentLanguage();
    if (!record) {
        DebugLog::Log("LanguagePage: no language " + currentLanguageCode + "; taking the default");
        currentLanguageCode = LanguageDetector::kDefaultCode;
        currentLanguageName = LanguageDetector::kDefaultName;
        // The default may have no record either; its tables are still requested below, and
        // ApplyLanguageFonts then logs and changes nothing.
        record = FindCurrentLanguage();
    }
    if (LocalisationManager* localisation = GameRoot::Find<LocalisationManager>())
        localisation->LoadLanguage(currentLanguageCode);
    // The tables are loaded before this call because it raises the language-changed event.
    ApplyLanguageFonts(record, nullptr);
}

void LanguagePage::SaveSettings() {
    AsyncSaveWriter* store = SettingsStore("LanguagePage");
    if (store == nullptr) return;
    store->SetValue(nameKey, currentLanguageName);
    store->SetValue(codeKey, currentLanguageCode);
    store->Save();
}

// The name kept is storedChoice, not displayName, and HasChanges compares the same field. Nothing
// is saved or redrawn here.
void LanguagePage::TakeLanguage(const LanguageInfo& language) {
    currentLanguageCode = language.languageCode;
    currentLanguageName = language.storedChoice;
}

// The result is cleared first, so a false return always leaves it empty. The pointer form of
// any_cast gives null for another type instead of throwing, which lets the sources be tried in
// turn.
bool LanguagePage::ResolveLanguage(OptionsMenu& option, std::optional<LanguageInfo>& language) {
    language.reset();
    if (option.values.empty()) return false;
    const OptionValue& value = option.GetCurrentValue();
    // The language list keeps each language in its value's record.
    if (const LanguageInfo* record = std::any_cast<LanguageInfo>(&value.record)) {
        language = *record;
        return true;
    }
    // The payload counts only when the text is empty; a value with the text fr is looked up by
    // that code even if it also carries a payload.
    if (value.text.empty()) {
        if (const LanguageInfo* payload = std::any_cast<LanguageInfo>(&value.payload)) {
            language = *payload;
            return true;
        }
        DebugLog::Log("LanguagePage: the value holds no language");
        return false;
    }
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    const LanguageInfo* found = localisation != nullptr ? localisation->FindLanguage(value.text) : nullptr;
    if (found != nullptr) language = *found;
    return found != nullptr;
}

void LanguagePage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("languageOption", languageOption);
    r.Method(MenuPanel::kOptionEntryMessage, &LanguagePage::ChooseAndClose);
}

void LanguagePage::OnEnable() {
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown += MenuPanelHandler::Bind(this, &LanguagePage::RefreshFromSettings);
}

void LanguagePage::OnDisable() {
    // Removal works by an equal binding, not a stored handle, so object and method must match
    // those in OnEnable.
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown -= MenuPanelHandler::Bind(this, &LanguagePage::RefreshFromSettings);
}

// Selection goes by the language code, so the row's values need the code as their text. A row
// found through entry 0 is kept for later shows.
void LanguagePage::RefreshFromSettings(Ref<MenuPanel> shownPanel) {
    // A page whose entries its panel builds names no row in its file: the row is entry 0.
    if (!languageOption && shownPanel && !shownPanel->items.empty() && shownPanel->items[0])
        languageOption = shownPanel->items[0]->GetComponent<OptionsMenu>();
    if (!languageOption || !languageOption->SelectByText(currentLanguageCode))
        DebugLog::Log("LanguagePage: no value of the language " + currentLanguageCode);
}

void LanguagePage::ChooseLanguage(OptionsMenu& option) {
    std::optional<LanguageInfo> language;
    if (!ResolveLanguage(option, language)) {
        DebugLog::Log("LanguagePage: no language at value " + std::to_string(option.selectedValue) + " of " +
                      TransformExtensions::GetPathOfGameObject(option.gameObject()));
        return;
    }
    // A language without a display name stops here, before the current language, the fonts or the
    // store change.
    if (!language || language->displayName.empty()) return;
    TakeLanguage(*language);
    // The tables first: the texts that follow the font swap's event read the new language.
    if (LocalisationManager* localisation = GameRoot::Find<LocalisationManager>())
        localisation->LoadLanguage(currentLanguageCode);
    ApplyLanguageFonts(language, nullptr);
    SaveSettings();
    // The game options keep the language under the same keys.
    if (GameOptions* options = GameRoot::Find<GameOptions>()) options->KeepLanguage(*language);
    // The hidden labels too (a pause tab's entries while another tab shows): shown again, they
    // would read in the language before.
    for (const Ref<kits::widgets::UILabel>& label :
         transform()->root()->gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true))
        ControlPromptText::SetLabelText(label, false);
}

void LanguagePage::ChooseAndClose(Ref<OptionsMenu> option) {
    // An empty reference skips the choice, but the page still closes.
    if (option) ChooseLanguage(*option);
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>()) panel->Close(false);
}

bool LanguagePage::HasChanges(MenuPanel& panel) {
    const Ref<OptionsMenu> option = panel.GetItemComponent<OptionsMenu>(0);
    std::optional<LanguageInfo> language;
    if (!option || !ResolveLanguage(*option, language) || !language) {
        DebugLog::Log("LanguagePage: the page's first entry holds no language");
        return false;
    }
    if (language->displayName.empty()) {
        DebugLog::Log("LanguagePage: a language without a display name");
        return false;
    }
    // Either half counts as a change: two records with the same code but different storedChoice
    // values are different choices.
    return language->languageCode != currentLanguageCode || language->storedChoice != currentLanguageName;
}

void LanguagePage::Apply(MenuPanel& panel) {
    if (const Ref<OptionsMenu> option = panel.GetItemComponent<OptionsMenu>(0)) ChooseLanguage(*option);
    // ChooseLanguage saves only when it takes a language; this call writes the current pair even
    // when the entry is missing or holds none.
    SaveSettings();
}

}  // namespace game
