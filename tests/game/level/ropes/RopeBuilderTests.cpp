// The built rope: laying its segment volumes along its path (replacing the old ones, refusing
// without a path or segments), carrying its climbers along the path at its speed with their
// release direction along it, and letting every climber go at once or when it goes away.
#include "game/level/ropes/RopeBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/paths/BezierPath.h"
#include "game/triggers/RopeSegmentTrigger.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// The helpers are static and keep no state, so each test owns the path, rope and climbers it
// makes. Time moves only when a test calls Step, and 60 steps make one second.
class RopeBuilderTest : public testsupport::EngineTest {
protected:
    // A straight path along x from 0 to `length`, behind a link.
    static Ref<BezierPathLink> MakePath(float length) {
        const Ref<GameObject> go = GameObject::Create("Path");
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        // The four nodes sit at 0, a third, two thirds and the whole of the length. Even spacing
        // makes a cubic curve advance uniformly, so a weight converts straight to distance: on a
        // path of 50, x = 10 is weight 0.2. Moving a node would break the weights the tests
        // expect.
        for (int i = 0; i < 4; ++i) {
            const Ref<GameObject> node = GameObject::Create("Node");
            node->transform()->set_position(Vector3(length * static_cast<float>(i) / 3.0f, 0, 0));
            path->nodes.push_back(node->transform());
        }
        const Ref<BezierPathLink> link = go->AddComponent<BezierPathLink>();
        link->set_Path(path);
        return link;
    }
    static Ref<RopeBuilder> MakeRope(const Ref<BezierPathLink>& link) {
        const Ref<GameObject> go = GameObject::Create("Rope");
        // The object stays inactive while the component is added, so whatever the rope runs on
        // becoming active already finds its link. A null link is accepted too, which gives a rope
        // without a path.
        go->SetActive(false);
        const Ref<RopeBuilder> rope = go->AddComponent<RopeBuilder>();
        rope->pathLink = link;
        go->SetActive(true);
        return rope;
    }
    // A rope body at (x, 0, 0) that stays where it is put (its following switched off).
    static Ref<RopeBodyLink> Climber(float x) {
        const Ref<GameObject> go = GameObject::Create("Climber");
        go->transform()->set_position(Vector3(x, 0, 0));
        const Ref<RopeBodyLink> link = go->AddComponent<RopeBodyLink>();
        link->set_Enabled(false);
        return link;
    }
    // Returns the segments in child order, which the build test relies on to match index with
    // place along the path. Children without the trigger are skipped, so leftovers of another kind
    // show up only in childCount.
    static std::vector<Ref<RopeSegmentTrigger>> Segments(const Ref<RopeBuilder>& rope) {
        std::vector<Ref<RopeSegmentTrigger>> out;
        for (int i = 0; i < rope->transform()->childCount(); ++i)
            if (const Ref<RopeSegmentTrigger> s = rope->transform()->GetChild(i)->GetComponent<RopeSegmentTrigger>())
                out.push_back(s);
        return out;
    }
};

TEST_F(RopeBuilderTest, BuildLaysOverlappingCapsulesAlongThePathInPlaceOfTheOldOnes) {
    const Ref<RopeBuilder> rope = MakeRope(MakePath(50.0f));
    ASSERT_TRUE(rope->Build());
    ASSERT_TRUE(rope->Build());
    // The counting waits for a step, so that old segments whose destruction is put off to the end
    // of the frame are no longer among the children.
    Step();
    const std::vector<Ref<RopeSegmentTrigger>> segments = Segments(rope);
    ASSERT_EQ(segments.size(), 5u) << "the second build replaced the first";
    EXPECT_EQ(rope->transform()->childCount(), 5);
    for (size_t i = 0; i < segments.size(); ++i) {
        const Ref<RopeSegmentTrigger>& s = segments[i];
        // Five segments share a path of 50, so each covers 10 and is centred halfway: 5, 15, 25,
        // 35, 45.
        EXPECT_NEAR(s->transform()->position().x, 10.0f * static_cast<float>(i) + 5.0f, 0.1f) << i;
        EXPECT_EQ(s->options, RopeBuilder::kSegmentOptions);
        EXPECT_TRUE(s->get_Owner() == rope);
        EXPECT_EQ(s->get_IsLastSegment(), i == 4) << i;
        const Ref<CapsuleCollider> capsule = s->GetComponent<CapsuleCollider>();
        ASSERT_TRUE(capsule);
        // A height of 11 on a spacing of 10 makes neighbours overlap by 1: the first reaches from
        // -0.5 to 10.5 and the second starts at 9.5, leaving no gap to fall through.
        EXPECT_NEAR(capsule->height(), 11.0f, 0.01f);
        EXPECT_FLOAT_EQ(capsule->radius(), 2.0f);
        EXPECT_TRUE(capsule->isTrigger());
        const Ref<Rigidbody> body = s->GetComponent<Rigidbody>();
        ASSERT_TRUE(body) << "a piece of the rope a humanoid's hands can hold";
        EXPECT_TRUE(body->isKinematic());
    }
    EXPECT_TRUE(rope->GetSegmentBody(0) == segments[0]->GetComponent<Rigidbody>());
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
}

