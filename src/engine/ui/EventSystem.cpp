#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
struct EventState {
    std::vector<Ref<EventSystem>> systems;
    std::vector<Ref<BaseRaycaster>> raycasters;
};
EventState& E() {
    static EventState s;
    return s;
}

const bool eventHooks = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { E() = EventState(); });
    return true;
}();

template <class T>
void Drop(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r.IsAlive() || r.get() == item; });
}
}  // namespace

namespace ExecuteEvents::detail {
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
    if (EventSystem* es = eventSystem_.get()) es->SetSelectedGameObject(go, *this);
}

void PointerEventData::set_pointerPress(const Ref<GameObject>& go) {
    if (pointerPress_ == go && pointerPress_.IsSet() == go.IsSet()) return;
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

void EventSystem::set_current(const Ref<EventSystem>& es) {
    EventSystem* e = es.get();
    if (!e) return;
    Drop(E().systems, e);
    E().systems.insert(E().systems.begin(), es);
}

void EventSystem::OnEnable() {
    Drop(E().systems, this);
    E().systems.emplace_back(this);
}

void EventSystem::OnDisable() { Drop(E().systems, this); }

void EventSystem::Start() {
    if (firstSelected_ && !currentSelected_) SetSelectedGameObject(firstSelected_);
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected) {
    BaseEventData data(Ref<EventSystem>(this));
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected, BaseEventData& pointer) {
    if (alreadySelecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    if (selected == currentSelected_) {
        currentSelected_ = selected;
        return;
    }
    alreadySelecting_ = true;
    const Ref<GameObject> old = currentSelected_;
    ExecuteEvents::Execute(old, pointer, ExecuteEvents::deselectHandler);
    currentSelected_ = selected;
    ExecuteEvents::Execute(selected, pointer, ExecuteEvents::selectHandler);
    alreadySelecting_ = false;
}

Ref<BaseInputModule> EventSystem::currentInputModule() const {
    for (Component* c : owner_()->components_())
        if (auto* m = dynamic_cast<BaseInputModule*>(c))
            if (m->IsActive()) return Ref<BaseInputModule>(m);
    return {};
}

int EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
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
    if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return cmpDesc(lhs.depth, rhs.depth);
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance ? -1 : 1;
    if (lhs.index != rhs.index) return lhs.index < rhs.index ? -1 : 1;
    return 0;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (auto& r : BaseRaycaster::GetRaycasters())
        if (BaseRaycaster* rc = r.get())
            if (rc->IsActive()) rc->Raycast(eventData, results);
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
    std::vector<Ref<Component>> comps(owner_()->components_().begin(), owner_()->components_().end());
    for (auto& c : comps)
        if (auto* m = dynamic_cast<BaseInputModule*>(c.get()))
            if (m->IsActive()) Runtime::Guarded(m, [m] { m->UpdateModule(); });
}

void EventSystem::Update() {
    if (current().get() != this) return;
    UpdateModules();
    std::vector<Ref<Component>> comps(owner_()->components_().begin(), owner_()->components_().end());
    for (auto& c : comps) {
        auto* m = dynamic_cast<BaseInputModule*>(c.get());
        if (m && m->IsActive()) Runtime::Guarded(m, [m] { m->Process(); });
        if (!isActiveAndEnabled()) return;  // a handler switched the event system off
    }
}

// ---- BaseInputModule --------------------------------------------------------------------

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const auto& c : candidates)
        if (c.gameObject) return c;
    return RaycastResult();
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

