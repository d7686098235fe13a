#pragma once
// Where the game tells a platform-level overlay about pauses, level loads and the full-screen
// overlay. Every hook is empty here, but callers rely on the manager being present.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class OverlayHooks : public ManagerBase {
public:
    OverlayHooks() = default;

    // The game root's overlay hooks; null when the root has none.
    static OverlayHooks* get_Instance();

    void OnOverlayShown() {}
    void OnOverlayHidden() {}
    void NotifyStateChange() {}
    void SpareHook() {}
    int GetOverlayState() const { return -1; }
};

}  // namespace game
