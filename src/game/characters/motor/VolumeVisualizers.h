#pragma once
// Developer views of volumes: a tinted cube over an object's solid box collider, and a cube over
// a hint trigger's box coloured by whether its last accepted entry is still there. Both draw as gizmos.
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TriggerBase;

class VolumeBoxVisualizer : public MonoBehaviour {
    ENGINE_COMPONENT(VolumeBoxVisualizer, MonoBehaviour)
public:
    VolumeBoxVisualizer() = default;
    void Reflect(Reflector& r) override;
    void OnDrawGizmos() override;

    Color tint{0.2f, 0.6f, 1.0f, 0.35f};
};

class TriggerBoxVisualizer : public MonoBehaviour {
    ENGINE_COMPONENT(TriggerBoxVisualizer, MonoBehaviour)
public:
    TriggerBoxVisualizer() = default;
    void Reflect(Reflector& r) override;
    void OnDrawGizmos() override;

    Ref<TriggerBase> target;
    Color emptyColour{1.0f, 0.9f, 0.2f, 0.35f};
    Color occupiedColour{0.2f, 1.0f, 0.3f, 0.5f};
};

}  // namespace game
