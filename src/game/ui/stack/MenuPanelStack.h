#pragma once
// The page stack of the menus: the last panel is the one the player works with, the panels
// under it are covered. The stack only orders the calls of the panel interface (pushed, popped,
// covered, revealed, each with whether to animate); how a panel looks or animates is its own.
//
// Entries are component handles seen through the panel interface, so a panel destroyed while
// on the stack reads as a null entry: the calls skip it and a removal that uncovers it drops it.
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/InterfaceRef.h"
#include "game/core/Prelude.h"

namespace game {

// Bit 0 animates the panel that comes into view (pushed, or revealed by a removal); bit 1 the
// panel that leaves the view (covered, or removed).
enum class PanelAnimation : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

constexpr PanelAnimation operator|(PanelAnimation a, PanelAnimation b) {
    return PanelAnimation(int32_t(a) | int32_t(b));
}
constexpr bool AnimatesIn(PanelAnimation flags) { return (int32_t(flags) & 1) != 0; }
constexpr bool AnimatesOut(PanelAnimation flags) { return (int32_t(flags) & 2) != 0; }

class IMenuPanel {
public:
    virtual ~IMenuPanel() = default;
    // The page's own input flag (not the component's enabled flag): only the stack writes it,
    // true on the panel that becomes the top and false on the one that stops being it.
    virtual bool get_enabled() const = 0;
    virtual void set_enabled(bool enabled) = 0;
    virtual void OnPushed(bool animate) = 0;
    virtual void OnPopped(bool animate) = 0;
    virtual void OnRevealed(bool animate) = 0;
    virtual void OnCovered(bool animate) = 0;
};

using MenuPanelRef = InterfaceRef<IMenuPanel>;

class MenuPanelStack : public MonoBehaviour {
    ENGINE_COMPONENT(MenuPanelStack, MonoBehaviour)
public:
    static constexpr const char* kEmptyStackMessage = "The panel stack is empty.";
    static constexpr const char* kNotOnStackMessage = "The panel is not on the panel stack.";

    int Count() const { return int(panels.size()); }
    // Throws InvalidOperationException on an empty stack.
    MenuPanelRef Top() const;
    // Throws ArgumentOutOfRangeException outside 0..Count-1.
    MenuPanelRef ItemAt(int index) const;

    // A null (or destroyed) panel throws ArgumentNullException; the stack is unchanged.
    void Push(const MenuPanelRef& panel, PanelAnimation flags = PanelAnimation::Both);
    void Push(Component* panel, PanelAnimation flags = PanelAnimation::Both) { Push(MenuPanelRef(panel), flags); }
    void Pop(PanelAnimation flags = PanelAnimation::Both);
    // Pops until the entry at the index is the top; only the first panel to leave animates out
    // and only the panel finally revealed animates in. An index outside the stack throws
    // ArgumentOutOfRangeException with nothing popped.
    void PopTo(int index, PanelAnimation flags = PanelAnimation::Both);
    // By the panel's first position: null throws ArgumentNullException, a panel not on the
    // stack InvalidOperationException.
    void PopTo(const MenuPanelRef& panel, PanelAnimation flags = PanelAnimation::Both);
    // The one removal every pop goes through. Removing from under the top touches no other
    // panel; removing the top reveals the entry below, dropping uncovered null entries first.
    void RemoveAt(int index, PanelAnimation flags);
    // Removes every entry, the top first, each with flags 2.
    void Clear();

    // Index 0 is the bottom. Empty at construction; not serialised.
    std::vector<MenuPanelRef> panels;
};

}  // namespace game
