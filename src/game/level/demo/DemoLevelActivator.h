#pragma once
// The demo's stand-in for the loading screen: when a held level is ready (bus event 53), it
// is activated at once. One of the game root's services, so it hears the events of every level.
#include "engine/object/Component.h"
#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"

namespace game {

class DemoLevelActivator : public MonoBehaviour {
    ENGINE_COMPONENT(DemoLevelActivator, MonoBehaviour)
public:
    DemoLevelActivator() = default;

private:
    void Start() override;
    void OnDestroy() override;
    void OnLevelReady();

    GameEventHandler listener_;
    bool listening_ = false;
};

}  // namespace game
