#pragma once
// A level for the non-player AIs: the vitals level (game root, playing game manager, the girl and
// the fox) with spawn points that promise both characters, so that the AIs find their
// candidates; the engine's random generator seeded; and NPC objects made inactive so that their
// settings are in place before they wake.
#include <gtest/gtest.h>

#include <functional>

#include "../characters/vitals/VitalsFixture.h"
#include "engine/math/Random.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"

namespace npctest {

using namespace game;
using vitalstest::kDt;

// Spawn points for the girl and the fox: the level promises both characters, so the AIs'
// pair check holds.
inline void PromiseBothCharacters() {
    for (const int kind : {5, 6}) {
        const Ref<GameObject> point = GameObject::Create("Spawn point");
        point->SetActive(false);
        point->AddComponent<CharacterSpawnPoint>()->characterKind = kind;
        point->SetActive(true);
    }
}

class NpcAITest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        Random::InitState(53);
        MakeBoth();
        PromiseBothCharacters();
        Place(girl, 100.0f);
        Place(fox, 200.0f);
    }
    static void Place(vitalstest::Character& c, float x, float y = 0.0f) {
        c.go->transform()->set_position(Vector3(x, y, 0));
    }
    // An AI of class T at (x, y) facing +x (or -x), configured before it wakes.
    template <class T>
    Ref<T> MakeNpc(float x, float y = 0.0f, const std::function<void(T&)>& configure = {}, bool facePlusX = true) {
        const Ref<GameObject> go = GameObject::Create("Npc");
        go->SetActive(false);
        go->transform()->set_position(Vector3(x, y, 0));
        go->transform()->set_rotation(Quaternion::Euler(0, facePlusX ? 90.0f : -90.0f, 0));
        const Ref<T> ai = go->AddComponent<T>();
        if (configure) configure(*ai);
        go->SetActive(true);
        return ai;
    }
    static Ref<Transform> Point(float x, float y = 0.0f) {
        const Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(Vector3(x, y, 0));
        return go->transform();
    }
};

}  // namespace npctest
