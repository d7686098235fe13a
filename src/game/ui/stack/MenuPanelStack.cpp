#include "game/ui/stack/MenuPanelStack.h"

#include <string>

#include "engine/object/Exception.h"

namespace game {

MenuPanelRef MenuPanelStack::Top() const {
    if (panels.empty()) throw InvalidOperationException(kEmptyStackMessage);
    return panels.back();
}

MenuPanelRef MenuPanelStack::ItemAt(int index) const {
    if (index < 0 || index >= Count())
        throw ArgumentOutOfRangeException("index " + std::to_string(index) + " outside the panel stack");
    return panels[size_t(index)];
}

void MenuPanelStack::Push(const MenuPanelRef& panel, PanelAnimation flags) {
    if (!panel) throw ArgumentNullException("panel");
    if (!panels.empty()) {
        if (IMenuPanel* top = panels.back().get()) {
            top->set_enabled(false);
            top->OnCovered(AnimatesOut(flags));
        }
    }
    panels.push_back(panel);
    // The covered panel's handlers may have run anything; call the new one only while it lives.
    if (IMenuPanel* pushed = panel.get()) {
        pushed->set_enabled(true);
        pushed->OnPushed(AnimatesIn(flags));
    }
}

void MenuPanelStack::Pop(PanelAnimation flags) { RemoveAt(Count() - 1, flags); }

void MenuPanelStack::RemoveAt(int index, PanelAnimation flags) {
    for (;;) {
        if (panels.empty()) return;
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException("index " + std::to_string(index) + " outside the panel stack");
        // Held by value: the panel's handler may change the list.
        const MenuPanelRef removed = panels[size_t(index)];
        if (IMenuPanel* panel = removed.get()) {
            panel->set_enabled(false);
            panel->OnPopped(AnimatesOut(flags));
        }
        if (index >= Count()) return;  // the handler emptied the stack below it
        panels.erase(panels.begin() + index);
        if (Count() != index) return;
        if (panels.empty()) return;
        if (!panels.back()) {
            index = Count() - 1;
            continue;
        }
        IMenuPanel* revealed = panels.back().get();
        revealed->set_enabled(true);
        revealed->OnRevealed(AnimatesIn(flags));
        return;
    }
}

void MenuPanelStack::PopTo(int index, PanelAnimation flags) {
    if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    // Counted by what is left rather than by removals: a removal that uncovers null entries
    // drops them too, and must not take the target with them.
    for (bool first = true; Count() - 1 > index; first = false) {
        bool last = true;  // no live panel between the target and the top
        for (int i = index + 1; i < Count() - 1; ++i)
            if (panels[size_t(i)]) last = false;
        int bits = 0;
        if (first) bits |= int(flags) & 2;
        if (last) bits |= int(flags) & 1;
        RemoveAt(Count() - 1, PanelAnimation(bits));
    }
}

void MenuPanelStack::PopTo(const MenuPanelRef& panel, PanelAnimation flags) {
    if (!panel) throw ArgumentNullException("panel");
    for (int i = 0; i < Count(); ++i)
        if (panels[size_t(i)] == panel) return PopTo(i, flags);
    throw InvalidOperationException(kNotOnStackMessage);
}

void MenuPanelStack::Clear() {
    while (Count() > 0) RemoveAt(Count() - 1, PanelAnimation::Out);
}

}  // namespace game
