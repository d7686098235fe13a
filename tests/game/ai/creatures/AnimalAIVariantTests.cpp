// The territorial animal: the attack's core box, a wind-blown prop reaching it from behind or
// from the front, the fox's body, and the flight to a refuge node behind it.
#include <gtest/gtest.h>

#include "../NavGraphTestSupport.h"
#include "../NpcAIFixture.h"
#include "game/ai/creatures/AnimalAI.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/EventManager.h"
#include "game/input/WorldEventArgs.h"
#include "engine/object/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "support/RootServices.h"

namespace {

using namespace npctest;
using Ai = AnimalAIVariant;

// With its frame methods empty, this controller is there for the AI to find but does nothing by
// itself that could disturb the states under test.
class QuietAnimal : public AnimalAnimController {
    ENGINE_COMPONENT(QuietAnimal, AnimalAnimController)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

// Counts its think hook's calls.
class ThinkingAnimal : public AnimalAIVariant {
    ENGINE_COMPONENT(ThinkingAnimal, AnimalAIVariant)
public:
    // The count replaces the inherited thinking and does not call it, so a test can compare it
    // directly with the number of frames run.
    void Think() override { ++thoughts; }
    int thoughts = 0;
};

class AnimalAIVariantTest : public NpcAITest {
protected:
    // An animal at x facing +x, its territory centred at centreX, with its area marker.
    Ref<Ai> MakeAnimal(float x, float centreX, const Ref<NavNodeGraph>& graph = {}) {
        return MakeNpc<Ai>(x, 0, [&](Ai& a) {
            a.gameObject()->AddComponent<QuietAnimal>();
            a.gameObject()->AddComponent<AiAreaMarker>();
            a.territoryCentre = Point(centreX);
            // The network is handed over during set-up and only when there is one; tests that need
            // no refuge leave it out.
            if (graph) a.SetWaypointNetwork(graph);
        });
    }
    static void PropHits(const Ref<Ai>& ai, float fromX) {
        const Ref<GameObject> prop = GameObject::Create("Prop");
        prop->transform()->set_position(Vector3(fromX, 0.5f, 0));
        // The third argument is the object that was hit, here the animal. The same x serves as the
        // prop's place and as the hit point, so for an animal at 0 facing +x a negative value
        // means a hit from behind.
        WorldEventArgs args(prop, WorldEventArgs::kPropHit, ai->gameObject(), fromX, 0.5f, 0.0f);
        testsupport::Bus()->Dispatch(GameEventId::WorldNotice, prop, &args);
    }
};

TEST_F(AnimalAIVariantTest, ACharacterAtTheCoresEdgeStartsNoAttackOneBetweenCentreAndAnimalDoes) {
    const Ref<Ai> ai = MakeAnimal(3.0f, 0.0f);
    ai->SetTargetObject(girl.go);
    struct Case {
        float x, y;
        bool attacks;
    };
    // The animal stands at 3 and its territory centre is at 0. The core reaches a little past the
    // centre on the far side: -0.2 is inside and -0.25 outside. Halfway to the animal, at 1.5, is
    // inside too, while half a unit above the centre is already too high.
    for (const Case& k : {Case{-0.25f, 0.0f, false}, Case{-0.2f, 0.0f, true}, Case{-0.25f, 0.4f, false},
                          Case{1.5f, 0.0f, true}, Case{-1.0f, 0.0f, false}, Case{0.0f, 0.5f, false}}) {
        Place(girl, k.x, k.y);
        EXPECT_EQ(ai->ShouldAttack(), k.attacks) << k.x << "," << k.y;
    }
}

TEST_F(AnimalAIVariantTest, ABusyCharacterInTheCoreIsLeftAloneUnlessAStateHasTakenItOffItsFeet) {
    const Ref<Ai> ai = MakeAnimal(3.0f, 0.0f);
    ai->SetTargetObject(girl.go);
    Place(girl, 0.0f);
    struct Case {
        bool busy, motorOverridden, attacks;
    };
    // Being busy holds the attack back unless the motor is overridden as well, so the third case
    // attacks although the girl is still busy.
    for (const Case& k : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        girl.controller->IsBusy = k.busy;
        girl.controller->IsMotorOverridden = k.motorOverridden;
        EXPECT_EQ(ai->ShouldAttack(), k.attacks) << "busy " << k.busy << " overridden " << k.motorOverridden;
    }
    // A target without a controller (a body, a dummy) has nothing to hold the bite back.
    const Ref<GameObject> dummy = GameObject::Create("Dummy");
    ai->SetTargetObject(dummy);
    EXPECT_TRUE(ai->ShouldAttack());
}

TEST_F(AnimalAIVariantTest, APropFromBehindTurnsItToWatchingOneFromTheFrontStunsItThenItChases) {
    const Ref<Ai> ai = MakeAnimal(0.0f, 0.0f);
    Frames(1);
    ASSERT_EQ(ai->CurrentStateId(), Ai::Wander);
    PropHits(ai, -2.0f);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Watch);

    // The first hit left it watching; going back to wandering lets the hit from the front start
    // from the same state.
    ai->ChangeState(Ai::Wander);
    PropHits(ai, 2.0f);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Stunned);
    EXPECT_TRUE(ai->IsStunned());
    EXPECT_TRUE(ai->get_ThinkSuspended());
    Frames(7);  // 1.75 s
    EXPECT_EQ(ai->CurrentStateId(), Ai::Stunned);
    // Frames last a quarter of a second, so the stun still holds at 1.75 seconds and must be over
    // by 2.25.
    Frames(2);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Chase);
    EXPECT_FALSE(ai->get_ThinkSuspended());
    EXPECT_FALSE(ai->IsStunned());

    // A prop that hit something else is not the animal's business.
    ai->ChangeState(Ai::Wander);
    const Ref<GameObject> prop = GameObject::Create("Prop");
    // The hit point is the one that stunned the animal before, but the prop is named as the object
    // hit. The hit object alone must therefore make the animal ignore the notice.
    WorldEventArgs other(prop, WorldEventArgs::kPropHit, prop, 2.0f, 0.5f, 0.0f);
    testsupport::Bus()->Dispatch(GameEventId::WorldNotice, prop, &other);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Wander);
}

