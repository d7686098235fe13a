/*
 * Runs the graph's self-control node: a rising edge of Fired carries out one action on the owning
 * system, then activates a checkpoint if one is set. CheckpointActivator, when installed, takes
 * that activation over.
 */
#include "game/ces/CES2SystemControl.h"

#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/GameManager.h"
#include "game/state/Checkpoint.h"

namespace game {

void CES2SystemControl::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("checkpoint", checkpoint);
    r.Field("action", action);
    r.Field("destroySystem", destroySystem);
}

void CES2SystemControl::set_Fired(bool value) {
    const bool wasFired = Fired;
    CES2Object::set_Fired(value);
    // The base call stores the value and raises FiredEvent, so Fired is read afresh here.
    if (Stopped || wasFired || !Fired) return;
    if (resetting_) return;
    switch (action) {
        case CES2SystemControlAction::StopSystem:
            if (System) {
                System->SetRunStateCause(1);
                System->SetStopped(true);
            }
            // Cleared directly, so a later set_Fired(true) counts as a new edge; the other two
            // actions leave Fired as it is.
            Fired = false;
            if (destroySystem && System) Object::Destroy(System->gameObject());
            break;
        case CES2SystemControlAction::ResetAll:
            if (System) {
                resetting_ = true;
                System->ResetAll();
                resetting_ = false;
            }
            break;
        case CES2SystemControlAction::StopGroup:
            if (System) System->SetGroupStopped(GroupId, true);
            break;
    }
    if (!checkpoint) return;
    if (CheckpointActivator) {
        CheckpointActivator(checkpoint);
        return;
    }
    // A component of another class gives null here and is skipped.
    if (const Ref<Checkpoint> target = checkpoint.As<Checkpoint>()) {
        const GameManager* game = GameManager::get_ExistingInstance();
        target->Activate(game != nullptr ? game->GetActiveCharacter() : Ref<GameObject>());
    }
}

}  // namespace game
