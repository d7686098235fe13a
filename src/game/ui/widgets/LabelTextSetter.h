#pragma once
// The localised texts of the interface:
// - LabelTextSetter fills a widget-kit label from a key, after a prefix of prompt tokens
//   (popup and menu captions);
// - LocalizedUiText keeps a screen-space text in the current language and its font, and
//   follows the language while enabled;
// - SystemLanguageText shows one of sixteen authored texts by the device's language, before
//   any game language is chosen;
// - FrontEndResources loads a language's fonts from the resources.
// A key without an entry in the current language shows as the key itself.
#include <array>
#include <string>

#include "engine/io/Application.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
}

namespace game {

class LabelFontStyle;

// The key's text in the current language; the key itself without one or without the
// localisation manager.
std::string LocalisedText(const std::string& key);
// A key's display name (upper case, as the input names give it) in the current language: the
// English name is the key of the language tables.
std::string LocalisedKeyName(int keyCode);

class LabelTextSetter : public MonoBehaviour {
    ENGINE_COMPONENT(LabelTextSetter, MonoBehaviour)
public:
    static constexpr const char* kNoLabelError = "LabelTextSetter: no label on the object";

    void Reflect(Reflector& r) override;

    // Stores the key and the prefix and sets the label to the substituted prefix followed by
    // the key's text (upper-cased, then substituted, when the switches say so). Without a label:
    // an error line, nothing set.
    void SetText(const std::string& key, const std::string& prefix, bool alternateGlyphs);
    // The stored key again, with no prefix (after a language change).
    void ApplyText();

    std::string key;
    std::string prefix;
    bool substituteTokens = false;
    bool upperCase = false;
};

class LocalizedUiText : public MonoBehaviour {
    ENGINE_COMPONENT(LocalizedUiText, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    const std::string& get_Key() const { return key; }
    void set_Key(const std::string& value) { key = value; }
    // The font of the current language for the label's style (kept without the in-game UI
    // manager), then the key's text (the key when the text is empty).
    void Refresh();
    virtual void CacheComponents();

    std::string key;
    Ref<Text> text;
    Ref<LabelFontStyle> fontStyle;

protected:
    void Awake() override { CacheComponents(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    EventSubscription events_;
};

// One authored text and its font.
struct LanguageText {
    void Reflect(Reflector& r);
    std::string text;
    Ref<Font> font;
};

class SystemLanguageText : public MonoBehaviour {
    ENGINE_COMPONENT(SystemLanguageText, MonoBehaviour)
public:
    enum Slot : int {
        Default, German, French, Italian, Spanish, Japanese, Russian, Portuguese,
        Korean, Dutch, Polish, Danish, Swedish, Finnish, Norwegian, Chinese, SlotCount
    };

    void Reflect(Reflector& r) override;
    // Shows the pair of the device's language; every language without a pair of its own
    // (English among them) shows the default pair.
    void Apply();
    static Slot SlotFor(SystemLanguage language);

    std::array<LanguageText, SlotCount> texts{};
    Ref<Text> textComponent;

protected:
    void Awake() override;
    void Start() override { Apply(); }
};

class FrontEndResources {
public:
    static constexpr const char* kFontFolder = "Fonts/";
    // The font resource of that name in the font folder; null (a log line) when absent.
    static Ref<Font> Load(const std::string& name);
};

}  // namespace game
