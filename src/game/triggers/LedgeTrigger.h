#pragma once
// A trigger volume marking a ledge a character can hang from (a character trigger: its facing
// filter splits the characters that grab it from those that climb it). So far the options a
// character's controller reads of its current ledge; the other options and the reports to the
// controller come with the ledge handling.
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class LedgeTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(LedgeTrigger, CharacterTrigger)
public:
    LedgeTrigger() = default;
    void Reflect(Reflector& r) override {
        CharacterTrigger::Reflect(r);
        r.Field("GrabPoint", GrabPoint);
        r.Field("AllowClimbUp", AllowClimbUp);
        r.Field("AllowDrop", AllowDrop);
        r.Field("NoDirectGrab", NoDirectGrab);
    }

    // Where the hands go.
    Ref<Transform> GrabPoint;
    bool AllowClimbUp = true;
    bool AllowDrop = true;
    // No grab straight from the air.
    bool NoDirectGrab = false;
};

}  // namespace game
