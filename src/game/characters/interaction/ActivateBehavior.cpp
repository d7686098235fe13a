/*
 * Runs two interactions on top of GrabbingBehavior: one that lasts over several frames and one
 * that finishes inside its own Begin. In both, the base must accept the target before the event is
 * raised. Update ends the lasting one by timer or by control release, while the other calls End
 * itself, which damages the character's health and then deals with the target. Handlers may
 * destroy the component, so a Ref to it is tested after such calls.
 */
#include "game/characters/interaction/ActivateBehavior.h"

#include <algorithm>
#include <memory>

#include "game/ai/BaseAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/core/DebugLog.h"
#include "game/triggers/InteractionZone.h"

namespace game {

// ---- ActivateBehavior --------------------------------------------------------------------

ActivateBehavior::ActivateBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

void ActivateBehavior::Awake() {
    GrabbingBehavior::Awake();
    ActivateTimer = GameTimer();
}

bool ActivateBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    ActivateDuration = zone ? zone->approachTime : 0.0f;
    ActivateTimer.Start();
    const Ref<ActivateBehavior> alive(this);
    if (Activated.IsSet()) {
        BehaviorEventArgs args(target, true);
        Activated(this, &args);
    }
    // The interaction still counts as begun if a handler destroyed this component; only the log,
    // which needs the game object, is skipped.
    if (alive) DebugLog::Log(gameObject()->name() + ": activates");
    return true;
}

void ActivateBehavior::Update() {
    const Ref<ActivateBehavior> alive(this);
    TurnToTarget();
    if (!alive) return;
    // Without a duration of its own the activation lasts its animation, and never less than
    // the approach.
    float wait = ActivateDuration > 0.0f ? ActivateDuration : (Controller ? Controller->GetCurrentStateLength() : 0.0f);
    // With no duration, a 0.2 s animation gives max(0.2, 0.3) = 0.3 s and a 1.2 s one gives 1.2 s;
    // a zone time of 0.1 s is also raised to 0.3 s.
    wait = std::max(wait, TurnDuration);
    if (!Zone || Zone->HoldToActivate == 0) {
        if (ActivateTimer.HasElapsed(wait)) {
            ActivateTimer.Stop();
            End();
        }
        return;
    }
    // In hold mode the timer is not consulted: only the release ends the activation.
    IPlayableCharacter* input = Controller ? Controller->get_InputProvider() : nullptr;
    if (input != nullptr && input->WasInteractReleased(true)) End();
}

void ActivateBehavior::End() {
    GrabbingBehavior::End();
    EndInteraction();
    DebugLog::Log(gameObject()->name() + ": activation ends");
}

// ---- ConsumableBehavior ------------------------------------------------------------------

ConsumableBehavior::ConsumableBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

bool ConsumableBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    const Ref<ConsumableBehavior> alive(this);
    if (Consumed.IsSet()) {
        BehaviorEventArgs args(target, true);
        Consumed(this, &args);
    }
    if (!alive) return true;
    DebugLog::Log(gameObject()->name() + ": consumes");
    End();
    if (alive) EndInteraction();
    return true;
}

void ConsumableBehavior::End() {
    // Read before the base End, so the amount does not depend on what that does to Zone.
    const float amount = Zone ? Zone->consumeDamage : 0.0f;
    GrabbingBehavior::End();
    if (const Ref<Health> health = GetComponent<Health>()) {
        auto record = std::make_shared<DamageInfo>(kDamageName);
        record->Type = kDamageType;
        record->set_Amount(amount);
        const Ref<ConsumableBehavior> alive(this);
        health->ApplyDamage(gameObject(), record, amount);
        if (!alive) return;
    }
    if (Target) {
        // A target with an AI is kept and left to react; one without is destroyed at once, so the
        // reference is cleared below.
        if (const Ref<BaseAI> ai = Target->GetComponent<BaseAI>()) ai->Think();
        else Object::DestroyImmediate(Target);
    }
    Target = nullptr;
    DebugLog::Log(gameObject()->name() + ": consumed");
}

}  // namespace game
