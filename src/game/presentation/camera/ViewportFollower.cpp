/*
 * Start picks one camera by the target's layer and one by the element's own layer, then subscribes
 * to the pause events. Update projects the target through the first camera, places the element
 * through the second and switches the widgets when the visibility changes. OnDestroy ends the
 * subscription.
 */
#include "game/presentation/camera/ViewportFollower.h"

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
    r.Field("keepInsidePicture", keepInsidePicture);
}

Ref<Camera> ViewportFollower::FindCameraForLayer(int layer) {
    // Layers are bits of a 32-bit mask; a shift by a negative count or by 32 and more would be
    // undefined.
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
    // Without a game root or an event bus the element still follows its target and just misses the
    // tween swap.
    if (!GameRoot::get_HasInstance()) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    // Held by reference: the bus may outlive this element.
    handler_ = CES2LiveHandler<GameEventHandler>(this, &ViewportFollower::OnPauseEvent);
    bus->AddListener(handler_, GameEventId::GamePaused);
    bus->AddListener(handler_, GameEventId::GameResumed);
}

void ViewportFollower::StopListening() {
    // An empty handler means that Start never subscribed or that the listeners are already
    // removed, so a repeated call does nothing.
    if (!handler_) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        bus->RemoveListener(handler_, GameEventId::GamePaused);
        bus->RemoveListener(handler_, GameEventId::GameResumed);
    }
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
    // The depth test is needed because a point behind the camera can also project to x and y
    // between 0 and 1.
    const bool inView = point.z > 0.0f && point.x > 0.0f && point.x < 1.0f && point.y > 0.0f && point.y < 1.0f;
    bool visible = inView;
    if (inView && uiCamera) {
        // The same point of the screen: a letterboxed world camera's viewport is a part of the UI
        // camera's, so the viewport point is carried over through the screen's pixels.
        const Rect world = worldCamera->pixelRect(), ui = uiCamera->pixelRect();
        // Example: a world picture 600 pixels high starting at y = 60, under a UI camera 720 high
        // from 0, takes point.y = 0.5 to pixel 360 and so to 0.5, but point.y = 1 to pixel 660 and
        // so to about 0.917. A UI rectangle without width or height keeps the world value instead
        // of dividing by zero.
        const Vector3 onUi(ui.width > 0.0f ? (world.x + point.x * world.width - ui.x) / ui.width : point.x,
                           ui.height > 0.0f ? (world.y + point.y * world.height - ui.y) / ui.height : point.y, point.z);
        Vector3 placed = uiCamera->ViewportToWorldPoint(onUi);
        placed.z = 0.0f;
        ownTransform->set_position(placed);
        // Kept inside the picture, an element that would stick out of it (into a letterbox bar,
        // or off the screen's edge) waits hidden until it fits again.
        if (keepInsidePicture) visible = ElementInsidePicture();
    }
    if (visible != onScreen) {
        onScreen = visible;
        ShowWidgets(visible);
    }
}

// Needs both cameras, which Update has checked, and has to run after the element is placed, since
// it measures the corners where they now stand.
bool ViewportFollower::ElementInsidePicture() const {
    const Rect picture = worldCamera->pixelRect();
    for (const Ref<kits::widgets::UIWidget>& widget : gameObject()->GetComponentsInChildren<kits::widgets::UIWidget>(true)) {
        // The object's active state is tested, not the widget's enabled flag, so an element hidden
        // by ShowWidgets is still measured and can come back.
        if (!widget->gameObject()->activeInHierarchy()) continue;
        for (const Vector3& corner : widget->worldCorners()) {
            const Vector3 at = uiCamera->WorldToScreenPoint(corner);
            if (at.x < picture.x || at.y < picture.y || at.x > picture.xMax() || at.y > picture.yMax()) return false;
        }
    }
    return true;
}

void ViewportFollower::ShowWidgets(bool shown) {
    for (const Ref<kits::widgets::UIWidget>& widget : gameObject()->GetComponentsInChildren<kits::widgets::UIWidget>(true))
        widget->set_enabled(shown);
}

void ViewportFollower::OnPauseEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) {
    const bool paused = id == GameEventId::GamePaused;
    // A pause disables playTween and calls Play(false) on pauseTween; a resume disables pauseTween
    // and calls Play(true) on playTween. Either tween may be unset.
    const Ref<kits::widgets::UITweener> off = paused ? playTween : pauseTween;
    const Ref<kits::widgets::UITweener> on = paused ? pauseTween : playTween;
    if (off) off->set_enabled(false);
    if (!on) return;
    on->set_enabled(true);
    on->Play(!paused);
}

}  // namespace game
