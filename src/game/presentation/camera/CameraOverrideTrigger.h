#pragma once
// A volume that, while its watched object stays in it, keeps renewing an override on the
// path-tracking camera (its screen percent, look height and speed). The override lapses shortly
// after the last renewal, so leaving the volume hands the camera its own settings back.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"

namespace game {

class CameraOverrideTrigger : public MonoBehaviour {
    ENGINE_COMPONENT(CameraOverrideTrigger, MonoBehaviour)
public:
    CameraOverrideTrigger() = default;
    void Reflect(Reflector& r) override;

    // Renews the override when `other` is the watched object's collider.
    void OnContact(const Ref<Collider>& other);

    // A component on the camera object that carries the path-tracking camera.
    Ref<Component> CameraObject;
    Ref<Transform> Watched;
    float Percent = 0.0f;
    float LookHeight = 0.0f;
    float Speed = 1.0f;

protected:
    // Every physics step while the object stays inside, well within the override's lapse.
    void OnTriggerStay(Ref<Collider> other) override { OnContact(other); }
};

}  // namespace game
