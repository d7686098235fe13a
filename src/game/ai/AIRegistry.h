#pragma once
// The game-wide list of AI spawners, in the order they registered (the fox's hunt walks it to
// find prey). There is no removal: a destroyed spawner stays as a dead reference, so readers
// test each spawner for being alive.
#include <vector>

#include "engine/object/Object.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class AISpawner;

class AIRegistry : public ManagerBase {
public:
    AIRegistry() = default;

    // The game root's registry; null when there is no root (none is made) or it has none.
    static AIRegistry* Instance();

    void OnInitialise() override;
    // Once each.
    void Register(const Ref<AISpawner>& spawner);
    const std::vector<Ref<AISpawner>>& get_Spawners() const { return spawners_; }

private:
    std::vector<Ref<AISpawner>> spawners_;
};

}  // namespace game
