#pragma once
// A level for the character controller tests: the motor tests' game root and floor (top at
// y = 0), and characters built as the prefabs are (capsule, rigidbody, velocity tracker,
// animator, motor, controller) with a scriptable input source. The test controller can run the
// shared states, log its frame and react to any of its hooks (destroying or deactivating
// itself, for instance).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../motor/MotorTestSupport.h"
#include "../AnimationTestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "game/characters/animation/PlayableCharacterStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Inventory.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/characters/AttachmentSlots.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace chartest {

using namespace engine;
using namespace game;

// The parameters every test controller declares: those the controller and its shared states
// write or read.
inline const std::string kTestParameters = R"(
  "parameters": [
    {"name": "NormalizedTime", "type": "Float"}, {"name": "Move", "type": "Float"},
    {"name": "MoveMagnitude", "type": "Float"}, {"name": "FacingRight", "type": "Bool", "default": true},
    {"name": "InputY", "type": "Float"}, {"name": "InputYAbs", "type": "Float"},
    {"name": "Slide", "type": "Float"}, {"name": "SlideSpeed", "type": "Float"},
    {"name": "SlideBalance", "type": "Float"}, {"name": "Footstep", "type": "Float"},
    {"name": "Turn", "type": "Bool"}, {"name": "EdgePush", "type": "Bool"}, {"name": "Action", "type": "Bool"},
    {"name": "Request", "type": "Bool"}, {"name": "Hang", "type": "Bool"}, {"name": "Pulse", "type": "Bool"},
    {"name": "Jump", "type": "Bool"}, {"name": "Release", "type": "Bool"}, {"name": "Fall", "type": "Bool"},
    {"name": "Land", "type": "Bool"}, {"name": "LandFromSlide", "type": "Bool"},
    {"name": "Dive", "type": "Bool"}, {"name": "Sink", "type": "Bool"}, {"name": "AIState", "type": "Bool"},
    {"name": "AltAction", "type": "Bool"}, {"name": "Traversal", "type": "Bool"},
    {"name": "CapsuleRadius", "type": "Float"}, {"name": "CapsuleHeight", "type": "Float"},
    {"name": "CapsuleCenterY", "type": "Float"}, {"name": "CapsuleCenterZ", "type": "Float"},
    {"name": "RuleAction", "type": "Int"}, {"name": "RuleStart", "type": "Float"}, {"name": "RuleEnd", "type": "Float"},
    {"name": "LateJump", "type": "Bool"}, {"name": "Sliding", "type": "Bool"}, {"name": "Reached", "type": "Bool"},
    {"name": "Hanging", "type": "Bool"}, {"name": "Climb", "type": "Bool"}, {"name": "LedgeAction", "type": "Bool"},
    {"name": "Push", "type": "Bool"}, {"name": "InputAction", "type": "Bool"}, {"name": "SlidePermit", "type": "Bool"},
    {"name": "SlideState", "type": "Bool"}, {"name": "ModeSwitch", "type": "Bool"}, {"name": "IdleReset", "type": "Bool"},
    {"name": "FallWatch", "type": "Bool"}, {"name": "InWater", "type": "Bool"},
    {"name": "LedgeAhead", "type": "Float"}, {"name": "ContactPush", "type": "Float"},
    {"name": "WindResist", "type": "Float"}, {"name": "SlopeAlign", "type": "Float"},
    {"name": "WindLean", "type": "Float"}, {"name": "StaggerFront", "type": "Bool"}, {"name": "StaggerBehind", "type": "Bool"},
    {"name": "MotionVariant", "type": "Float"}, {"name": "TraversalBand", "type": "Bool"},
    {"name": "TraversalFacing", "type": "Bool"}, {"name": "StanceSwitch", "type": "Bool"},
    {"name": "ZoneFloat", "type": "Float"}, {"name": "VolumeStep", "type": "Bool"}, {"name": "VolumeFinal", "type": "Bool"}
  ],)";

