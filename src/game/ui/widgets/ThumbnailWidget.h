#pragma once
// The button entry of the menu panels: the command, argument and child panel an activation
// reads, the lock that makes activation do nothing, and the selection highlight (the entry's
// own tween plays towards the highlight; its labels take a white shadow while highlighted and
// not locked). The picture, icons and frame of the full entry are not here yet.
#include "game/core/Prelude.h"
#include "game/frontend/menus/MenuPanelItem.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"

namespace game {

class ThumbnailWidget : public MenuPanelItem {
    ENGINE_COMPONENT(ThumbnailWidget, MenuPanelItem)
public:
    void Reflect(Reflector& r) override;

    // The item-selection message of the menu panel.
    void SetHighlighted(bool on);
    bool get_Highlighted() const { return highlighted_; }

    // Its children hold the labels the highlight changes (the entry itself when unset).
    Ref<GameObject> visualRoot;
    Ref<kits::widgets::UILabel> titleLabel;
    int command = 0;
    int argument = 0;
    Ref<GameObject> childPanelPrefab;
    bool locked = false;
    // Ignore highlight changes.
    bool frozen = false;

    // The least the insight menus need of the picture entry: its lock, its ready mark (the
    // marker object shows while available), its picture and its second line.
    static constexpr const char* kPicturePrefix = "Insights/Thumbnails/";
    static constexpr const char* kPictureSuffix = "_thumb";
    void SetLocked(bool value) { locked = value; }
    void SetAvailable(bool value);
    bool get_Available() const { return available_; }
    // The picture becomes the resource of that name under the prefix (none when missing).
    void LoadTexture(const std::string& name);
    Ref<GameObject> availableMarker;
    Ref<kits::widgets::UITexture> picture;
    Ref<kits::widgets::UILabel> subtitleLabel;

private:
    bool highlighted_ = false;
    bool available_ = false;
};

}  // namespace game
