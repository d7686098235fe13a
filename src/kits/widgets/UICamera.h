#pragma once
// The widget kit's event camera: turns the engine's mouse and touch input into widget events.
// Each frame (in its Update, after input sampling) the first enabled UICamera hit-tests the
// pointers against the touchable widgets of the last layout pass on the event layers (the
// layers its camera renders, within eventReceiverMask) and sends, by name, to the hit object
// (registered methods only, receivers optional):
//   OnHover(bool)      the mouse enters / leaves an object (no button held)
//   OnPress(bool)      a button or finger goes down on / comes up from the object it pressed
//   OnSelect(bool)     a press moves the selection to another object
//   OnDragStart(), OnDrag(Vector2 delta), OnDragEnd()   after the pointer moved past the drag threshold
//   OnClick()          released over the object it pressed, without moving past the click threshold
//   OnDoubleClick()    a second click within 0.25 s
//   OnScroll(float)    the wheel turns over the hovered object
// While a notification runs, lastEventPosition and currentTouchID describe its pointer: the
// mouse buttons are -1 (left), -2 (right) and -3 (middle), fingers their finger ids. A
// handler may destroy the object (or its panel), at once or at the end of the frame: the
// remaining notifications to it are skipped. With touches on the screen the mouse is ignored
// for that frame (touch screens also report a mouse). A point where a canvas paints a raycast
// target over the topmost widget (by the shared UI order, engine/ui/UiLayering.h) is the
// canvas's: the widgets under it hear nothing.
#include <any>
#include <string>
#include <vector>

#include "engine/math/LayerMask.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace kits::widgets {

using engine::Ref;
using engine::Vector2;

class UICamera : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UICamera, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    engine::LayerMask eventReceiverMask{-1};
    bool useMouse = true;
    bool useTouch = true;
    // Keeps the camera orthographic and sized to its root (one UI unit on screen as the root says).
    bool fitCameraToRoot = true;
    float mouseDragThreshold = 4.0f;
    float mouseClickThreshold = 10.0f;
    float touchDragThreshold = 10.0f;
    float touchClickThreshold = 40.0f;

    Ref<engine::Camera> cachedCamera() const { return GetComponent<engine::Camera>(); }
    // The layers this camera takes events on.
    int eventMask() const;

    // The event camera state.
    static Vector2 lastEventPosition();
    static int currentTouchID();
    // Fingers on the screen plus mouse buttons held.
    static int touchCount();
    static Ref<engine::GameObject> selectedObject();
    // Moves the selection (OnSelect(false) to the old object, OnSelect(true) to the new one).
    static void set_selectedObject(const Ref<engine::GameObject>& go);
    static Ref<engine::GameObject> hoveredObject();
    // The object the current pointer pressed (during its notifications), or null.
    static Ref<engine::GameObject> pressedObject();
    static bool isDragging();
    // The camera that processes input (the first enabled one), or null.
    static Ref<UICamera> eventCamera();
    static std::vector<Ref<UICamera>> list();
    // The first enabled UI camera whose camera renders the layer, or null.
    static Ref<UICamera> FindCameraForLayer(int layer);

    // The topmost touchable widget's object under a screen point on the event layers; null
    // where a canvas's raycast target lies over it.
    static Ref<engine::GameObject> Raycast(const Vector2& screenPoint);
    // Sends a notification by name (receivers optional); a fault in a handler is logged.
    static void Notify(const Ref<engine::GameObject>& go, const std::string& method, std::any argument = {});

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FitCamera();
    void ProcessInput();
};

}  // namespace kits::widgets
