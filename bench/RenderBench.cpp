/*
 * Measures three pieces of per-frame work: a camera's render, the side view picture and a particle
 * step. Each benchmark builds its content before the timed loop and keeps a Player in a local
 * variable until the loop ends. Both render benchmarks get their content from CubeScene, which
 * hands the Player to the caller to own.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SideView.h"
#include "engine/scene/Player.h"

namespace {

using namespace engine;

// A row of cubes in front of a main camera, half of them outside its frustum.
std::unique_ptr<Player> CubeScene(int cubes) {
    auto player = std::make_unique<Player>();
    Ref<GameObject> cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -20});
    cam->AddComponent<Camera>();
    // Cubes stand 2 units apart around x = 0: 100 of them run from x = -100 to x = 98.
    for (int i = 0; i < cubes; ++i)
        GameObject::CreatePrimitive(PrimitiveType::Cube)->transform()->set_position({float(i - cubes / 2) * 2.0f, 0, 0});
    return player;
}

// One camera's cull and notifications over n renderers: the per-frame cost headless.
void BM_CameraRender(benchmark::State& state) {
    auto player = CubeScene(int(state.range(0)));
    Ref<Camera> cam = Camera::main();
    for (auto _ : state) {
        cam->Render();
        benchmark::DoNotOptimize(cam->visibleRenderers().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CameraRender)->Arg(100)->Arg(1000);

// The window's per-frame picture.
void BM_SideViewRender(benchmark::State& state) {
    auto player = CubeScene(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SideView::Render(640, 360).rgba.data());
}
BENCHMARK(BM_SideViewRender)->Arg(100);

void BM_ParticleStep(benchmark::State& state) {
    auto player = std::make_unique<Player>();
    Ref<ParticleSystem> ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->set_maxParticles(int(state.range(0)));
    ps->set_playOnAwake(false);
    // A lifetime of 1e6 seconds outlasts 60 million steps of 1/60 second, so age doesn't thin out
    // the particles while the loop runs.
    ps->set_startLifetime(1e6f);
    ps->Emit(int(state.range(0)));
    for (auto _ : state) ps->Tick_(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(1000);

}  // namespace
