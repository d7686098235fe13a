#pragma once
// Destroys its game object `lifetime` seconds (game time) after it starts.
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class DestroyAfterTime : public MonoBehaviour {
    ENGINE_COMPONENT(DestroyAfterTime, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float lifetime = 1.0f;

protected:
    void Start() override { timer_.Start(); }
    void Update() override;

private:
    GameTimer timer_;
};

// The name the splash volumes use; its delay is `lifetime`.
using DestroyAfterDelay = DestroyAfterTime;

}  // namespace game
