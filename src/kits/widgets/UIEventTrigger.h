#pragma once
// Turns the event camera's notifications on its object into callback lists, so that content
// can wire a touch area or a button's press and release to any registered method without a
// component of its own. A press that ends is `onRelease` (wherever the pointer is then);
// `current` is the trigger whose list is running. Waking makes the object's widget touchable.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "kits/widgets/EventDelegate.h"

namespace kits::widgets {

class UIEventTrigger : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIEventTrigger, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    EventDelegateList onHoverOver;
    EventDelegateList onHoverOut;
    EventDelegateList onPress;
    EventDelegateList onRelease;
    EventDelegateList onSelect;
    EventDelegateList onDeselect;
    EventDelegateList onClick;
    EventDelegateList onDoubleClick;
    EventDelegateList onDragStart;
    EventDelegateList onDrag;
    EventDelegateList onDragEnd;

    static Ref<UIEventTrigger> current();

    // The event camera's notifications (registered by name).
    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnSelect(bool selected);
    void OnClick();
    void OnDoubleClick();
    void OnDragStart();
    void OnDrag(engine::Vector2 delta);
    void OnDragEnd();

protected:
    void Awake() override;

private:
    void Run(EventDelegateList& list);
};

}  // namespace kits::widgets
