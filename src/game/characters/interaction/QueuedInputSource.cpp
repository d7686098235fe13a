/*
 * Passes interact queries on to the controller's queue and offered actions, and takes stick
 * acceptance from the input wrapper.
 */
#include "game/characters/interaction/QueuedInputSource.h"

#include <utility>

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/input/InputWrapper.h"

namespace game {

// A source whose controller is gone queues nothing.
bool QueuedInputSource::WasInteractPressed() { return Controller && Controller->TakeQueuedInteractPress(); }

bool QueuedInputSource::IsTopAction(int actionIndex) { return Controller && Controller->IsTopOfferedAction(actionIndex); }

bool QueuedInputSource::WasInteractReleased(bool consume) {
    return Controller && Controller->TakeQueuedInteractRelease(consume);
}

// Doesn't ask the controller, so it can be true without one, as long as input is blocked.
bool QueuedInputSource::AcceptsStickInteract() { return InputWrapper::IsInputBlocked(); }

}  // namespace game
