#pragma once
// ExecuteEvents: sends one event to the handlers of an object, or to the nearest object up the
// hierarchy that handles it.
//
//   ExecuteEvents::Execute(go, eventData, ExecuteEvents::pointerClickHandler);
//   Ref<GameObject> h = ExecuteEvents::ExecuteHierarchy(go, eventData, ExecuteEvents::submitHandler);
//
// A handler is an enabled component (active behaviours only) implementing the interface. The
// list of handlers is taken before any runs, and each call is guarded: a handler may destroy or
// deactivate objects (its own included), and an exception is logged without stopping the rest.
#include <vector>

#include "engine/object/Exception.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/EventData.h"

namespace engine {

template <class T>
using EventFunction = void (*)(T& handler, BaseEventData& eventData);

namespace ExecuteEvents {

template <class D>
D& ValidateEventData(BaseEventData& data) {
    if (auto* d = dynamic_cast<D*>(&data)) return *d;
    throw ArgumentException("Invalid type of event data for this event");
}

inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler = [](IPointerEnterHandler& h, BaseEventData& d) {
    h.OnPointerEnter(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler = [](IPointerExitHandler& h, BaseEventData& d) {
    h.OnPointerExit(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler = [](IPointerDownHandler& h, BaseEventData& d) {
    h.OnPointerDown(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler = [](IPointerUpHandler& h, BaseEventData& d) {
    h.OnPointerUp(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler = [](IPointerClickHandler& h, BaseEventData& d) {
    h.OnPointerClick(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag =
    [](IInitializePotentialDragHandler& h, BaseEventData& d) { h.OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d)); };
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler = [](IBeginDragHandler& h, BaseEventData& d) {
    h.OnBeginDrag(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IDragHandler> dragHandler = [](IDragHandler& h, BaseEventData& d) {
    h.OnDrag(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IEndDragHandler> endDragHandler = [](IEndDragHandler& h, BaseEventData& d) {
    h.OnEndDrag(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IDropHandler> dropHandler = [](IDropHandler& h, BaseEventData& d) {
    h.OnDrop(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IScrollHandler> scrollHandler = [](IScrollHandler& h, BaseEventData& d) {
    h.OnScroll(ValidateEventData<PointerEventData>(d));
};
inline constexpr EventFunction<IUpdateSelectedHandler> updateSelectedHandler =
    [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); };
inline constexpr EventFunction<ISelectHandler> selectHandler = [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); };
inline constexpr EventFunction<IDeselectHandler> deselectHandler = [](IDeselectHandler& h, BaseEventData& d) {
    h.OnDeselect(d);
};
inline constexpr EventFunction<IMoveHandler> moveHandler = [](IMoveHandler& h, BaseEventData& d) {
    h.OnMove(ValidateEventData<AxisEventData>(d));
};
inline constexpr EventFunction<ISubmitHandler> submitHandler = [](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); };
inline constexpr EventFunction<ICancelHandler> cancelHandler = [](ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); };

namespace detail {
bool ShouldSend(Component* c);
}

// Whether the object has an enabled handler of T.
template <class T>
bool CanHandleEvent(const Ref<GameObject>& go) {
    const GameObject* g = go.get();
    if (!g) return false;
    for (Component* c : g->components_())
        if (dynamic_cast<T*>(c) && detail::ShouldSend(c)) return true;
    return false;
}

// Runs `functor` on every handler of T on `target`; true when there was at least one.
template <class T>
bool Execute(const Ref<GameObject>& target, BaseEventData& eventData, EventFunction<T> functor) {
    const GameObject* g = target.get();
    if (!g) return false;
    std::vector<Ref<Component>> handlers;
    for (Component* c : g->components_())
        if (dynamic_cast<T*>(c) && detail::ShouldSend(c)) handlers.emplace_back(c);
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (!c) continue;  // destroyed by an earlier handler
        T* handler = dynamic_cast<T*>(c);
        Runtime::Guarded(c, [&] { functor(*handler, eventData); });
    }
    return !handlers.empty();
}

// The first object from `root` upwards that has an enabled handler of T.
template <class T>
Ref<GameObject> GetEventHandler(const Ref<GameObject>& root) {
    const GameObject* g = root.get();
    if (!g) return {};
    for (Transform* t = g->transformPtr_(); t; t = t->parentPtr_()) {
        Ref<GameObject> go(t->owner_());
        if (CanHandleEvent<T>(go)) return go;
    }
    return {};
}

// Sends the event to the nearest handler from `root` upwards; returns the object that handled it.
template <class T>
Ref<GameObject> ExecuteHierarchy(const Ref<GameObject>& root, BaseEventData& eventData, EventFunction<T> functor) {
    const GameObject* g = root.get();
    if (!g) return {};
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = g->transformPtr_(); t; t = t->parentPtr_()) chain.emplace_back(t->owner_());
    for (auto& go : chain)
        if (Execute(go, eventData, functor)) return go;
    return {};
}

// The same with event data made for the call (`Execute(go, PointerEventData(es), ...)`).
template <class T>
bool Execute(const Ref<GameObject>& target, BaseEventData&& eventData, EventFunction<T> functor) {
    return Execute(target, eventData, functor);
}
template <class T>
Ref<GameObject> ExecuteHierarchy(const Ref<GameObject>& root, BaseEventData&& eventData, EventFunction<T> functor) {
    return ExecuteHierarchy(root, eventData, functor);
}

}  // namespace ExecuteEvents
}  // namespace engine
