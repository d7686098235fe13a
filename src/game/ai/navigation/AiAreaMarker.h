#pragma once
// A place or a creature the AI and thrown props aim at. Kind 0 is carried by what lands on it,
// kind 1 is pulled in and tumbles with it (never seized), kind 2 is only marked. A projectile
// that sticks into the marker's object sends it kStuckMessage with itself as argument.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AiAreaMarker, MonoBehaviour)
public:
    static constexpr const char* kStuckMessage = "OnProjectileStuck";

    void Reflect(Reflector& r) override;

    // The anchor's world position, or this object's without an anchor.
    Vector3 get_Position() const;
    // Takes the marker's object out of the physics: its CharacterMotor, or its Rigidbody
    // without a motor.
    void Remove();
    void OnProjectileStuck(Ref<Object> projectile);
    int get_StuckCount() const { return stuckCount_; }

    int Kind = 0;
    Ref<Transform> anchor;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int stuckCount_ = 0;
};

}  // namespace game
