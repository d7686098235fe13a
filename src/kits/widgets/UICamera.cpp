/*
 * Turns touches and mouse buttons into messages to the widget under the pointer. Enabled cameras
 * join a shared set; the first active one reads the input, using the event masks of all active
 * ones together. ProcessInput feeds Press, Drag and Release, which work on one Pointer per finger
 * or button, find targets by Raycast and report through Notify. The static getters read the same
 * shared state, so it is filled in before a message goes out. Handlers may destroy objects, so
 * references are tested again between messages.
 */
#include "kits/widgets/UICamera.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiLayering.h"
#include "kits/widgets/EnabledSet.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {
namespace {

using engine::GameObject;
using engine::Input;

// One mouse button or finger.
struct Pointer {
    Ref<GameObject> pressed;
    Vector2 position;
    // The sum of the steps since the press, so a displacement and not a path length: 30 right and
    // then 30 left gives 0.
    Vector2 totalDelta;
    bool down = false;
    bool dragStarted = false;
};

struct Thresholds {
    float drag, click;
};

struct State {
    EnabledSet<UICamera> cameras;
    Vector2 lastEventPosition;
    int currentTouchID = -1;
    int touchCount = 0;
    Ref<GameObject> selected, hovered, pressed;
    bool dragging = false;
    Pointer mouse[3];
    std::map<int, Pointer> fingers;
    Ref<GameObject> lastClicked;
    float lastClickTime = -1e9f;
    // What the last hover raycast looked at: while the mouse, the event mask and the touchable
    // areas stay as they were, its answer stands.
    bool hoverKnown = false;
    Vector2 hoverPosition;
    int hoverMask = 0;
    uint64_t hoverAreas = 0;
};

State& state() {
    static State s;
    return s;
}

// The constant exists so that the lambda runs during static initialisation. In the Reset phase the
// whole state is replaced, the set of cameras included.
const bool resetHook = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { state() = State{}; });
    return true;
}();

int CombinedEventMask() {
    int mask = 0;
    for (const Ref<UICamera>& c : state().cameras.Live())
        if (c->isActiveAndEnabled()) mask |= c->eventMask();
    return mask;
}

// The touchable widgets' highest place under a point (topmost first among equals).
const WidgetDrawList::Hit* HighestOf(const std::vector<WidgetDrawList::Hit>& hits, engine::UiLayer& layer) {
    const WidgetDrawList::Hit* best = nullptr;
    for (const WidgetDrawList::Hit& h : hits) {
        const engine::UiLayer l = UiPaintOrder::WidgetLayer(h.layer, h.panelDepth);
        // Only a strictly higher place replaces the best, so the first hit wins among equals.
        // Without hits `layer` is left unwritten, so callers test the returned pointer first.
        if (best == nullptr || layer < l) {
            best = &h;
            layer = l;
        }
    }
    return best;
}

// The widget a press at the point goes to: the topmost touchable one, unless another UI system
// paints something that takes pointers over it there (a canvas dialog over a widget menu).
Ref<GameObject> TopWidget(const Vector2& pos, int mask) {
    if (mask == 0) return {};
    const std::vector<WidgetDrawList::Hit> hits = WidgetDrawList::HitTestAreas(pos, mask);
    engine::UiLayer layer;
    const WidgetDrawList::Hit* top = HighestOf(hits, layer);
    if (top == nullptr) return {};
    if (engine::UiPointerOwners::Covered(engine::UiLayer::kWidgetKit, layer, pos)) return {};
    return top->object;
}

// What the canvases' event system asks of the widget kit before a press goes to a canvas: where
// the topmost widget that an event camera would send it to lies.
const bool probeRegistered = [] {
    engine::UiPointerOwners::Register(engine::UiLayer::kWidgetKit, [](const Vector2& pos) -> std::optional<engine::UiLayer> {
        const int mask = CombinedEventMask();
        if (mask == 0) return std::nullopt;
        engine::UiLayer layer;
        // The hit list is a temporary that ends with this statement, so the pointer serves for the
        // null test alone and `layer` carries the answer out.
        if (HighestOf(WidgetDrawList::HitTestAreas(pos, mask), layer) == nullptr) return std::nullopt;
        return layer;
    });
    return true;
}();

