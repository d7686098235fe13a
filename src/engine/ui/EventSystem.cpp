/*
 * Turns mouse, touch and navigation input into handler calls on game objects. Enabled event
 * systems and raycasters register in one shared state, and only the current system's Update runs
 * its input modules. A pointer module raycasts through the event system, drops hits that another
 * UI system covers, and feeds the first remaining hit through press, release, hover and drag
 * steps; the navigation module sends update, move, submit and cancel events to the selected
 * object. Handlers may disable or destroy the module or the system, so the steps hold Refs and
 * check them again after such calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/PooledVector.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayering.h"

namespace engine {

namespace {
// The order of systems matters: the first live entry is the current event system.
struct EventState {
    std::vector<Ref<EventSystem>> systems;
    std::vector<Ref<BaseRaycaster>> raycasters;
};
// A function-local static is built on first use, so other static initialisers can call this in
// whatever order they run.
EventState& E() {
    static EventState s;
    return s;
}

// The variable exists only so that its initialiser registers the hook at static initialisation. On
// the Reset phase the hook replaces both lists with empty ones.
const bool eventHooks = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { E() = EventState(); });
    return true;
}();

template <class T>
void Drop(std::vector<Ref<T>>& list, const T* item) {
    // Removes dead entries along with the item, so the lists are purged whenever something
    // registers or unregisters.
    std::erase_if(list, [item](const Ref<T>& r) { return !r.IsAlive() || r.get() == item; });
}
}  // namespace

namespace ExecuteEvents::detail {
// A component that is not a Behaviour has no enabled state to ask for, so only a pending destroy
// keeps events from it.
bool ShouldSend(Component* c) {
    if (c->IsDestroyPending()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}
}  // namespace ExecuteEvents::detail

// ---- event data -------------------------------------------------------------------------

Ref<BaseInputModule> BaseEventData::currentInputModule() const {
    if (EventSystem* es = eventSystem_.get()) return es->currentInputModule();
    return {};
}

Ref<GameObject> BaseEventData::selectedObject() const {
    if (EventSystem* es = eventSystem_.get()) return es->currentSelectedGameObject();
    return {};
}

void BaseEventData::set_selectedObject(const Ref<GameObject>& go) {
    // Passes this event on, so the deselect and select handlers receive the same data object and
    // share its used flag.
    if (EventSystem* es = eventSystem_.get()) es->SetSelectedGameObject(go, *this);
}

void PointerEventData::set_pointerPress(const Ref<GameObject>& go) {
    // Setting the same object again must not overwrite lastPress. Refs that compare equal but
    // differ in IsSet still count as a change.
    if (pointerPress_ == go && pointerPress_.IsSet() == go.IsSet()) return;
    // After a press on A and its release, pointerPress is empty and lastPress is A. The next press
    // compares its target with lastPress to recognise a repeated click.
    lastPress_ = pointerPress_;
    pointerPress_ = go;
}

Ref<Camera> PointerEventData::enterEventCamera() const {
    if (BaseRaycaster* r = pointerCurrentRaycast.module.get()) return r->eventCamera();
    return {};
}

Ref<Camera> PointerEventData::pressEventCamera() const {
    if (BaseRaycaster* r = pointerPressRaycast.module.get()) return r->eventCamera();
    return {};
}

std::string PointerEventData::ToString() const {
    auto name = [](const Ref<GameObject>& g) { return g ? g->name() : std::string("null"); };
    return "<b>Position</b>: " + position.ToString() + "\n<b>delta</b>: " + delta.ToString() +
           "\n<b>eligibleForClick</b>: " + (eligibleForClick ? "True" : "False") +
           "\n<b>pointerEnter</b>: " + name(pointerEnter) + "\n<b>pointerPress</b>: " + name(pointerPress_) +
           "\n<b>pointerDrag</b>: " + name(pointerDrag) + "\n<b>Use Drag Threshold</b>: " + (useDragThreshold ? "True" : "False");
}

// ---- EventSystem ------------------------------------------------------------------------

void EventSystem::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_FirstSelected", firstSelected_);
    r.Field("m_sendNavigationEvents", sendNavigationEvents_);
    r.Field("m_DragThreshold", dragThreshold_);
}

Ref<EventSystem> EventSystem::current() {
    for (auto& s : E().systems)
        if (s) return s;
    return {};
}

// Moves the system to the front of the list, which is what makes it current. An empty or dead Ref
// changes nothing.
void EventSystem::set_current(const Ref<EventSystem>& es) {
    EventSystem* e = es.get();
    if (!e) return;
    Drop(E().systems, e);
    E().systems.insert(E().systems.begin(), es);
}

void EventSystem::OnEnable() {
    // Dropping first prevents a duplicate entry. Appending leaves an already enabled system
    // current; this one takes over when those before it are gone.
    Drop(E().systems, this);
    E().systems.emplace_back(this);
}

void EventSystem::OnDisable() { Drop(E().systems, this); }

void EventSystem::Start() {
    // Something selected before Start runs, by another component for example, is kept.
    if (firstSelected_ && !currentSelected_) SetSelectedGameObject(firstSelected_);
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected) {
    BaseEventData data(Ref<EventSystem>(this));
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected, BaseEventData& pointer) {
    // Deselect and select handlers run while this flag is set, so a handler that tries to change
    // the selection gets a logged error and the selection goes on as first requested.
    if (alreadySelecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    // Selecting the current object again sends no events.
    if (selected == currentSelected_) {
        currentSelected_ = selected;
        return;
    }
    alreadySelecting_ = true;
    const Ref<EventSystem> self(this);
    const Ref<GameObject> old = currentSelected_;
    // The old object hears the deselect while currentSelected_ still names it; the field changes
    // before the select event, so select handlers already read the new selection.
    ExecuteEvents::Execute(old, pointer, ExecuteEvents::deselectHandler);
    if (!self) return;  // a deselect handler destroyed the event system
    currentSelected_ = selected;
    ExecuteEvents::Execute(selected, pointer, ExecuteEvents::selectHandler);
    // A select handler may have destroyed this event system, and then the member must not be
    // written.
    if (self) alreadySelecting_ = false;
}

Ref<BaseInputModule> EventSystem::currentInputModule() const {
    // The first active module in component order counts as the current one, although Update
    // processes every active module.
    for (Component* c : owner_()->components_())
        if (auto* m = dynamic_cast<BaseInputModule*>(c))
            if (m->IsActive()) return Ref<BaseInputModule>(m);
    return {};
}

// Returns a negative number when lhs lies in front of rhs. The tests go from coarse to fine:
// camera depth, raycaster priorities, sorting layer and order, depth, distance, and at last the
// order in which hits were added.
int EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    // Larger values come first: cmpDesc(5, 2) is -1, which puts the hit with 5 ahead.
    auto cmpDesc = [](auto a, auto b) { return a > b ? -1 : a < b ? 1 : 0; };
    const BaseRaycaster* lm = lhs.module.get();
    const BaseRaycaster* rm = rhs.module.get();
    if (lm && rm && lm != rm) {
        const Camera* lc = lm->eventCamera().get();
        const Camera* rc = rm->eventCamera().get();
        if (lc && rc && lc->depth() != rc->depth()) return cmpDesc(lc->depth(), rc->depth());
        if (lm->sortOrderPriority() != rm->sortOrderPriority()) return cmpDesc(lm->sortOrderPriority(), rm->sortOrderPriority());
        if (lm->renderOrderPriority() != rm->renderOrderPriority())
            return cmpDesc(lm->renderOrderPriority(), rm->renderOrderPriority());
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return cmpDesc(lhs.sortingLayer, rhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder) return cmpDesc(lhs.sortingOrder, rhs.sortingOrder);
    // Depths are numbered within one canvas walk, so they are compared only when both raycasters
    // share a root raycaster.
    if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return cmpDesc(lhs.depth, rhs.depth);
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance ? -1 : 1;
    if (lhs.index != rhs.index) return lhs.index < rhs.index ? -1 : 1;
    return 0;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    // Raycasters append to the vector, so it is emptied once here and not by each of them.
    results.clear();
    for (auto& r : BaseRaycaster::GetRaycasters())
        if (BaseRaycaster* rc = r.get())
            if (rc->IsActive()) rc->Raycast(eventData, results);
    // A stable sort keeps hits that compare equal in the order their raycasters added them.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return RaycastComparer(a, b) < 0; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (Component* c : owner_()->components_())
        if (auto* m = dynamic_cast<BaseInputModule*>(c))
            if (m->IsActive() && m->IsPointerOverGameObject(pointerId)) return true;
    return false;
}

void EventSystem::UpdateModules() {
    PooledVector<Ref<Component>> comps;
    // Works on a copy of the component list, since a module's update may add or remove components.
    // The Refs let the loop skip a component that was destroyed meanwhile.
    comps.items().assign(owner_()->components_().begin(), owner_()->components_().end());
    for (auto& c : comps)
        if (auto* m = dynamic_cast<BaseInputModule*>(c.get()))
            if (m->IsActive()) Runtime::Guarded(m, [m] { m->UpdateModule(); });
}

void EventSystem::Update() {
    // With several enabled systems only the current one handles input; otherwise one click would
    // be sent once per system.
    if (current().get() != this) return;
    // Every active module is updated before the first one processes events.
    UpdateModules();
    PooledVector<Ref<Component>> comps;
    comps.items().assign(owner_()->components_().begin(), owner_()->components_().end());
    const Ref<EventSystem> self(this);
    for (auto& c : comps) {
        auto* m = dynamic_cast<BaseInputModule*>(c.get());
        if (m && m->IsActive()) Runtime::Guarded(m, [m] { m->Process(); });
        if (!self || !self->isActiveAndEnabled()) return;  // a handler switched the event system off
    }
}

// ---- BaseInputModule --------------------------------------------------------------------

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    // Expects candidates sorted front to back. Hits whose object is gone are passed over, and an
    // empty result means the pointer is over nothing.
    for (const auto& c : candidates)
        if (c.gameObject) return c;
    return RaycastResult();
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // Compares squared lengths to save the root. With a dead zone of 0.6, (0.5, 0.3) gives 0.34
    // against 0.36 and is no move.
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    // The larger component decides, and a tie goes to the vertical axis: (0.7, 0.7) is Up.
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

Ref<GameObject> BaseInputModule::FindCommonRoot(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    const GameObject* ga = a.get();
    const GameObject* gb = b.get();
    if (!ga || !gb) return {};
    // Climbs from a, and for each ancestor climbs from b, so the first match is the lowest object
    // above both. An object counts as its own ancestor; objects in separate hierarchies give an
    // empty Ref.
    for (Transform* t1 = ga->transformPtr_(); t1; t1 = t1->parentPtr_())
        for (Transform* t2 = gb->transformPtr_(); t2; t2 = t2->parentPtr_())
            if (t1 == t2) return Ref<GameObject>(t1->owner_());
    return {};
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, const Ref<GameObject>& newEnterTarget) {
    // Nothing to enter (or nothing entered before): everything hovered is left.
    if (!newEnterTarget || !data.pointerEnter) {
        std::vector<Ref<GameObject>> hovered;
        // Takes the list out of the event data first, so handlers that touch data.hovered cannot
        // disturb the loop.
        hovered.swap(data.hovered);
        for (auto& h : hovered) ExecuteEvents::Execute(h, data, ExecuteEvents::pointerExitHandler);
        if (!newEnterTarget) {
            data.pointerEnter.reset();
            return;
        }
    }
    if (data.pointerEnter == newEnterTarget && newEnterTarget) return;
    // Objects above both targets stay hovered and get neither exit nor enter. Going from
    // Panel/A/Icon to Panel/B exits Icon and A and enters B, while Panel hears nothing. Without a
    // previous target there is no common root, so the new target's whole chain is entered.
    const Ref<GameObject> commonRoot = FindCommonRoot(data.pointerEnter, newEnterTarget);
    if (GameObject* old = data.pointerEnter.get()) {
        // The chain is collected before any handler runs, because a handler may reparent or
        // destroy objects and so change the parent links being followed.
        std::vector<Ref<GameObject>> chain;
        for (Transform* t = old->transformPtr_(); t; t = t->parentPtr_()) {
            if (commonRoot && commonRoot.get() == t->owner_()) break;
            chain.emplace_back(t->owner_());
        }
        for (auto& go : chain) {
            ExecuteEvents::Execute(go, data, ExecuteEvents::pointerExitHandler);
            // Removes each object as it is left, together with entries that have died.
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h == go || !h; });
        }
    }
    // Set between the exits and the enters: exit handlers still see the old target, enter handlers
    // the new one.
    data.pointerEnter = newEnterTarget;
    // Read again here, since an exit handler may have destroyed the new target.
    if (GameObject* target = newEnterTarget.get()) {
        std::vector<Ref<GameObject>> chain;
        for (Transform* t = target->transformPtr_(); t; t = t->parentPtr_()) {
            if (commonRoot && commonRoot.get() == t->owner_()) break;
            chain.emplace_back(t->owner_());
        }
        for (auto& go : chain) {
            ExecuteEvents::Execute(go, data, ExecuteEvents::pointerEnterHandler);
            data.hovered.push_back(go);
        }
    }
}

// ---- PointerInputModule -----------------------------------------------------------------

namespace {
using FramePressState = PointerEventData::FramePressState;

// Where a raycast hit paints among all UI: a graphic's by its sorting canvas, anything else by
// its raycaster's camera.
UiLayer HitLayer(const RaycastResult& hit) {
    if (const BaseRaycaster* module = hit.module.get()) {
        if (const Ref<Canvas> canvas = module->GetComponent<Canvas>()) {
            // A nested canvas that does not sort by itself paints with its root canvas, so the
            // root's layer is the one that counts.
            const Ref<Canvas> sorting = canvas->isSortingRoot() ? canvas : canvas->rootCanvas();
            if (const Canvas* c = sorting.get()) return CanvasLayer(*c);
        }
        UiLayer layer;
        layer.system = UiLayer::kCanvas;
        layer.order = hit.sortingOrder;
        // A raycaster with a camera is placed by that camera's depth; without one its hits count
        // as overlay.
        if (const Camera* cam = module->eventCamera().get()) layer.cameraDepth = cam->depth();
        else layer.pass = UiLayer::kOverlayPass;
        return layer;
    }
    // The raycaster is already gone, so the hit is placed as overlay with the sorting order it
    // recorded.
    return UiLayer{UiLayer::kOverlayPass, 0.0f, hit.sortingOrder, UiLayer::kCanvas};
}

// Hits under something another UI system paints over them (a widget popup over a canvas page)
// are not the canvases' to take.
void DropCovered(std::vector<RaycastResult>& hits, const Vector2& position) {
    if (hits.empty()) return;
    const std::optional<UiLayer> other = UiPointerOwners::TopmostOther(UiLayer::kCanvas, position);
    if (!other) return;
    // Only hits strictly below the other system's layer go; one on an equal layer stays.
    std::erase_if(hits, [&](const RaycastResult& h) { return HitLayer(h) < *other; });
}

// What the widget kit asks of the canvases before it takes a press: where the topmost raycast
// target of any canvas under the point lies.
const bool canvasProbe = [] {
    UiPointerOwners::Register(UiLayer::kCanvas, [](const Vector2& point) -> std::optional<UiLayer> {
        // Uses event data without an event system, and asks the raycasters directly, so the probe
        // also answers when no event system exists.
        PointerEventData data{Ref<EventSystem>()};
        data.position = point;
        std::vector<RaycastResult> hits;
        for (auto& r : BaseRaycaster::GetRaycasters())
            if (BaseRaycaster* rc = r.get())
                if (rc->IsActive()) rc->Raycast(data, hits);
        // Keeps the highest paint layer among the hits; an empty optional says that no canvas
        // takes the point.
        std::optional<UiLayer> top;
        for (const RaycastResult& h : hits)
            if (h.gameObject)
                if (const UiLayer l = HitLayer(h); !top || *top < l) top = l;
        return top;
    });
    return true;
}();

// Handlers can destroy or disable the module at any time. The helpers below return this after
// sending events, and false tells the caller to stop at once.
bool Alive(const Ref<PointerInputModule>& self) { return self && self->IsActive(); }

void DeselectIfSelectionChanged(const Ref<EventSystem>& es, const Ref<GameObject>& currentOverGo, BaseEventData& data) {
    const Ref<GameObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Only clears the selection, and only when the object under the pointer that handles selection
    // is not the selected one. Pressing the selected object again therefore does not deselect it.
    if (es && !(selectHandler == es->currentSelectedGameObject())) es->SetSelectedGameObject(Ref<GameObject>(), data);
}

// The press of a button or finger: down to the nearest handler, remembered for click and drag.
bool Press(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es, PointerEventData& e) {
    const Ref<GameObject> over = e.pointerCurrentRaycast.gameObject;
    e.eligibleForClick = true;
    e.delta = Vector2::zero;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    // Keeps the hit of the press, because pointerCurrentRaycast moves on with the pointer while
    // pressEventCamera must still answer for the place of the press.
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Runs before the pointer-down event, so a handler that selects its object there is not undone
    // by this step.
    DeselectIfSelectionChanged(es, over, e);
    if (!Alive(self)) return false;
    Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy(over, e, ExecuteEvents::pointerDownHandler);
    if (!Alive(self)) return false;
    const Ref<GameObject> newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // No press handler: a click handler still takes the press.
    if (!newPressed) newPressed = newClick;
    const float time = Time::unscaledTime();
    // Must run before set_pointerPress, which replaces lastPress. Presses on the same object at
    // 10.0, 10.2 and 10.4 seconds count 1, 2 and 3, since each gap is below 0.3; a press at 10.8
    // starts again at 1.
    if (newPressed && newPressed == e.lastPress()) e.clickCount = time - e.clickTime < 0.3f ? e.clickCount + 1 : 1;
    else e.clickCount = 1;
    e.clickTime = time;
    e.set_pointerPress(newPressed);
    e.rawPointerPress = over;
    e.pointerClick = newClick;
    // Only remembers who would take a drag. Nothing is dragged until the pointer has moved far
    // enough in Drag.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (e.pointerDrag) ExecuteEvents::Execute(e.pointerDrag, e, ExecuteEvents::initializePotentialDrag);
    return Alive(self);
}

// The release: up to the pressed object, a click when released over the object that took the
// press, then drop and end-drag.
bool Release(const Ref<PointerInputModule>& self, PointerEventData& e) {
    const Ref<GameObject> over = e.pointerCurrentRaycast.gameObject;
    // The release goes to the object that took the press, wherever the pointer is now.
    ExecuteEvents::Execute(e.pointerPress(), e, ExecuteEvents::pointerUpHandler);
    if (!Alive(self)) return false;
    const Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The click handler under the pointer must be the one found at the press. Eligibility is lost
    // when a drag has taken the press over.
    if (e.pointerClick && e.pointerClick == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute(e.pointerClick, e, ExecuteEvents::pointerClickHandler);
    if (!Alive(self)) return false;
    // The drop is sent while dragging and pointerDrag are still set, so the receiving object can
    // read what is being dropped, and before the dragged object hears the end.
    if (e.pointerDrag && e.dragging) ExecuteEvents::ExecuteHierarchy(over, e, ExecuteEvents::dropHandler);
    if (!Alive(self)) return false;
    e.eligibleForClick = false;
    // Clearing through the setter moves the pressed object to lastPress, which the next press
    // needs for its click count.
    e.set_pointerPress(Ref<GameObject>());
    e.rawPointerPress.reset();
    e.pointerClick.reset();
    // Copies the dragged object because the fields are cleared before the end-drag event; its
    // handler finds the pointer already released.
    const Ref<GameObject> drag = e.dragging ? e.pointerDrag : Ref<GameObject>();
    e.dragging = false;
    e.pointerDrag.reset();
    if (drag) ExecuteEvents::Execute(drag, e, ExecuteEvents::endDragHandler);
    return Alive(self);
}

bool Drag(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es, PointerEventData& e) {
    // True means that the module may go on, not that something was dragged.
    if (!e.IsPointerMoving() || !e.pointerDrag) return true;
    const float threshold = es ? float(es->pixelDragThreshold()) : 10.0f;
    // Measured from the press position, not from frame to frame. With a threshold of 10, an offset
    // of (6, 8) gives 100 against 100 and starts the drag.
    if (!e.dragging && (!e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= threshold * threshold)) {
        ExecuteEvents::Execute(e.pointerDrag, e, ExecuteEvents::beginDragHandler);
        if (!Alive(self)) return false;
        // Set after the begin-drag event, so its handler still reads dragging as false; the first
        // drag event follows in the same call.
        e.dragging = true;
    }
    if (!e.dragging) return true;
    // A drag of another object takes over the press: it is let go, and no click follows.
    if (e.pointerPress() && !(e.pointerPress() == e.pointerDrag)) {
        // Copied because the press is cleared before the pointer-up event is sent.
        const Ref<GameObject> pressed = e.pointerPress();
        e.eligibleForClick = false;
        e.set_pointerPress(Ref<GameObject>());
        e.rawPointerPress.reset();
        ExecuteEvents::Execute(pressed, e, ExecuteEvents::pointerUpHandler);
        if (!Alive(self)) return false;
    }
    ExecuteEvents::Execute(e.pointerDrag, e, ExecuteEvents::dragHandler);
    return Alive(self);
}

bool Move(const Ref<PointerInputModule>& self, PointerEventData& e) {
    BaseInputModule::HandlePointerExitAndEnter(e, e.pointerCurrentRaycast.gameObject);
    return Alive(self);
}
}  // namespace

// Reports through created whether the pointer is new, so that the caller can seed its position and
// the first delta is not a jump from the origin. The shared pointer keeps the data alive for a
// caller even if a handler makes the module drop its map.
std::shared_ptr<PointerEventData> PointerInputModule::GetOrCreate(int pointerId, bool& created) {
    auto it = pointerData_.find(pointerId);
    created = it == pointerData_.end();
    if (created) {
        auto data = std::make_shared<PointerEventData>(eventSystem());
        data->pointerId = pointerId;
        it = pointerData_.emplace(pointerId, std::move(data)).first;
    }
    return it->second;
}

// The raw pointer belongs to the map; it does not outlive the entry.
PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerEnter;
}

void PointerInputModule::OnDisable() {
    // Let go of whatever the pointers hold, so nothing stays pressed, dragged or hovered.
    auto all = std::move(pointerData_);
    // A moved-from map has unspecified contents, so it is emptied explicitly. Handlers called
    // below then find no pointers in this module.
    pointerData_.clear();
    for (auto& [id, data] : all) {
        PointerEventData& d = *data;
        // Pointer-up, end-drag and exits are sent, but no click and no drop, since the user did
        // not complete the gesture.
        ExecuteEvents::Execute(d.pointerPress(), d, ExecuteEvents::pointerUpHandler);
        if (d.pointerDrag && d.dragging) ExecuteEvents::Execute(d.pointerDrag, d, ExecuteEvents::endDragHandler);
        HandlePointerExitAndEnter(d, Ref<GameObject>());
    }
}

void PointerInputModule::Process() {
    const Ref<PointerInputModule> self(this);
    const Ref<EventSystem> es = eventSystem();
    if (!es) return;
    // Touches come first: the mouse is processed only in frames without a touch, and not after a
    // touch handler has stopped the module.
    if (!ProcessTouchEvents(self, es) && self && Input::mousePresent()) ProcessMouseEvent(self, es);
}

void PointerInputModule::ProcessMouseEvent(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es) {
    static constexpr int kIds[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    const Vector3 mp = Input::mousePosition();
    const Vector2 pos(mp.x, mp.y);
    // Holds its own shared pointers, so the event data outlives a handler that disables the module
    // in the middle of the frame.
    std::shared_ptr<PointerEventData> data[3];
    FramePressState state[3];
    bool changed = false;  // the mouse appeared, moved, scrolled or pressed or released a button
    for (int b = 0; b < 3; ++b) {
        bool created = false;
        // Each button has its own pointer data, so presses and drags of different buttons do not
        // mix.
        data[b] = self->GetOrCreate(kIds[b], created);
        PointerEventData& d = *data[b];
        d.Reset();
        // A mouse seen for the first time starts where it is, with a delta of zero.
        if (created) d.position = pos;
        d.delta = pos - d.position;
        changed = changed || created || d.IsPointerMoving();
        d.position = pos;
        d.scrollDelta = Input::mouseScrollDelta();
        d.button = PointerEventData::InputButton(b);
        const bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
        // A button that goes down and up within one frame reports both, and later runs through
        // press and then release, so a quick click is not lost.
        state[b] = down && up ? FramePressState::PressedAndReleased
                   : down    ? FramePressState::Pressed
                   : up      ? FramePressState::Released
                             : FramePressState::NotChanged;
        changed = changed || state[b] != FramePressState::NotChanged || d.IsScrolling();
    }
    // One raycast for the mouse; every button shares it. A mouse that did nothing this frame is
    // over what it was over last frame.
    if (changed) {
        std::vector<RaycastResult>& cache = self->raycastResultCache_;
        es->RaycastAll(*data[0], cache);
        DropCovered(cache, pos);
        const RaycastResult hit = FindFirstRaycast(cache);
        // The cache is a member so that its storage can be reused; clearing it lets go of the Refs
        // between raycasts.
        cache.clear();
        for (auto& d : data) d->pointerCurrentRaycast = hit;
    }

    auto pressAndRelease = [&](int b) {
        // Press runs before release, and either returning false ends the whole frame for the
        // mouse.
        const bool pressed = state[b] == FramePressState::Pressed || state[b] == FramePressState::PressedAndReleased;
        const bool released = state[b] == FramePressState::Released || state[b] == FramePressState::PressedAndReleased;
        if (pressed && !Press(self, es, *data[b])) return false;
        if (released) {
            if (!Release(self, *data[b])) return false;
            // What the pointer is over now may have ignored it while something else was pressed.
            PointerEventData& d = *data[b];
            // Only the left button's data tracks hover. When the object under the pointer differs
            // from the entered one, everything is left and then entered afresh.
            if (b == 0 && !(d.pointerCurrentRaycast.gameObject == d.pointerEnter)) {
                HandlePointerExitAndEnter(d, Ref<GameObject>());
                HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject);
                if (!Alive(self)) return false;
            }
        }
        return true;
    };
    // Hover is updated after the press and release but before the drag, so drag handlers see the
    // current pointerEnter.
    if (!pressAndRelease(0) || !Move(self, *data[0]) || !Drag(self, es, *data[0])) return;
    for (int b = 1; b < 3; ++b)
        if (!pressAndRelease(b) || !Drag(self, es, *data[b])) return;
    PointerEventData& left = *data[0];
    // The scroll delta is the same for the three buttons, so it is sent once, through the left
    // button's data.
    if (left.scrollDelta.sqrMagnitude() > 0.0f) {
        const Ref<GameObject> handler = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject);
        ExecuteEvents::ExecuteHierarchy(handler, left, ExecuteEvents::scrollHandler);
    }
}

// Returns true when there were touches or the module was stopped; either way the mouse is left out
// this frame.
bool PointerInputModule::ProcessTouchEvents(const Ref<PointerInputModule>& self, const Ref<EventSystem>& es) {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        if (!Alive(self)) return true;
        const Touch touch = Input::GetTouch(i);
        bool created = false;
        std::shared_ptr<PointerEventData> data = self->GetOrCreate(touch.fingerId, created);
        PointerEventData& d = *data;
        d.Reset();
        // A finger without stored data counts as pressed even when its phase is not Began, for
        // example one still held down when the module is enabled again.
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
        if (created) d.position = touch.position;
        d.delta = pressed ? Vector2::zero : touch.position - d.position;
        d.position = touch.position;
        d.button = PointerEventData::InputButton::Left;
        if (touch.phase == TouchPhase::Canceled) {
            // A cancelled touch is over nothing. The release below still sends pointer-up and
            // end-drag, but finds no click handler under the finger.
            d.pointerCurrentRaycast.Clear();
        } else if (pressed || released || touch.phase == TouchPhase::Moved || d.IsPointerMoving()) {
            // A finger resting where it was is over what it was over last frame.
            std::vector<RaycastResult>& cache = self->raycastResultCache_;
            es->RaycastAll(d, cache);
            DropCovered(cache, d.position);
            d.pointerCurrentRaycast = FindFirstRaycast(cache);
            cache.clear();
        }
        if (pressed) {
            // A finger enters what it lands on.
            const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
            if (!(d.pointerEnter == over)) HandlePointerExitAndEnter(d, over);
            if (!Alive(self) || !Press(self, es, d)) return true;
        }
        // Not an alternative to the press: a touch that is new and already ended goes through both
        // in this pass.
        if (released) {
            if (!Release(self, d)) return true;
            // A lifted finger hovers nothing.
            HandlePointerExitAndEnter(d, Ref<GameObject>());
            if (!Alive(self)) return true;
            // Forgets the finger, so a later touch with the same id starts with new data.
            self->RemovePointerData(touch.fingerId);
        } else if (!Move(self, d) || !Drag(self, es, d)) {
            return true;
        }
    }
    return count > 0;
}

// ---- NavigationInputModule --------------------------------------------------------------

void NavigationInputModule::Reflect(Reflector& r) {
    BaseInputModule::Reflect(r);
    r.Field("m_HorizontalAxis", horizontalAxis_);
    r.Field("m_VerticalAxis", verticalAxis_);
    r.Field("m_SubmitButton", submitButton_);
    r.Field("m_CancelButton", cancelButton_);
    r.Field("m_InputActionsPerSecond", inputActionsPerSecond_);
    r.Field("m_RepeatDelay", repeatDelay_);
    r.Field("m_SelectFirstWhenEmpty", selectFirstWhenEmpty_);
}

float NavigationInputModule::Axis(const std::string& name) const {
    // An empty name switches the axis off without asking the input settings.
    if (name.empty()) return 0.0f;
    try {
        return Input::GetAxisRaw(name);
    } catch (const ArgumentException&) {
        return 0.0f;  // an axis the settings do not define moves nothing
    }
}

bool NavigationInputModule::ButtonDown(const std::string& name) const {
    if (name.empty()) return false;
    try {
        return Input::GetButtonDown(name);
    } catch (const ArgumentException&) {
        return false;
    }
}

Vector2 NavigationInputModule::GetRawMoveVector() const {
    Vector2 move(Axis(horizontalAxis_), Axis(verticalAxis_));
    // A key press that ramps the axis up still moves on the frame it goes down.
    if (ButtonDown(horizontalAxis_)) {
        // Snaps by sign and leaves zero alone. A value of 0.05 on the first frame would fall
        // inside the 0.6 dead zone of the move event; as 1 it passes.
        if (move.x < 0) move.x = -1.0f;
        if (move.x > 0) move.x = 1.0f;
    }
    if (ButtonDown(verticalAxis_)) {
        if (move.y < 0) move.y = -1.0f;
        if (move.y > 0) move.y = 1.0f;
    }
    return move;
}

// Returns true only when it has moved the selection to the first object. The callers then treat
// the input as consumed.
bool NavigationInputModule::Reselect() {
    if (!selectFirstWhenEmpty_) return false;
    Ref<EventSystem> es = eventSystem();
    if (!es) return false;
    Ref<GameObject> sel = es->currentSelectedGameObject();
    // An inactive selected object counts as no selection.
    if (sel && sel->activeInHierarchy()) return false;
    Ref<GameObject> first = es->firstSelectedGameObject();
    if (!first || !first->activeInHierarchy()) return false;
    es->SetSelectedGameObject(first);
    return true;
}

void NavigationInputModule::Process() {
    Ref<EventSystem> es = eventSystem();
    if (!es) return;
    const Ref<NavigationInputModule> self(this);
    // Update, move and submit run in that order, and an event used by one step skips the later
    // ones. The update event is sent even when navigation events are switched off.
    bool used = SendUpdateEventToSelectedObject();
    if (!self || !es || !es->sendNavigationEvents()) return;
    if (!used) used = SendMoveEventToSelectedObject();
    if (!used && self && self->IsActive()) SendSubmitEventToSelectedObject();
}

bool NavigationInputModule::SendUpdateEventToSelectedObject() {
    Ref<EventSystem> es = eventSystem();
    Ref<GameObject> sel = es->currentSelectedGameObject();
    if (!sel) return false;
    BaseEventData data(es);
    ExecuteEvents::Execute(sel, data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

bool NavigationInputModule::SendMoveEventToSelectedObject() {
    const float time = Time::unscaledTime();
    const Vector2 movement = GetRawMoveVector();
    if (Mathf::Approximately(movement.x, 0.0f) && Mathf::Approximately(movement.y, 0.0f)) {
        // Letting go of the axes ends the repeat series, so the next push is again a first move
        // and does not wait for the repeat delay.
        consecutiveMoveCount_ = 0;
        return false;
    }
    // A positive dot product means less than 90 degrees from the last move, so small wobbles of a
    // stick do not count as a new direction.
    const bool similarDir = Vector2::Dot(movement, lastMoveVector_) > 0.0f;
    // The same direction held: wait for the repeat delay once, then repeat at the action rate.
    if (similarDir && consecutiveMoveCount_ == 1) {
        if (time <= prevActionTime_ + repeatDelay_) return false;
    } else if (time <= prevActionTime_ + 1.0f / std::max(inputActionsPerSecond_, 1e-3f)) {
        return false;
    }
    AxisEventData data(eventSystem());
    data.moveVector = movement;
    data.moveDir = DetermineMoveDirection(movement.x, movement.y, 0.6f);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    const Ref<NavigationInputModule> self(this);
    // With nothing selected, the move only selects the first object and does not also step away
    // from it.
    if (Reselect()) {
        data.Use();
    } else {
        ExecuteEvents::Execute(eventSystem()->currentSelectedGameObject(), data, ExecuteEvents::moveHandler);
    }
    // Reported as used, so that Process sends nothing further.
    if (!self) return true;  // a handler destroyed the module
    // After a change of direction the count becomes 1, so the new direction waits for the repeat
    // delay before it repeats.
    if (!similarDir) consecutiveMoveCount_ = 0;
    ++consecutiveMoveCount_;
    prevActionTime_ = time;
    lastMoveVector_ = movement;
    return data.used();
}

bool NavigationInputModule::SendSubmitEventToSelectedObject() {
    Ref<EventSystem> es = eventSystem();
    const bool submit = ButtonDown(submitButton_);
    const bool cancel = ButtonDown(cancelButton_);
    if (!submit && !cancel) return false;
    // This press is spent on restoring the selection; the newly selected object is not submitted
    // by it.
    if (submit && Reselect()) return true;
    BaseEventData data(es);
    const Ref<GameObject> sel = es->currentSelectedGameObject();
    if (submit) ExecuteEvents::Execute(sel, data, ExecuteEvents::submitHandler);
    // The selection is read again because the submit handler may have changed it.
    if (cancel && es) ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::cancelHandler);
    return data.used();
}

// ---- raycasters -------------------------------------------------------------------------

void BaseRaycaster::OnEnable() {
    // Dropping first keeps a raycaster from being listed, and so asked, twice.
    Drop(E().raycasters, this);
    E().raycasters.emplace_back(this);
}
void BaseRaycaster::OnDisable() { Drop(E().raycasters, this); }

// Returns a copy, so callers can loop over it while raycasters are enabled or disabled.
std::vector<Ref<BaseRaycaster>> BaseRaycaster::GetRaycasters() {
    std::vector<Ref<BaseRaycaster>> out;
    for (auto& r : E().raycasters)
        if (r) out.push_back(r);
    return out;
}

// The lowest possible priority: a raycaster without its own value ranks behind an overlay canvas
// with a higher sorting order.
int BaseRaycaster::sortOrderPriority() const { return std::numeric_limits<int>::min(); }
int BaseRaycaster::renderOrderPriority() const { return std::numeric_limits<int>::min(); }

void GraphicRaycaster::Reflect(Reflector& r) {
    BaseRaycaster::Reflect(r);
    r.Field("m_IgnoreReversedGraphics", ignoreReversedGraphics_);
    r.Field("m_BlockingObjects", blockingObjects_);
}

Ref<Camera> GraphicRaycaster::eventCamera() const {
    if (Ref<Canvas> c = GetComponent<Canvas>()) return c->eventCamera();
    return {};
}

int GraphicRaycaster::sortOrderPriority() const {
    // Overlay canvases order by their sorting order; the others by their camera.
    Ref<Canvas> c = GetComponent<Canvas>();
    if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Ref<Canvas> c = GetComponent<Canvas>();
    if (!c || c->rootCanvas()->renderMode() != RenderMode::ScreenSpaceOverlay) return BaseRaycaster::renderOrderPriority();
    const auto roots = Canvas::SortingRoots();
    const Ref<Canvas> sortingRoot = c->isSortingRoot() ? c : c->rootCanvas();
    // The place in the list of sorting roots is the priority, and a higher one wins in
    // RaycastComparer: the root at index 3 is in front of the one at index 1.
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == sortingRoot) return int(i);
    return 0;
}

// Raycasters on canvases that sort together return the same root raycaster when the sorting canvas
// has one, which lets RaycastComparer compare their depths.
Ref<BaseRaycaster> GraphicRaycaster::rootRaycaster() const {
    Ref<Canvas> c = GetComponent<Canvas>();
    if (!c) return BaseRaycaster::rootRaycaster();
    Ref<Canvas> root = c->isSortingRoot() ? c : c->rootCanvas();
    if (Ref<GraphicRaycaster> r = root->GetComponent<GraphicRaycaster>()) return r;
    return BaseRaycaster::rootRaycaster();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Ref<Canvas> canvasRef = GetComponent<Canvas>();
    const Canvas* canvas = canvasRef.get();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    const Ref<Camera> cam = canvas->eventCamera();
    const Vector2 pos = eventData.position;
    if (const Camera* c = cam.get()) {
        // Points outside the camera's view hit nothing of its canvases.
        if (!c->pixelRect().Contains(pos)) return;
    }
    // Walk the canvas this one sorts with, so depths agree with the other raycasters of it.
    Ref<Canvas> walkRoot = canvas->isSortingRoot() ? canvasRef : canvas->rootCanvas();
    struct Hit {
        Graphic* graphic;
        int depth;
    };
    std::vector<Ref<Graphic>> candidates;
    CanvasDrawList::Walk(*walkRoot, [&](Graphic& g, const CanvasDrawList::WalkState& s) {
        // The walk also passes graphics of nested canvases. Those belong to the raycaster of their
        // own canvas, so taking them here would report them twice.
        if (s.canvas != canvas || !g.raycastTarget()) return;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g.rectTransform(), pos, cam)) return;
        // Only collected during the walk, whose visitor must not change objects; the graphics' own
        // Raycast is called after it has ended.
        candidates.emplace_back(&g);
    });
    std::vector<Hit> hits;
    for (auto& c : candidates)
        if (Graphic* g = c.get())
            if (g->Raycast(pos, cam)) hits.push_back({g, g->depth()});
    // The highest depth is drawn last and so lies on top; it comes first.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
    const Camera* c = cam.get();
    Vector3 rayOrigin(pos.x, pos.y, 0.0f), rayDir = Vector3::forward;
    if (c) {
        const Ray ray = c->ScreenPointToRay(Vector3(pos.x, pos.y, 0.0f));
        rayOrigin = ray.origin();
        rayDir = ray.direction();
    }
    // Without a camera the view looks along the world's forward axis.
    const Vector3 cameraForward = c ? c->owner_()->transformPtr_()->rotation() * Vector3::forward : Vector3::forward;
    for (const Hit& h : hits) {
        const Transform* t = h.graphic->owner_()->transformPtr_();
        const Vector3 forward = t->rotation() * Vector3::forward;
        // A graphic turned 180 degrees from the view gives -1 and is skipped; one seen exactly
        // edge-on gives 0 and is skipped too.
        if (ignoreReversedGraphics_ && Vector3::Dot(cameraForward, forward) <= 0.0f) continue;
        float distance = 0.0f;
        if (c) {
            // Intersects the pointer's ray with the graphic's plane. A plane tilted by 60 degrees
            // with its centre 10 units straight ahead gives 5 / 0.5 = 10. A ray almost parallel to
            // the plane has no usable intersection, and a negative distance lies behind the ray's
            // origin.
            const float denom = Vector3::Dot(forward, rayDir);
            if (std::fabs(denom) < 1e-6f) continue;
            distance = Vector3::Dot(forward, t->position() - rayOrigin) / denom;
            if (distance < 0.0f) continue;
        }
        RaycastResult r;
        r.gameObject = h.graphic->gameObject();
        r.module = Ref<BaseRaycaster>(this);
        r.distance = distance;
        r.screenPosition = pos;
        // Counts on over the hits of earlier raycasters, so the index is a last tie-break that
        // keeps the order of adding.
        r.index = float(results.size());
        r.depth = h.depth;
        r.sortingOrder = canvas->sortingOrder();
        // Without a camera the distance is 0, so this is the pointer's position in pixels with z
        // at 0.
        r.worldPosition = rayOrigin + rayDir * distance;
        r.worldNormal = -forward;
        results.push_back(r);
    }
}

}  // namespace engine
