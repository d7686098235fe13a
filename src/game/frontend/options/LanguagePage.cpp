#include "game/frontend/options/LanguagePage.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/LanguageDetector.h"
#include "game/frontend/options/LabelFontStyle.h"
#include "game/ui/ingame/InGameUIManager.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"

namespace game {

bool LanguagePage::settingsLoaded = false;
std::string LanguagePage::currentLanguageName = LanguageDetector::kDefaultName;
std::string LanguagePage::currentLanguageCode = LanguageDetector::kDefaultCode;

namespace {

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { LanguagePage::ResetForTests(); });
    return true;
}();

bool IsSingleFont(const std::string& code) {
    return std::any_of(std::begin(LanguagePage::kSingleFontCodes), std::end(LanguagePage::kSingleFontCodes),
                       [&](const char* single) { return code == single; });
}

Ref<kits::widgets::UIFont> LoadBitmapFont(const std::string& name) {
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

std::optional<LanguageInfo> LanguagePage::FindCurrentLanguage() {
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    if (localisation == nullptr) return std::nullopt;
    std::optional<LanguageInfo> found;
    for (const LanguageInfo& language : localisation->GetLanguages())
        if (language.languageCode == currentLanguageCode) found = language;
    return found;
}

void LanguagePage::EnsureApplied(InGameUIManager* uiManager) {
    if (settingsLoaded) return;
    DetectSystemLanguage();
    ApplyLanguageFonts(FindCurrentLanguage(), uiManager);
}

LanguageFontSet LanguagePage::LoadLanguageFonts(const LanguageInfo& language) {
    LanguageFontSet fonts;
    fonts.bitmapRegular = LoadBitmapFont(kBitmapFontPrefix + language.fontName + kRegularSuffix);
    if (IsSingleFont(language.languageCode)) {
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

void LanguagePage::AssignLabelFont(const Ref<kits::widgets::UILabel>& label, const LanguageFontSet& fonts) {
    if (!label) return;
    const Ref<LabelFontStyle> tag = label->GetComponent<LabelFontStyle>();
    const int style = tag ? tag->style : 0;
    if (tag && tag->useDynamicFont) {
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
    if (const Ref<LabelTextSetter> setter = label->GetComponent<LabelTextSetter>()) setter->ApplyText();
}

void LanguagePage::ApplyLanguageFonts(const std::optional<LanguageInfo>& language, InGameUIManager* uiManager) {
    if (!language) {
        DebugLog::Log("LanguagePage: no language to apply");
        return;
    }
    if (language->fontName.empty()) {
        DebugLog::Log("LanguagePage: the language " + language->languageCode + " names no font");
        return;
    }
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
    const std::vector<Ref<kits::widgets::UILabel>> labels =
        uiManager->transform()->root()->gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true);
    for (const Ref<kits::widgets::UILabel>& label : labels) {
        label->set_bitmapFont({});
        label->set_trueTypeFont({});
    }
    for (const Ref<kits::widgets::UILabel>& label : labels) AssignLabelFont(label, fonts);
    InGameUIFonts& kept = uiManager->get_Fonts();
    kept.fontDefault = fonts.bitmapRegular;
    kept.fontStyle1 = fonts.bitmapStyle1;
    kept.fontOther = fonts.bitmapStyle2;
    kept.ttfStyle2 = fonts.screenStyle2;
    kept.ttfOther = fonts.screenRegular;
    EventManager::Raise(GameEventId::LanguageChanged);
}

}  // namespace game
