#pragma once
// The spawner of AI-driven creatures: a weighted random spawner that hands each AI it spawns its
// navigation graph and a range (bus event 64), and rations route queries among its spawned AIs,
// one permit at a time, so that each gets one per routeQueryInterval whatever their number. It
// joins the AI registry on awake, or at the latest on start.
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/level/props/WeightedRandomSpawner.h"

namespace game {

class NavNodeGraph;

class AISpawner : public WeightedRandomSpawner {
    ENGINE_COMPONENT(AISpawner, WeightedRandomSpawner)
public:
    AISpawner() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    int get_NextIndex() const { return nextIndex_; }
    bool get_Registered() const { return registered_; }

    Ref<NavNodeGraph> waypointNetwork;
    float routeQueryInterval = 0.5f;
    float spawnRange = 300.0f;

protected:
    // Announces the new AI with its spawner, graph (the graph's object) and range.
    void OnSpawned(const Ref<GameObject>& spawned) override;

private:
    // Into the registry once; without one, the next call tries again.
    void RegisterOnce();

    GameTimer permitTimer_;
    int nextIndex_ = 0;
    bool registered_ = false;
};

}  // namespace game
