#pragma once
// The on-screen panel a subtitled clip shows its labels on: what the players of the world's
// floor ask of it (play it out when the clip stops). The interface's full-screen transition
// (ui/stack/NguiScreenTransition) is the one kind, so the players never name the interface.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class SubtitleScreen : public MonoBehaviour {
    ENGINE_COMPONENT(SubtitleScreen, MonoBehaviour)
public:
    // Plays the screen's way out.
    virtual void PlayOut() = 0;
};

}  // namespace game
