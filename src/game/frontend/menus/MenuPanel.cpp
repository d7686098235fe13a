/*
 * Locates a panel's item root and runs the hooks that fill it; only FindItemRoot searches for the
 * root, while ShowContent requires one to be set already.
 */
#include "game/frontend/menus/MenuPanel.h"

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/UIGrid.h"

namespace game {

void MenuPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("itemRoot", itemRoot);
    r.Field("localizedLabels", localizedLabels);
}

bool MenuPanel::IsAnyPanelOpen() { return static_cast<bool>(currentPanel); }

void MenuPanel::FindItemRoot() {
    if (!itemRoot) {
        if (const auto grid = GetComponentInChildren<kits::widgets::UIGrid>(true)) itemRoot = grid->transform();
    }
    if (!itemRoot) return;
    BuildEntries();
}

void MenuPanel::ShowContent(bool rebuild) {
    if (!itemRoot) {
        Debug::LogError("MenuPanel: no item root on " + gameObject()->name());
        return;
    }
    OnShowContent(rebuild);
    // Labels are refreshed after the content hook, so keys changed while building are picked up.
    RefreshLabels();
    for (const Ref<LocalizedLabel>& label : localizedLabels)
        if (label) label->Refresh();
}

}  // namespace game
