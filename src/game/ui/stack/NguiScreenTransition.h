#pragma once
// A full-screen transition of the widget kit: tweens on its object that play forward when the
// screen comes in and backward when it leaves.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class NguiScreenTransition : public MonoBehaviour {
    ENGINE_COMPONENT(NguiScreenTransition, MonoBehaviour)
public:
    // Plays the object's tweens backward. Their finished callbacks are dropped first: they
    // belong to the way in, not to the way out.
    void PlayOut();
};

}  // namespace game