Ref<GameObject> BaseInputModule::FindCommonRoot(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    const GameObject* ga = a.get();
    const GameObject* gb = b.get();
    if (!ga || !gb) return {};
    for (Transform* t1 = ga->transformPtr_(); t1; t1 = t1->parentPtr_())
        for (Transform* t2 = gb->transformPtr_(); t2; t2 = t2->parentPtr_())
            if (t1 == t2) return Ref<GameObject>(t1->owner_());
    return {};
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, const Ref<GameObject>& newEnterTarget) {
    // Nothing to enter (or nothing entered before): everything hovered is left.
    if (!newEnterTarget || !data.pointerEnter) {
        std::vector<Ref<GameObject>> hovered;
        hovered.swap(data.hovered);
        for (auto& h : hovered) ExecuteEvents::Execute(h, data, ExecuteEvents::pointerExitHandler);
        if (!newEnterTarget) {
            data.pointerEnter.reset();
            return;
        }
    }
    if (data.pointerEnter == newEnterTarget && newEnterTarget) return;
    const Ref<GameObject> commonRoot = FindCommonRoot(data.pointerEnter, newEnterTarget);
    if (GameObject* old = data.pointerEnter.get()) {
        std::vector<Ref<GameObject>> chain;
        for (Transform* t = old->transformPtr_(); t; t = t->parentPtr_()) {
            if (commonRoot && commonRoot.get() == t->owner_()) break;
            chain.emplace_back(t->owner_());
        }
        for (auto& go : chain) {
            ExecuteEvents::Execute(go, data, ExecuteEvents::pointerExitHandler);
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h == go || !h; });
        }
    }
    data.pointerEnter = newEnterTarget;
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

bool PointerInputModule::ButtonState::PressedThisFrame() const {
    return state == PointerEventData::FramePressState::Pressed || state == PointerEventData::FramePressState::PressedAndReleased;
}
bool PointerInputModule::ButtonState::ReleasedThisFrame() const {
    return state == PointerEventData::FramePressState::Released ||
           state == PointerEventData::FramePressState::PressedAndReleased;
}

PointerEventData& PointerInputModule::GetOrCreate(int pointerId, bool& created) {
    auto it = pointerData_.find(pointerId);
    created = it == pointerData_.end();
    if (created) {
        auto data = std::make_unique<PointerEventData>(eventSystem());
        data->pointerId = pointerId;
        it = pointerData_.emplace(pointerId, std::move(data)).first;
    }
    return *it->second;
}

PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

void PointerInputModule::RemovePointerData(int pointerId) { pointerData_.erase(pointerId); }

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerEnter;
}

void PointerInputModule::OnDisable() {
    // Let go of whatever the pointers hold, so nothing stays pressed or hovered.
    for (auto& [id, data] : pointerData_) {
        PointerEventData& d = *data;
        if (d.pointerPress()) ExecuteEvents::Execute(d.pointerPress(), d, ExecuteEvents::pointerUpHandler);
        if (d.pointerDrag && d.dragging) ExecuteEvents::Execute(d.pointerDrag, d, ExecuteEvents::endDragHandler);
        HandlePointerExitAndEnter(d, Ref<GameObject>());
    }
    pointerData_.clear();
}

void PointerInputModule::Process() {
    if (!eventSystem()) return;
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
}

void PointerInputModule::DeselectIfSelectionChanged(const Ref<GameObject>& currentOverGo, BaseEventData& pointerEvent) {
    const Ref<GameObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    Ref<EventSystem> es = eventSystem();
    if (es && !(selectHandler == es->currentSelectedGameObject())) es->SetSelectedGameObject(Ref<GameObject>(), pointerEvent);
}

