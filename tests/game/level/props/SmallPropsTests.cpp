// The small level props: the switch and its partner, the side flip, the wind-fed materials,
// the follower and the rotator, the consumable and the release of a held character.
#include "game/level/props/SmallProps.h"

#include <gtest/gtest.h>

#include "../../characters/animation/controller/CharacterTestSupport.h"
#include "../../characters/motor/MotorTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/triggers/HeightTargetZoneTrigger.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/CharacterId.h"
#include "game/level/wind/WindManager.h"

using namespace motortest;

namespace {

// Shared helpers for the prop tests. Objects are made in code and wired through public fields, and
// the character controllers are only sources of events, so a test decides exactly which event a
// prop sees and when.
class SmallPropsTest : public MotorTest {
protected:
    // A switch with an off and an on object; it starts off.
    Ref<InteractionSwitch> MakeSwitch(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<InteractionSwitch> s = go->AddComponent<InteractionSwitch>();
        s->offObject = GameObject::Create(name + " unlit");
        s->onObject = GameObject::Create(name + " lit");
        // The off object is left active and the on object is hidden by hand, so the pair matches
        // an unlit switch. Tests that read activeSelf on offObject depend on this starting state.
        s->onObject->SetActive(false);
        return s;
    }
    // The girl's controller, never started: the test raises her events by hand.
    Ref<CharacterAnimBase> MakeGirl() {
        const Ref<GameObject> girl = gametest::MakeGirlObject();
        const Ref<GirlAnimController> controller = girl->AddComponent<GirlAnimController>();
        // Disabled at once, so stepping the world does not run the controller. Its events are
        // plain members and can still be raised on it.
        controller->set_enabled(false);
        // Tests hand a prop only a CharacterId, or nothing at all, so the girl has to be
        // registered before a prop looks for her. The instance is used without a null check: a
        // manager must already exist here.
        GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Girl, girl);
        return controller;
    }
    // The fox's controller, likewise never started.
    Ref<CharacterAnimBase> MakeFox() {
        const Ref<GameObject> fox = GameObject::Create("Fox");
        const Ref<FoxAnimController> controller = fox->AddComponent<FoxAnimController>();
        controller->set_enabled(false);
        GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Fox, fox);
        return controller;
    }
    Ref<Material> MaterialOn(const Ref<GameObject>& go) {
        const Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        // Returns what the renderer hands out, not the object created above, so callers look at
        // the material the renderer really uses.
        return renderer->material();
    }
};

}  // namespace

// The partners are linked both ways, so lighting either one reaches the other. The first half
// lights left while right is lit, and right must go off and show its off object again. The second
// half lights right while left is dark, which would catch a switch that toggles its partner
// instead of turning it off.
TEST_F(SmallPropsTest, ASwitchTurnsItsLitPartnerOffAndLeavesAnUnlitOneAlone) {
    const Ref<InteractionSwitch> left = MakeSwitch("Left"), right = MakeSwitch("Right");
    left->partner = right;
    right->partner = left;
    right->SwitchOn();
    EXPECT_TRUE(right->IsOn());
    left->SwitchOn();
    EXPECT_TRUE(left->IsOn());
    EXPECT_FALSE(right->IsOn()) << "the lit partner goes off";
    EXPECT_TRUE(right->offObject->activeSelf());
    // Left has to be dark before right is lit, or the lines below would only repeat the
    // lit-partner case.
    left->SwitchOff();
    right->SwitchOn();
    EXPECT_FALSE(left->IsOn()) << "an unlit partner stays off";
    EXPECT_TRUE(left->offObject->activeSelf());
}

