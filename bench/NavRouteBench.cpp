// A route query whose route has three nodes, on a graph of 2,048 nodes and on a graph of just
// those three: the same search, the same links from the start and to the goal, the same
// visibility tests. Their ratio is what the rest of the graph adds to a short query (about 1
// when a query costs what its route does).
//
// The large graph: a 64 x 32 grid of nodes 30 apart (beyond the 20 of the link reach, so the
// start and the goal each see one node), each linked both ways to its four neighbours. The
// route runs along three nodes of a row; the small graph holds those three, linked in a row.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Player.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/core/GameManager.h"

namespace {

using namespace engine;
using game::BaseAI;
using game::NavLink;
using game::NavNode;
using game::NavNodeGraph;

constexpr int kColumns = 64;
constexpr int kRows = 32;
constexpr float kSpacing = 30.0f;
// The route's nodes: columns 20 to 22 of row 10.
constexpr int kRouteRow = 10;
constexpr int kRouteColumn = 20;

Vector3 GridPlace(int column, int row) { return {float(column) * kSpacing, float(row) * kSpacing, 0.0f}; }

struct RouteScene {
    Ref<NavNodeGraph> graph;
    Ref<BaseAI> ai;
    Vector3 goal;
};

// The level: a floor under everything (the visibility rays pass above it) and a game manager.
// With `whole`, the full grid; otherwise the route's three nodes alone.
RouteScene MakeRouteScene(bool whole) {
    GameObject::Create("Game manager")->AddComponent<game::GameManager>();
    const Ref<GameObject> floor = GameObject::Create("Floor");
    floor->transform()->set_position({kColumns * kSpacing / 2, -5.0f, 0.0f});
    floor->AddComponent<BoxCollider>()->set_size({kColumns * kSpacing + 40.0f, 1.0f, 10.0f});

    RouteScene scene;
    scene.graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    std::vector<std::vector<Ref<NavNode>>> grid(kColumns, std::vector<Ref<NavNode>>(kRows));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const bool onRoute = row == kRouteRow && column >= kRouteColumn && column < kRouteColumn + 3;
            if (!whole && !onRoute) continue;
            const Ref<NavNode> node = scene.graph->CreateNode();
            node->transform()->set_position(GridPlace(column, row));
            grid[size_t(column)][size_t(row)] = node;
        }
    const auto link = [](const Ref<NavNode>& a, const Ref<NavNode>& b) {
        if (!a || !b) return;
        a->Links.push_back(NavLink{b->Index, true, 0});
        b->Links.push_back(NavLink{a->Index, true, 0});
    };
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) {
            if (column + 1 < kColumns) link(grid[size_t(column)][size_t(row)], grid[size_t(column) + 1][size_t(row)]);
            if (row + 1 < kRows) link(grid[size_t(column)][size_t(row)], grid[size_t(column)][size_t(row) + 1]);
        }
    const Ref<GameObject> walker = GameObject::Create("AI");
    walker->transform()->set_position(GridPlace(kRouteColumn, kRouteRow) + Vector3(-1.0f, 0.5f, 0.0f));
    walker->transform()->set_rotation(Quaternion::Euler(0, 90.0f, 0));
    scene.ai = walker->AddComponent<BaseAI>();
    scene.goal = GridPlace(kRouteColumn + 2, kRouteRow) + Vector3(1.0f, 0.5f, 0.0f);
    return scene;
}

void RunRouteQueries(benchmark::State& state, bool whole) {
    Player player;
    const RouteScene scene = MakeRouteScene(whole);
    player.Step(1.0f / 60.0f);
    const float cost = scene.graph->QueryPath(scene.ai, false, nullptr, nullptr, scene.goal);
    if (cost < 0.0f || scene.ai->get_Route().size() != 3) state.SkipWithError("no three-node route");
    for (auto _ : state) benchmark::DoNotOptimize(scene.graph->QueryPath(scene.ai, false, nullptr, nullptr, scene.goal));
}

void BM_NavRoute3In2048Nodes(benchmark::State& state) { RunRouteQueries(state, true); }
BENCHMARK(BM_NavRoute3In2048Nodes);

void BM_NavRoute3In3Nodes(benchmark::State& state) { RunRouteQueries(state, false); }
BENCHMARK(BM_NavRoute3In3Nodes);

}  // namespace
