/*
 * Carries one switch between the game options and a selector, in both directions. OnEnable hooks
 * Refresh to the shown event of the MenuPanel on the same object, and OnDisable unhooks it, so the
 * selector is set whenever the panel shows while this is enabled. Apply, also reachable by name
 * through reflection, writes the choice back. Both directions look up GameOptions afresh and stop
 * with a log line when it or the selector is absent.
 */
#include "game/frontend/options/BoolOptionASelector.h"

#include "engine/object/Reflection.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/OptionsMenu.h"

namespace game {

void BoolOptionASelector::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("selector", selector);
    r.Field("trueIndex", trueIndex);
    r.Field("falseIndex", falseIndex);
    r.Method("Apply", &BoolOptionASelector::Apply);
    r.Method("ApplyA", &BoolOptionASelector::ApplyA);
    r.Method("ApplyB", &BoolOptionASelector::ApplyB);
}

void BoolOptionASelector::OnEnable() {
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown += MenuPanelHandler::Bind(this, &BoolOptionASelector::Refresh);
}

void BoolOptionASelector::OnDisable() {
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown -= MenuPanelHandler::Bind(this, &BoolOptionASelector::Refresh);
}

void BoolOptionASelector::Refresh(Ref<MenuPanel> /*shownPanel*/) {
    GameOptions* options = GameRoot::Find<GameOptions>();
    if (options == nullptr || !selector) {
        DebugLog::Log("BoolOptionASelector: no game options or no selector");
        return;
    }
    // With the default indices a stored true shows entry 0 and a stored false entry 1.
    selector->Setup(options->get_BoolOptionA() ? trueIndex : falseIndex);
}

void BoolOptionASelector::Apply() {
    GameOptions* options = GameRoot::Find<GameOptions>();
    if (options == nullptr || !selector) {
        DebugLog::Log("BoolOptionASelector: no game options or no selector");
        return;
    }
    // Without a store the options refuse the write; the player's choice is then only not kept.
    if (options->get_Store() == nullptr) {
        DebugLog::Log("BoolOptionASelector: no settings store");
        return;
    }
    // falseIndex plays no part here: with trueIndex 0, a selectedValue of 1 or 2 stores false.
    options->SetBoolOption(selector->selectedValue == trueIndex);
}

}  // namespace game