void Press(Pointer& p, int id, const Vector2& pos) {
    State& s = state();
    // Set before any message, since handlers ask for the id and the position through the static
    // getters.
    s.currentTouchID = id;
    s.lastEventPosition = pos;
    p = Pointer{UICamera::Raycast(pos), pos, Vector2::zero, true, false};
    s.pressed = p.pressed;
    // A press on nothing clears the selection. OnSelect handlers run in here, so the line below
    // looks at p.pressed afresh.
    if (p.pressed != s.selected || !p.pressed) UICamera::set_selectedObject(p.pressed);
    if (p.pressed) UICamera::Notify(p.pressed, "OnPress", true);
}

void Drag(Pointer& p, int id, const Vector2& pos, const Thresholds& t) {
    if (!p.down) return;
    const Vector2 delta = pos - p.position;
    if (delta.x == 0 && delta.y == 0) return;
    State& s = state();
    s.currentTouchID = id;
    s.lastEventPosition = pos;
    s.pressed = p.pressed;
    p.position = pos;
    p.totalDelta += delta;
    // Example with a threshold of 4 and two steps of 3 the same way: the first only adds up; the
    // second makes 6, so OnDragStart goes out, then OnDrag with 3, the latest step and not the
    // whole 6.
    if (!p.dragStarted && p.totalDelta.magnitude() > t.drag) {
        p.dragStarted = true;
        if (p.pressed) UICamera::Notify(p.pressed, "OnDragStart");
    }
    // True only while the OnDrag handlers run.
    s.dragging = p.dragStarted;
    if (p.dragStarted && p.pressed) UICamera::Notify(p.pressed, "OnDrag", delta);
    s.dragging = false;
}

void Release(Pointer& p, int id, const Vector2& pos, const Thresholds& t, bool canClick) {
    if (!p.down) return;
    State& s = state();
    s.currentTouchID = id;
    s.lastEventPosition = pos;
    p.position = pos;
    // Cleared before any message, so a nested Drag or Release of this pointer returns at once.
    p.down = false;
    // Copies: the handlers below may end this pointer's object and restart the pointer.
    const Ref<GameObject> pressed = p.pressed;
    const bool dragged = p.dragStarted;
    const bool moved = p.totalDelta.magnitude() >= t.click;
    p.pressed = {};
    s.pressed = pressed;
    if (!pressed) return;
    UICamera::Notify(pressed, "OnPress", false);
    if (dragged) UICamera::Notify(pressed, "OnDragEnd");
    // A click must end on the widget it began on. The raycast is done afresh, because the pointer
    // may have slid away and the handlers above may have changed what lies there.
    if (canClick && !moved && pressed && UICamera::Raycast(pos) == pressed) {
        UICamera::Notify(pressed, "OnClick");
        // Unscaled time keeps running when the game's time is slowed or stopped. Forgetting the
        // object after a double click keeps a third click from pairing again: of clicks at 0, 0.2
        // and 0.4 seconds, only the second is a double click.
        const float now = engine::Time::unscaledTime();
        if (s.lastClicked == pressed && now - s.lastClickTime < 0.25f) {
            UICamera::Notify(pressed, "OnDoubleClick");
            s.lastClicked = {};
        } else {
            s.lastClicked = pressed;
            s.lastClickTime = now;
        }
    }
    // Kept until here so that pressedObject() still names the object in the handlers above.
    s.pressed = {};
}

}  // namespace

void UICamera::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("eventReceiverMask", eventReceiverMask);
    r.Field("useMouse", useMouse);
    r.Field("useTouch", useTouch);
    r.Field("fitCameraToRoot", fitCameraToRoot);
    r.Field("mouseDragThreshold", mouseDragThreshold);
    r.Field("mouseClickThreshold", mouseClickThreshold);
    r.Field("touchDragThreshold", touchDragThreshold);
    r.Field("touchClickThreshold", touchClickThreshold);
}

