#pragma once
// The demo's lamp throw: every interval its light transition throws a wind-blown lamp toward a
// creature marker that the lamp reaches only when the far ground's wind carries it there. Before
// each throw the marker is put back where it began (a lamp that reached it moved it).
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;
class LightColorTransition;

class DemoLampThrower : public MonoBehaviour {
    ENGINE_COMPONENT(DemoLampThrower, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<LightColorTransition> light;
    Ref<AiAreaMarker> marker;
    float interval = 5.0f;
    // Seconds before the first throw.
    float firstDelay = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    GameTimer timer_;
    bool first_ = true;
    Ref<Transform> markerParent_;
    Vector3 markerHome_;
};

}  // namespace game
