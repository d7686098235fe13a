#pragma once
// The fox's companion AI. So far the flags the girl's lift and carry uses when she carries the
// fox: whether it may be carried (not while carrying is blocked), whether it is carried, and
// the end of a carry from the fox's side.
#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/Prelude.h"

namespace game {

class FoxCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(FoxCompanionAI, CompanionAI)
public:
    FoxCompanionAI() = default;
    void Reflect(Reflector& r) override;

    bool get_CarryBlocked() const { return carryBlocked; }
    void set_CarryBlocked(bool value) { carryBlocked = value; }
    // The girl's lift and carry refuses the fox unless this answers true.
    bool CanBeCarried() const { return !carryBlocked; }
    bool get_IsCarried() const { return isCarried; }
    void SetCarried(bool value) { isCarried = value; }
    // The fox gets down: the girl's lift and carry lets go at once.
    void EndCarry();

    bool carryBlocked = false;
    // Where the level logic hangs objects on the fox.
    Ref<Transform> AttachPoint;

private:
    bool isCarried = false;
};

}  // namespace game