// The four states the shared ground and air states need; no root motion, so only the offsets move.
// The airborne state runs its entry only from a transition it sees start: those into it last
// three frames.
inline const std::string kTestController = "{" + kTestParameters + R"(
  "layers": [
    {"name": "Base Layer", "defaultState": "Locomotion", "states": [
      {"name": "Locomotion", "loop": true, "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0},
        {"to": "Airborne", "conditions": [{"parameter": "Release", "mode": "If"}], "duration": 0.05, "hasFixedDuration": true}]},
      {"name": "Jump", "length": 0.25, "transitions": [
        {"to": "Land", "conditions": [{"parameter": "Land", "mode": "If"}], "duration": 0},
        {"to": "Airborne", "hasExitTime": true, "exitTime": 1, "duration": 0.05, "hasFixedDuration": true}]},
      {"name": "Airborne", "loop": true, "transitions": [
        {"to": "Land", "conditions": [{"parameter": "Land", "mode": "If"}], "duration": 0}]},
      {"name": "Land", "length": 0.2, "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0},
        {"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]}
  ]
})";

// Every shared state the girl and the fox register, with the demo's transitions, and the push
// state on the bool Push. Transitions into the states whose per-frame hook does not enter them
// (Airborne, LedgeDrop), and out of the turns (whose exit would drop a jump asked for before the
// next state's entry), last three frames.
inline const std::string kSharedController = "{" + kTestParameters + R"(
  "layers": [
    {"name": "Base Layer", "defaultState": "Locomotion", "states": [
      {"name": "Locomotion", "loop": true, "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0},
        {"to": "Airborne", "conditions": [{"parameter": "Release", "mode": "If"}], "duration": 0.05, "hasFixedDuration": true},
        {"to": "Airborne", "conditions": [{"parameter": "Fall", "mode": "If"}], "duration": 0.05, "hasFixedDuration": true},
        {"to": "TurnLeft", "conditions": [{"parameter": "Turn", "mode": "If"}, {"parameter": "FacingRight", "mode": "IfNot"}], "duration": 0},
        {"to": "TurnRight", "conditions": [{"parameter": "Turn", "mode": "If"}, {"parameter": "FacingRight", "mode": "If"}], "duration": 0},
        {"to": "Slide", "conditions": [{"parameter": "SlidePermit", "mode": "If"}], "duration": 0},
        {"to": "PushWall", "conditions": [{"parameter": "Push", "mode": "If"}], "duration": 0}]},
      {"name": "Idle", "loop": true},
      {"name": "TurnLeft", "length": 0.35, "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0.05, "hasFixedDuration": true}]},
      {"name": "TurnRight", "length": 0.35, "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0.05, "hasFixedDuration": true}]},
      {"name": "Jump", "length": 0.3, "transitions": [
        {"to": "Land", "conditions": [{"parameter": "Land", "mode": "If"}], "duration": 0},
        {"to": "Airborne", "hasExitTime": true, "exitTime": 1, "duration": 0.05, "hasFixedDuration": true}]},
      {"name": "Airborne", "loop": true, "transitions": [
        {"to": "LedgeDrop", "conditions": [{"parameter": "Fall", "mode": "If"}], "duration": 0.05, "hasFixedDuration": true},
        {"to": "Land", "conditions": [{"parameter": "Land", "mode": "If"}], "duration": 0},
        {"to": "Slide", "conditions": [{"parameter": "SlideState", "mode": "If"}], "duration": 0}]},
      {"name": "Land", "length": 0.15, "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0},
        {"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Slide", "loop": true, "transitions": [
        {"to": "Locomotion", "conditions": [{"parameter": "SlidePermit", "mode": "IfNot"}], "duration": 0}]},
      {"name": "LedgeDrop", "loop": true, "transitions": [
        {"to": "Recover", "conditions": [{"parameter": "LandFromSlide", "mode": "If"}], "duration": 0}]},
      {"name": "Recover", "length": 0.6, "events": [{"time": 0.5, "function": "RaiseEvent", "string": "RecoverFacing"}],
       "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "PushWall", "loop": true, "transitions": [
        {"to": "Locomotion", "conditions": [{"parameter": "Push", "mode": "IfNot"}], "duration": 0}]},
      {"name": "FallWatch", "loop": true},
      {"name": "PlainState", "loop": true}]}
  ]
})";

