#pragma once
// A level for the volumes that steer the companions: the vitals' level (a playing game manager,
// the girl and the fox on controllers that run no frame of their own) with a companion AI on
// each character, and open volumes made in code and driven by direct trigger messages.
#include <gtest/gtest.h>

#include "../characters/animation/AnimationTestSupport.h"
#include "../characters/vitals/VitalsFixture.h"
#include "game/ai/GirlCompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/triggers/TriggerBase.h"

namespace companionvolumetest {

using namespace game;

class CompanionVolumeTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        MakeBoth();
        girlAI = girl.go->AddComponent<GirlCompanionAI>();
        foxAI = fox.go->AddComponent<FoxCompanionAI>();
    }
    // A volume that lets in everything off the volumes' layer, with the given options.
    template <class T>
    static Ref<T> MakeVolume(const char* name, int options = TriggerBase::kExcludeLayer) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<T> volume = go->AddComponent<T>();
        volume->options = options;
        go->SetActive(true);
        return volume;
    }
    static Ref<Collider> ColliderOf(const Ref<GameObject>& go) { return go->GetComponent<Collider>(); }
    // The character is driven by its AI (true) or by a player (false).
    static void DriveByAI(const vitalstest::Character& c, bool byAI, float vertical = 0.0f) {
        auto input = std::make_unique<animtest::StubInput>();
        input->y = vertical;
        input->ai = byAI;
        c.controller->SetInputProvider(std::move(input));
    }

    Ref<GirlCompanionAI> girlAI;
    Ref<FoxCompanionAI> foxAI;
};

}  // namespace companionvolumetest
