#pragma once
// Character objects as the game manager accepts them: the girl needs her attachment slots and
// her inventory (the character lookup checks them before the game manager stores her).
#include <string>

#include "engine/object/GameObject.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/AttachmentSlots.h"

namespace gametest {

// Gives an object what the game manager asks of the girl.
inline void AddGirlComponents(const engine::Ref<engine::GameObject>& girl) {
    girl->AddComponent<game::AttachmentSlots>();
    girl->AddComponent<game::Inventory>();
}

inline engine::Ref<engine::GameObject> MakeGirlObject(const std::string& name = "Girl") {
    const engine::Ref<engine::GameObject> girl = engine::GameObject::Create(name);
    AddGirlComponents(girl);
    return girl;
}

}  // namespace gametest
