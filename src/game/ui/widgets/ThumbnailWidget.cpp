#include "game/ui/widgets/ThumbnailWidget.h"

#include "engine/object/Reflection.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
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
    r.Field("availableMarker", availableMarker);
    r.Field("picture", picture);
    r.Field("subtitleLabel", subtitleLabel);
}

void ThumbnailWidget::SetAvailable(bool value) {
    available_ = value;
    if (availableMarker) availableMarker->SetActive(value);
}

void ThumbnailWidget::LoadTexture(const std::string& name) {
    if (!picture) return;
    picture->set_mainTexture(Resources::Load<Texture>(kPicturePrefix + name + kPictureSuffix));
}

void ThumbnailWidget::SetHighlighted(bool on) {
    if (frozen) return;
    highlighted_ = on;
    if (const Ref<kits::widgets::UITweener> tween = GetComponent<kits::widgets::UITweener>()) tween->Play(on);
    const Ref<GameObject> root = visualRoot ? visualRoot : gameObject();
    SetLabelShadows(*root, on && !locked);
}

}  // namespace game
