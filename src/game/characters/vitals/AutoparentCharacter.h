#pragma once
// The moving-platform parenting volume: characters standing on a platform are linked to it
// through their motors. So far the type a character's controller holds as its current platform
// and the argument record of the parenting events; the volume's own behaviour comes with the
// moving platforms.
#include "engine/object/Transform.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class AutoparentEventArgs : public GameEventArgs {
public:
    // Attached: 1 on entering (attaching), 0 on leaving.
    AutoparentEventArgs(Ref<Object> occupant, int attached) : Occupant(std::move(occupant)), Attached(attached) {}

    Ref<Object> Occupant;
    int Attached = 0;
};

class AutoparentCharacter : public TriggerBase {
    ENGINE_COMPONENT(AutoparentCharacter, TriggerBase)
public:
    AutoparentCharacter() = default;
};

}  // namespace game
