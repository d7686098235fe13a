#pragma once
// The credits page of the front-end menus: it puts a text asset into a label, scales the
// label's font and the scrolling time to the screen height, scrolls the label up from half a
// screen below to past the top, and closes its menu panel (with the closing sound) when the
// scroll has finished. A closing panel that carries it also hides the developer widget on the
// title level.
#include "engine/object/Component.h"
#include "engine/scene/Resources.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanelHooks.h"
#include "kits/widgets/UILabel.h"

namespace kits::widgets {
class UIFont;
}

namespace game {

class CreditsScreen : public MonoBehaviour, public IMenuPanelHooks {
    ENGINE_COMPONENT(CreditsScreen, MonoBehaviour)
public:
    static constexpr float kDefaultScrollSeconds = 60.0f;
    static constexpr float kDefaultReferenceHeight = 1080.0f;

    void Reflect(Reflector& r) override;
    // The scroll's finished callback: the panel closes (only while active).
    void OnScrollFinished();
    // Closed back to its parent over the title: the developer widget hides.
    void OnPanelClosedToParent() override;

    Ref<TextAsset> creditsText;
    Ref<kits::widgets::UILabel> label;
    bool isActive = true;
    float scrollDuration = kDefaultScrollSeconds;
    Ref<kits::widgets::UIFont> font;
    float referenceHeight = kDefaultReferenceHeight;

protected:
    void Start() override;
};

}  // namespace game
