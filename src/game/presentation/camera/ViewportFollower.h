#pragma once
// Keeps a UI element over a level object: each frame the object is projected through the camera
// that renders it and the element placed at the same point of the screen under the UI camera
// (the same viewport point when both fill the screen; inside the picture of a letterboxed one);
// its widgets hide while the object is off screen and, kept inside the picture, while they would
// stick out of it. Its two tweens swap as the game pauses (event 43) and resumes (44). Its
// creator sets the target right after making it; started without one, or once the target is
// gone, the element removes itself.
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "kits/widgets/UITweener.h"

namespace game {

class ViewportFollower : public MonoBehaviour {
    ENGINE_COMPONENT(ViewportFollower, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<Transform> get_Target() const { return target; }
    void set_Target(const Ref<Transform>& t) { target = t; }
    bool get_OnScreen() const { return onScreen; }
    Ref<Camera> get_WorldCamera() const { return worldCamera; }
    Ref<Camera> get_UiCamera() const { return uiCamera; }

    // The first enabled camera whose culling mask holds the layer, or null.
    static Ref<Camera> FindCameraForLayer(int layer);

    Ref<kits::widgets::UITweener> pauseTween;
    Ref<kits::widgets::UITweener> playTween;
    Ref<Transform> target;
    // The element shows only while all of it lies inside the world camera's picture.
    bool keepInsidePicture = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPauseEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void ShowWidgets(bool shown);
    // Every widget of the element lies inside the world camera's picture.
    bool ElementInsidePicture() const;

    Ref<Transform> ownTransform;
    Ref<Camera> worldCamera;
    Ref<Camera> uiCamera;
    float viewportX = 0.0f, viewportY = 0.0f, viewportZ = 0.0f;
    bool onScreen = true;
    EventSubscription events_;
};

}  // namespace game
