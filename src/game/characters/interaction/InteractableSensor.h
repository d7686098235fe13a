#pragma once
// Decides what a character interacts with: interaction zones report candidates, the sensor
// offers the nearest one to the controller and starts the behaviour the zone names. So far
// what the character's controller asks and clears when it cancels an interaction; the
// candidates, the scan and the start of behaviours come with the interaction zones.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/core/Prelude.h"

namespace game {

class InteractableSensor : public MonoBehaviour {
    ENGINE_COMPONENT(InteractableSensor, MonoBehaviour)
public:
    InteractableSensor() = default;

    bool HasActiveBehaviour() const { return static_cast<bool>(ActiveBehaviour); }
    void ClearCandidate() { CurrentCandidate = nullptr; }
    Ref<GameObject> get_CurrentTarget() const { return CurrentTarget; }

    // The behaviour enabled and running, the target of it, and the candidate the last scan
    // chose (waiting to be started).
    Ref<PlayerBehavior> ActiveBehaviour;
    Ref<GameObject> CurrentTarget;
    Ref<GameObject> CurrentCandidate;
};

}  // namespace game
