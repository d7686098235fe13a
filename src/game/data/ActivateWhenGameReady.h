#pragma once
// Switches one object on as soon as the game manager's state reaches the intro (the game is ready).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class ActivateWhenGameReady : public MonoBehaviour {
    ENGINE_COMPONENT(ActivateWhenGameReady, MonoBehaviour)
public:

    void Reflect(Reflector& r) override;

    bool done = false;
    Ref<GameObject> target;

protected:
    // Asks without creating the game manager; once done, does nothing more.
    void Update() override;
};

}  // namespace game
