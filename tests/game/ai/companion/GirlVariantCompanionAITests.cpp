// The girl variant's companion AI: the forced and resumed states, the look at the girl (the
// blend, the wind, the idle glance), the reaction to a thrown light passing close and the five
// stand-point candidates.
#include "game/ai/companion/GirlVariantCompanionAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../characters/girl/ShippedControllerSupport.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/input/WorldEventArgs.h"
#include "game/level/wind/WindManager.h"
#include "game/characters/AttachmentSlots.h"

namespace {

using namespace chartest;
using V = GirlVariantAnimController;

// One plain layer and the reaction's two parameters.
std::string VariantController() {
    // The new entries end with a comma because they go in front of a parameter already in the
    // list; an empty list would leave a trailing comma and broken JSON. The insert point is the
    // end of the key, just behind the opening bracket, so the key must match the base text to the
    // space.
    std::string json = shippedtest::LayeredController(1);
    const std::string key = R"("parameters": [)";
    json.insert(json.find(key) + key.size(),
                R"({"name": "LightReacting", "type": "Bool"}, {"name": "LightReact", "type": "Float"}, )");
    return json;
}

// Two bodies stand three units apart on x: the variant at 0 with the AI under test, and the girl
// at 3, who is handed to the AI as its other character.
class GirlVariantAITest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        const Ref<GameObject> go = MakeBody(Vector3(0, 3.0f, 0), true, "Variant", VariantController());
        go->AddComponent<AttachmentSlots>();
        go->AddComponent<Inventory>();
        ai = go->AddComponent<GirlVariantCompanionAI>();
        variant = go->AddComponent<V>();
        variant->SetFacing(0);
        // Activation waits until the components are all on the object, so that code run on
        // activation finds its neighbours.
        go->SetActive(true);
        Step(2);
        // The girl she looks at, a little ahead.
        const Ref<GameObject> girl = MakeBody(Vector3(3, 3.0f, 0), true, "Girl", kTestController);
        girl->AddComponent<TestCharacter>();
        girl->SetActive(true);
        Step();
        ai->SetOtherCharacter(girl);
    }
    void TearDown() override {
        // The wind is set through a static call and not on an object of the fixture, so a test
        // ending at 0.6 could otherwise pass its wind on to the next one.
        WindManager::SetWind(0.0f);
        ControllerTest::TearDown();
    }
    Ref<GirlVariantCompanionAI> ai;
    Ref<V> variant;
};

TEST_F(GirlVariantAITest, AForcedStateIsTheLockedWaitAndResumingReturnsToFollowing) {
    ASSERT_TRUE(ai->get_VariantController());
    ai->ForceState(4);
    EXPECT_EQ(ai->CurrentStateId(), GirlVariantCompanionAI::kWaitAnimState);
    EXPECT_TRUE(ai->IsStateLocked());
    // The lock makes this request do nothing. It is not kept for later either: resuming below
    // lands in the follow state, not in the side point asked for here.
    ai->ChangeState(GirlVariantCompanionAI::kSidePointState);
    EXPECT_EQ(ai->CurrentStateId(), GirlVariantCompanionAI::kWaitAnimState) << "locked";
    ai->ResumeDefaultState();
    EXPECT_EQ(ai->CurrentStateId(), GirlVariantCompanionAI::kFollowState);
    EXPECT_FALSE(ai->IsStateLocked());
}

TEST_F(GirlVariantAITest, TheLookWeightIsOneAfterTheBlendAndNoneInTheWindOrInAGlance) {
    ai->set_IsActive(true);
    Step(90);  // past the one-second blend
    EXPECT_FLOAT_EQ(ai->get_LookWeight(), 1.0f);
    WindManager::SetWind(0.6f);
    Step();
    EXPECT_FLOAT_EQ(ai->get_LookWeight(), 0.0f) << "a wind of 0.6 is above the limit of 0.5";
    // Calm air comes back first, so that the zeros measured next cannot be put down to the wind.
    WindManager::SetWind(0.0f);
    // Player-driven: the idle glances of the default curve give nothing, over several glances.
    ai->set_IsActive(false);
    float most = 0.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        // The largest weight of the whole run is kept, since a glance that rose and fell between
        // two samples would not show in the last frame's value.
        most = std::max(most, ai->get_LookWeight());
    }
    EXPECT_FLOAT_EQ(most, 0.0f);
}

