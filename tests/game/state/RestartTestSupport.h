#pragma once
// A small level for the checkpoint restart: the vitals' game root and game manager, one zone
// volume made current, spawn points under it that copy character templates (the girl and the fox
// of the vitals, with a controller that runs no frame), checkpoints and resettable objects under
// the zone, and the level start the restart builds on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/vitals/VitalsFixture.h"
#include "engine/object/Transform.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/fx/UniqueObjectId.h"
#include "game/input/InputWrapper.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace restarttest {

using namespace game;

class RestartLevelTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        zone = GameObject::Create("Zone 1");
        zoneVolume = zone->AddComponent<ZoneTrigger>();
        zoneVolume->set_ZoneId(1);
        ZoneManager::Get()->OnZoneEnter(zoneVolume);
    }
    // What a spawn point copies for the character: switched off, registered nowhere.
    Ref<GameObject> Template(int id) {
        const Ref<GameObject> go = GameObject::Create(id == CharacterId::Girl ? "Girl" : "Fox");
        go->SetActive(false);
        if (id == CharacterId::Girl) gametest::AddGirlComponents(go);
        go->AddComponent<CapsuleCollider>();
        go->AddComponent<Rigidbody>();
        go->AddComponent<CharacterMotor>()->set_enabled(false);
        go->AddComponent<Animator>();
        go->AddComponent<vitalstest::StillController>();
        go->AddComponent<PlayerHealth>();
        go->AddComponent<CharacterDeathRelay>();
        return go;
    }
    Ref<GameObject> Under(const std::string& name, const Vector3& position, const Ref<GameObject>& parent = {}) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : zone)->transform(), false);
        go->transform()->set_position(position);
        return go;
    }
    Ref<CharacterSpawnPoint> SpawnPoint(int id, const Vector3& position, int facing = 0) {
        const Ref<GameObject> go = Under("Spawn " + std::to_string(id), position);
        go->SetActive(false);
        const Ref<CharacterSpawnPoint> point = go->AddComponent<CharacterSpawnPoint>();
        point->characterKind = id;
        point->characterTemplate = Template(id);
        point->facing = facing;
        go->SetActive(true);
        return point;
    }
    // Both spawn points; the level start (event 41) makes the characters in the frames after.
    void SpawnBoth(const Vector3& girlAt = Vector3(-7, 0, 0), const Vector3& foxAt = Vector3(-8, 0, 0)) {
        girlSpawn = SpawnPoint(CharacterId::Girl, girlAt);
        foxSpawn = SpawnPoint(CharacterId::Fox, foxAt, 1);
        manager->RebuildContainers();
        Frames(2);
        ASSERT_TRUE(Girl() && Fox());
    }
    Ref<Checkpoint> MakeCheckpoint(int order, const Vector3& position) {
        const Ref<Checkpoint> checkpoint = Under("Checkpoint " + std::to_string(order), position)->AddComponent<Checkpoint>();
        checkpoint->orderIndex = order;
        return checkpoint;
    }
    Ref<CheckpointRestoreClone> Resettable(const std::string& name, const Vector3& position) {
        return Under(name, position)->AddComponent<CheckpointRestoreClone>();
    }
    // The level start the restart relies on: ids, the checkpoints' object ids, the templates, the
    // registry, the zone's spawn points and the objects of its systems.
    void StartLevel() {
        ZoneActivity::ForEachInZone<UniqueObjectId>(zone, [](const Ref<UniqueObjectId>& id) { id->EnsureId(); });
        ZoneActivity::ForEachInZone<Checkpoint>(zone, [](const Ref<Checkpoint>& c) { c->RecordObjectIds(); });
        ZoneActivity::ForEachInZone<CheckpointRestoreClone>(zone, [](const Ref<CheckpointRestoreClone>& c) { c->PrepareTemplate(); });
        CheckpointRestoreClone::RebuildRegistry();
        saves->levelSpawnPoints.clear();
        ZoneActivity::FillInZone<CharacterSpawnPoint>(zone, saves->levelSpawnPoints);
        saves->trackedObjects.clear();
        ZoneActivity::ForEachInZone<CauseAndEffectSystem>(
            zone, [this](const Ref<CauseAndEffectSystem>& s) { saves->trackedObjects.push_back(s->gameObject()); });
    }
    // Activation as far as this level needs it: the checkpoint becomes current and takes its
    // snapshot with the activator.
    void Reach(const Ref<Checkpoint>& checkpoint, const Ref<GameObject>& activator) {
        checkpoint->Activate(activator);
        saves->SnapshotLighting(checkpoint, activator);
        saves->RecordCheckpointLight(checkpoint->checkpointLight);
    }
    static Ref<GameObject> Girl() { return CharacterLookup::GetCharacterObject(CharacterId::Girl); }
    static Ref<GameObject> Fox() { return CharacterLookup::GetCharacterObject(CharacterId::Fox); }
    static std::string IdOf(const Ref<Component>& c) { return c->GetComponent<UniqueObjectId>()->get_Id(); }
    bool RunUntilPlaying(int maxFrames = 40) {
        for (int i = 0; i < maxFrames && manager->get_State() != PlayState::Playing; ++i) Frames(1);
        return manager->get_State() == PlayState::Playing;
    }

    Ref<GameObject> zone;
    Ref<ZoneTrigger> zoneVolume;
    Ref<CharacterSpawnPoint> girlSpawn, foxSpawn;
};

}  // namespace restarttest
