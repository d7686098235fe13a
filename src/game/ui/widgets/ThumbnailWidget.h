#pragma once
// The button entry of the menu panels: the command, argument and child panel an activation
// reads, the lock that makes activation do nothing and greys the entry, and the visuals of a
// picture button: a picture loaded by name (the locked or unlocked variant), its frame, a fill
// that shows while the content is available, and the lock, pending and ready icons. Highlighting
// tints the entry's sprites, plays its tweens and either lifts the panel under it above the
// entries highlighted before (class-wide depth counter from 100) or shadows its labels and tints
// its button colour (cyan, grey while locked).
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanelItem.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"

namespace game {

class ThumbnailWidget : public MenuPanelItem {
    ENGINE_COMPONENT(ThumbnailWidget, MenuPanelItem)
public:
    // Pictures load from Resources/<folder><name><suffix>.
    static constexpr const char* kThumbnailFolder = "Interface/Thumbnails/";
    static constexpr const char* kLockedSuffix = "_locked";
    static constexpr const char* kUnlockedSuffix = "_unlocked";
    static constexpr int kFirstDepth = 100;
    static constexpr int kFrameWidth = 120;
    // The locked greys of the tinted sprites and of the button colour.
    static constexpr Color kLockedGrey{0.3f, 0.3f, 0.3f, 1.0f};
    static constexpr Color kHighlightCyan{0.0f, 1.0f, 1.0f, 1.0f};

    void Reflect(Reflector& r) override;

    void SetAvailable(bool value);
    bool get_Available() const { return available; }
    void LoadTexture(const std::string& name);
    void SetLocked(bool value);
    // The item-selection message of the menu panel.
    void SetHighlighted(bool on);
    bool get_Highlighted() const { return highlighted_; }

    // The depth the next highlighted entry's panel takes.
    static int get_NextDepth() { return nextDepth_; }
    static void ResetClassState() { nextDepth_ = kFirstDepth; }

    // Its children hold the tinted sprites and the labels (the entry itself when unset).
    Ref<GameObject> visualRoot;
    Ref<kits::widgets::UILabel> titleLabel;
    Ref<kits::widgets::UILabel> subtitleLabel;
    Ref<kits::widgets::UITexture> picture;
    Ref<GameObject> readyIcon;
    Ref<GameObject> frameTween;
    Ref<GameObject> pictureTween;
    Ref<GameObject> lockIcon;
    Ref<GameObject> pendingIcon;
    Ref<kits::widgets::UIWidget> frame;
    Ref<kits::widgets::UIWidget> fill;
    int command = 0;
    int argument = 0;
    bool widenWhenFaded = true;
    bool resizeFrame = true;
    Ref<GameObject> childPanelPrefab;
    std::string pictureName;
    bool available = false;
    bool contentUnlocked = false;
    bool locked = false;
    // Keep the prefab's label font instead of the language's.
    bool keepFont = false;
    // Ignore highlight changes.
    bool frozen = false;

protected:
    void Start() override;

private:
    static void Show(const Ref<GameObject>& icon, bool shown) {
        if (icon) icon->SetActive(shown);
    }
    static void PlayTween(const Ref<GameObject>& holder, bool forward);

    bool highlighted_ = false;
    static inline int nextDepth_ = kFirstDepth;
};

}  // namespace game
