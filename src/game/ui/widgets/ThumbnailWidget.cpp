/*
 * Shows a thumbnail's picture, icons and highlight from a few flags. Start applies the reflected
 * availability and picture, then swaps the label fonts unless told to keep them. contentUnlocked
 * links the setters: SetLocked writes it, while SetAvailable and LoadTexture read it to choose
 * icons and the picture's suffix, so it has to be set before they run. The grey look in
 * SetHighlighted follows the separate field locked.
 */
#include "game/ui/widgets/ThumbnailWidget.h"

#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UIPanel.h"

namespace game {

using kits::widgets::UIButtonColor;
using kits::widgets::UILabel;
using kits::widgets::UIPanel;
using kits::widgets::UISprite;
using kits::widgets::UITweener;

void ThumbnailWidget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("visualRoot", visualRoot);
    r.Field("titleLabel", titleLabel);
    r.Field("subtitleLabel", subtitleLabel);
    r.Field("picture", picture);
    r.Field("readyIcon", readyIcon);
    r.Field("frameTween", frameTween);
    r.Field("pictureTween", pictureTween);
    r.Field("lockIcon", lockIcon);
    r.Field("pendingIcon", pendingIcon);
    r.Field("frame", frame);
    r.Field("fill", fill);
    r.Field("command", command);
    r.Field("argument", argument);
    r.Field("widenWhenFaded", widenWhenFaded);
    r.Field("resizeFrame", resizeFrame);
    r.Field("childPanelPrefab", childPanelPrefab);
    r.Field("pictureName", pictureName);
    r.Field("available", available);
    r.Field("contentUnlocked", contentUnlocked);
    r.Field("locked", locked);
    r.Field("keepFont", keepFont);
    r.Field("frozen", frozen);
    r.Method("SetHighlighted", &ThumbnailWidget::SetHighlighted);
    r.Method("SetAvailable", &ThumbnailWidget::SetAvailable);
    r.Method("SetLocked", &ThumbnailWidget::SetLocked);
    r.Method("LoadTexture", &ThumbnailWidget::LoadTexture);
}

void ThumbnailWidget::Start() {
    // Comes before LoadTexture, which may change the frame's alpha that SetAvailable tests.
    SetAvailable(available);
    LoadTexture(pictureName);
    if (keepFont) return;
    const InGameUIFonts* fonts = InGameUIFonts::OfManager();
    if (fonts == nullptr || !fonts->fontDefault) return;
    if (titleLabel) titleLabel->set_bitmapFont(fonts->fontDefault);
    if (subtitleLabel) subtitleLabel->set_bitmapFont(fonts->fontDefault);
}

void ThumbnailWidget::SetAvailable(bool value) {
    available = value;
    if (fill) {
        fill->set_alpha(available ? 1.0f : 0.0f);
        if (frame && frame->alpha() < 1.0f && widenWhenFaded) {
            fill->leftAnchor.absolute = -25.0f;
            fill->rightAnchor.absolute = 25.0f;
            frame->ResetAnchors();
        }
    }
    Show(readyIcon, available && contentUnlocked);
    // While the content is locked the pending icon is left alone, because SetLocked has hidden it.
    // Unlocked but unavailable content shows pending and hides ready.
    if (contentUnlocked) Show(pendingIcon, !available);
}

void ThumbnailWidget::LoadTexture(const std::string& name) {
    if (name.empty()) {
        // An empty name collapses the frame to nothing but leaves any texture already on the
        // picture.
        if (picture && resizeFrame && frame) {
            frame->set_width(0);
            frame->set_alpha(0.0f);
            frame->leftAnchor.Set(0.0f, 0.0f);
            frame->rightAnchor.Set(0.0f, 0.0f);
            frame->ResetAnchors();
        }
        return;
    }
    // The suffix is chosen at load time; a later SetLocked does not reload the picture.
    const std::string path = std::string(kThumbnailFolder) + name + (contentUnlocked ? kUnlockedSuffix : kLockedSuffix);
    if (picture) picture->set_mainTexture(Resources::Load<Texture>(path));
    if (!resizeFrame || !frame) return;
    frame->set_width(kFrameWidth);
    // Both side anchors refer to the left edge, at offsets 0 and kFrameWidth, so the width stays
    // fixed whatever the size of the anchor's target. Top and bottom are inset by 5.
    frame->leftAnchor.Set(0.0f, 0.0f);
    frame->rightAnchor.Set(0.0f, float(kFrameWidth));
    frame->bottomAnchor.absolute = 5.0f;
    frame->topAnchor.absolute = -5.0f;
    frame->ResetAnchors();
    frame->set_alpha(1.0f);
}

void ThumbnailWidget::SetLocked(bool value) {
    // Recorded before the icon check, so LoadTexture and SetAvailable see the new value even on a
    // widget without these icons.
    contentUnlocked = !value;
    if (!lockIcon || !pendingIcon) return;
    if (contentUnlocked) {
        // Unlocking hides only the lock; the ready and pending icons are next decided by
        // SetAvailable.
        Show(lockIcon, false);
        return;
    }
    Show(lockIcon, true);
    Show(pendingIcon, false);
    Show(readyIcon, false);
    if (titleLabel) titleLabel->leftAnchor.relative = 0.04f;
}

void ThumbnailWidget::PlayTween(const Ref<GameObject>& holder, bool forward) {
    if (!holder) return;
    // Only the first tweener on the holder is played; a missing holder or tweener is skipped.
    if (const Ref<UITweener> tween = holder->GetComponent<UITweener>()) tween->Play(forward);
}

void ThumbnailWidget::SetHighlighted(bool on) {
    // A frozen widget keeps its present look, whichever way the highlight was to change.
    if (frozen) return;
    highlighted_ = on;
    const Ref<GameObject> root = visualRoot ? visualRoot : gameObject();
    // The kit's sprites carry one colour: the tint is the first of the pair.
    for (const Ref<UISprite>& sprite : root->GetComponentsInChildren<UISprite>(true))
        if (sprite) sprite->set_color(locked ? kLockedGrey : Color::white);
    PlayTween(pictureTween, on);
    // An unavailable thumbnail's frame does not animate, though its picture and its own object
    // still do.
    if (available) PlayTween(frameTween, on);
    PlayTween(gameObject(), on);
    if (const Ref<UIPanel> panel = GetComponentInChildren<UIPanel>()) {
        // Each highlight takes the next depth, so the latest panel is drawn above those raised
        // earlier from this counter. Losing the highlight keeps the depth, and widgets with a
        // panel skip the shadow and button colours below.
        if (on) panel->set_depth(nextDepth_++);
        return;
    }
    SetLabelShadows(*root, on && !locked);
    const Ref<UIButtonColor> button = root->GetComponent<UIButtonColor>();
    if (!button) return;
    if (locked) {
        // The button's tween target is coloured if there is one, otherwise the root's own widget.
        if (const Ref<kits::widgets::UIWidget> target = button->tweenTarget ? button->tweenTarget->GetComponent<kits::widgets::UIWidget>()
                                                                              : root->GetComponent<kits::widgets::UIWidget>())
            target->set_color(Color::grey);
        button->set_defaultColor(kLockedGrey);
    } else {
        // The default colour is set first so that UpdateColor works from the new value.
        button->set_defaultColor(kHighlightCyan);
        button->UpdateColor(false);
    }
}

}  // namespace game