TEST_F(GirlVariantAITest, AThrownLightWithinTheRadiusIsReactedToOnceAndForgotten) {
    ai->set_IsActive(true);
    // The limit is strict: 1.9 is taken, while exactly 2.0 is not and leaves the light on the
    // watch list.
    for (const float distance : {1.9f, 2.0f}) {
        SCOPED_TRACE(distance);
        // The first pass leaves this parameter true; without the reset the second pass would read
        // that old reaction as its own.
        variant->SetBool(GirlVariantCompanionAI::kReactBool, false);
        const Ref<GameObject> light = GameObject::Create("Light");
        light->SetActive(false);
        // The offset runs along x alone and starts at the motor position, so the distance is the
        // loop's number itself. The light stays inactive, kinematic and with its projectile
        // disabled, which keeps it there.
        light->transform()->set_position(variant->GetMotorPosition() + Vector3(distance, 0, 0));
        light->AddComponent<SphereCollider>()->set_isTrigger(true);
        light->AddComponent<Rigidbody>()->set_isKinematic(true);
        light->AddComponent<ThrownProjectile>()->set_enabled(false);
        WorldEventArgs thrown(Ref<Object>(light), WorldEventArgs::kLightThrown, Ref<Object>(), 0, 0, 0);
        ai->OnObjectEvent(GameEventId::WorldNotice, light, &thrown);
        ASSERT_EQ(ai->get_TrackedObjects().size(), 1u);
        // The check is called by hand, with no step since the event, so the list size asserted
        // above is what the event alone left.
        ai->UpdateThrownObjects();
        const bool taken = distance < 2.0f;
        EXPECT_EQ(variant->GetBool(GirlVariantCompanionAI::kReactBool), taken);
        EXPECT_EQ(ai->get_TrackedObjects().empty(), taken);
        // A hit ends the watch.
        WorldEventArgs hit(Ref<Object>(light), WorldEventArgs::kPropHit, Ref<Object>(), 0, 0, 0);
        // At 1.9 the list is already empty, so this also covers a hit by a light no longer
        // watched; at 2.0 the hit is what removes it.
        ai->OnObjectEvent(GameEventId::WorldNotice, light, &hit);
        EXPECT_TRUE(ai->get_TrackedObjects().empty());
        Object::DestroyImmediate(light);
    }
}

TEST_F(GirlVariantAITest, TheStandPointIsTheFirstFreeOfFiveCandidates) {
    // The point lies far from both bodies, which stand near x 0 and 3 at height 3, so the rocks
    // decide what is free.
    const Vector3 p(40, 10, 0);
    const Vector3 below = p - Vector3(0, 1.5f, 0), left = p - Vector3(1.5f, 0, 0), above = p + Vector3(0, 1.5f, 0),
                  right = p + Vector3(1.5f, 0, 0);
    const auto block = [](const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create("Rock");
        go->transform()->set_position(at);
        // A rock reaches 0.25 from its centre, while the candidates lie 1.5 from the middle one,
        // so a rock covers its own candidate without reaching the centre of another.
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
        return go;
    };
    Step();
    EXPECT_EQ(ai->FindStandPoint(p), p);
    std::vector<Ref<GameObject>> rocks;
    const struct {
        Vector3 blocked;
        Vector3 expected;
    } steps[] = {{p, below}, {below, left}, {left, above}, {above, right}};
    // The rocks stay in place from pass to pass, so the search has to go one candidate further
    // each time: with the middle and the one below taken, (40, 10) gives (38.5, 10) on the left.
    for (const auto& s : steps) {
        rocks.push_back(block(s.blocked));
        Step();
        EXPECT_EQ(ai->FindStandPoint(p), s.expected);
    }
    rocks.push_back(block(right));
    Step();
    // With no candidate left the result is the leader's own position, so a caller still gets a
    // usable point and not an empty value.
    EXPECT_EQ(ai->FindStandPoint(p), ai->LeaderController()->GetMotorPosition()) << "all five taken";
}

}  // namespace
