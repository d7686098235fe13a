#pragma once
// A level for checkpoints and their volumes: the vitals' level (the shared health, the save game
// manager, a playing game manager, the girl and the fox) with the in-game interface and its
// checkpoint indicator among the root's services, a record of the checkpoint events on the bus,
// and checkpoints and volumes made in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/vitals/VitalsFixture.h"
#include "game/state/Checkpoint.h"
#include "game/triggers/LevelLogicTriggers.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/UITweener.h"
#include "support/RootServices.h"

namespace checkpointtest {

using namespace game;

class CheckpointLevelTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        ui = testsupport::RootComponent<InGameUIManager>();
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs*) {
                                             reached.push_back(sender ? sender->name() : std::string());
                                         }),
                                         GameEventId::CheckpointReached);
        MakeBoth();
    }
    // The interface with an indicator whose fade waits to be played, and its two images.
    void AddServices(const Ref<GameObject>& services) override {
        const Ref<InGameUIManager> manager = services->AddComponent<InGameUIManager>();
        const Ref<GameObject> indicator = GameObject::Create("Checkpoint Indicator");
        indicator->transform()->SetParent(services->transform(), false);
        manager->checkpointIndicator = indicator->AddComponent<kits::widgets::UITexture>();
        indicator->AddComponent<kits::widgets::TweenAlpha>()->set_enabled(false);
        manager->checkpointImageA = Object::CreateObject<Texture2D>();
        manager->checkpointImageB = Object::CreateObject<Texture2D>();
    }
    static Ref<Checkpoint> MakeCheckpoint(const std::string& name, int orderIndex, const Vector3& at = Vector3::zero) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        const Ref<Checkpoint> checkpoint = go->AddComponent<Checkpoint>();
        checkpoint->orderIndex = orderIndex;
        return checkpoint;
    }
    // A checkpoint volume for the two characters on the checkpoint's object.
    static Ref<CheckpointTrigger> AddVolume(const Ref<Checkpoint>& checkpoint) {
        const Ref<GameObject> go = checkpoint->gameObject();
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<CheckpointTrigger> volume = go->AddComponent<CheckpointTrigger>();
        volume->options = TriggerBase::kAcceptGirl | TriggerBase::kAcceptFox;
        return volume;
    }
    static Ref<Collider> ColliderOf(const Ref<GameObject>& go) { return go->GetComponent<Collider>(); }

    Ref<InGameUIManager> ui;
    // The senders' names of event 70, in order.
    std::vector<std::string> reached;
};

}  // namespace checkpointtest
