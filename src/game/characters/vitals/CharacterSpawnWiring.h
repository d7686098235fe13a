#pragma once
// What a freshly spawned girl or fox is connected to, shared by the spawn point and the level's
// character spawner. Every step checks its own objects, and stops once the character is gone.
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game::SpawnWiring {

// The fox: its AI on, every carried interaction zone of the scene hung on it, the scale
// animators and gravity morphers that follow a spawned character given its controller, the
// spawn listeners told 6.
void WireFox(const Ref<GameObject>& character);
// The girl: her AI off, the child switcher, attachment slots and inventory taken over from the
// source, the gravity morphers that follow a spawned character given her controller, the spawn
// listeners told 5.
void WireGirl(const Ref<GameObject>& character, const Ref<GameObject>& source);

}  // namespace game::SpawnWiring
