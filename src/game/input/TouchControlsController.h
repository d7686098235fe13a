#pragma once
// The on-screen touch controls of the phone build. So far only the switch that makes its
// screen-area touches do nothing, which a debug overlay sets while it takes the screen.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TouchControlsController : public MonoBehaviour {
    ENGINE_COMPONENT(TouchControlsController, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool get_IgnoreScreenTouches() const { return ignoreScreenTouches; }
    void set_IgnoreScreenTouches(bool ignore) { ignoreScreenTouches = ignore; }

    bool ignoreScreenTouches = false;
};

}  // namespace game
