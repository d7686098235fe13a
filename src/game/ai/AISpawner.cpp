/*
 * Deals route query permits in turn to the AIs of one spawner and announces each spawned object on
 * the event bus. The update walks the spawned list with one index and one timer, both kept between
 * frames, and grants at most one permit per call.
 */
#include "game/ai/AISpawner.h"

#include "engine/object/Reflection.h"
#include "game/ai/AIRegistry.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void AISpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork);
    r.Field("routeQueryInterval", routeQueryInterval);
    r.Field("spawnRange", spawnRange);
}

void AISpawner::Awake() {
    Super::Awake();
    permitTimer_ = GameTimer();
    permitTimer_.Start();
    RegisterOnce();
}

void AISpawner::Start() {
    Super::Start();
    RegisterOnce();
}

void AISpawner::RegisterOnce() {
    if (registered_) return;
    if (AIRegistry* registry = AIRegistry::Instance()) {
        registry->Register(Ref<AISpawner>(this));
        registered_ = true;
    }
}

void AISpawner::Update() {
    const Ref<AISpawner> alive(this);
    Super::Update();
    if (!alive) return;
    const int n = static_cast<int>(get_Spawned().size());
    if (n < 1) return;
    // The list may have shrunk since the last turn; an index past its end starts over.
    if (nextIndex_ >= n) nextIndex_ = 0;
    // The interval is split among the list: at 0.5 s with 5 entries a turn comes every 0.1 s, so
    // each entry's comes round after 0.5 s.
    if (!permitTimer_.HasElapsed(routeQueryInterval / static_cast<float>(n))) return;
    // A copy: the spawned object may be gone, and nothing here may change the list.
    const Ref<GameObject> spawned = get_Spawned()[static_cast<size_t>(nextIndex_)];
    if (spawned)
        if (const Ref<BaseAI> ai = spawned->GetComponent<BaseAI>()) ai->SetRouteQueryAllowed(true);
    // An entry without an object or an AI still uses up its turn.
    nextIndex_ = (nextIndex_ + 1) % n;
    permitTimer_.Start();
}

void AISpawner::OnSpawned(const Ref<GameObject>& spawned) {
    SpawnEventArgs args(spawned, Ref<Component>(this), waypointNetwork ? waypointNetwork->gameObject() : Ref<GameObject>(),
                        spawnRange);
    EventManager::Raise(GameEventId::ObjectSpawned, gameObject(), &args);
}

}  // namespace game