int UICamera::eventMask() const {
    const Ref<engine::Camera> cam = cachedCamera();
    // Without a camera the culling mask counts as -1, all bits set, so eventReceiverMask alone
    // decides.
    return (cam ? cam->cullingMask() : -1) & eventReceiverMask.value;
}

void UICamera::OnEnable() { state().cameras.Add(this); }
void UICamera::OnDisable() { state().cameras.Remove(this); }
std::vector<Ref<UICamera>> UICamera::list() { return state().cameras.Live(); }

Ref<UICamera> UICamera::eventCamera() {
    for (const Ref<UICamera>& c : state().cameras.Live())
        if (c->isActiveAndEnabled()) return c;
    return {};
}

Ref<UICamera> UICamera::FindCameraForLayer(int layer) {
    // The mask has 32 bits, and a shift by a negative number or by more than 31 is undefined. The
    // unsigned 1u lets layer 31 reach the top bit.
    if (layer < 0 || layer > 31) return {};
    for (const Ref<UICamera>& c : list()) {
        if (!c->isActiveAndEnabled()) continue;
        const Ref<engine::Camera> cam = c->cachedCamera();
        const int mask = cam ? cam->cullingMask() : c->eventReceiverMask.value;
        if (mask & int(1u << layer)) return c;
    }
    return {};
}

Vector2 UICamera::lastEventPosition() { return state().lastEventPosition; }
int UICamera::currentTouchID() { return state().currentTouchID; }
int UICamera::touchCount() { return state().touchCount; }
Ref<GameObject> UICamera::selectedObject() { return state().selected; }
Ref<GameObject> UICamera::hoveredObject() { return state().hovered; }
Ref<GameObject> UICamera::pressedObject() { return state().pressed; }
bool UICamera::isDragging() { return state().dragging; }

void UICamera::set_selectedObject(const Ref<GameObject>& go) {
    State& s = state();
    // IsSet tells a reference whose object is gone from one that holds nothing, so both tests must
    // agree before the call counts as no change.
    if (s.selected == go && s.selected.IsSet() == go.IsSet()) return;
    const Ref<GameObject> old = s.selected;
    s.selected = go;
    if (old) Notify(old, "OnSelect", false);
    // The old object's handler may have selected something else; that choice stands, and `go` is
    // not told it was selected.
    if (go && s.selected == go) Notify(go, "OnSelect", true);
}

Ref<GameObject> UICamera::Raycast(const Vector2& screenPoint) { return TopWidget(screenPoint, CombinedEventMask()); }

void UICamera::Notify(const Ref<GameObject>& go, const std::string& method, std::any argument) {
    GameObject* target = go.get();
    if (target == nullptr) return;
    try {
        // An object without such a method is no error. A std::exception from a handler is logged
        // and ends here, so the rest of the frame's input is still handled.
        target->SendMessage(method, std::move(argument), engine::SendMessageOptions::DontRequireReceiver);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, Ref<engine::Object>(target));
    }
}

void UICamera::Update() {
    if (fitCameraToRoot) FitCamera();
    // A single reader keeps one press from being sent once per camera.
    if (eventCamera().get() == this) ProcessInput();
}

void UICamera::FitCamera() {
    const Ref<engine::Camera> cam = cachedCamera();
    if (!cam) return;
    for (engine::Transform* t = transform().get(); t != nullptr; t = t->parent().get()) {
        if (const Ref<UIRoot> root = t->GetComponent<UIRoot>()) {
            cam->set_orthographic(true);
            // Half the root's height in world units: 720 high at scale 0.0025 gives 360 * 0.0025 =
            // 0.9. With no UIRoot at or above this object the camera keeps its settings.
            cam->set_orthographicSize(float(root->activeHeight()) * 0.5f * t->lossyScale().y);
            return;
        }
    }
}

