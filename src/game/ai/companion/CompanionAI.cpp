#include "game/ai/companion/CompanionAI.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void CompanionAI::Suspend(bool value, bool /*lock*/) {
    wasInControlAtSuspend_ = get_IsActive();
    suspended_ = value;
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->Dispatch(static_cast<GameEventId>(80), gameObject(), nullptr);
}

}  // namespace game
