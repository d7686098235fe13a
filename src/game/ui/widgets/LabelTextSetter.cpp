/*
 * Turns text keys into the words and fonts the interface shows. LabelTextSetter and
 * LocalizedUiText both get their words from LocalisedText; the first works when called, the second
 * also on being enabled and on each language change until it is disabled. SystemLanguageText goes
 * round the localisation manager and picks an authored pair by the device's language, once its
 * Awake has found the text component. The font loader stands apart and shares no state with them.
 */
#include "game/ui/widgets/LabelTextSetter.h"

#include <cctype>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/LabelFontStyle.h"
#include "game/input/InputBindings.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "kits/widgets/UILabel.h"

namespace game {

std::string LocalisedText(const std::string& key) {
    const LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    // The fallback here covers only a missing manager; for a key without an entry the result is
    // whatever GetString returns.
    return localisation != nullptr ? localisation->GetString(key) : key;
}

std::string LocalisedKeyName(int keyCode) { return ControlPromptText::KeyNameText(InputNames::GetKeyName(keyCode, true)); }

// ---- LabelTextSetter ----

void LabelTextSetter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("key", key);
    r.Field("prefix", prefix);
    r.Field("substituteTokens", substituteTokens);
    r.Field("upperCase", upperCase);
    r.Method("ApplyText", &LabelTextSetter::ApplyText);
}

void LabelTextSetter::SetText(const std::string& newKey, const std::string& newPrefix, bool alternateGlyphs) {
    // Key and prefix are stored before the label is looked up, so they are kept even when the
    // label is missing and the error is logged.
    key = newKey;
    prefix = newPrefix;
    const Ref<kits::widgets::UILabel> label = GetComponent<kits::widgets::UILabel>();
    if (!label) {
        Debug::LogError(kNoLabelError);
        return;
    }
    std::string text = LocalisedText(key);
    // Upper-casing keeps to the ASCII letters: the bytes of other UTF-8 letters pass unchanged.
    if (upperCase)
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Tokens are replaced after the upper-casing, so the inserted text keeps its own case, while
    // the tokens themselves reach ReplaceAll in upper case when upperCase is on.
    if (substituteTokens) text = ControlPromptText::ReplaceAll(text, false, alternateGlyphs);
    // The prefix always has its tokens replaced, whatever substituteTokens says, and is never
    // upper-cased.
    label->set_text(ControlPromptText::ReplaceAll(prefix, false, alternateGlyphs) + text);
}

// The empty prefix also overwrites the stored one. The key is passed to itself by reference, which
// leaves it unchanged.
void LabelTextSetter::ApplyText() { SetText(key, std::string(), false); }

// ---- LocalizedUiText ----

void LocalizedUiText::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("key", key);
    r.Method("Refresh", &LocalizedUiText::Refresh);
}

// Either component may be absent: without a text Refresh does nothing, and without a font style it
// uses style 0.
void LocalizedUiText::CacheComponents() {
    text = GetComponent<Text>();
    fontStyle = GetComponent<LabelFontStyle>();
}

void LocalizedUiText::OnEnable() {
    // The flag prevents a second registration. If the root or the event manager is missing, the
    // flag stays false and the next enabling tries again.
    if (!listening_ && GameRoot::get_HasInstance()) {
        if (EventManager* bus = GameRoot::Find<EventManager>()) {
            languageListener_ = GameEventHandler::Handler(
                [self = Ref<LocalizedUiText>(this)](GameEventId, Ref<GameObject>, GameEventArgs*) {
                    if (self) self->Refresh();
                });
            bus->AddListener(languageListener_, GameEventId::LanguageChanged);
            listening_ = true;
        }
    }
    // Runs on every enabling, because a language change while the component was disabled was not
    // heard.
    Refresh();
}

void LocalizedUiText::OnDisable() {
    if (!listening_) return;
    // Cleared even if the root is gone, so a later enabling registers afresh.
    listening_ = false;
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>()) bus->RemoveListener(languageListener_, GameEventId::LanguageChanged);
}

void LocalizedUiText::Refresh() {
    if (!text) return;
    if (const InGameUIFonts* fonts = InGameUIFonts::OfManager()) {
        // Style 0 takes ttfOther, styles 1 and 2 share ttfStyle2, and any other value, such as 3,
        // leaves the font as it is.
        const int style = fontStyle ? fontStyle->style : 0;
        if (style == 0) text->set_font(fonts->ttfOther);
        else if (style == 1 || style == 2) text->set_font(fonts->ttfStyle2);
    }
    const std::string localised = LocalisedText(key);
    text->set_text(localised.empty() ? key : localised);
}

// ---- SystemLanguageText ----

void LanguageText::Reflect(Reflector& r) {
    r.Field("text", text);
    r.Field("font", font);
}

void SystemLanguageText::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("texts", texts);
}

void SystemLanguageText::Awake() { textComponent = GetComponent<Text>(); }

// A slot is a position in the reflected texts array, so German reads entry 1. Reordering the Slot
// enum would attach the authored texts to other languages. Every result lies below SlotCount,
// which lets Apply index without a check.
SystemLanguageText::Slot SystemLanguageText::SlotFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese: return Chinese;
        case SystemLanguage::Danish: return Danish;
        case SystemLanguage::Dutch: return Dutch;
        case SystemLanguage::Finnish: return Finnish;
        case SystemLanguage::French: return French;
        case SystemLanguage::German: return German;
        case SystemLanguage::Italian: return Italian;
        case SystemLanguage::Japanese: return Japanese;
        case SystemLanguage::Korean: return Korean;
        case SystemLanguage::Norwegian: return Norwegian;
        case SystemLanguage::Polish: return Polish;
        case SystemLanguage::Portuguese: return Portuguese;
        case SystemLanguage::Russian: return Russian;
        case SystemLanguage::Spanish: return Spanish;
        case SystemLanguage::Swedish: return Swedish;
        default: return Default;
    }
}

void SystemLanguageText::Apply() {
    if (!textComponent) return;
    const LanguageText& pair = texts[size_t(SlotFor(Application::systemLanguage()))];
    // The pair is shown as authored: an empty text or a null font is not replaced by the default
    // pair.
    textComponent->set_text(pair.text);
    textComponent->set_font(pair.font);
}

// ---- FrontEndResources ----

Ref<Font> FrontEndResources::Load(const std::string& name) {
    // The name is relative to the font folder, so "Title" loads "Fonts/Title". A caller must be
    // ready for a null font, since a failed load is only logged.
    const Ref<Font> font = Resources::Load<Font>(std::string(kFontFolder) + name);
    if (!font) DebugLog::Log("front-end font missing: " + name);
    return font;
}

}  // namespace game