// The test controller with the parameters of the ledge, swimming and shared water states too.
inline std::string WithLedgeWaterParameters(std::string json) {
    const std::string extra = R"({"name": "HangVariant", "type": "Bool"}, {"name": "Reach", "type": "Bool"},
    {"name": "Arrived", "type": "Bool"}, {"name": "ClimbUp", "type": "Bool"}, {"name": "WindDrop", "type": "Bool"},
    {"name": "WindDropB", "type": "Bool"}, {"name": "UnderWaterRelease", "type": "Bool"},
    {"name": "SwimDirection", "type": "Float"}, {"name": "SwimTurn", "type": "Float"}, {"name": "SwimSpeed", "type": "Float"},
    {"name": "JumpOut", "type": "Bool"}, {"name": "ClimbOut", "type": "Bool"}, {"name": "SwimPose", "type": "Bool"},)";
    json.insert(json.find("\"parameters\": [") + 15, extra);
    return json;
}

using ScriptedSource = animtest::StubInput;

// Where a reaction can run: "ApplyExternalOffset", "UpdateAnimation", "PushLocomotion",
// "OnGameEvent", "OnMotorCollision", "OnSpawnHoldEnded", and the shared states' hooks as
// "<State>.Enter", "<State>.EnsureEntered", "<State>.OnMotorCollision", "<State>.OnOwnerMessage"
// with State one of Ground (the locomotion state), Jump, Air, Land.
using Reaction = std::function<void(const std::string& where)>;

template <class Base, const char* Name>
class ReactingState : public Base {
public:
    ReactingState(Ref<GameObject> owner, const Reaction* react) : Base(std::move(owner)), react_(react) {}
    void Enter() override {
        Base::Enter();
        React("Enter");
    }
    bool EnsureEntered() override {
        const bool go = Base::EnsureEntered();
        React("EnsureEntered");
        return go;
    }
    void OnMotorCollision(const MotorCollisionInfo& info) override {
        Base::OnMotorCollision(info);
        React("OnMotorCollision");
    }
    void OnOwnerMessage() override {
        Base::OnOwnerMessage();
        React("OnOwnerMessage");
    }

private:
    void React(const char* hook) {
        // The reaction lives in the controller, which an earlier hook may have destroyed.
        if (!this->Owner) return;
        if (*react_) {
            Reaction r = *react_;  // the reaction may destroy the controller that holds it
            r(std::string(Name) + "." + hook);
        }
    }
    const Reaction* react_;
};

inline constexpr char kGroundName[] = "Ground";
inline constexpr char kJumpName[] = "Jump";
inline constexpr char kAirName[] = "Air";
inline constexpr char kLandName[] = "Land";

class TestCharacter : public CharacterAnimBase {
    ENGINE_COMPONENT(TestCharacter, CharacterAnimBase)
public:
    // Set before the first frame: the girl's and the fox's table of shared states, the four
    // of the test controller able to react.
    bool sharedStates = false;
    // Per frame: the air step (after UpdateAnimation) and the fall test.
    bool airControl = false;
    bool checkFall = false;
    bool fallStarted = false;
    // Added to the external offset in every PushLocomotion (units per second).
    Vector3 walkVelocity;
    std::vector<std::string> frameLog;
    Reaction react;
    int gameEvents = 0;
    float spawnHoldEndedAt = -1.0f;
    // The answer of the switch query.
    bool allowSwitch = false;
    // "enter" / "exit" per traversal call that reached the controller.
    std::vector<std::string> traversalCalls;
    // The answers of the swimming and replacement-body tests.
    bool underwater = false;
    bool mayLeaveBody = false;
    // A wall the probes report besides the real ones.
    bool wallAhead = false;
    // The fall distance at each ground contact, measured before the contact records its height.
    std::vector<float> landingDrops;

    ScriptedSource& Input() {
        if (!InputProvider || !dynamic_cast<ScriptedSource*>(InputProvider.get()))
            InputProvider = std::make_unique<ScriptedSource>();
        return static_cast<ScriptedSource&>(*InputProvider);
    }
    float SmoothVelocity() const { return MoveSmoothVelocity; }
    // Layer 0's cached next-state record, as a finished transition leaves it until the next Update.
    void SetNextRecord(int hash) { NextStateInfo.nameHash = hash; }
    // Layer 0's cached current record, as the base Update leaves it until the next Update.
    void SetCurrentRecord(int hash) { CurrentStateInfo.nameHash = hash; }
    bool IsUnderwater() override { return underwater; }
    // Layer 0's cached current record's time, as the base Update leaves it.
    void SetNormalizedTime(float t) { CurrentStateInfo.normalizedTime = t; }
    // Swim steps the steering reported.
    int swimSteps = 0;
    void OnSwimStep() override { ++swimSteps; }
    bool CanSpawnReplacementBody() override { return mayLeaveBody || CharacterAnimBase::CanSpawnReplacementBody(); }
    // Where the frame started (the ground snap measures from its height).
    void SetLastPosition(const Vector3& p) { LastPosition = p; }

