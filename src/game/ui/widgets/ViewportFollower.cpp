/*
 * Keeps a UI element over a world object: Update projects the target through the camera that draws
 * its layer, then places the element at the same viewport point of the camera that draws the
 * element's own layer. Start picks both cameras once and subscribes to the pause events, which
 * swap the two tweens. Losing the target destroys the element, and OnDestroy ends the
 * subscription.
 */
#include "game/ui/widgets/ViewportFollower.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "kits/widgets/UIWidget.h"

namespace game {

void ViewportFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pauseTween", pauseTween);
    r.Field("playTween", playTween);
    r.Field("target", target);
}

// A layer is one bit of a 32-bit mask, so the range check keeps the shift valid: layer 5 tests the
// bit worth 32. The first enabled camera that draws the layer wins.
Ref<Camera> ViewportFollower::FindCameraForLayer(int layer) {
    if (layer < 0 || layer > 31) return {};
    for (const Ref<Camera>& camera : Camera::allCameras())
        if (camera && camera->isActiveAndEnabled() && (camera->cullingMask() & int(1u << layer)) != 0) return camera;
    return {};
}

void ViewportFollower::Start() {
    if (!target) {
        Object::Destroy(gameObject());
        return;
    }
    ownTransform = transform();
    worldCamera = FindCameraForLayer(target->gameObject()->layer());
    uiCamera = FindCameraForLayer(gameObject()->layer());
    if (!GameRoot::get_HasInstance()) return;
    EventManager* bus = EventManager::Get();
    if (bus == nullptr) return;
    // Held by reference: the bus may outlive this element.
    handler_ = CES2LiveHandler<GameEventHandler>(this, &ViewportFollower::OnPauseEvent);
    bus->AddListener(handler_, GameEventId::GamePaused);
    bus->AddListener(handler_, GameEventId::GameResumed);
}

void ViewportFollower::StopListening() {
    if (!handler_) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        bus->RemoveListener(handler_, GameEventId::GamePaused);
        bus->RemoveListener(handler_, GameEventId::GameResumed);
    }
    // An empty handler makes a second call return at once.
    handler_ = {};
}

void ViewportFollower::OnDestroy() {
    StopListening();
    MonoBehaviour::OnDestroy();
}

void ViewportFollower::Update() {
    if (!target) {
        Object::Destroy(gameObject());
        return;
    }
    if (!worldCamera) return;
    const Vector3 point = worldCamera->WorldToViewportPoint(target->position());
    viewportX = point.x;
    viewportY = point.y;
    viewportZ = point.z;
    const bool visible = point.z > 0.0f && point.x > 0.0f && point.x < 1.0f && point.y > 0.0f && point.y < 1.0f;
    // Widgets are switched only when visibility flips, which saves walking the children every
    // frame.
    if (visible != onScreen) {
        onScreen = visible;
        ShowWidgets(visible);
    }
    if (!onScreen || !uiCamera) return;
    Vector3 placed = uiCamera->ViewportToWorldPoint(point);
    // The target's depth went into the conversion; flattening z keeps the element on the plane z =
    // 0.
    placed.z = 0.0f;
    ownTransform->set_position(placed);
}

void ViewportFollower::ShowWidgets(bool shown) {
    for (const Ref<kits::widgets::UIWidget>& widget : gameObject()->GetComponentsInChildren<kits::widgets::UIWidget>(true))
        widget->set_enabled(shown);
}

void ViewportFollower::OnPauseEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) {
    const bool paused = id == GameEventId::GamePaused;
    // A pause runs pauseTween with Play(false); a resume runs playTween with Play(true).
    const Ref<kits::widgets::UITweener> off = paused ? playTween : pauseTween;
    const Ref<kits::widgets::UITweener> on = paused ? pauseTween : playTween;
    if (off) off->set_enabled(false);
    if (!on) return;
    on->set_enabled(true);
    on->Play(!paused);
}

}  // namespace game
