#pragma once
// A creature a weighted random spawner released. It learns its spawner from the spawn
// announcement (event 64), loads the traversal segment it lands on (event 59), lets go of it
// when lifted (event 63, which for a carry also stills its behaviour for a moment), goes away
// when a push volume launches it (after a delay) or touches it (at once, event 61), and when
// it goes it leaves its spawner's list and asks for a replacement. It sinks with more drag the
// deeper it falls below its height line, like any height drag body.
// Volumes that relay their occupants leave it alone when it goes: its own removal is its
// business.
#include "engine/object/Component.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class TraversalSegment;
class WeightedRandomSpawner;

class SpawnedCritter : public HeightDragBody {
    ENGINE_COMPONENT(SpawnedCritter, HeightDragBody)
public:
    SpawnedCritter() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Declares it in the water; whether it is below its height line.
    bool TryEnterWater();
    // It no longer belongs to a spawner: its going away asks nothing of it.
    void ForgetSpawner() { spawner_ = nullptr; }
    Ref<WeightedRandomSpawner> get_Spawner() const { return spawner_; }
    Ref<TraversalSegment> get_Platform() const { return platform_; }
    Ref<Behaviour> get_Behaviour() const { return behaviour_; }

    float destroyDelay = 1.0f;
    // The load it puts on a platform it stands on.
    float platformLoad = 2.0f;
    float reEnableDelay = 1.0f;
    bool reportToSpawner = true;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    GameTimer destroyTimer_;
    GameTimer reEnableTimer_;
    Ref<Behaviour> behaviour_;
    Ref<TraversalSegment> platform_;
    Ref<WeightedRandomSpawner> spawner_;
    EventSubscription events_;
};

// The level objects that remove themselves are the spawned critters.
using EventReactiveProp = SpawnedCritter;

}  // namespace game
