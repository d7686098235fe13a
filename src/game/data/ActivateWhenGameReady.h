#pragma once
// Switches one object on as soon as the game manager's state reaches 2 (the game is ready).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class ActivateWhenGameReady : public MonoBehaviour {
    ENGINE_COMPONENT(ActivateWhenGameReady, MonoBehaviour)
public:
    static constexpr int kReadyState = 2;

    void Reflect(Reflector& r) override;

    bool done = false;
    Ref<GameObject> target;

protected:
    // Asks without creating the game manager; once done, does nothing more.
    void Update() override;
};

}  // namespace game