TEST_F(SmallPropsTest, TheGirlSwitchesOnlyByASwitchInteractionWithItsOwnOffObject) {
    const Ref<CharacterAnimBase> girl = MakeGirl();
    const Ref<InteractionSwitch> lamp = MakeSwitch("Lamp");
    // Counts are compared with this baseline, because the controller may have handlers of its own
    // on the event.
    const size_t handlersBefore = girl->LedgeEvent.Count();
    lamp->Subscribe(CharacterId::Girl);
    lamp->Subscribe(CharacterId::Girl);
    EXPECT_EQ(girl->LedgeEvent.Count(), handlersBefore + 1) << "subscribed once";
    struct Case {
        const char* what;
        Ref<GameObject> object;
        int kind;
        bool on;
    };
    const Ref<GameObject> elsewhere = GameObject::Create("Some other lever");
    // What she reaches for: a switch used clears it, an interaction that is not one keeps it.
    const Ref<LedgeTrigger> reach = GameObject::Create("Reach")->AddComponent<HeightTargetZoneTrigger>();
    // The first two cases each break one condition, a wrong object with the right kind and then
    // the right object with the wrong kind. Only the third meets both, so neither condition can be
    // dropped unnoticed.
    for (const Case& k : {Case{"another object, kind 1", elsewhere, 1, false},
                          Case{"its off object, kind 0", lamp->offObject, 0, false},
                          Case{"its off object, kind 1", lamp->offObject, 1, true}}) {
        // Each round starts from a dark switch and a fresh target. Without this, a lit state or a
        // cleared target from an earlier case could decide the result of the next one.
        lamp->SwitchOff();
        girl->set_TargetZone(reach);
        LedgeEventArgs args(k.object, k.kind, false);
        girl->LedgeEvent(girl.get(), &args);
        EXPECT_EQ(lamp->IsOn(), k.on) << k.what;
        // The target survives exactly when the switch did not go on: for kind 0 it stays set, for
        // the accepted case it is cleared.
        EXPECT_EQ(girl->get_CurrentLedge().IsSet(), !k.on) << k.what << ": her interaction target";
    }

    // Destroyed, the switch leaves the girl's event as it found it.
    Object::DestroyImmediate(lamp->gameObject());
    LedgeEventArgs args(GameObject::Create("Anything"), 1, false);
    // Raised after the switch is gone, so a handler left behind would be called here on a
    // destroyed object. The count below then shows that the handler was removed.
    girl->LedgeEvent(girl.get(), &args);
    EXPECT_EQ(girl->LedgeEvent.Count(), handlersBefore);
}

