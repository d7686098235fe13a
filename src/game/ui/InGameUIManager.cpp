#include "game/ui/InGameUIManager.h"

#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

bool& PauseMenuSuppressed() {
    static bool suppressed = false;
    return suppressed;
}

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { PauseMenuSuppressed() = false; });
    return true;
}();

}  // namespace

void InGameUIManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insightOpen", insightOpen_);
    r.Field("menuDisabled", menuDisabled_);
}

void InGameUIManager::set_IsModalOpen(bool open) {
    if (open == modalOpen_) return;
    modalOpen_ = open;
    Announce(kModalChangedEvent);
}

void InGameUIManager::set_BlockMask(int mask) {
    if (mask == blockMask_) return;
    blockMask_ = mask;
    Announce(kBlockMaskChangedEvent);
}

void InGameUIManager::Announce(int eventId) {
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) bus->Dispatch(GameEventId(eventId), gameObject(), EventManager::get_EmptyArgs());
}

bool InGameUIManager::get_PauseMenuSuppressed() { return PauseMenuSuppressed(); }
void InGameUIManager::set_PauseMenuSuppressed(bool suppressed) { PauseMenuSuppressed() = suppressed; }

}  // namespace game
