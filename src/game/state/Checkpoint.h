#pragma once
// A checkpoint of the level: activated by a playable character entering its trigger collider
// (or by level logic), it announces the attempt (bus event 70) and, when it ranks above the
// current checkpoint (or there is none), becomes current and raises its own event.
//
// So far: the ranking, the current checkpoint and the events. The lighting snapshot, the
// variable pairs and the object and system lists come with the game state.
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"

namespace game {

class Checkpoint;

using CheckpointHandler = Delegate<void(Checkpoint*)>;

class Checkpoint : public MonoBehaviour {
    ENGINE_COMPONENT(Checkpoint, MonoBehaviour)
public:
    static constexpr int kActivatedEvent = 70;

    void Reflect(Reflector& r) override;

    void Activate(const Ref<GameObject>& character);
    int get_OrderIndex() const { return orderIndex; }
    // The save game manager's current checkpoint; null without one (or without the manager).
    static Ref<Checkpoint> GetCurrent();
    // For level logic that sends "Activate" (no character).
    void ActivateByMessage();

    int orderIndex = 0;

    CheckpointHandler CheckpointReached;

protected:
    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace game
