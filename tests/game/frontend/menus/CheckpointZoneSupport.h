#pragma once
// The current zone of a test: a zone volume entered with the zone manager, and checkpoints
// under it with orders 3, 1, 2 (by the given names), 10 units apart by order.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/state/Checkpoint.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace menutest {

inline engine::Ref<engine::GameObject> ZoneWithCheckpoints(int id, const std::vector<std::string>& checkpoints) {
    using namespace game;
    const Ref<GameObject> zone = GameObject::Create("Zone " + std::to_string(id));
    const Ref<ZoneTrigger> volume = zone->AddComponent<ZoneTrigger>();
    volume->set_ZoneId(id);
    ZoneManager::Get()->OnZoneEnter(volume);
    const int orders[] = {3, 1, 2};
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const Ref<GameObject> go = GameObject::Create(checkpoints[i]);
        go->transform()->SetParent(zone->transform(), false);
        go->transform()->set_position(Vector3(10.0f * float(orders[i % 3]), 1.0f, 0.0f));
        go->AddComponent<Checkpoint>()->orderIndex = orders[i % 3];
    }
    return zone;
}

}  // namespace menutest
