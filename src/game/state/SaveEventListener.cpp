#include "game/state/SaveEventListener.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

SaveEventListener* SaveEventListener::Get() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<SaveEventListener>() : nullptr;
}

void SaveEventListener::OnInitialise() {
    ManagerBase::OnInitialise();
    if (EventManager* bus = EventManager::Get()) {
        bus->AddGlobalListener(GameEventHandler::Bind(this, &SaveEventListener::OnEvent),
                               EventManager::kGlobalListenerMode);
        listening_ = true;
    }
}

void SaveEventListener::OnShutdown() {
    ManagerBase::OnShutdown();
    if (!listening_) return;
    listening_ = false;
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->RemoveGlobalListener(GameEventHandler::Bind(this, &SaveEventListener::OnEvent));
}

bool SaveEventListener::TryGetCount(int id, int& count) const {
    const auto it = counts_.find(id);
    if (it == counts_.end()) return false;
    count = it->second;
    return true;
}

void SaveEventListener::OnEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) { ++counts_[int(id)]; }

}  // namespace game