TEST_F(AnimalAIVariantTest, TheFoxReplacedByABodyGivesNoAlignmentTargetButStillAligns) {
    const Ref<Ai> ai = MakeAnimal(0.0f, 0.0f);
    Frames(1);
    // The fox goes first and the girl second, by pointer, so that the last check can tell them
    // apart by address. Both replacements lead to aligning, but the body becomes the alignment
    // target for the girl alone.
    for (vitalstest::Character* c : {&fox, &girl}) {
        // The previous pass ended in the align state, which would make the state check below pass
        // without any reaction.
        ai->ChangeState(Ai::Wander);
        // The event is raised by this character's controller, so the character has to be the
        // animal's target before that happens.
        ai->SetTargetObject(c->go);
        const Ref<GameObject> body = GameObject::Create("Body");
        ReplacementBodyEventArgs args{body};
        c->controller->ReplacementBodySpawned(c->controller.get(), &args);
        EXPECT_EQ(ai->CurrentStateId(), Ai::Align);
        EXPECT_EQ(ai->get_AlignmentTarget().SameHandle(body), c == &girl);
    }
}

TEST_F(AnimalAIVariantTest, ItFleesToTheNearestRefugeBehindItAndNowhereWithoutOne) {
    const Ref<NavNodeGraph> graph =
        navtest::MakeNavRow({Vector3(-8, 0, 0), Vector3(-4, 0, 0), Vector3(0, 0, 0), Vector3(4, 0, 0)});
    Frames(1);
    const Ref<Ai> ai = MakeAnimal(0.0f, 0.0f, graph);
    Frames(1);
    ai->ChangeState(Ai::Flee);
    // The nodes exist but none has the refuge tag yet, so fleeing finds nowhere to go and sets no
    // destination.
    EXPECT_FALSE(ai->get_HasDestination());  // no refuge at all

    Tags::AddTag(NavNodeGraph::kRefugeTag);
    // The tagged nodes are at -8, -4 and 4. The animal is at 0 facing +x, so the one at 4 is ahead
    // and drops out although it is as near as -4; of the two behind, -4 is nearer than -8.
    for (int i : {0, 1, 3}) graph->Nodes[size_t(i)]->gameObject()->set_tag(NavNodeGraph::kRefugeTag);
    // Passing through the wander state makes the animal enter the flight anew, so that the refuge
    // is looked for with the tags now in place.
    ai->ChangeState(Ai::Wander);
    ai->ChangeState(Ai::Flee);
    ASSERT_TRUE(ai->get_HasDestination());
    EXPECT_NEAR(ai->get_Destination().x, -4.0f, 1e-4f);
}

TEST_F(AnimalAIVariantTest, FleeingOutOfSightItOnlyThinksAndSeenItRuns) {
    const Ref<NavNodeGraph> graph = navtest::MakeNavRow({Vector3(-8, 0, 0), Vector3(-4, 0, 0), Vector3(4, 0, 0)});
    Tags::AddTag(NavNodeGraph::kRefugeTag);
    graph->Nodes[1]->gameObject()->set_tag(NavNodeGraph::kRefugeTag);
    Frames(1);
    // The set-up repeats that of the helper, which builds the plain animal and so cannot supply
    // the counting one.
    const Ref<ThinkingAnimal> ai = MakeNpc<ThinkingAnimal>(0.0f, 0, [&](ThinkingAnimal& a) {
        a.gameObject()->AddComponent<QuietAnimal>();
        a.gameObject()->AddComponent<AiAreaMarker>();
        a.territoryCentre = Point(0.0f);
        a.SetWaypointNetwork(graph);
    });
    // Its drawn body, a child that no camera sees yet.
    const Ref<GameObject> body = GameObject::Create("Animal Body");
    // Not keeping the world position leaves the child's local pose untouched, so the cube sits on
    // the animal and moves along with it.
    body->transform()->SetParent(ai->transform(), false);
    body->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::GetPrimitiveMesh(PrimitiveType::Cube));
    body->AddComponent<MeshRenderer>();
    Frames(1);
    ai->ChangeState(Ai::Flee);
    // A refuge must have been found first; otherwise standing still out of sight could just as
    // well come from having no destination.
    ASSERT_TRUE(ai->get_HasDestination());
    const int before = ai->thoughts;
    Frames(20);
    EXPECT_EQ(ai->thoughts, before + 20) << "out of sight it thinks, a frame at a time, instead of a step";

    // A camera in front of it: seen, it runs for the refuge (at -4) and thinks no more there.
    const Ref<GameObject> eye = GameObject::Create("Eye");
    eye->transform()->set_position(Vector3(0, 0.5f, -10));
    eye->AddComponent<Camera>();
    // The camera gets two frames to see the body before visibility is checked. The count is read
    // after that, so a thought during the changeover does not spoil the comparison.
    Frames(2);
    ASSERT_TRUE(body->GetComponent<MeshRenderer>()->isVisible());
    const int seen = ai->thoughts;
    Frames(10);
    EXPECT_EQ(ai->thoughts, seen) << "seen, it steps";
    // Negative input means movement toward -x, where the refuge lies; an unchanged count alone
    // would also fit an animal that did nothing.
    EXPECT_LT(ai->get_MoveInputX(), 0.0f) << "toward the refuge";
}

}  // namespace
