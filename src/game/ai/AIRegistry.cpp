/*
 * Keeps the AI spawners in the order they registered, in a manager found through the game root.
 */
#include "game/ai/AIRegistry.h"

#include <algorithm>

#include "game/ai/AISpawner.h"
#include "game/core/GameRoot.h"

namespace game {

AIRegistry* AIRegistry::Instance() { return GameRoot::Find<AIRegistry>(); }

void AIRegistry::OnInitialise() {
    ManagerBase::OnInitialise();
    // Drops whatever was registered before initialisation, so spawners must register after it.
    spawners_.clear();
}

void AIRegistry::Register(const Ref<AISpawner>& spawner) {
    if (!spawner.IsSet()) return;
    const auto same = [&](const Ref<AISpawner>& s) { return s.SameHandle(spawner); };
    // A repeated handle is ignored and keeps its first position.
    if (std::find_if(spawners_.begin(), spawners_.end(), same) == spawners_.end()) spawners_.push_back(spawner);
}

}  // namespace game
