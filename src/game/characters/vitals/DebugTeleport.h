#pragma once
// Moves both playable characters to a place, for developer keys and menus: the activation
// volumes around the place are held on for a few seconds so that the level is there when they
// land, each character goes 2 units above the place and its velocity tracker starts afresh.
#include <functional>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

// After the move: zero the character controller's vertical and horizontal speeds and take its
// cached height from the new place (nothing for an object without a controller).
void SettleCharacterController(const Ref<GameObject>& character);

// Tests replace the settling step; a default-made set is the real one.
struct DebugTeleportLinks {
    std::function<void(const Ref<GameObject>&)> settleController = SettleCharacterController;
};

class DebugTeleport {
public:
    static constexpr float kHeightAbove = 2.0f;
    static constexpr float kVolumeSeconds = 3.0f;

    // A missing character is skipped; with the destination gone nothing more moves.
    static void TeleportCharactersTo(const Ref<Transform>& destination);
    static DebugTeleportLinks& links();
};

}  // namespace game