// Each flip mirrors the crate about the midpoint of the two sides, here x = 2, so 1 becomes 3 and
// 3 becomes 1. The flipper does not remember which side it is on: a second flip toward B carries
// the crate away from B again.
TEST_F(SmallPropsTest, FlippingTwiceTowardOneSideMovesTwice) {
    const Ref<GameObject> go = GameObject::Create("Crate");
    go->transform()->set_position(Vector3(1, 2, 0));
    const Ref<SideFlipper> flipper = go->AddComponent<SideFlipper>();
    go->AddComponent<Rigidbody>();
    flipper->boxCollider = go->AddComponent<BoxCollider>();
    flipper->boxCollider->set_center(Vector3(0.25f, 0, 0));
    flipper->flippedPart = GameObject::Create("Face")->transform();
    flipper->flippedPart->SetParent(go->transform(), false);
    // Set after parenting, so 0.5 is an offset in the crate's own space, which the flip is
    // expected to negate.
    flipper->flippedPart->set_localPosition(Vector3(0.5f, 0, 0));
    flipper->sideA = GameObject::Create("Side A")->transform();
    flipper->sideB = GameObject::Create("Side B")->transform();
    flipper->sideA->set_position(Vector3(0, 0, 0));
    flipper->sideB->set_position(Vector3(4, 0, 0));
    // d = 1, c = 4: x = 1 - (4 - 2 x 3) = 3; then d = 3: x = 3 - (4 - 2 x 1) = 1.
    flipper->FlipTowardB();
    EXPECT_NEAR(go->transform()->position().x, 3.0f, 1e-5f);
    // The collider centre and the visible part change sign together with the move, 0.25 to -0.25
    // and 0.5 to -0.5, so the shape stays matched to what is seen.
    EXPECT_NEAR(flipper->boxCollider->center().x, -0.25f, 1e-6f);
    EXPECT_NEAR(flipper->flippedPart->localPosition().x, -0.5f, 1e-6f);
    flipper->FlipTowardB();
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-5f) << "the second flip moves again";
    // Compared exactly, without a tolerance: a flip works along x and must not disturb the height
    // at all.
    EXPECT_EQ(go->transform()->position().y, 2.0f);
    // The flips must not leave the body kinematic, or forces and gravity would no longer move the
    // crate.
    EXPECT_FALSE(go->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(SmallPropsTest, TheWindMaterialsFollowTheWind) {
    const Ref<GameObject> go = GameObject::Create("Banner");
    const Ref<Material> material = MaterialOn(go);
    go->AddComponent<WindShaderParameter>();
    // The three pairs fit 100 x |wind + 1|: -1 gives 0, -3 gives 200 and 0.5 gives 150. The value
    // is therefore zero at a wind of -1, not in still air, and it grows in both directions from
    // there.
    for (const auto& [wind, expected] : {std::pair{-1.0f, 0.0f}, std::pair{-3.0f, 200.0f}, std::pair{0.5f, 150.0f}}) {
        WindManager::SetWind(wind);
        // The parameter is written during the step, so the wind has to be set first and one step
        // must pass before the material is read.
        Step();
        EXPECT_NEAR(go->GetComponent<Renderer>()->material()->GetFloat(WindShaderParameter::kParameter), expected, 1e-3f) << wind;
    }
}

TEST_F(SmallPropsTest, TheTextureScrollerMovesOnlyWhileSeen) {
    const Ref<GameObject> go = GameObject::Create("Grass");
    MaterialOn(go);
    const Ref<WindTextureScroller> scroller = go->AddComponent<WindTextureScroller>();
    WindManager::SetWind(0.1f);  // strength 1: twice the base speed
    go->GetComponent<Renderer>()->SetVisible_(false);
    // Ten steps would show a visible offset if the scroller ignored visibility, since it moves
    // about 0.01 a step at this wind.
    Step(10);
    EXPECT_EQ(scroller->shaderVector.y, 0.0f) << "off screen it stands still";
    // Seen (a camera's cull marks it each frame).
    for (int frame = 0; frame < 60; ++frame) {
        go->GetComponent<Renderer>()->SetVisible_(true);
        Step();
    }
    // Sixty steps make one second, so the offset is 2 x 0.3 x 1 = 0.6. The tolerance of 0.02
    // allows for about two frames of scrolling at the start or end.
    EXPECT_NEAR(scroller->shaderVector.y, 2.0f * 0.3f, 0.02f);
    // Scrolling moves y only; z has to keep its value through all the steps.
    EXPECT_NEAR(scroller->shaderVector.z, -1.22f, 1e-6f);
    const Vector4 written = scroller->material->GetVector(WindTextureScroller::kParameter);
    // A looser check than the one on shaderVector: it only has to show that the scrolled vector
    // reaches the material and does not stay in the component.
    EXPECT_GT(written.y, 0.5f);
}

TEST_F(SmallPropsTest, AFollowerWithoutTargetStaysAndWithOneKeepsItsOffset) {
    const Ref<GameObject> go = GameObject::Create("Follower");
    go->transform()->set_position(Vector3(1, 1, 0));
    const Ref<TransformFollower> follower = go->AddComponent<TransformFollower>();
    // With no target set, the step has to cope with an empty reference and leave the position
    // alone.
    Step(2);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 0));
    const Ref<GameObject> lead = GameObject::Create("Lead");
    lead->transform()->set_position(Vector3(0, 1, 0));
    // The offset is fixed inside this call: (1, 1, 0) - (0, 1, 0) = (1, 0, 0). The lead moves
    // before the next step on purpose. An offset taken only in that step would be (-4, 0, 0) and
    // the follower would not move, while the right result is (5, 1, 0) + (1, 0, 0) = (6, 1, 0).
    follower->SetTarget(lead->transform());
    lead->transform()->set_position(Vector3(5, 1, 0));
    Step();
    EXPECT_NEAR((go->transform()->position() - Vector3(6, 1, 0)).magnitude(), 0.0f, 1e-4f);
}

