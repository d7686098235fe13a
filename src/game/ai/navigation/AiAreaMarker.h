#pragma once
// A point of interest of the creature AIs and of thrown props (an object they may seize,
// approach or avoid), listed in the game root's AiAreaMarkerRegistry while it exists. Kind 0 is
// carried by what lands on it, kind 1 is pulled in and tumbles with it (never seized), kind 2 is
// only marked. A projectile that sticks into the marker's object sends it kStuckMessage with
// itself as argument.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AiAreaMarker, MonoBehaviour)
public:
    static constexpr const char* kStuckMessage = "OnProjectileStuck";

    AiAreaMarker() = default;
    void Reflect(Reflector& r) override;

    // The anchor's world position, or the marker's own without an anchor.
    Vector3 get_Position() const;
    // Takes the marked object out of the motion: its CharacterMotor, or its Rigidbody when it
    // has no motor, is destroyed.
    void Remove();
    void OnProjectileStuck(Ref<Object> projectile);
    int get_StuckCount() const { return stuckCount_; }

    Ref<Transform> anchor;
    // 0, 1 or 2; markers of kind 1 are never seized.
    int Kind = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int stuckCount_ = 0;
};

}  // namespace game
