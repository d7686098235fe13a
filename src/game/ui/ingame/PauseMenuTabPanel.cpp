/*
 * Runs on every enable: it matches the developer entries to the switch, then brings the MenuPanel
 * on the same object forward, with a full setup once and a refresh plus reselection afterwards.
 */
#include "game/ui/ingame/PauseMenuTabPanel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/frontend/menus/MenuPanel.h"

namespace game {

void PauseMenuTabPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("developerEntries", developerEntries);
}

void PauseMenuTabPanel::OnEnable() {
    const bool developer = FeatureQuery::IsSwitchOn();
    for (const Ref<GameObject>& entry : developerEntries)
        if (entry && entry->activeSelf() != developer) entry->SetActive(developer);
    const Ref<MenuPanel> panel = GetComponent<MenuPanel>();
    // Under a child panel or a dialog the page is theirs until they close.
    if (!panel || !MenuPanel::openPanels.empty()) return;
    if (!setUp_) {
        setUp_ = true;
        panel->Setup();
        return;
    }
    // ShowContent rebuilds the entry list, so the selection is applied again last.
    panel->ShowContent(false);
    panel->Reveal();
    panel->ApplySelection();
}

}  // namespace game
