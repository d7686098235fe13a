#pragma once
// An interaction zone carried by the fox: when the fox is spawned every such zone in the scene
// is hung on it. So far only the attaching; the zone's trigger behaviour comes with the
// interaction zones it derives from.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class InteractionZoneChild : public MonoBehaviour {
    ENGINE_COMPONENT(InteractionZoneChild, MonoBehaviour)
public:
    InteractionZoneChild() = default;

    // Re-parents the zone under the object, at its origin with its rotation.
    void AttachTo(const Ref<GameObject>& carrier);
};

}  // namespace game
