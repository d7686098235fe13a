#pragma once
// A level for the vitals: a game root whose root prefab carries the shared health pool and the
// save game manager, a playing game manager, the girl and the fox with their PlayerHealth and
// death relay on a controller that runs no frame of its own (its situation flags are the test's
// to set), and a record of the bus events a death sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/state/SaveGameManager.h"
#include "support/RootServices.h"

namespace vitalstest {

using namespace game;

// Steps of a quarter second keep every sum of time exact.
constexpr float kDt = 0.25f;

// A controller without a frame: the relay asks it about its situation, and it records what the
// relay tells it.
class StillController : public CharacterAnimBase {
    ENGINE_COMPONENT(StillController, CharacterAnimBase)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
    bool IsUnderwater() override { return underwater; }
    void SetActionBool(bool on) override { actionBools.push_back(on); }

    bool underwater = false;
    std::vector<bool> actionBools;
};

struct BusEvent {
    int id;
    std::string sender;  // empty without a sender
    bool deathArgs;      // carried DeathEventArgs
    bool operator==(const BusEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const BusEvent& e) {
    return os << "{" << e.id << ", '" << e.sender << "', " << e.deathArgs << "}";
}

struct Character {
    Ref<GameObject> go;
    Ref<StillController> controller;
    Ref<PlayerHealth> health;
    Ref<CharacterDeathRelay> relay;
};

inline std::shared_ptr<DamageInfo> Record(const std::string& name, int type = 0, bool knockDown = false) {
    auto r = std::make_shared<DamageInfo>(name);
    r->Type = type;
    r->FlagB = knockDown;
    return r;
}

class VitalsTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        savedInstantiator_ = GameRoot::prefabInstantiator();
        GameRoot::prefabInstantiator() = [this](const Ref<GameObject>&) -> Ref<Object> {
            const Ref<GameObject> go = GameObject::Create("Services(Clone)");
            go->AddComponent<HealthPool>();
            go->AddComponent<SaveGameManager>();
            AddServices(go);
            return go;
        };
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("ServicesPrefab"));
        rootObject->SetActive(true);
        pool = testsupport::RootComponent<HealthPool>();
        saves = testsupport::RootComponent<SaveGameManager>();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->set_StateDirect(PlayState::Playing);
        testsupport::Bus()->AddGlobalListener(
            GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                const int n = static_cast<int>(id);
                if (std::find(std::begin(kRecorded), std::end(kRecorded), n) == std::end(kRecorded)) return;
                events.push_back({n, sender ? sender->name() : std::string(), dynamic_cast<DeathEventArgs*>(args) != nullptr});
            }),
            EventManager::kGlobalListenerMode);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
    }
    void Frames(int n) { Step(n, kDt); }
    // More root-prefab components a fixture wants (registered with the game root like the two).
    virtual void AddServices(const Ref<GameObject>& /*services*/) {}

    // A playable character stored with the game manager.
    Character MakeCharacter(int id) {
        Character c;
        c.go = id == CharacterId::Girl ? gametest::MakeGirlObject("Girl") : GameObject::Create("Fox");
        // A motor that does not step: the controller settles its speeds through it.
        c.go->AddComponent<CapsuleCollider>();
        c.go->AddComponent<Rigidbody>();
        c.go->AddComponent<CharacterMotor>()->set_enabled(false);
        c.go->AddComponent<Animator>();
        c.controller = c.go->AddComponent<StillController>();
        c.health = c.go->AddComponent<PlayerHealth>();
        c.relay = c.go->AddComponent<CharacterDeathRelay>();
        manager->SetCharacter(id, c.go);
        return c;
    }
    void MakeBoth() {
        girl = MakeCharacter(CharacterId::Girl);
        fox = MakeCharacter(CharacterId::Fox);
    }

    static constexpr int kRecorded[] = {20, 33, 34, 35, 47};
    Ref<HealthPool> pool;
    Ref<SaveGameManager> saves;
    Ref<GameManager> manager;
    Character girl, fox;
    std::vector<BusEvent> events;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

}  // namespace vitalstest
