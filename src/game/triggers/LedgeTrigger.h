#pragma once
// A trigger volume marking a ledge a character can hang from. So far the options a character's
// controller reads of its current ledge; the grab point, the other options and the reports to
// the controller come with the ledge handling.
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class LedgeTrigger : public TriggerBase {
    ENGINE_COMPONENT(LedgeTrigger, TriggerBase)
public:
    LedgeTrigger() = default;
    void Reflect(Reflector& r) override {
        TriggerBase::Reflect(r);
        r.Field("AllowClimbUp", AllowClimbUp);
        r.Field("AllowDrop", AllowDrop);
    }

    bool AllowClimbUp = true;
    bool AllowDrop = true;
};

}  // namespace game