    bool CastForward(const Ray& ray, float lengthScale) override {
        return wallAhead || CharacterAnimBase::CastForward(ray, lengthScale);
    }

    bool IsSwitchAllowed() override { return allowSwitch; }
    void EnterTraversal(const Ref<TraversalSegment>& segment) override {
        traversalCalls.push_back("enter");
        CharacterAnimBase::EnterTraversal(segment);
    }
    void ExitTraversal(const Ref<TraversalSegment>& segment) override {
        traversalCalls.push_back("exit");
        CharacterAnimBase::ExitTraversal(segment);
    }

    void BuildStates() override {
        if (!sharedStates) return;
        const Reaction* r = &react;
        const Ref<GameObject> o = gameObject();
        RegisterState(0, StateHash(0), std::make_unique<ReactingState<PlayableLocomotionState, kGroundName>>(o, r));
        RegisterState(0, StateHash(4), std::make_unique<ReactingState<CharacterAnimStateH4, kJumpName>>(o, r));
        RegisterState(0, StateHash(5), std::make_unique<ReactingState<CharacterAnimStateH5, kAirName>>(o, r));
        RegisterState(0, StateHash(6), std::make_unique<ReactingState<CharacterAnimStateH6, kLandName>>(o, r));
        RegisterState(0, StateHash(1), std::make_unique<PlayableIdleState>(o));
        for (const int hash : {2, 3}) RegisterState(0, StateHash(hash), std::make_unique<CharacterAnimStateH2>(o));
        RegisterState(0, StateHash(8), std::make_unique<CharacterAnimStateH8>(o));
        RegisterState(0, StateHash(22), std::make_unique<CharacterAnimStateH22>(o));
        RegisterState(0, StateHash(23), std::make_unique<CharacterAnimStateH23>(o));
        RegisterState(0, StateHash(24), std::make_unique<CharacterAnimStateH24>(o));
        RegisterState(0, StateHash(27), std::make_unique<CharacterAnimStateH27>(o));
        RegisterState(0, StateHash(35), std::make_unique<CharacterAnimState>(o));
    }
    void ApplyExternalOffset() override {
        CharacterAnimBase::ApplyExternalOffset();
        Log("ApplyExternalOffset");
    }
    void UpdateAnimation() override {
        const Ref<TestCharacter> alive(this);
        CharacterAnimBase::UpdateAnimation();
        if (!alive || Log("UpdateAnimation")) return;
        if (airControl) UpdateAirControl(true);
        if (checkFall && TryStartFall()) fallStarted = true;
    }
    void PushLocomotion() override {
        CharacterAnimBase::PushLocomotion();
        AddExternalOffset(walkVelocity * Time::deltaTime());
        Log("PushLocomotion");
    }
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override {
        CharacterAnimBase::OnGameEvent(id, sender, args);
        ++gameEvents;
        Log("OnGameEvent");
    }
    void OnMotorCollision(const MotorCollisionInfo& info) override {
        const Ref<TestCharacter> alive(this);
        if (info.Kind == MotorCollisionInfo::kGround) landingDrops.push_back(FallDistance(info.Point.y));
        CharacterAnimBase::OnMotorCollision(info);
        if (alive) Log("OnMotorCollision");
    }
    void OnSpawnHoldEnded() override {
        CharacterAnimBase::OnSpawnHoldEnded();
        spawnHoldEndedAt = Time::time();
        Log("OnSpawnHoldEnded");
    }

private:
    // Records the line, then runs the reaction; true when this controller did not survive it.
    bool Log(const std::string& where) {
        frameLog.push_back(where);
        if (!react) return false;
        const Ref<TestCharacter> alive(this);
        Reaction r = react;
        r(where);
        return !alive;
    }
};