void PointerInputModule::ProcessMouseEvent() {
    static constexpr int kIds[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    const Vector3 mp = Input::mousePosition();
    const Vector2 pos(mp.x, mp.y);
    ButtonState buttons[3];
    for (int b = 0; b < 3; ++b) {
        bool created = false;
        PointerEventData& d = GetOrCreate(kIds[b], created);
        d.Reset();
        if (created) d.position = pos;
        d.delta = pos - d.position;
        d.position = pos;
        d.scrollDelta = Input::mouseScrollDelta();
        d.button = PointerEventData::InputButton(b);
        const bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
        buttons[b].data = &d;
        buttons[b].state = down && up ? PointerEventData::FramePressState::PressedAndReleased
                           : down    ? PointerEventData::FramePressState::Pressed
                           : up      ? PointerEventData::FramePressState::Released
                                     : PointerEventData::FramePressState::NotChanged;
    }
    // One raycast for the mouse; every button shares it.
    Ref<EventSystem> es = eventSystem();
    es->RaycastAll(*buttons[0].data, raycastResultCache_);
    const RaycastResult hit = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
    for (auto& b : buttons) b.data->pointerCurrentRaycast = hit;

    PointerEventData& left = *buttons[0].data;
    ProcessMousePress(buttons[0]);
    if (!IsActive()) return;
    ProcessMove(left);
    ProcessDrag(left);
    for (int b = 1; b < 3; ++b) {
        if (!IsActive()) return;
        ProcessMousePress(buttons[b]);
        ProcessDrag(*buttons[b].data);
    }
    if (!IsActive()) return;
    if (left.scrollDelta.sqrMagnitude() > 0.0f) {
        const Ref<GameObject> handler = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject);
        ExecuteEvents::ExecuteHierarchy(handler, left, ExecuteEvents::scrollHandler);
    }
}

void PointerInputModule::ProcessMousePress(const ButtonState& button) {
    PointerEventData& pointerEvent = *button.data;
    const Ref<GameObject> currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject;
    if (button.PressedThisFrame()) {
        pointerEvent.eligibleForClick = true;
        pointerEvent.delta = Vector2::zero;
        pointerEvent.dragging = false;
        pointerEvent.useDragThreshold = true;
        pointerEvent.pressPosition = pointerEvent.position;
        pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, pointerEvent);
        Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::pointerDownHandler);
        const Ref<GameObject> newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // No press handler: a click handler still gets the press.
        if (!newPressed) newPressed = newClick;
        const float time = Time::unscaledTime();
        if (newPressed && newPressed == pointerEvent.lastPress()) {
            pointerEvent.clickCount = time - pointerEvent.clickTime < 0.3f ? pointerEvent.clickCount + 1 : 1;
        } else {
            pointerEvent.clickCount = 1;
        }
        pointerEvent.clickTime = time;
        pointerEvent.set_pointerPress(newPressed);
        pointerEvent.rawPointerPress = currentOverGo;
        pointerEvent.pointerClick = newClick;
        pointerEvent.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (pointerEvent.pointerDrag)
            ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::initializePotentialDrag);
    }
    if (button.ReleasedThisFrame()) ReleasePointer(pointerEvent, currentOverGo);
}

void PointerInputModule::ReleasePointer(PointerEventData& pointerEvent, const Ref<GameObject>& currentOverGo) {
    ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);
    const Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click only when released over the object that took the press.
    if (pointerEvent.pointerClick && pointerEvent.pointerClick == clickHandler && pointerEvent.eligibleForClick)
        ExecuteEvents::Execute(pointerEvent.pointerClick, pointerEvent, ExecuteEvents::pointerClickHandler);
    if (pointerEvent.pointerDrag && pointerEvent.dragging)
        ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::dropHandler);
    pointerEvent.eligibleForClick = false;
    pointerEvent.set_pointerPress(Ref<GameObject>());
    pointerEvent.rawPointerPress.reset();
    pointerEvent.pointerClick.reset();
    if (pointerEvent.pointerDrag && pointerEvent.dragging)
        ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::endDragHandler);
    pointerEvent.dragging = false;
    pointerEvent.pointerDrag.reset();
    // What the pointer is over now may have ignored it while something else was pressed.
    if (!(currentOverGo == pointerEvent.pointerEnter)) {
        HandlePointerExitAndEnter(pointerEvent, Ref<GameObject>());
        HandlePointerExitAndEnter(pointerEvent, currentOverGo);
    }
}

void PointerInputModule::ProcessMove(PointerEventData& pointerEvent) {
    HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject);
}

