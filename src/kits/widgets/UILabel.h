#pragma once
// The widget kit's text label: a component holding the text it shows. The window front end
// does not draw widgets yet; the text is data that game code and tests read.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Delegate.h"

namespace kits::widgets {

class UILabel : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UILabel, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    const std::string& text() const { return text_; }
    void set_text(const std::string& text) { text_ = text; }
    // The kit's older name for set_text.
    void SetText(const std::string& text) { set_text(text); }

private:
    std::string text_;
};

// Relabels the label on its object from the kit's localisation: on enable, and whenever a
// language is installed.
class UILocalize : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UILocalize, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    const std::string& key() const { return key_; }
    void set_key(const std::string& key) { key_ = key; }
    // Sets the label's text to the key's text in the installed language.
    void OnLocalize();

protected:
    void OnEnable() override { OnLocalize(); }

private:
    std::string key_;
};

}  // namespace kits::widgets
