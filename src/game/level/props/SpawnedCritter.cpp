/*
 * Ties a spawned critter to the spawner that made it, the platform it stands on and the pushes and
 * lifts that end or interrupt its activity. Game events do the linking: a spawn event supplies the
 * spawner, a platform event adds the critter's load, and a lift event takes the load off again.
 * Pushes destroy it at once or start a timer that Update checks. When it is disabled, it can
 * report itself gone and ask the spawner for another.
 */
#include "game/level/props/SpawnedCritter.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "game/triggers/TraversalEventArgs.h"

namespace game {

namespace {
constexpr GameEventId kHeard[] = {GameEventId::RigidbodyPushed, GameEventId::PlatformEntered, GameEventId::LiftChanged,
                                  GameEventId::ObjectSpawned};
// Lift kinds: above 1 the critter is off the platform; 3 is the carry.
constexpr int kCarried = 3;
}  // namespace

void SpawnedCritter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("destroyDelay", destroyDelay);
    r.Field("platformLoad", platformLoad);
    r.Field("reEnableDelay", reEnableDelay);
    r.Field("reportToSpawner", reportToSpawner);
}

void SpawnedCritter::Awake() {
    HeightDragBody::Awake();
    destroyTimer_ = GameTimer();
    reEnableTimer_ = GameTimer();
    // Keeps the first other behaviour on the object, in component order, as the one a carry
    // pauses; it may find none.
    for (const Ref<Behaviour>& b : gameObject()->GetComponents<Behaviour>())
        if (b && !b.SameHandle(Ref<Behaviour>(this)) && !b.As<SpawnedCritter>()) {
            behaviour_ = b;
            break;
        }
}

void SpawnedCritter::OnEnable() {
    events_.Subscribe(kHeard, GameEventHandler::Bind(this, &SpawnedCritter::OnGameEvent));
}

void SpawnedCritter::OnDisable() {
    // Runs on any disabling, not just destruction. The removal comes before the request for a new
    // critter, and the spawner is tested again in case it is gone after the first call.
    if (reportToSpawner && spawner_) {
        const Ref<WeightedRandomSpawner> spawner = spawner_;
        spawner->RemoveSpawned(gameObject());
        if (spawner) spawner->SpawnOne();
    }
    events_.Unsubscribe();
}

void SpawnedCritter::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    const Ref<GameObject> self = gameObject();
    switch (id) {
        case GameEventId::ObjectSpawned:
            if (const auto* spawn = dynamic_cast<SpawnEventArgs*>(args); spawn && spawn->Subject.SameHandle(self))
                spawner_ = spawn->Source.As<WeightedRandomSpawner>();
            break;
        case GameEventId::PlatformEntered: {
            // One platform at a time: while one is held, further entries are ignored, so the load
            // is not added twice.
            if (!sender.SameHandle(self) || platform_) break;
            const auto* traversal = dynamic_cast<TraversalEventArgs*>(args);
            if (traversal == nullptr || !traversal->Payload) break;
            // The payload may be the segment itself or an object that carries one.
            Ref<TraversalSegment> segment = traversal->Payload.As<TraversalSegment>();
            if (!segment)
                if (const Ref<GameObject> holder = traversal->Payload.As<GameObject>())
                    segment = holder->GetComponent<TraversalSegment>();
            if (!segment) break;
            platform_ = segment;
            platform_->AddLoad(platformLoad);
            break;
        }
        case GameEventId::LiftChanged: {
            const auto* lift = dynamic_cast<LiftCarryEventArgs*>(args);
            if (lift == nullptr || !lift->Target.SameHandle(self) || !platform_) break;
            if (lift->State > 1) {
                // Must remove the same amount that was added, so platformLoad should not change in
                // between. State 2 stops here; state 3 also pauses the behaviour until Update
                // re-enables it.
                platform_->RemoveLoad(platformLoad);
                platform_ = nullptr;
            }
            if (lift->State == kCarried) {
                if (behaviour_) behaviour_->set_enabled(false);
                reEnableTimer_.Start();
            }
            break;
        }
        case GameEventId::RigidbodyPushed: {
            const auto* push = dynamic_cast<RigidbodyPushEventArgs*>(args);
            if (push == nullptr || (!push->Held.SameHandle(self) && !push->Other.SameHandle(self))) break;
            if (push->Kind == RigidbodyPushEventArgs::kLaunched) {
                destroyTimer_.Start();
            } else if (push->Kind == RigidbodyPushEventArgs::kTouched) {
                // The volume forgets the critter before it is destroyed, so it does not keep a
                // dead occupant.
                if (sender)
                    if (const Ref<RigidbodyPushTrigger> volume = sender->GetComponent<RigidbodyPushTrigger>())
                        volume->RemoveOccupant(self);
                Object::Destroy(self);
            }
            break;
        }
        default: break;
    }
}

void SpawnedCritter::Update() {
    if (destroyTimer_.HasElapsed(destroyDelay)) {
        // Stopping the timer keeps this branch from repeating, and the return skips re-enabling a
        // behaviour on a critter being destroyed.
        destroyTimer_.Stop();
        Object::Destroy(gameObject());
        return;
    }
    if (reEnableTimer_.HasElapsed(reEnableDelay)) {
        reEnableTimer_.Stop();
        if (behaviour_) behaviour_->set_enabled(true);
    }
}

bool SpawnedCritter::TryEnterWater() {
    EnterWater();
    // The result is the height test made after entering, not a success report from EnterWater.
    return IsBelowHeight();
}

}  // namespace game
