#pragma once
// The touch stick: follows one finger through the widget kit's event camera, measures how far
// it is from the base, shapes that with the response curve the option selects and moves the
// knob. Once it follows a finger, other touches do not move it while two or more are down; it
// forgets the finger when its base is hidden.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"
#include "kits/widgets/EventDelegate.h"

namespace kits::widgets {
class UIWidget;
}  // namespace kits::widgets

namespace game {

class TouchPanelVisual;

struct StickDeflection {
    Vector2 output;             // direction times the response curve
    Vector2 knobDisplacement;   // direction times the finger's distance in radii, at most 1
    bool beyondLimit = false;   // the finger is more than limitScale radii from the base
    Vector2 overflow;           // the part of the finger's distance past that limit
};

class TouchStickWidget : public MonoBehaviour {
    ENGINE_COMPONENT(TouchStickWidget, MonoBehaviour)
public:
    static constexpr int kNoTouch = -100;

    void Reflect(Reflector& r) override;

    void Show(bool on);
    // Half the widget's width, from UI units into screen pixels.
    void UpdateRadius();
    // At most once a frame: the kit's last event position, unless another finger's event came
    // while this stick follows one and two or more touches are down.
    void RefreshTouchPosition();
    void UpdateOffset();
    // The stick object's position on screen (pixels).
    Vector2 BaseCentre() const;
    // The kit's press notification (also what the controls call to start the stick).
    void OnPress(bool pressed);
    void Press() { OnPress(true); }
    void Drag();
    void OnDrag(Vector2 delta);
    void Refresh();
    void Recentre();
    StickDeflection ComputeDeflection() const;
    void UpdateKnob();

    Vector2 get_TouchPosition() const { return touchPosition; }
    void set_TouchPosition(Vector2 p) { touchPosition = p; }
    Vector2 get_Offset() const { return offset; }
    void set_Offset(Vector2 o) { offset = o; }
    void ClearOffset() { offset = Vector2::zero; }
    bool get_Pressed() const { return pressed; }
    void set_Pressed(bool p) { pressed = p; }
    Ref<Camera> get_UiCamera() const { return uiCamera; }
    void set_UiCamera(const Ref<Camera>& c) { uiCamera = c; }
    int get_ResponseCurveIndex() const { return responseCurveIndex; }
    void set_ResponseCurveIndex(int index) { responseCurveIndex = index; }
    Ref<TouchPanelVisual> get_Visual() const { return visual; }
    bool get_VisualShown() const;
    float get_Radius() const { return radius; }
    void set_Radius(float r) { radius = r; }
    int get_TouchId() const { return touchId; }

    Ref<GameObject> knob;
    Ref<GameObject> hiddenAtStart;
    // A rect whose height in UI units covers the screen's height (the screen-wide area).
    Ref<kits::widgets::UIWidget> referenceRect;
    Ref<Transform> baseTransform;
    std::vector<AnimationCurve> responseCurves;
    float limitScale = 1.25f;
    kits::widgets::EventDelegateList onPress;
    kits::widgets::EventDelegateList onRelease;
    kits::widgets::EventDelegateList onDrag;

protected:
    void Awake() override;
    void Start() override;

private:
    // The height in UI units that covers the screen.
    float ScreenHeightUnits() const;
    float BaseScaleY() const;

    float radius = 0.0f;
    Ref<TouchPanelVisual> visual;
    Ref<kits::widgets::UIWidget> widget;
    Ref<TouchPanelVisual> baseVisual;
    int lastFrame = -1;
    int touchId = kNoTouch;
    int responseCurveIndex = 1;
    Ref<Camera> uiCamera;
    Vector2 touchPosition;
    bool pressed = false;
    Vector2 offset;
};

}  // namespace game