void UICamera::ProcessInput() {
    State& s = state();
    // Settings are read before any handler runs: a handler may destroy this camera.
    const bool mouseOn = useMouse, touchOn = useTouch;
    const Thresholds mouseT{mouseDragThreshold, mouseClickThreshold};
    const Thresholds touchT{touchDragThreshold, touchClickThreshold};

    const std::vector<engine::Touch> touches = touchOn ? Input::touches() : std::vector<engine::Touch>{};
    int count = 0;
    for (const engine::Touch& t : touches)
        count += t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    // A frame with touches returns before the mouse code below, so the two never send messages in
    // the same frame.
    if (!touches.empty()) {
        s.touchCount = count;
        for (const engine::Touch& t : touches) {
            Pointer& p = s.fingers[t.fingerId];
            switch (t.phase) {
                case engine::TouchPhase::Began: Press(p, t.fingerId, t.position); break;
                case engine::TouchPhase::Moved:
                case engine::TouchPhase::Stationary: Drag(p, t.fingerId, t.position, touchT); break;
                case engine::TouchPhase::Ended:
                    // The last move counts before the release, so a finger that jumps as it ends
                    // can still start a drag or lose its click.
                    Drag(p, t.fingerId, t.position, touchT);
                    Release(p, t.fingerId, t.position, touchT, true);
                    break;
                case engine::TouchPhase::Canceled: Release(p, t.fingerId, t.position, touchT, false); break;
            }
        }
        std::erase_if(s.fingers, [](const auto& kv) { return !kv.second.down; });
        return;
    }
    // Fingers that vanished without an end (the device went away) are let go.
    for (auto& [id, p] : s.fingers) Release(p, id, p.position, touchT, false);
    s.fingers.clear();
    if (!mouseOn || !Input::mousePresent()) {
        s.touchCount = 0;
        return;
    }

    const Vector2 pos(Input::mousePosition());
    int held = 0;
    // A button counts as held in the frame it goes up too, so an existing hover stays put until
    // Release below has run.
    for (int b = 0; b < 3; ++b) held += Input::GetMouseButton(b) || Input::GetMouseButtonUp(b);
    s.touchCount = 0;
    for (int b = 0; b < 3; ++b) s.touchCount += Input::GetMouseButton(b);
    bool buttonChanged = false;
    for (int b = 0; b < 3; ++b) buttonChanged = buttonChanged || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
    const int mask = CombinedEventMask();
    const uint64_t areas = WidgetDrawList::touchableAreasVersion();
    // The hovered object gone counts as a change: the raycast would find what lies below it.
    const bool pointerChanged = !s.hoverKnown || pos.x != s.hoverPosition.x || pos.y != s.hoverPosition.y ||
                                buttonChanged || mask != s.hoverMask || areas != s.hoverAreas ||
                                (s.hovered.IsSet() && !s.hovered);
    // While a button is held over a hovered object, neither the hover nor the saved values change,
    // so the first free frame still notices what moved meanwhile.
    if ((held == 0 || !s.hovered) && pointerChanged) {
        s.hoverKnown = true;
        s.hoverPosition = pos;
        s.hoverMask = mask;
        s.hoverAreas = areas;
        const Ref<GameObject> hit = TopWidget(pos, mask);
        if (!(hit == s.hovered) || hit.IsSet() != s.hovered.IsSet()) {
            const Ref<GameObject> old = s.hovered;
            s.hovered = hit;
            s.lastEventPosition = pos;
            if (old) Notify(old, "OnHover", false);
            if (hit && s.hovered == hit) Notify(hit, "OnHover", true);
        }
    }
    for (int b = 0; b < 3; ++b) {
        Pointer& p = s.mouse[b];
        const int id = -1 - b;
        // This order lets a button that goes down and up within one frame still get its press,
        // release and click. The hover is settled above, so OnHover comes before OnPress.
        if (Input::GetMouseButtonDown(b)) Press(p, id, pos);
        if (Input::GetMouseButton(b) || Input::GetMouseButtonUp(b)) Drag(p, id, pos, mouseT);
        if (Input::GetMouseButtonUp(b)) Release(p, id, pos, mouseT, true);
    }
    const float scroll = Input::mouseScrollDelta().y;
    if (scroll != 0 && s.hovered) {
        s.lastEventPosition = pos;
        Notify(s.hovered, "OnScroll", scroll);
    }
}

}  // namespace kits::widgets
