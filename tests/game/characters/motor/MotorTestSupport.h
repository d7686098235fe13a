#pragma once
// A level for the motor tests: a game root whose root prefab carries the game manager and the
// in-game interface, a floor whose top is y = 0, and capsule characters on the characters'
// layer that face +x (or -x), stepped once per frame at 1/60 s as the program does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace motortest {

using namespace engine;
using namespace game;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kCharacterLayer = 8;
constexpr int kActiveLayer = 11;
constexpr int kPassThroughLayer = 13;
constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.8f;
constexpr float kSkin = kRadius * 0.1f;

// Records what the motor tells the character's object, then runs the test's reaction.
class MotorListener : public MonoBehaviour {
    ENGINE_COMPONENT(MotorListener, MonoBehaviour)
public:
    std::vector<MotorCollisionInfo> contacts;
    int ledges = 0;
    int overlaps = 0;
    // Called after recording; it may destroy anything, this listener included.
    std::function<void(const std::string& message)> react;

    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Method(CharacterMotor::kContactMessage, &MotorListener::OnContact);
        r.Method(CharacterMotor::kLedgeMessage, &MotorListener::OnLedge);
        r.Method(CharacterMotor::kOverlapMessage, &MotorListener::OnOverlap);
    }
    void OnContact(MotorCollisionInfo info) {
        contacts.push_back(info);
        React(CharacterMotor::kContactMessage);
    }
    void OnLedge() {
        ++ledges;
        React(CharacterMotor::kLedgeMessage);
    }
    void OnOverlap() {
        ++overlaps;
        React(CharacterMotor::kOverlapMessage);
    }
    int CountKind(int kind) const {
        int n = 0;
        for (const auto& c : contacts) n += c.Kind == kind;
        return n;
    }

private:
    void React(const std::string& message) {
        if (react) {
            auto fn = react;  // the reaction may destroy this listener
            fn(message);
        }
    }
};

// Hands its motor a displacement in every fixed step, as a character controller does.
class MotorDriver : public MonoBehaviour {
    ENGINE_COMPONENT(MotorDriver, MonoBehaviour)
public:
    Vector3 velocity;
    void FixedUpdate() override {
        if (Ref<CharacterMotor> m = GetComponent<CharacterMotor>()) m->Move(velocity * Time::deltaTime());
    }
};

struct Character {
    Ref<GameObject> go;
    Ref<CharacterMotor> motor;
    Ref<MotorListener> log;
    Ref<MotorDriver> driver;

    Vector3 Position() const { return go->transform()->position(); }
};

class MotorTest : public testsupport::EngineTest {
protected:
    // Set before SetUp: more components of the root prefab (the shared health pool, say).
    std::function<void(const Ref<GameObject>&)> addRootComponents;

    void SetUp() override {
        EngineTest::SetUp();
        Time::set_fixedDeltaTime(kDt);
        Layers::SetName(kCharacterLayer, "Characters");
        Layers::SetName(kActiveLayer, CharacterMotor::kActiveModeLayerName);
        Layers::SetName(kPassThroughLayer, CharacterMotor::kPassThroughLayerName);
        savedInstantiator_ = GameRoot::prefabInstantiator();
        GameRoot::prefabInstantiator() = [this](const Ref<GameObject>&) -> Ref<Object> {
            Ref<GameObject> go = GameObject::Create("GameManager(Clone)");
            go->AddComponent<GameManager>();
            go->AddComponent<InGameUIManager>();
            if (addRootComponents) addRootComponents(go);
            return go;
        };
        Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        Ref<GameRoot> root = rootObject->AddComponent<GameRoot>();
        root->rootPrefabs().push_back(GameObject::Create("GameManagerPrefab"));
        rootObject->SetActive(true);
        ui = testsupport::RootComponent<InGameUIManager>();
        floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 4));
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
        Layers::ResetForTests();
    }

    static Ref<BoxCollider> MakeBox(const std::string& name, Vector3 centre, Vector3 size, int layer = 0,
                                    Vector3 euler = Vector3::zero) {
        Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(centre);
        go->transform()->set_rotation(Quaternion::Euler(euler));
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }

    // A slope of `degrees` about z (rising toward +x when positive) whose top face passes
    // through `through`, that point lying `along` from the face's middle.
    static Ref<BoxCollider> MakeSlope(float degrees, Vector3 through, float along, float length) {
        const float a = degrees * Mathf::Deg2Rad, thickness = 1.0f;
        const Vector3 offset(std::cos(a) * along - std::sin(a) * thickness / 2,
                             std::sin(a) * along + std::cos(a) * thickness / 2, 0);
        return MakeBox("Slope", through - offset, Vector3(length, thickness, 4), 0, Vector3(0, 0, degrees));
    }

    // A capsule character standing with its feet at `feet` (the motor's position).
    template <class Motor = CharacterMotor>
    Character MakeCharacter(Vector3 feet, bool facingRight = true, bool withAnimator = false) {
        Character c;
        c.go = GameObject::Create("Character");
        c.go->set_layer(kCharacterLayer);
        c.go->transform()->set_position(feet);
        c.go->transform()->set_rotation(Quaternion::Euler(0, facingRight ? 90.0f : -90.0f, 0));
        Ref<CapsuleCollider> capsule = c.go->AddComponent<CapsuleCollider>();
        capsule->set_radius(kRadius);
        capsule->set_height(kHeight);
        capsule->set_center(Vector3(0, kHeight / 2, 0));
        c.go->AddComponent<Rigidbody>();
        c.go->AddComponent<VelocityTracker>();
        c.log = c.go->AddComponent<MotorListener>();
        c.driver = c.go->AddComponent<MotorDriver>();
        if (withAnimator) c.go->AddComponent<Animator>();
        c.motor = c.go->AddComponent<Motor>();
        return c;
    }
    // Standing on the floor with gravity acting (past the resume delay).
    Character StandingCharacter(float x = 0.0f, bool facingRight = true) {
        Character c = MakeCharacter(Vector3(x, kSkin, 0), facingRight);
        Step(20);
        return c;
    }
    // Steps frames until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    Ref<InGameUIManager> ui;
    Ref<BoxCollider> floor;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

}  // namespace motortest
