#include "game/ui/widgets/ThumbnailWidget.h"

#include "engine/object/Reflection.h"
#include "kits/widgets/UITweener.h"

namespace game {

void ThumbnailWidget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("visualRoot", visualRoot);
    r.Field("titleLabel", titleLabel);
    r.Field("command", command);
    r.Field("argument", argument);
    r.Field("childPanelPrefab", childPanelPrefab);
    r.Field("locked", locked);
    r.Field("frozen", frozen);
    r.Method("SetHighlighted", &ThumbnailWidget::SetHighlighted);
}

void ThumbnailWidget::SetHighlighted(bool on) {
    if (frozen) return;
    highlighted_ = on;
    if (const Ref<kits::widgets::UITweener> tween = GetComponent<kits::widgets::UITweener>()) tween->Play(on);
    const Ref<GameObject> root = visualRoot ? visualRoot : gameObject();
    SetLabelShadows(*root, on && !locked);
}

}  // namespace game