TEST_F(SmallPropsTest, TheDrifterDriftsWhileTheGirlActsAndLetsGoOfHerWhenDestroyed) {
    // The helper returns the base type, and this test needs the girl's own controller type, hence
    // the cast and the assert before it is used.
    const Ref<GirlAnimController> girl = MakeGirl().As<GirlAnimController>();
    ASSERT_TRUE(girl);
    const size_t handlersBefore = girl->ActionChanged.Count();
    const Ref<GameObject> raft = GameObject::Create("Raft");
    const Ref<ActionDrifter> drifter = raft->AddComponent<ActionDrifter>();
    // The drifter subscribes during its first step, so an event raised before this line would be
    // missed.
    Step();
    EXPECT_EQ(girl->ActionChanged.Count(), handlersBefore + 1);
    // The first argument decides the outcome: 0 starts the drift here and the 1 further down ends
    // it.
    HumanoidActionEventArgs into(0, Ref<Transform>());
    girl->ActionChanged(girl.get(), &into);
    Step(60);
    EXPECT_NEAR(raft->transform()->position().x, -0.1f, 0.005f) << "a tenth of a unit in a second";
    HumanoidActionEventArgs out(1, Ref<Transform>());
    girl->ActionChanged(girl.get(), &out);
    // Half a second more would bring the raft to about -0.15 if it were still drifting, well
    // outside the tolerance of 0.005.
    Step(30);
    EXPECT_NEAR(raft->transform()->position().x, -0.1f, 0.005f);
    Object::DestroyImmediate(raft);
    EXPECT_EQ(girl->ActionChanged.Count(), handlersBefore);
}

// The fox's rule differs from the girl's: his event has to name the switch's own object, while
// hers has to name the off object. Mixing the two up would light lamps for the wrong character.
TEST_F(SmallPropsTest, TheFoxSwitchesOnlyWithASpiritOnTheSwitchItself) {
    const Ref<CharacterAnimBase> fox = MakeFox();
    const Ref<InteractionSwitch> lamp = MakeSwitch("Spirit Lamp");
    const size_t handlersBefore = fox->OfferedActionChanged.Count();
    lamp->Subscribe(CharacterId::Fox);
    lamp->Subscribe(CharacterId::Fox);
    lamp->Subscribe(7);  // nobody: nothing happens
    EXPECT_EQ(fox->OfferedActionChanged.Count(), handlersBefore + 1) << "subscribed once";
    BehaviorEventArgs elsewhere(lamp->offObject, true);
    fox->OfferedActionChanged(fox.get(), &elsewhere);
    EXPECT_FALSE(lamp->IsOn()) << "a spirit on its off object is not on the switch";
    // Two kinds of empty input: arguments whose object is empty, then no arguments at all. The
    // handler has to check the pointer before it reads the object.
    BehaviorEventArgs none(Ref<GameObject>(), true);
    fox->OfferedActionChanged(fox.get(), &none);
    fox->OfferedActionChanged(fox.get(), nullptr);
    EXPECT_FALSE(lamp->IsOn());
    BehaviorEventArgs onSwitch(lamp->gameObject(), true);
    fox->OfferedActionChanged(fox.get(), &onSwitch);
    EXPECT_TRUE(lamp->IsOn());
    EXPECT_FALSE(lamp->offObject->activeSelf());

    Object::DestroyImmediate(lamp->gameObject());
    EXPECT_EQ(fox->OfferedActionChanged.Count(), handlersBefore) << "destroyed, it lets go of the fox's event";
}

TEST_F(SmallPropsTest, AConsumableTakesItselfApartAndFreesTheCharacter) {
    const Ref<CharacterAnimBase> girl = MakeGirl();
    // The sensor sits on the girl's own object, which is the object Consume receives, so the prop
    // can reach both her candidates and her input lock from that one argument.
    const Ref<InteractableSensor> sensor = girl->gameObject()->AddComponent<InteractableSensor>();
    const Ref<GameObject> apple = GameObject::Create("Apple");
    const Ref<ConsumableProp> prop = apple->AddComponent<ConsumableProp>();
    prop->partA = GameObject::Create("Apple half A");
    prop->partB = GameObject::Create("Apple half B");
    prop->interactablePart = GameObject::Create("Apple zone");
    const Ref<GameObject> other = GameObject::Create("Pear");
    sensor->AddCandidate(apple);
    sensor->AddCandidate(other);
    girl->inputLocked = true;

    prop->Consume(girl->gameObject());
    EXPECT_FALSE(prop->partA->activeSelf());
    EXPECT_FALSE(prop->partB->activeSelf());
    EXPECT_FALSE(prop->interactablePart->activeSelf());
    // An assert, because the next line indexes the first candidate and must not run on an empty
    // list.
    ASSERT_EQ(sensor->get_CandidateCount(), 1) << "only the consumed prop leaves her candidates";
    EXPECT_TRUE(sensor->get_Candidates()[0].SameHandle(other));
    EXPECT_FALSE(girl->inputLocked);
    EXPECT_TRUE(apple->activeSelf()) << "the prop's own object stays";

    // Without an interactable part the candidates stay; with no character, only the parts go.
    const Ref<ConsumableProp> bare = GameObject::Create("Bare")->AddComponent<ConsumableProp>();
    // partB and interactablePart are left unset, so Consume has to skip empty parts instead of
    // touching them.
    bare->partA = GameObject::Create("Bare part");
    sensor->AddCandidate(bare->gameObject());
    girl->inputLocked = true;
    bare->Consume(girl->gameObject());
    // The pear and the bare prop both remain, although the bare prop was consumed: leaving the
    // candidates depends on having an interactable part, while unlocking her input does not.
    EXPECT_EQ(sensor->get_CandidateCount(), 2);
    EXPECT_FALSE(girl->inputLocked);
    // The previous Consume already hid this part. Showing it again makes the last check depend on
    // the call without a character.
    bare->partA->SetActive(true);
    bare->Consume(Ref<GameObject>());
    EXPECT_FALSE(bare->partA->activeSelf());
}

