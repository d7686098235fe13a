/*
 * Marks a character's hands as engaged and, once they are free, puts the motor's collision,
 * overlap and slope handling back to normal.
 */
#include "game/characters/girl/HandsOnStates.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

void EngageHands(CharacterAnimBase& c, const char* startBool) {
    c.HandsEngaged = true;
    if (startBool != nullptr) c.SetBool(startBool, false);
}

void ReleaseHands(CharacterAnimBase& c) {
    // A push and pull that still runs keeps the hands on its handle.
    if (const Ref<PushPullBehavior> push = c.GetComponent<PushPullBehavior>(); push && !push->enabled())
        c.HandsEngaged = false;
    // While the hands stay engaged the motor settings below are left alone, so a running push and
    // pull is not disturbed.
    if (c.HandsEngaged) return;
    if (const Ref<CharacterMotor> motor = c.get_Motor()) {
        motor->set_CollisionResolveEnabled(true);
        motor->set_NoOverlapRevert(false);
        motor->SetSlopeProjection(true);
    }
}

}  // namespace game
