#include "game/characters/interaction/QueuedInputSource.h"

#include <utility>

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/input/InputWrapper.h"

namespace game {

// A source whose controller is gone queues nothing.
bool QueuedInputSource::WasInteractPressed() { return Controller && std::exchange(Controller->get_queuedInteractPress(), false); }

bool QueuedInputSource::IsTopAction(int actionIndex) { return Controller && Controller->IsTopOfferedAction(actionIndex); }

bool QueuedInputSource::WasInteractReleased(bool consume) {
    if (!Controller) return false;
    bool& queued = Controller->get_queuedInteractRelease();
    const bool released = queued;
    if (consume) queued = false;
    return released;
}

bool QueuedInputSource::AcceptsStickInteract() { return InputWrapper::IsInputBlocked(); }

}  // namespace game
