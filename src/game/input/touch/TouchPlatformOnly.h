#pragma once
// Keeps its object only on the touch-screen platforms (the phone and tablet players): elsewhere
// the object switches itself off as it wakes, so that the touch controls of a level neither show
// nor take the mouse on a desktop.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TouchPlatformOnly : public MonoBehaviour {
    ENGINE_COMPONENT(TouchPlatformOnly, MonoBehaviour)
protected:
    void Awake() override;
};

}  // namespace game
