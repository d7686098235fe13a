#pragma once
// The widget-kit menu panel base: the entries live under its item root (the first grid among
// its children unless set), and showing its content runs the panel's overridable hooks and then
// refreshes its localised labels. Panels derive from it and fill the hooks.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/core/SceneUtilities.h"

namespace game {

class MenuPanel : public MonoBehaviour {
    ENGINE_COMPONENT(MenuPanel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Finds the item root when it is unset, then builds the entries.
    void FindItemRoot();
    // Without an item root: an error line, nothing else. Otherwise the content hook, the label
    // hook, then every label of localizedLabels.
    void ShowContent(bool rebuild);

    // While set, a close request leaves the panel open (an in-game widget that ends itself).
    bool get_KeepOpen() const { return keepOpen_; }
    void set_KeepOpen(bool keep) { keepOpen_ = keep; }

    // Class-wide: the panel revealed last, and whether any is open (a destroyed one is not).
    static bool IsAnyPanelOpen();
    // While set, no panel handles input: the popup controller holds it while a popup shows.
    static inline bool inputLocked = false;
    static inline Ref<MenuPanel> currentPanel;

    Ref<Transform> itemRoot;
    std::vector<Ref<LocalizedLabel>> localizedLabels;

protected:
    virtual void RefreshLabels() {}
    virtual void OnShowContent(bool /*rebuild*/) {}
    virtual void BuildEntries() {}

private:
    bool keepOpen_ = false;
};

}  // namespace game
