#pragma once
// What the front end's components add to a menu panel, so that the panel never names them: the
// panel calls the hooks of every component on its object that implements them, and an entry's
// own action through the first implementer on the entry.
#include "game/core/Prelude.h"

namespace game {

class IMenuPanelHooks {
public:
    virtual ~IMenuPanelHooks() = default;
    // The panel closed and its parent shows again.
    virtual void OnPanelClosedToParent() {}
    // The panel centred on an entry whose argument is this.
    virtual void OnPanelCentredOn(int /*argument*/) {}
    // The question the panel's option waits to have answered was dropped (a cancel, or the
    // dialog's cancel answer).
    virtual void ClearAwaitingAnswer() {}
};

// An entry with an action of its own: the panel's default action and the entry's trigger run it.
class IMenuEntryAction {
public:
    virtual ~IMenuEntryAction() = default;
    virtual void OnClick() = 0;
};

}  // namespace game
