#pragma once
// The hint volume as its callers name it: the companion help volume, whose ready state the
// hint's drawing and the trigger box views read.
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

using OnScreenHintTrigger = CompanionHelpTrigger;

}  // namespace game
