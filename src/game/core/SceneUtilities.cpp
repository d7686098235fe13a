/*
 * Keeps four border objects on the camera's view edges, runs a timed pause, shows localised label
 * text and loads a level on a click. The layout works out its depth from the scene at every pass,
 * so a moved camera or top object takes effect at the next late update. The pause routine and the
 * pause menu share one static flag, and the label reads its key once at start and looks it up
 * again on every refresh.
 */
#include "game/core/SceneUtilities.h"

#include "engine/io/Application.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "kits/widgets/UILabel.h"

namespace game {

void ScreenEdgeLayout::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("top", top);
    r.Field("bottom", bottom);
    r.Field("right", right);
    r.Field("left", left);
    r.Field("depth", depth);
    r.Field("camera", camera);
    r.Field("marginX", marginX);
    r.Field("marginY", marginY);
}

Vector3 ScreenEdgeLayout::ViewCornerAtDepth(const Ref<Camera>& camera, float worldZ) {
    // The viewport depth is a distance from the camera along z: a camera at z -10 and a worldZ of
    // 0 give 10.
    Vector3 corner = camera->ViewportToWorldPoint(Vector3(1.0f, 1.0f, worldZ - camera->transform()->position().z));
    corner.z = 0.0f;
    return corner;
}

void ScreenEdgeLayout::Start() {
    depth = top->transform()->position().z - camera->transform()->position().z;
}

void ScreenEdgeLayout::Layout() {
    depth = top->transform()->position().z - camera->transform()->position().z;
    const Vector3 lowerLeft = camera->ViewportToWorldPoint(Vector3(0.0f, 0.0f, depth));
    const Vector3 upperRight = camera->ViewportToWorldPoint(Vector3(1.0f, 1.0f, depth));
    const Vector3 own = transform()->position();
    // With a border size of 0.5 the inset is 0.25, so a left view edge at x -8 and a margin of 0.1
    // put the left object at -7.65.
    const float inset = kBorderSize * 0.5f;
    auto place = [](const Ref<GameObject>& object, float x, float y) {
        const Ref<Transform> t = object->transform();
        t->set_position(Vector3(x, y, t->position().z));
    };
    place(left, lowerLeft.x + inset + marginX, own.y);
    place(right, upperRight.x - inset - marginX, own.y);
    place(top, own.x, upperRight.y - inset - marginY);
    place(bottom, own.x, lowerLeft.y + inset + marginY);
}

Coroutine BriefPauseRoutine::Create() {
    co_await WaitForSeconds(1.0f);
    set_MenusDisabled(true);
    // Without a manager only the flag changes, and the frame waits still run.
    if (GameManager::get_HasInstance()) GameManager::get_Instance()->SetPaused(true, true);
    co_await WaitForEndOfFrame();
    for (int i = 0; i < 3; ++i) co_await WaitForEndOfFrame();
    set_MenusDisabled(false);
    if (GameManager::get_HasInstance()) GameManager::get_Instance()->SetPaused(false, true);
}

void LocalizedLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Refresh", &LocalizedLabel::Refresh);
}

void LocalizedLabel::Start() {
    label_ = gameObject()->GetComponent<kits::widgets::UILabel>();
    // The key must be read before Refresh, which overwrites the label's text with the translation.
    if (label_) key_ = label_->text();
    Refresh();
}

void LocalizedLabel::Refresh() {
    if (!label_) return;
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    label_->SetText(localisation != nullptr ? localisation->GetString(key_) : key_);
}

void LevelLoadButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("levelName", levelName);
    r.Method("OnClick", &LevelLoadButton::OnClick);
}

void LevelLoadButton::OnClick() {
    // An empty reference is searched for again at each click.
    if (!hidden_) hidden_ = GameObject::Find(kHiddenObjectName);
    // A scene without the object still loads its level.
    if (hidden_) hidden_->SetActive(false);
    Application::LoadLevel(levelName);
}

}  // namespace game
