#pragma once
// The credits page of the front-end menus. So far the marker a closing panel is recognised by
// (the developer widget hides when the credits close on the title level).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CreditsScreen : public MonoBehaviour {
    ENGINE_COMPONENT(CreditsScreen, MonoBehaviour)
};

}  // namespace game
