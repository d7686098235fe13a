/*
 * Receives pointer notifications for its object and runs the callback list that matches each one.
 * Reflect registers the lists as fields and the handlers as methods, and that registration is what
 * lets the event camera reach the handlers by name. A handler does no work itself: it picks a list
 * and passes it to Run, which checks the component's state and executes the list with the shared
 * current slot.
 */
#include "kits/widgets/UIEventTrigger.h"

#include "engine/object/GameObject.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {
namespace {

// One slot shared by all triggers, created on first use.
Ref<UIEventTrigger>& currentTrigger() {
    static Ref<UIEventTrigger> t;
    return t;
}

}  // namespace

void UIEventTrigger::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("onHoverOver", onHoverOver);
    r.Field("onHoverOut", onHoverOut);
    r.Field("onPress", onPress);
    r.Field("onRelease", onRelease);
    r.Field("onSelect", onSelect);
    r.Field("onDeselect", onDeselect);
    r.Field("onClick", onClick);
    r.Field("onDoubleClick", onDoubleClick);
    r.Field("onDragStart", onDragStart);
    r.Field("onDrag", onDrag);
    r.Field("onDragEnd", onDragEnd);
    r.Method("OnHover", &UIEventTrigger::OnHover);
    r.Method("OnPress", &UIEventTrigger::OnPress);
    r.Method("OnSelect", &UIEventTrigger::OnSelect);
    r.Method("OnClick", &UIEventTrigger::OnClick);
    r.Method("OnDoubleClick", &UIEventTrigger::OnDoubleClick);
    r.Method("OnDragStart", &UIEventTrigger::OnDragStart);
    r.Method("OnDrag", &UIEventTrigger::OnDrag);
    r.Method("OnDragEnd", &UIEventTrigger::OnDragEnd);
}

Ref<UIEventTrigger> UIEventTrigger::current() { return currentTrigger(); }

void UIEventTrigger::Awake() {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_touchable(true);
}

// A notification that arrives while the trigger is disabled or inactive is dropped, not queued for
// later.
void UIEventTrigger::Run(EventDelegateList& list) {
    if (isActiveAndEnabled()) ExecuteAsCurrent(currentTrigger(), Ref<UIEventTrigger>(this), list);
}

void UIEventTrigger::OnHover(bool isOver) { Run(isOver ? onHoverOver : onHoverOut); }
void UIEventTrigger::OnPress(bool pressed) { Run(pressed ? onPress : onRelease); }
void UIEventTrigger::OnSelect(bool selected) { Run(selected ? onSelect : onDeselect); }
void UIEventTrigger::OnClick() { Run(onClick); }
void UIEventTrigger::OnDoubleClick() { Run(onDoubleClick); }
void UIEventTrigger::OnDragStart() { Run(onDragStart); }
// The movement stops here: callbacks run without the delta.
void UIEventTrigger::OnDrag(engine::Vector2 /*delta*/) { Run(onDrag); }
void UIEventTrigger::OnDragEnd() { Run(onDragEnd); }

}  // namespace kits::widgets
