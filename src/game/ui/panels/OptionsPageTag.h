#pragma once
// The marker of the option pages' panels: the panel shown last is an options page when it
// carries one.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class OptionsPageTag : public MonoBehaviour {
    ENGINE_COMPONENT(OptionsPageTag, MonoBehaviour)
};

}  // namespace game
