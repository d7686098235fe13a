#pragma once
// A point of interest of the creature AIs (an object they may seize, approach or avoid), listed
// in the game root's AiAreaMarkerRegistry while it exists. So far its position, its kind and
// its removal.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AiAreaMarker, MonoBehaviour)
public:
    AiAreaMarker() = default;
    void Reflect(Reflector& r) override;

    // The anchor's world position, or the marker's own without an anchor.
    Vector3 get_Position() const;
    // Takes the marked object out of the motion: its CharacterMotor, or its Rigidbody when it
    // has no motor, is destroyed.
    void Remove();

    Ref<Transform> anchor;
    // 0, 1 or 2; markers of kind 1 are never seized.
    int Kind = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
