#pragma once
// A level for the interaction tests: the controller tests' floor and characters, an input source
// whose interact presses, holds and releases the test sets (and which answers the offered
// actions from the controller, as the game's sources do), a girl whose animator has the hands-on,
// carry and release states, interactable objects with their zones, and a recorder of bus events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/OperatePropBehavior.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/core/EventManager.h"
#include "game/level/paths/PathConstraint.h"
#include "game/triggers/InteractionZone.h"
#include "support/RootServices.h"

namespace interacttest {

using namespace engine;
using namespace game;

// The interact control as the test sets it; a press is seen once.
class InteractInput : public IPlayableCharacter {
public:
    explicit InteractInput(Ref<CharacterAnimBase> owner) : owner_(std::move(owner)) {}
    float x = 0.0f, y = 0.0f;
    bool pressed = false, held = false, released = false;
    float GetMoveX() override { return x; }
    float GetMoveY() override { return y; }
    bool WasJumpPressed() override { return false; }
    bool IsJumpHeld() override { return false; }
    bool WasJumpReleased() override { return false; }
    bool WasInteractPressed() override { return std::exchange(pressed, false) || std::exchange(owner_->get_queuedInteractPress(), false); }
    bool IsInteractHeld() override { return held; }
    bool IsTopAction(int action) override { return owner_->IsTopOfferedAction(action); }
    bool WasInteractReleased(bool consume) override {
        const bool r = released || owner_->get_queuedInteractRelease();
        if (consume) released = owner_->get_queuedInteractRelease() = false;
        return r;
    }
    bool WasButton2Pressed() override { return false; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return false; }
    bool SuppressesDirectionEvents() override { return true; }
    bool AcceptsStickInteract() override { return false; }
    float GetLookX() override { return 0.0f; }
    float GetLookY() override { return 0.0f; }

private:
    Ref<CharacterAnimBase> owner_;
};

// The stand-ins' states and the girl's hands-on, push, carry, release and wind-hold states, with short
// clips.
inline const char* kGirlController = R"({
  "parameters": [
    {"name": "NormalizedTime", "type": "Float"}, {"name": "Move", "type": "Float"},
    {"name": "MoveMagnitude", "type": "Float"}, {"name": "FacingRight", "type": "Bool", "default": true},
    {"name": "InputY", "type": "Float"}, {"name": "InputYAbs", "type": "Float"},
    {"name": "Slide", "type": "Float"}, {"name": "SlideSpeed", "type": "Float"},
    {"name": "SlideBalance", "type": "Float"}, {"name": "Footstep", "type": "Float"},
    {"name": "Turn", "type": "Bool"}, {"name": "Action", "type": "Bool"}, {"name": "Request", "type": "Bool"},
    {"name": "Hang", "type": "Bool"}, {"name": "Jump", "type": "Bool"}, {"name": "Release", "type": "Bool"},
    {"name": "Fall", "type": "Bool"}, {"name": "Land", "type": "Bool"}, {"name": "LandFromSlide", "type": "Bool"},
    {"name": "PickUp", "type": "Bool"}, {"name": "Grip", "type": "Bool"}, {"name": "Lift", "type": "Bool"},
    {"name": "Carry", "type": "Bool"}, {"name": "PutDown", "type": "Bool"}, {"name": "CarryHeight", "type": "Float"},
    {"name": "ReleaseChoice", "type": "Int", "default": 1}, {"name": "Busy", "type": "Bool"},
    {"name": "Push", "type": "Bool"}, {"name": "PushMotion", "type": "Bool"}, {"name": "PushInput", "type": "Float"},
    {"name": "PushEffort", "type": "Float"}, {"name": "WindHold", "type": "Bool"}, {"name": "WindInput", "type": "Float"},
    {"name": "Drive", "type": "Bool"}, {"name": "Seize", "type": "Bool"}, {"name": "OnRope", "type": "Bool"},
    {"name": "InCurrent", "type": "Bool"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Locomotion", "states": [
      {"name": "Locomotion", "length": 0.1, "loop": true, "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0},
        {"to": "PickUp", "conditions": [{"parameter": "PickUp", "mode": "If"}], "duration": 0},
        {"to": "Lift", "conditions": [{"parameter": "Lift", "mode": "If"}], "duration": 0},
        {"to": "WindHold", "conditions": [{"parameter": "WindHold", "mode": "If"}], "duration": 0},
        {"to": "Push", "conditions": [{"parameter": "Push", "mode": "If"}], "duration": 0}]},
      {"name": "Push", "loop": true, "transitions": [
        {"to": "Locomotion", "conditions": [{"parameter": "Push", "mode": "IfNot"}], "duration": 0}]},
      {"name": "WindHold", "loop": true, "transitions": [
        {"to": "Locomotion", "conditions": [{"parameter": "WindHold", "mode": "IfNot"}], "duration": 0},
        {"to": "WindSwing", "conditions": [{"parameter": "WindInput", "mode": "Less", "threshold": -0.8}], "duration": 0}]},
      {"name": "WindSwing", "length": 0.3, "transitions": [
        {"to": "Locomotion", "conditions": [{"parameter": "WindHold", "mode": "IfNot"}], "duration": 0},
        {"to": "WindHold", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Jump", "length": 0.25, "transitions": [
        {"to": "Airborne", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Airborne", "loop": true, "transitions": [
        {"to": "Land", "conditions": [{"parameter": "Land", "mode": "If"}], "duration": 0}]},
      {"name": "Land", "length": 0.2, "transitions": [
        {"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "PickUp", "length": 0.1, "transitions": [
        {"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Lift", "length": 0.2, "transitions": [
        {"to": "Carry", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Carry", "loop": true, "transitions": [
        {"to": "PutDown", "conditions": [{"parameter": "PutDown", "mode": "If"}, {"parameter": "ReleaseChoice", "mode": "Equals", "threshold": 1}], "duration": 0},
        {"to": "ThrowForward", "conditions": [{"parameter": "PutDown", "mode": "If"}, {"parameter": "ReleaseChoice", "mode": "Equals", "threshold": 2}], "duration": 0},
        {"to": "ThrowBack", "conditions": [{"parameter": "PutDown", "mode": "If"}, {"parameter": "ReleaseChoice", "mode": "Equals", "threshold": 3}], "duration": 0}]},
      {"name": "PutDown", "length": 0.2, "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "ThrowForward", "length": 0.2, "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "ThrowBack", "length": 0.2, "transitions": [{"to": "Locomotion", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]}
  ]
})";

// An activation (index 0) that only approaches, until the test ends it.
class ProbeBehavior : public ActivateBehavior {
    ENGINE_COMPONENT(ProbeBehavior, ActivateBehavior)
public:
    void Update() override { TurnToTarget(); }
    void Finish() {
        End();
        EndInteraction();
    }
};

// The bus events of one id, as (sender, state of a LiftCarryEventArgs or -1).
struct BusRecorder {
    std::vector<int> states;
    int count = 0;
    GameEventHandler handler;
    GameEventId id{};

    void Listen(GameEventId eventId) {
        id = eventId;
        handler = GameEventHandler::Handler([this](GameEventId, Ref<GameObject>, GameEventArgs* args) {
            ++count;
            const auto* lift = dynamic_cast<LiftCarryEventArgs*>(args);
            states.push_back(lift ? lift->State : -1);
        });
        testsupport::Bus()->AddListener(handler, id);
    }
    ~BusRecorder() {
        if (EventManager* bus = testsupport::Bus()) bus->RemoveListener(handler, id);
    }
};

// What a character carries for its interactions.
struct Actor {
    Ref<GameObject> go;
    Ref<CharacterAnimBase> controller;
    Ref<CharacterMotor> motor;
    Ref<InteractableSensor> sensor;
    Ref<PathConstraint> lookAt;

    // The test's input source, installed again when the character services replaced it (a
    // character placed in the level takes a player's source at its start).
    InteractInput& In() {
        if (input == nullptr || controller->get_InputProvider() != input) {
            auto source = std::make_unique<InteractInput>(controller);
            input = source.get();
            controller->SetInputProvider(std::move(source));
        }
        return *input;
    }

    template <class T>
    Ref<T> Get() const { return go->GetComponent<T>(); }
    Vector3 Position() const { return go->transform()->position(); }

private:
    InteractInput* input = nullptr;
};

// An interactable object (a box of `size` at `centre`, optionally a dynamic body) with a zone
// child whose trigger box reaches `reach` around it.
struct Interactable {
    Ref<GameObject> go;
    Ref<InteractionZone> zone;
    Ref<Rigidbody> body;
};

// As the project names them: both outside the character motor's collision mask, so that its
// casts pass through trigger volumes and held objects.
constexpr int kTriggerLayer = 12;
constexpr int kHeldLayer = 14;

class InteractionTest : public chartest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Layers::SetName(kTriggerLayer, TriggerBase::kExcludedLayerName);
        Layers::SetName(kHeldLayer, PlayerBehavior::kHeldLayerName);
    }

    // The behaviours a character carries, disabled, in the sensor's order, and any extra one.
    static void AddBehaviours(const Ref<GameObject>& go) {
        go->AddComponent<ActivateBehavior>()->set_enabled(false);
        go->AddComponent<PushPullBehavior>()->set_enabled(false);
        go->AddComponent<LiftCarryBehavior>()->set_enabled(false);
        go->AddComponent<OperatePropBehavior>()->set_enabled(false);
        go->AddComponent<PickUpBehavior>()->set_enabled(false);
        go->AddComponent<CurveDriveBehavior>()->set_enabled(false);
        go->AddComponent<ConsumableBehavior>()->set_enabled(false);
        go->AddComponent<WindGrabBehavior>()->set_enabled(false);
    }

    // A character of controller class C standing at x, facing +x (or -x), with the sensor, the
    // behaviours, an inventory and slots, a look-at driver and the test's input source.
    template <class C>
    Actor MakeActor(float x, bool facingRight = true, const std::function<void(const Ref<GameObject>&)>& extra = nullptr,
                    const std::string& name = "Actor") {
        Actor a;
        a.go = MakeBody(Vector3(x, kRadius * 0.1f, 0), facingRight, name, kGirlController);
        a.go->AddComponent<AttachmentSlots>();
        a.go->AddComponent<Inventory>();
        a.lookAt = a.go->AddComponent<PathConstraint>();
        a.sensor = a.go->AddComponent<InteractableSensor>();
        AddBehaviours(a.go);
        if (extra) extra(a.go);
        Ref<C> controller = a.go->AddComponent<C>();
        if constexpr (std::is_same_v<C, chartest::TestCharacter>) controller->sharedStates = true;
        controller->set_FacingLeft(facingRight ? 0 : 1);
        a.controller = controller;
        a.motor = a.go->GetComponent<CharacterMotor>();
        a.go->SetActive(true);
        Step();
        a.In();
        Step(19);
        return a;
    }

    // A box object at `centre` (a dynamic body when asked) with its zone child: a trigger box
    // of `reach` on the volumes' layer.
    static Interactable MakeInteractable(const std::string& name, Vector3 centre, int behaviourIndex,
                                         bool dynamic = false, Vector3 size = Vector3(0.5f, 0.5f, 0.5f),
                                         Vector3 reach = Vector3(2, 2, 2),
                                         const std::function<void(InteractionZone&)>& configure = nullptr) {
        Interactable i;
        i.go = GameObject::Create(name);
        i.go->transform()->set_position(centre);
        i.go->AddComponent<BoxCollider>()->set_size(size);
        if (dynamic) i.body = i.go->AddComponent<Rigidbody>();
        const Ref<GameObject> zoneObject = GameObject::Create(name + " Zone");
        zoneObject->SetActive(false);
        zoneObject->set_layer(kTriggerLayer);
        zoneObject->transform()->SetParent(i.go->transform(), false);
        const Ref<BoxCollider> box = zoneObject->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(reach);
        i.zone = zoneObject->AddComponent<InteractionZone>();
        i.zone->behaviourIndex = behaviourIndex;
        // Anything but other trigger volumes is let in (the test characters are not the girl and the fox).
        i.zone->options = TriggerBase::kExcludeLayer;
        if (configure) configure(*i.zone);
        zoneObject->SetActive(true);
        return i;
    }

    // The push's two hand points on a character (local z is its forward: +x while it faces right).
    static void AddPushHands(const Ref<GameObject>& go) {
        const Ref<PushPullBehavior> behaviour = go->GetComponent<PushPullBehavior>();
        for (Ref<Transform>* hand : {&behaviour->HandPointRight, &behaviour->HandPointLeft}) {
            const Ref<GameObject> point = GameObject::Create("Hand");
            point->transform()->SetParent(go->transform(), false);
            point->transform()->set_localPosition(Vector3(0, 0.6f, 0.35f));
            *hand = point->transform();
        }
    }
    // A crate to push of `width` whose near face lies at the hand (x 0.35) of a character at the
    // origin facing +x, with its four corners as handles.
    static Interactable PushCrate(float width = 0.5f, const std::function<void(InteractionZone&)>& configure = nullptr) {
        const float half = width / 2;
        Interactable crate = MakeInteractable("Crate", Vector3(0.35f + half, 0.25f, 0), InteractionZone::kPushPullIndex,
                                              true, Vector3(width, 0.5f, 0.5f), Vector3(3, 2, 2), [&](InteractionZone& z) {
                                                  // The settings trigger takes the object's size.
                                                  z.bodyCollider = z.transform()->parent()->GetComponent<BoxCollider>();
                                                  if (configure) configure(z);
                                              });
        const Vector3 corners[4] = {{-half, -0.25f, 0}, {half, -0.25f, 0}, {-half, 0.25f, 0}, {half, 0.25f, 0}};
        for (int i = 0; i < 4; ++i) {
            const Ref<GameObject> handle = GameObject::Create("Handle");
            handle->transform()->SetParent(crate.go->transform(), false);
            handle->transform()->set_localPosition(corners[i]);
            crate.zone->handlePoints[size_t(i)] = handle->transform();
        }
        return crate;
    }

    // Starts the object's behaviour through the sensor, as a level object hands it over.
    static void Start(const Actor& a, const Interactable& i) { a.sensor->StartBehaviourOn(i.go); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Frames until done, -1 when it never is within maxFrames.
    int FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int n = 0; n <= maxFrames; ++n) {
            if (done()) return n;
            Step();
        }
        return -1;
    }
};

}  // namespace interacttest