struct Character {
    Ref<GameObject> go;
    Ref<CharacterMotor> motor;
    Ref<Animator> animator;
    Ref<TestCharacter> controller;

    Vector3 Position() const { return go->transform()->position(); }
};

class ControllerTest : public motortest::MotorTest {
protected:
    // The animator controller MakeCharacter gives the characters it makes.
    std::string controllerJson = kTestController;
    static constexpr float kRadius = 0.3f;
    static constexpr float kHeight = 1.8f;

    // The character's object with everything but its controller, switched off, facing +x (or -x).
    static Ref<GameObject> MakeBody(Vector3 feet, bool facingRight, const std::string& name,
                                    const std::string& controllerJson = kTestController) {
        Ref<GameObject> go = GameObject::Create(name);
        go->SetActive(false);
        go->set_layer(motortest::kCharacterLayer);
        go->transform()->set_position(feet);
        go->transform()->set_rotation(Quaternion::Euler(0, facingRight ? 90.0f : -90.0f, 0));
        Ref<CapsuleCollider> capsule = go->AddComponent<CapsuleCollider>();
        capsule->set_radius(kRadius);
        capsule->set_height(kHeight);
        capsule->set_center(Vector3(0, kHeight / 2, 0));
        go->AddComponent<Rigidbody>();
        go->AddComponent<VelocityTracker>();
        go->AddComponent<Animator>()->set_runtimeAnimatorController(
            AnimatorController::FromJson(controllerJson, "test.controller"));
        go->AddComponent<CharacterMotor>();
        return go;
    }
    // A character of controller class C (the girl's, the fox's), switched on. It carries the
    // girl's attachment slots and inventory, without which the game manager refuses her.
    template <class C>
    Ref<C> MakeCharacterOf(Vector3 feet, const std::string& name) {
        Ref<GameObject> go = MakeBody(feet, true, name);
        go->AddComponent<game::AttachmentSlots>();
        go->AddComponent<game::Inventory>();
        Ref<C> c = go->AddComponent<C>();
        go->SetActive(true);
        return c;
    }

    // A character with its feet at `feet`, facing +x (or -x). `configure` runs on the
    // controller before the first frame, while the object is still switched off.
    Character MakeCharacter(Vector3 feet, bool facingRight = true,
                            const std::function<void(TestCharacter&)>& configure = nullptr,
                            const std::string& name = "Character") {
        Character c;
        c.go = MakeBody(feet, facingRight, name, controllerJson);
        c.animator = c.go->GetComponent<Animator>();
        c.motor = c.go->GetComponent<CharacterMotor>();
        c.controller = c.go->AddComponent<TestCharacter>();
        // The flag and the previous one, as a spawn point sets them (a first frame sees no change).
        c.controller->SetFacing(facingRight ? 0 : 1);
        c.controller->Input();
        if (configure) configure(*c.controller);
        c.go->SetActive(true);
        return c;
    }
    // A trigger volume of class T, on a layer outside the motor's collision mask as the levels'
    // zones are (the motor's casts would stop at it otherwise).
    template <class T>
    static Ref<T> MakeZone(const std::string& name, Vector3 centre, Vector3 size) {
        constexpr int kZoneLayer = 12;
        Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(kZoneLayer);
        go->transform()->set_position(centre);
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(true);
        return go->AddComponent<T>();
    }
    // A slide zone that accepts any character and speeds the slide by `acceleration`.
    static Ref<CharacterProbeTrigger> MakeSlideZone(Vector3 centre, Vector3 size, float acceleration) {
        Ref<CharacterProbeTrigger> zone = MakeZone<CharacterProbeTrigger>("Slide zone", centre, size);
        zone->facingMode = 2;
        zone->probeRange = acceleration;
        zone->probeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        return zone;
    }

    // Standing on the floor with gravity acting (past the resume delay).
    Character Standing(float x = 0.0f, bool facingRight = true,
                       const std::function<void(TestCharacter&)>& configure = nullptr) {
        Character c = MakeCharacter(Vector3(x, kRadius * 0.1f, 0), facingRight, configure);
        Step(20);
        return c;
    }
};

}  // namespace chartest