void PointerInputModule::ProcessDrag(PointerEventData& pointerEvent) {
    if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag) return;
    Ref<EventSystem> es = eventSystem();
    const float threshold = es ? float(es->pixelDragThreshold()) : 10.0f;
    if (!pointerEvent.dragging &&
        (!pointerEvent.useDragThreshold || (pointerEvent.pressPosition - pointerEvent.position).sqrMagnitude() >= threshold * threshold)) {
        ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::beginDragHandler);
        pointerEvent.dragging = true;
    }
    if (!pointerEvent.dragging) return;
    // A drag takes over from the press: the pressed object is let go, and no click follows.
    if (pointerEvent.pointerPress() && !(pointerEvent.pointerPress() == pointerEvent.pointerDrag)) {
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);
        pointerEvent.eligibleForClick = false;
        pointerEvent.set_pointerPress(Ref<GameObject>());
        pointerEvent.rawPointerPress.reset();
    }
    ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::dragHandler);
}

bool PointerInputModule::ProcessTouchEvents() {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        bool created = false;
        PointerEventData& d = GetOrCreate(touch.fingerId, created);
        d.Reset();
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
        if (created) d.position = touch.position;
        d.delta = pressed ? Vector2::zero : touch.position - d.position;
        d.position = touch.position;
        d.button = PointerEventData::InputButton::Left;
        if (touch.phase == TouchPhase::Canceled) {
            d.pointerCurrentRaycast.Clear();
        } else {
            eventSystem()->RaycastAll(d, raycastResultCache_);
            d.pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
            raycastResultCache_.clear();
        }
        const int id = touch.fingerId;
        ProcessTouchPress(d, pressed, released);
        if (!IsActive()) return true;
        PointerEventData* still = GetPointerData(id);
        if (!still) continue;
        if (!released) {
            ProcessMove(*still);
            ProcessDrag(*still);
        } else {
            RemovePointerData(id);
        }
    }
    return count > 0;
}

void PointerInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    const Ref<GameObject> currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject;
    if (pressed) {
        pointerEvent.eligibleForClick = true;
        pointerEvent.delta = Vector2::zero;
        pointerEvent.dragging = false;
        pointerEvent.useDragThreshold = true;
        pointerEvent.pressPosition = pointerEvent.position;
        pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, pointerEvent);
        if (!(pointerEvent.pointerEnter == currentOverGo)) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent.pointerEnter = currentOverGo;
        }
        Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::pointerDownHandler);
        const Ref<GameObject> newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (!newPressed) newPressed = newClick;
        const float time = Time::unscaledTime();
        if (newPressed && newPressed == pointerEvent.lastPress()) {
            pointerEvent.clickCount = time - pointerEvent.clickTime < 0.3f ? pointerEvent.clickCount + 1 : 1;
        } else {
            pointerEvent.clickCount = 1;
        }
        pointerEvent.clickTime = time;
        pointerEvent.set_pointerPress(newPressed);
        pointerEvent.rawPointerPress = currentOverGo;
        pointerEvent.pointerClick = newClick;
        pointerEvent.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (pointerEvent.pointerDrag)
            ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::initializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);
        const Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (pointerEvent.pointerClick && pointerEvent.pointerClick == clickHandler && pointerEvent.eligibleForClick)
            ExecuteEvents::Execute(pointerEvent.pointerClick, pointerEvent, ExecuteEvents::pointerClickHandler);
        if (pointerEvent.pointerDrag && pointerEvent.dragging)
            ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::dropHandler);
        pointerEvent.eligibleForClick = false;
        pointerEvent.set_pointerPress(Ref<GameObject>());
        pointerEvent.rawPointerPress.reset();
        pointerEvent.pointerClick.reset();
        if (pointerEvent.pointerDrag && pointerEvent.dragging)
            ExecuteEvents::Execute(pointerEvent.pointerDrag, pointerEvent, ExecuteEvents::endDragHandler);
        pointerEvent.dragging = false;
        pointerEvent.pointerDrag.reset();
        // A lifted finger hovers nothing.
        HandlePointerExitAndEnter(pointerEvent, Ref<GameObject>());
    }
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
        if (move.x < 0) move.x = -1.0f;
        if (move.x > 0) move.x = 1.0f;
    }
    if (ButtonDown(verticalAxis_)) {
        if (move.y < 0) move.y = -1.0f;
        if (move.y > 0) move.y = 1.0f;
    }
    return move;
}

