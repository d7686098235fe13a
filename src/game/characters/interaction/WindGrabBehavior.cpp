/*
 * Drives a wind grip from the press to the release. Begin marks the grip on the girl's animator,
 * hands her the hold object and raises Grabbed; Update then starts, turns or finishes a swing and
 * afterwards looks for the release, which leads to End. Grabbed listeners run in the middle of
 * Begin and End and may destroy the behaviour, so both hold a reference that they test before
 * going on.
 */
#include "game/characters/interaction/WindGrabBehavior.h"

#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/DebugLog.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
// The zone names its hold object as an object or as a component on one.
Ref<GameObject> HoldObjectOf(const Ref<InteractionZone>& zone) {
    if (!zone || !zone->windGrabTarget) return {};
    if (const Ref<GameObject> go = zone->windGrabTarget.As<GameObject>()) return go;
    if (const Ref<Component> c = zone->windGrabTarget.As<Component>()) return c->gameObject();
    return {};
}
}  // namespace

WindGrabBehavior::WindGrabBehavior() {
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

void WindGrabBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("TurnInputThreshold", TurnInputThreshold);
    r.Field("WindTurnTime", WindTurnTime);
}

void WindGrabBehavior::Awake() {
    PlayerBehavior::Awake();
    // Stays null for a character of another kind; the uses of Girl below test it.
    Girl = Controller.As<GirlAnimController>();
}

void WindGrabBehavior::Start() { WindTurnTimer = GameTimer(); }

void WindGrabBehavior::Raise(bool active) {
    if (!Grabbed.IsSet()) return;
    BehaviorFlagEventArgs args(Target, true, active);
    Grabbed(this, &args);
}

bool WindGrabBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!PlayerBehavior::Begin(target, zone)) return false;
    if (Girl && Girl->EnsureAnimator()) {
        Girl->SetBool(GirlAnimController::kWindHoldParameter, true);
        Girl->set_HeldObject(HoldObjectOf(zone));
        Girl->SetHoldingObject(true);
    }
    const Ref<WindGrabBehavior> alive(this);
    // Blocks a swing from the start of the grip: Update ignores the pull until this flag has been
    // cleared.
    if (Girl) Girl->set_ScriptFlag(true);
    Raise(true);
    if (alive) DebugLog::Log(gameObject()->name() + ": holds on in the wind");
    return true;
}

void WindGrabBehavior::End() {
    const Ref<WindGrabBehavior> alive(this);
    // Raised before the base class ends, so that listeners get the Target of the grip that is
    // ending.
    Raise(false);
    if (!alive) return;
    PlayerBehavior::End();
    // A release during a swing ends it where it is: the facing stays as it was.
    WindTurnTimer.Stop();
    if (Girl && Girl->EnsureAnimator()) {
        // A swing cut short has left the look switched off, and the branch in Update that turns it
        // on again will not run.
        Girl->SetLookEnabled(true);
        Girl->SetBool(GirlAnimController::kWindHoldParameter, false);
        Girl->SetHoldingObject(false);
    }
    if (!alive) return;
    DebugLog::Log(gameObject()->name() + ": lets go in the wind");
    EndInteraction();
}

void WindGrabBehavior::Update() {
    if (!IsActive) return;
    const Ref<WindGrabBehavior> alive(this);
    if (WindTurnTimer.IsRunning()) {
        if (WindTurnTimer.HasElapsedAny(WindTurnTime)) {
            WindTurnTimer.Stop();
            if (Controller) {
                Controller->ToggleFacing();
                Controller->SetLookEnabled(true);
            }
        } else if (Girl) {
            if (const Ref<GameObject> held = Girl->get_HeldObject()) {
                // With WindTurnTime 0.25 and a frame of 0.02 s this is 14.4 degrees.
                const float step = 180.0f / WindTurnTime * Time::deltaTime();
                transform()->RotateAround(held->transform()->position(), Vector3::up,
                                          Girl->IsFacingRight() ? -step : step);
            }
        }
    } else if (Girl && !Girl->get_ScriptFlag() && Girl->EnsureAnimator() &&
               Girl->GetFloat(GirlAnimController::kWindInputParameter) < -TurnInputThreshold) {
        // At the default threshold of 0.8 an input of -0.9 starts a swing and -0.7 does not.
        WindTurnTimer.Start();
        Girl->SetLookEnabled(false);
        Girl->set_ScriptFlag(true);
    }
    if (!alive || !Controller) return;
    IPlayableCharacter* input = Controller->get_InputProvider();
    // Passing true uses the release up, so it cannot end a second interaction.
    if (input != nullptr && input->WasInteractReleased(true)) End();
}

}  // namespace game