TEST_F(RopeBuilderTest, BuildWithoutAPathOrWithoutSegmentsLogsAndChangesNothing) {
    struct Case {
        const char* name;
        bool withPath;
        int segments;
    };
    for (const Case& c : {Case{"no path", false, 5}, Case{"no segments", true, 0}}) {
        // The error count is compared with exactly 1, so the entry logged by the first case must
        // not carry over into the second.
        Debug::ClearEntries();
        const Ref<RopeBuilder> rope = MakeRope(MakePath(10.0f));
        // A good build of two segments comes first, to give the refused one something to lose. Two
        // differs from both 5 and 0, so a refusal that had rebuilt or cleared the rope would
        // change the count.
        rope->segmentCount = 2;
        ASSERT_TRUE(rope->Build());
        rope->segmentCount = c.segments;
        if (!c.withPath) rope->pathLink = nullptr;
        EXPECT_FALSE(rope->Build()) << c.name;
        EXPECT_EQ(Segments(rope).size(), 2u) << c.name;
        EXPECT_EQ(Debug::CountOf(LogType::Error), 1) << c.name;
    }
}

TEST_F(RopeBuilderTest, TheRopeCarriesItsClimbersAtItsSpeedAndPointsThemAlongItsPath) {
    const Ref<RopeBuilder> rope = MakeRope(MakePath(50.0f));
    rope->speedFactor = 2.0f;
    Step();
    // 2 x 5 units per second over 50.
    EXPECT_NEAR(rope->get_ClimbRate(), 0.2f, 0.001f);
    // The path ends at x = 50, so the climber at 60 tests a body with no path beside it, while
    // those at 10 and 20 touch at weights 0.2 and 0.4.
    const Ref<RopeBodyLink> onPath = Climber(10.0f), beyond = Climber(60.0f), doomed = Climber(20.0f);
    for (const Ref<RopeBodyLink>& link : {onPath, beyond, doomed}) ASSERT_TRUE(rope->AttachClimber(link));
    EXPECT_NEAR(onPath->get_Weight(), 0.2f, 0.01f) << "where it touched";
    // Gone in the middle of the rope's walk over its climbers: the others are carried on.
    Object::Destroy(doomed->gameObject());
    // Thirty steps are half a second. At a rate of 0.2 per second the weight gains 0.1 and goes
    // from 0.2 to 0.3.
    Step(30);
    EXPECT_NEAR(onPath->get_Weight(), 0.2f + 0.2f * 0.5f, 0.01f);
    EXPECT_LT((onPath->get_ReleaseDirection() - Vector3(1, 0, 0)).magnitude(), 0.001f);
    EXPECT_EQ(beyond->get_ReleaseDirection(), Vector3::zero) << "no part of the path at its x";
    // Ten more seconds would add 2.0 to the weight, far past the end, so an exact 1 shows that it
    // is clamped.
    Step(600);
    EXPECT_FLOAT_EQ(onPath->get_Weight(), 1.0f) << "the end of the path holds it";
    EXPECT_TRUE(onPath->get_AttachedRope() == rope) << "the end lets nothing go by itself";

    // Without a path the rope carries nothing.
    const Ref<RopeBuilder> bare = MakeRope(nullptr);
    Step();
    EXPECT_EQ(bare->get_ClimbRate(), 0.0f);
}

TEST_F(RopeBuilderTest, EveryClimberGoesAtOnceAndWhenTheRopeGoesAway) {
    const Ref<RopeBuilder> rope = MakeRope(MakePath(50.0f));
    Step();
    const std::vector<Ref<RopeBodyLink>> links = {Climber(5.0f), Climber(15.0f)};
    for (const Ref<RopeBodyLink>& link : links) rope->AttachClimber(link);
    rope->ReleaseAll();
    EXPECT_TRUE(rope->get_Climbers().empty());
    // The climbers touched at weights 0.1 and 0.3, so a weight of zero proves a reset. Releasing
    // must clear the climber's side as well as the rope's list.
    for (const Ref<RopeBodyLink>& link : links) {
        EXPECT_FALSE(link->get_AttachedRope());
        EXPECT_FALSE(link->get_PathLink());
        EXPECT_EQ(link->get_Weight(), 0.0f);
    }
    for (const Ref<RopeBodyLink>& link : links) rope->AttachClimber(link);
    // One climber is destroyed while still attached, so the release on deactivation has to cope
    // with an entry whose object is gone and still free the other.
    Object::Destroy(links[1]->gameObject());
    Step();
    rope->gameObject()->SetActive(false);
    EXPECT_TRUE(rope->get_Climbers().empty());
    EXPECT_FALSE(links[0]->get_AttachedRope());
}

TEST_F(RopeBuilderTest, AClimberGoesAboutFiveUnitsASecondAndTheEndOfTheRopeDoesNotLetItGo) {
    const Ref<RopeBuilder> rope = MakeRope(MakePath(50.0f));
    Step();
    const Ref<RopeClimber> climber = Climber(10.0f);
    ASSERT_TRUE(rope->AttachClimber(climber));
    const float start = climber->get_Weight();
    Step(60);
    // The speed factor is left at its default here. One second takes the weight from 0.2 to 0.3,
    // and 0.1 of a path of 50 is 5 units.
    EXPECT_NEAR((climber->get_Weight() - start) * 50.0f, 5.0f, 0.1f) << "units along the path in one second";
    Step(600);
    EXPECT_FLOAT_EQ(climber->get_Weight(), 1.0f);
    EXPECT_TRUE(climber->get_AttachedRope() == rope) << "a weight of 1 does not release";
    EXPECT_EQ(rope->get_Climbers().size(), 1u);
    // Letting go pushes it off along the rope (a dynamic body only: this one is kinematic).
    climber->ApplyForce(12.0f);
    // Reaching the end does not release, so the climber has to be let go explicitly. The push is
    // given before this call, while it is still attached.
    rope->ReleaseClimber(climber);
    EXPECT_FALSE(climber->get_AttachedRope());
}

}  // namespace