bool NavigationInputModule::Reselect() {
    if (!selectFirstWhenEmpty_) return false;
    Ref<EventSystem> es = eventSystem();
    if (!es) return false;
    Ref<GameObject> sel = es->currentSelectedGameObject();
    if (sel && sel->activeInHierarchy()) return false;
    Ref<GameObject> first = es->firstSelectedGameObject();
    if (!first || !first->activeInHierarchy()) return false;
    es->SetSelectedGameObject(first);
    return true;
}

void NavigationInputModule::Process() {
    Ref<EventSystem> es = eventSystem();
    if (!es) return;
    bool used = SendUpdateEventToSelectedObject();
    if (!es->sendNavigationEvents()) return;
    if (!used) used = SendMoveEventToSelectedObject();
    if (!used && IsActive()) SendSubmitEventToSelectedObject();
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
        consecutiveMoveCount_ = 0;
        return false;
    }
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
    if (Reselect()) {
        data.Use();
    } else {
        ExecuteEvents::Execute(eventSystem()->currentSelectedGameObject(), data, ExecuteEvents::moveHandler);
    }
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
    if (submit && Reselect()) return true;
    BaseEventData data(es);
    Ref<GameObject> sel = es->currentSelectedGameObject();
    if (submit) ExecuteEvents::Execute(sel, data, ExecuteEvents::submitHandler);
    if (cancel) ExecuteEvents::Execute(sel, data, ExecuteEvents::cancelHandler);
    return data.used();
}

// ---- raycasters -------------------------------------------------------------------------

void BaseRaycaster::OnEnable() {
    Drop(E().raycasters, this);
    E().raycasters.emplace_back(this);
}
void BaseRaycaster::OnDisable() { Drop(E().raycasters, this); }

std::vector<Ref<BaseRaycaster>> BaseRaycaster::GetRaycasters() {
    std::vector<Ref<BaseRaycaster>> out;
    for (auto& r : E().raycasters)
        if (r) out.push_back(r);
    return out;
}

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
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == sortingRoot) return int(i);
    return 0;
}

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
        if (s.canvas != canvas || !g.raycastTarget()) return;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g.rectTransform(), pos, cam)) return;
        candidates.emplace_back(&g);
    });
    std::vector<Hit> hits;
    for (auto& c : candidates)
        if (Graphic* g = c.get())
            if (g->Raycast(pos, cam)) hits.push_back({g, g->depth()});
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
    const Camera* c = cam.get();
    Vector3 rayOrigin(pos.x, pos.y, 0.0f), rayDir = Vector3::forward;
    if (c) {
        const Ray ray = c->ScreenPointToRay(Vector3(pos.x, pos.y, 0.0f));
        rayOrigin = ray.origin();
        rayDir = ray.direction();
    }
    const Vector3 cameraForward = c ? c->owner_()->transformPtr_()->rotation() * Vector3::forward : Vector3::forward;
    for (const Hit& h : hits) {
        const Transform* t = h.graphic->owner_()->transformPtr_();
        const Vector3 forward = t->rotation() * Vector3::forward;
        if (ignoreReversedGraphics_ && Vector3::Dot(cameraForward, forward) <= 0.0f) continue;
        float distance = 0.0f;
        if (c) {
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
        r.index = float(results.size());
        r.depth = h.depth;
        r.sortingOrder = canvas->sortingOrder();
        r.worldPosition = rayOrigin + rayDir * distance;
        r.worldNormal = -forward;
        results.push_back(r);
    }
}

}  // namespace engine