// A character with its motor, standing on the floor: the release steps it back.
class HoldReleaseTest : public chartest::ControllerTest {};

TEST_F(HoldReleaseTest, AReleaseUnlocksTheHeldCharacterAndStepsItBack) {
    CharacterHoldRelease::Release(Ref<GameObject>());                // nothing to release
    CharacterHoldRelease::Release(GameObject::Create("Just a box"));  // no controller
    const chartest::Character c = MakeCharacter(Vector3(0, 0.05f, 0), true);
    // Lets the character settle before its position is taken as the reference.
    Step(20);
    c.controller->inputLocked = true;
    const Vector3 before = c.Position();
    const Vector3 forward = c.go->transform()->forward();
    CharacterHoldRelease::Release(c.go);
    EXPECT_FALSE(c.controller->inputLocked);
    // The position is read straight after Release with no step between, so the move happens inside
    // the call. The dot product with the facing is negative for a move backwards.
    EXPECT_LT(Vector3::Dot(c.Position() - before, forward), -1e-4f) << "a step back, against its facing";

    // A wall right behind it: the step is refused, and the hold is let go all the same.
    MakeBox("Wall", c.Position() - forward * (kRadius + 0.02f) + Vector3(0, 1, 0), Vector3(0.02f, 2, 4));
    // One step passes with the wall in place before the character is locked and its position read.
    Step();
    c.controller->inputLocked = true;
    const Vector3 atWall = c.Position();
    CharacterHoldRelease::Release(c.go);
    EXPECT_FALSE(c.controller->inputLocked);
    // The same threshold as above, turned round: standing still gives 0 and passes, while a step
    // back of any real size fails.
    EXPECT_GT(Vector3::Dot(c.Position() - atWall, forward), -1e-4f) << "no step into the wall";
}

TEST_F(SmallPropsTest, TheRotatorTurnsAboutItsLocalAxisAtItsSpeed) {
    const Ref<GameObject> wheel = GameObject::Create("Wheel");
    // Turned a quarter about y, its local forward axis is the world's right.
    wheel->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    const Ref<ConstantRotator> rotator = wheel->AddComponent<ConstantRotator>();
    rotator->axis = Vector3::forward;
    rotator->speed = 90.0f;
    const Vector3 upBefore = wheel->transform()->up();
    // 90 degrees a second for 60 steps gives a quarter turn.
    Step(60);  // a second
    const Vector3 up = wheel->transform()->up();
    EXPECT_NEAR(Vector3::Angle(upBefore, up), 90.0f, 1.0f);
    // Turning about the world's right keeps the up vector in the y-z plane, so this dot product
    // stays 0. Had the axis been taken as the world's forward, up would have swung onto the x axis
    // and the dot product would be 1 or -1, though the angle above would still be 90.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::right), 0.0f, 0.02f) << "turned about its local forward, the world's right";
    // The speed is changed on a running rotator, so it has to be read as it turns and not only
    // once at the start.
    rotator->speed = 0.0f;
    Step(10);
    EXPECT_NEAR(Vector3::Angle(up, wheel->transform()->up()), 0.0f, 1e-3f);
}
