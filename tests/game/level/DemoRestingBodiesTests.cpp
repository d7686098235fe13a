// The demo's loose bodies at rest: left alone, its ropes, its raft and its crates fall asleep,
// so that a standing frame spends nothing on them, and a push (as the wind gives one) or a
// character's touch wakes a rope, which then swings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/level/ropes/ProceduralRope.h"

using namespace engine;

namespace {

// A steady push on a body every fixed step, as the wind pushes what it blows on.
class SteadyPush : public MonoBehaviour {
    ENGINE_COMPONENT(SteadyPush, MonoBehaviour)
public:
    Ref<Rigidbody> body;
    Vector3 acceleration;
    // Runs once for each physics step, so the push stays even whatever the frame rate.
    // Acceleration mode leaves the body's mass out: light and heavy bodies gain the same speed.
    void FixedUpdate() override {
        if (body) body->AddForce(acceleration, ForceMode::Acceleration);
    }
};

// Loads level 0 with a pad joined and gives the tests ways to find bodies by object name and to
// count those awake.
class DemoRestingBodiesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
    }
    // Every rigidbody of the rope's links that the physics moves.
    static std::vector<Ref<Rigidbody>> LinkBodies(const std::string& rope) {
        std::vector<Ref<Rigidbody>> bodies;
        const Ref<GameObject> go = GameObject::Find(rope);
        const Ref<game::ProceduralRope> r = go ? go->GetComponent<game::ProceduralRope>() : Ref<game::ProceduralRope>();
        EXPECT_TRUE(r) << rope;
        // EXPECT_TRUE records the failure but does not leave the method, so the missing rope must
        // be caught here before its segments are read.
        if (!r) return bodies;
        for (const game::RopeSegment& s : r->segments)
            for (const Ref<GameObject>& link : s.links)
                if (const Ref<Rigidbody> body = link ? link->GetComponent<Rigidbody>() : Ref<Rigidbody>())
                    if (!body->isKinematic()) bodies.push_back(body);
        // An empty list would let a check for zero awake links pass without looking at anything,
        // so it counts as a failure.
        EXPECT_FALSE(bodies.empty()) << rope;
        return bodies;
    }
    // A missing object is recorded as a failure and gives an empty reference, as does one without
    // a body, so callers test the result before using it.
    static Ref<Rigidbody> BodyOf(const std::string& name) {
        const Ref<GameObject> go = GameObject::Find(name);
        EXPECT_TRUE(go) << name;
        return go ? go->GetComponent<Rigidbody>() : Ref<Rigidbody>();
    }
    static int Awake(const std::vector<Ref<Rigidbody>>& bodies) {
        int n = 0;
        for (const Ref<Rigidbody>& b : bodies) n += !b->IsSleeping();
        return n;
    }
};

TEST_F(DemoRestingBodiesTest, StandingStillForSomeSecondsTheRopesTheRaftAndTheCratesSleep) {
    // Six seconds at 60 frames a second with no input, for the bodies to settle and fall asleep.
    Step(6 * 60);
    std::vector<Ref<Rigidbody>> bodies;
    for (const char* rope : {"Swing Rope", "Coil Rope"})
        for (const Ref<Rigidbody>& b : LinkBodies(rope)) bodies.push_back(b);
    // The links of this rope are separate objects, numbered 0 to 5, and are found one by one by
    // name.
    for (int k = 0; k < 6; ++k) bodies.push_back(BodyOf("Rope Segment " + std::to_string(k)));
    for (const char* name : {"Swing Rope Weight", "Coil Rope Hook", "Raft", "Pond Crate", "Crate", "Yard Crate", "Light Crate"})
        bodies.push_back(BodyOf(name));
    for (const Ref<Rigidbody>& b : bodies) {
        // BodyOf may have put an empty reference in the list; the test stops here before reading
        // through it.
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->IsSleeping()) << b->gameObject()->name() << " is awake";
    }
    const Ref<Rigidbody> raft = BodyOf("Raft");
    const Vector3 afloat = raft->position();
    Step(120);
    // Compared exactly, without a tolerance: a sleeping body is not moved by the physics, so even
    // a slight bob over these two seconds would show that it woke.
    EXPECT_EQ(raft->position(), afloat) << "asleep, the raft floats where it rested";
}

TEST_F(DemoRestingBodiesTest, APushOnTheSleepingSwingRopeAsTheWindGivesWakesTheWholeRopeAndItSwings) {
    Step(6 * 60);
    const std::vector<Ref<Rigidbody>> links = LinkBodies("Swing Rope");
    const Ref<Rigidbody> weight = BodyOf("Swing Rope Weight");
    // The links must be asleep first, or finding them awake later would prove nothing about the
    // push.
    ASSERT_EQ(Awake(links), 0);
    const float still = weight->position().x;
    const Ref<SteadyPush> wind = weight->gameObject()->AddComponent<SteadyPush>();
    // The weight alone is pushed, so any link found awake was woken through the joints and not by
    // a force of its own.
    wind->body = weight;
    wind->acceleration = {6, 0, 0};
    Step(30);
    EXPECT_FALSE(weight->IsSleeping());
    EXPECT_EQ(Awake(links), int(links.size())) << "the push on its weight wakes the whole rope";
    // Pushed freely at 6 for half a second the weight would travel 0.5 * 6 * 0.25 = 0.75; the rope
    // and gravity hold it back, so only 0.1 is asked.
    EXPECT_GT(weight->position().x, still + 0.1f) << "and it swings with the push";
    // Removed at once, so that no further push is given in the second that follows and the links
    // stay awake by their own motion.
    Object::DestroyImmediate(wind);
    Step(60);
    EXPECT_EQ(Awake(links), int(links.size())) << "let go, it swings on (nothing in the demo damps the swing rope)";
}

TEST_F(DemoRestingBodiesTest, TheGirlSteppingAgainstTheSleepingRopesWeightWakesIt) {
    Step(6 * 60);
    const Ref<Rigidbody> weight = BodyOf("Swing Rope Weight");
    ASSERT_TRUE(weight->IsSleeping());
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    ASSERT_TRUE(girl);
    const Vector3 at = weight->position();
    // She is set 0.2 west of the weight's centre and 0.6 below it, close enough for her body to
    // meet it within the three frames that follow.
    PlaceCharacter(girl, Vector3(at.x - 0.2f, at.y - 0.6f, at.z));
    Step(3);
    EXPECT_FALSE(weight->IsSleeping()) << "her touch wakes it";
}

}  // namespace
