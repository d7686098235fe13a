/*
 * Runs Initialise at the first Start, setting the flag only after it returns.
 */
#include "game/core/InitOnceBehaviour.h"

namespace game {

void InitOnceBehaviour::Start() {
    if (initialised) return;
    Initialise();
    initialised = true;
}

}  // namespace game
