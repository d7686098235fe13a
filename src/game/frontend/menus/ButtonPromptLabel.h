#pragma once
// The controls legend of a menu panel: a picture of which key does what. At each show of its
// panel it looks at the device of the panel's player: for the keyboard (or no device) the
// keyboard picture, with the names of the keys bound now to ten actions written into its labels
// (so a remapped key shows at the next show); for any other device the labels are hidden behind
// the controller picture. The pictures come per language; a language without a set takes the
// first set.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"

namespace game {

class InputController;
class MenuPanel;

// The legend's sprites of one language.
struct PromptPictureSet {
    static constexpr const char* kDefaultLanguageCode = "en";

    std::string languageCode = kDefaultLanguageCode;
    std::string controllerPicture;
    std::string keyboardPicture;
    // The controller picture while the interface's developer prompt flag is set.
    std::string controllerPictureAlt;

    void Reflect(Reflector& r);
};

class ButtonPromptLabel : public MonoBehaviour {
    ENGINE_COMPONENT(ButtonPromptLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The panel's shown callback.
    void Refresh(Ref<MenuPanel> shownPanel);
    // Every label below the legend, inactive ones too, (de)activated.
    void SetLabelsVisible(bool visible);
    // The set of the current language: the first whose code matches, else the first; none
    // when there are none.
    const PromptPictureSet* FindPictureSet() const;

    // Fields, in declared order.
    Ref<MenuPanel> panel;
    Ref<kits::widgets::UISprite> picture;
    std::vector<PromptPictureSet> pictureSets;
    Ref<kits::widgets::UILabel> axis11PositiveLabel;
    Ref<kits::widgets::UILabel> axis11NegativeLabel;
    Ref<kits::widgets::UILabel> axis10NegativeLabel;
    Ref<kits::widgets::UILabel> axis10PositiveLabel;
    Ref<kits::widgets::UILabel> button1Label;
    Ref<kits::widgets::UILabel> button2Label;
    Ref<kits::widgets::UILabel> button3Label;
    Ref<kits::widgets::UILabel> button5Label;
    Ref<kits::widgets::UILabel> button19Label;
    Ref<kits::widgets::UILabel> button16Label;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteKeyNames(const InputController& device);
};

}  // namespace game
