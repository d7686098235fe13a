/*
 * Gives the effect tests a fixture that builds particle prefabs, wraps them in presets and judges
 * the result by pixel brightness. A test usually passes Sparks to Preset and spawns from that,
 * then steps frames and probes the picture. The prefabs hang under one inactive holder, so they
 * neither emit nor draw, while their copies do. A fixture that overrides SetUp has to call this
 * one first, because Sparks needs the holder.
 */
#pragma once
// Effect tests read the picture: still white particles of a prefab waiting under an inactive
// holder, presets made of them, and the pool and sound table emptied after each test.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "game/fx/FxPreset.h"
#include "game/fx/effects/FxInstance.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/ObjectPool.h"
#include "support/OrthoPictureSupport.h"

namespace testsupport {

class FxPictureTest : public OrthoPictureTest {
protected:
    void SetUp() override {
        OrthoPictureTest::SetUp();
        prefabs = engine::GameObject::Create("Prefabs");
        // Just the holder is switched off. Its children keep their own active flag, so a copy
        // spawned elsewhere runs at once.
        prefabs->SetActive(false);
    }
    void TearDown() override {
        // Pool and sound table outlive a single test, so they are emptied here, before the base
        // fixture tears down.
        kits::audio::ObjectPoolController::Clear();
        kits::audio::AudioController::Clear();
        OrthoPictureTest::TearDown();
    }

    // A particle prefab of still, white, unit particles, at a local position.
    engine::Ref<engine::GameObject> Sparks(bool loop, float duration, float startLifetime, float rate = 10.0f,
                                           engine::Vector3 localPosition = {}) {
        const engine::Ref<engine::GameObject> go = engine::GameObject::Create("Sparks");
        go->transform()->SetParent(prefabs->transform(), false);
        go->transform()->set_localPosition(localPosition);
        const engine::Ref<engine::ParticleSystem> ps = go->AddComponent<engine::ParticleSystem>();
        go->AddComponent<engine::ParticleSystemRenderer>();
        ps->set_loop(loop);
        ps->set_duration(duration);
        ps->set_startLifetime(startLifetime);
        ps->set_startSpeed(0.0f);
        ps->set_emissionRate(rate);
        // Particles stay where they were emitted, so a moving effect leaves a trail that tests can
        // probe behind it.
        ps->set_simulationSpace(engine::ParticleSystemSimulationSpace::World);
        return go;
    }
    static engine::Ref<game::PrefabSet> SetOf(const engine::Ref<engine::GameObject>& prefab) {
        const engine::Ref<game::PrefabSet> set = engine::ScriptableObject::CreateInstance<game::PrefabSet>();
        set->items.push_back(prefab);
        return set;
    }
    static engine::Ref<game::FxPreset> Preset(const engine::Ref<engine::GameObject>& particles,
                                              const std::string& sound = "") {
        const engine::Ref<game::FxPreset> preset = engine::ScriptableObject::CreateInstance<game::FxPreset>();
        preset->set_name("Test");
        // A null prefab leaves the particle set unset, which is how tests get a preset with sound
        // alone or with nothing.
        if (particles) preset->ParticleSet = SetOf(particles);
        preset->SoundId = sound;
        return preset;
    }
    // Ranges from 0 for black to 765 for full white, ignoring alpha. Tests take more than 600 as a
    // solid effect and 0 as none.
    static int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

    engine::Ref<engine::GameObject> prefabs;
};

}  // namespace testsupport
