#pragma once
// A trigger volume marking a ledge a character can hang from (a character trigger: its facing
// filter splits the characters that grab it from those that climb it). While a character is
// inside, every physics step reports the ledge to its controller, which decides whether it
// grabs, hangs, climbs or ignores it; leaving clears the controller's current ledge when it
// is this one.
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class HeightTargetZoneTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(HeightTargetZoneTrigger, CharacterTrigger)
public:
    // The name of the grab point made when the ledge has none.
    static constexpr const char* kGrabPointName = "GrabPoint";

    HeightTargetZoneTrigger() = default;
    void Reflect(Reflector& r) override;
    // Makes the grab point (a child at the trigger's origin) when none is set.
    void Awake() override;

    // 0: a hanging character faces +x; 1: it faces -x.
    int Side = 0;
    // Where the hands go.
    Ref<Transform> GrabPoint;
    float HangSecondarySpeed = 1.0f;
    bool AllowClimbUp = true;
    bool AllowDrop = true;
    bool NoReachAnimation = false;
    bool GrabBelowOnly = false;
    bool SlideGrabOnly = false;
    bool AiClimbable = true;
    // No grab straight from the air.
    bool NoDirectGrab = false;
    bool NoCatch = false;
    bool AnySideGrab = false;
    float AiClimbSpeed = 1.0f;
    // Tolerance under the grab point's height.
    float HeightMargin = 0.1f;
    bool AiAlwaysFollows = false;
    // The character is parented to it while hanging.
    Ref<Transform> ParentTarget;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    // Every exit, accepted or not, lets the ledge go.
    void OnTriggerExit(Ref<Collider> other) override;

private:
    void Report(const Ref<Collider>& other);
};

}  // namespace game
