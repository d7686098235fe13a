#pragma once
// A second component type of the developer's dialog test (the subtitled clip player): scenes that
// carry both tell them apart by type; it adds nothing of its own.
#include "game/presentation/cinematics/SubtitledClipPlayer.h"

namespace game {

class DialogTestVariant : public SubtitledClipPlayer {
    ENGINE_COMPONENT(DialogTestVariant, SubtitledClipPlayer)
};

}  // namespace game
