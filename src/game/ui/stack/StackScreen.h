#pragma once
// The root of every page that lives on a panel stack: shown by activating its object when
// pushed or revealed, hidden when covered, destroyed when popped. Its panel flag tells the
// subclasses' input handlers whether the page is the top one; a covered page keeps its update.
//
// The panel flag hides the component's enabled flag under the same name, as pages read it;
// the component's own flag stays reachable as Behaviour::enabled.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/ui/stack/MenuPanelStack.h"

namespace game {

class StackScreen : public MonoBehaviour, public IMenuPanel {
    ENGINE_COMPONENT(StackScreen, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool get_enabled() const override { return panelEnabled; }
    void set_enabled(bool enabled) override { panelEnabled = enabled; }
    bool enabled() const { return panelEnabled; }
    void OnPushed(bool animate) override;
    void OnPopped(bool animate) override;
    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;

    // The three act on the nearest stack on this object or its parents, and do nothing
    // without one. OpenPanel makes the prefab a sibling of this screen and pushes its screen
    // with both animations; a prefab without a screen fails with the stack's argument-null
    // error and its copy stays.
    void OpenPanel(Ref<GameObject> prefab);
    void ClosePanel();
    void CloseAllPanels();

    bool panelEnabled = false;
    // The page takes the pause button (Escape, a pad's Start) as its own Back while it is the
    // top page: the interface then neither pauses nor resumes on it.
    bool pauseButtonIsBack = false;

protected:
    void Start() override {}
};

}  // namespace game
