/*
 * Carries one input event from the input modules to the handlers. BaseEventData holds the event
 * system and a used flag; AxisEventData adds a direction, and PointerEventData adds the press,
 * hover, drag and click state of one pointer. The pointer modules keep a PointerEventData per
 * pointer id across frames and pass it to handlers by reference, so what one handler changes the
 * next one sees. Selection has no copy here: the event data reads and sets it through the event
 * system.
 */
#pragma once
// What the event system hands to handlers: the event data classes, raycast results and the
// handler interfaces a component implements to hear pointer, drag, scroll, selection and
// navigation events (ExecuteEvents finds them by these interfaces).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"

namespace engine {

class EventSystem;
class BaseInputModule;
class BaseRaycaster;
class Camera;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    float index = 0.0f;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    // Both ends must still be alive, so a stored hit turns invalid once its object or its
    // raycaster is destroyed.
    bool isValid() const { return module.IsAlive() && gameObject.IsAlive(); }
    void Clear() { *this = RaycastResult(); }
};

class BaseEventData {
public:
    explicit BaseEventData(const Ref<EventSystem>& eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    bool used() const { return used_; }
    // Marks the event as consumed. The flag stays set until Reset, which the pointer modules call
    // at the start of a pointer's processing because they reuse the same data object from frame to
    // frame.
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    Ref<EventSystem> eventSystem() const { return eventSystem_; }
    Ref<BaseInputModule> currentInputModule() const;
    // The event system's selection; setting it selects through the event system.
    Ref<GameObject> selectedObject() const;
    void set_selectedObject(const Ref<GameObject>& go);

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

enum class MoveDirection : int { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton : int { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState : int { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    using BaseEventData::BaseEventData;

    Ref<GameObject> pointerEnter;
    // The object that got the press (setting it keeps the previous one as lastPress).
    Ref<GameObject> pointerPress() const { return pointerPress_; }
    void set_pointerPress(const Ref<GameObject>& go);
    Ref<GameObject> lastPress() const { return lastPress_; }
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerClick;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects that were sent an enter and are still owed an exit. An entered chain is appended
    // from the target upwards, child before parent.
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position;
    // Movement in screen pixels since the pointer was last processed; a press sets it to zero.
    Vector2 delta;
    Vector2 pressPosition;
    // Unscaled time of the last press, not of the release; the next press compares against it to
    // count multiple clicks.
    float clickTime = 0.0f;
    int clickCount = 0;
    Vector2 scrollDelta;
    // When false, a drag begins on the first movement. Every press sets it back to true, so a
    // handler has to clear it after the press, for instance in OnInitializePotentialDrag.
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    Ref<Camera> enterEventCamera() const;
    Ref<Camera> pressEventCamera() const;
    std::string ToString() const;

private:
    Ref<GameObject> pointerPress_;
    Ref<GameObject> lastPress_;
};

// ---- handler interfaces ------------------------------------------------------------------

struct IEventSystemHandler {
    // The virtual destructor makes the interface polymorphic, so handlers can be found with
    // dynamic_cast.
    virtual ~IEventSystemHandler() = default;
};
// The handler interfaces inherit virtually, so a component that implements several of them has a
// single IEventSystemHandler base and its conversion to that base stays unambiguous.
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
struct IMoveHandler : virtual IEventSystemHandler {
    virtual void OnMove(AxisEventData& eventData) = 0;
};
struct ISubmitHandler : virtual IEventSystemHandler {
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
struct ICancelHandler : virtual IEventSystemHandler {
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace engine
