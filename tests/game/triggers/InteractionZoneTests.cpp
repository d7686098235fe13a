// The interaction zone: what it offers and withdraws (with and without a parent), its probe
// volume, the loose body's freeze by body mode, the timed push, the grip points and the anchor.
#include "game/triggers/InteractionZone.h"

#include <gtest/gtest.h>

#include "../characters/interaction/InteractionTestSupport.h"

using namespace interacttest;

namespace {

// Tests here call the zone's trigger handlers directly with the actor's collider, so entries and
// exits happen exactly where a test puts them. The recorder counts the candidate-change events
// those calls raise.
class InteractionZoneTest : public InteractionTest {
protected:
    // The base fixture is set up before the actor is made, and the recorder starts listening last,
    // so whatever building the actor raises is not in changes.count.
    void SetUp() override {
        InteractionTest::SetUp();
        a = MakeActor<chartest::TestCharacter>(-20.0f);
        changes.Listen(GameEventId::InteractionCandidatesChanged);
    }
    Ref<Collider> Body() const { return a.go->GetComponent<Collider>(); }
    Actor a;
    BusRecorder changes;
};

TEST_F(InteractionZoneTest, EntryOffersStayStartsAndExitWithdrawsWithOrWithoutAParent) {
    for (const bool parented : {true, false}) {
        SCOPED_TRACE(parented ? "a zone on its object" : "a zone without a parent");
        Interactable i = MakeInteractable("Thing", Vector3(5, 1, 0), 0);
        Ref<InteractionZone> zone = i.zone;
        if (!parented) {
            // Standing for an object it is not a child of.
            zone->transform()->SetParent(Ref<Transform>(), true);
            // With no parent to stand for, the zone is told its object through the override. Awake
            // is then called by hand, after both the detachment and the override are in place.
            zone->zoneObjectOverride = i.go;
            zone->Awake();
        }
        // The recorder keeps counting across both rounds, so each round measures from its own
        // baseline. One event for the enter and one for the exit make before + 2.
        const int before = changes.count;
        zone->OnTriggerEnter(Body());
        EXPECT_EQ(a.sensor->get_CandidateCount(), 1);
        EXPECT_EQ(zone->get_Occupant(), a.go);
        zone->OnTriggerExit(Body());
        EXPECT_EQ(a.sensor->get_CandidateCount(), 0) << "the offered candidate is withdrawn";
        EXPECT_EQ(changes.count, before + 2) << "event 69 for the offer and for the withdrawal";
        EXPECT_FALSE(zone->get_Occupant());
        Object::DestroyImmediate(i.go);
        // A detached zone does not go down with i.go and has to be destroyed separately. For the
        // parented zone the reference already tests false here, because the line above destroyed
        // it along with its object.
        if (zone) Object::DestroyImmediate(zone->gameObject());
    }
}

TEST_F(InteractionZoneTest, OnlyPushPullAndLiftCarryZonesGetAProbeVolume) {
    for (int index = 0; index <= 4; ++index) {
        SCOPED_TRACE(index);
        Interactable i = MakeInteractable("Thing", Vector3(5, 1, 0), index);
        const Ref<TriggerBaseStub> probe = i.zone->get_ProbeTrigger();
        // Kinds 0, 3 and 4 must report no probe and leave at the continue. Kinds 1 and 2 go on to
        // the checks of state, layer option, parent and size.
        EXPECT_EQ(probe.IsSet(), index == 1 || index == 2);
        if (!probe) continue;
        EXPECT_FALSE(probe->gameObject()->activeSelf()) << "only the hold behaviour switches it on";
        EXPECT_EQ(probe->options, TriggerBase::kExcludeLayer);
        EXPECT_EQ(probe->transform()->parent(), i.go->transform());
        EXPECT_EQ(probe->transform()->localScale(), Vector3(1.0f, 0.9f, 0.9f));
    }
    // A push-pull crate's probe spans the body across x and probeScale of it across y and z.
    Interactable crate = PushCrate(0.8f);
    // The x extent keeps the full 0.8. With the factor 0.9 seen in the loop above, 0.45
    // corresponds to a body extent of 0.5 in y and z.
    EXPECT_EQ(crate.zone->get_ProbeTrigger()->transform()->localScale(), Vector3(0.8f, 0.45f, 0.45f));
}

// One row of the freeze table: the mode and the push flag go in, and the expected kinematic state
// once asleep comes out. The flag decides for mode 2 but makes no difference for mode 4.
struct FreezeCase {
    int bodyMode;
    bool pushPulled;
    bool frozen;
};

TEST_F(InteractionZoneTest, AReleasedBodyIsFrozenAgainOnceAsleepByItsBodyMode) {
    const FreezeCase cases[] = {
        {1, false, true}, {2, false, false}, {2, true, true}, {4, false, false}, {4, true, false},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bodyMode " << c.bodyMode << (c.pushPulled ? " after a push" : ""));
        Interactable crate = PushCrate(0.5f, [&](InteractionZone& z) { z.bodyMode = c.bodyMode; });
        crate.go->transform()->set_position(Vector3(40, 3, 0));
        crate.zone->set_SecondFlag(c.pushPulled);
        crate.body->set_isKinematic(false);
        // Seeing the body still dynamic after two steps matters for the rows that expect a freeze:
        // it shows that falling asleep, and not merely the passing of frames, brings the freeze
        // about.
        Step(2);
        EXPECT_FALSE(crate.body->isKinematic()) << "a body that moves is not frozen";
        // Sleep is forced instead of waiting for the crate to settle. The single step after it
        // gives the zone its chance to react.
        crate.body->Sleep();
        Step();
        EXPECT_EQ(crate.body->isKinematic(), c.frozen);
        Object::DestroyImmediate(crate.go);
    }
}

TEST_F(InteractionZoneTest, APushLastsPushDurationAndMovesTheBody) {
    Interactable crate = PushCrate(0.5f, [](InteractionZone& z) { z.pushDuration = 0.5f; });
    crate.go->transform()->set_position(Vector3(40, 3, 0));
    crate.body->set_isKinematic(false);
    // Without gravity the crate neither falls nor lands, so the x velocity read below comes from
    // the push.
    crate.body->set_useGravity(false);
    crate.zone->StartPush(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(crate.zone->IsTimerRunning());
    // A push of 0.5 s at 60 frames a second is 30 frames. The tolerance of 2 absorbs the frames at
    // which the timer starts and is noticed to have ended.
    const int frames = FramesUntil([&] { return !crate.zone->IsTimerRunning(); }, 120);
    EXPECT_NEAR(frames, 30, 2) << "half a second at 60 frames a second";
    EXPECT_GT(crate.body->velocity().x, 0.1f);
    const float speed = crate.body->velocity().x;
    Step(10);
    // This is an upper bound, so the crate may slow down after the push but must not gain speed.
    // The 1e-4 allows for rounding.
    EXPECT_LE(crate.body->velocity().x, speed + 1e-4f) << "no force after the push";
}

TEST_F(InteractionZoneTest, TheNearerGripPointIsTheTargetAndATieGivesTheSecond) {
    Interactable i = MakeInteractable("Thing", Vector3(5, 1, 0), 0, false, Vector3(1, 0.5f, 0.5f));
    EXPECT_EQ(i.zone->GetTargetPosition(), Vector3::zero) << "no occupant";
    // The object stands at x = 5 and its grips lie 0.5 + 0.3 = 0.8 to either side, at 4.2 and 5.8.
    // An actor at 3 is 1.2 from the first and 2.8 from the other, so 4.2 wins. At 5 both are 0.8
    // away and the tie goes to 4.2.
    const struct {
        float x;
        float expectedX;
    } cases[] = {{3.0f, 4.2f}, {7.0f, 5.8f}, {5.0f, 4.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        a.go->transform()->set_position(Vector3(c.x, 1, 0));
        i.zone->OnTriggerEnter(Body());
        const Vector3 target = i.zone->GetTargetPosition();
        EXPECT_NEAR(target.x, c.expectedX, 1e-4f) << "0.5 of the box and gripMargin 0.3 beyond it";
        i.zone->OnTriggerExit(Body());
    }
}

TEST_F(InteractionZoneTest, TheAnchorIsTheParentOrTheZonePlusTheCentreOfItsShapesCollider) {
    // The object is at (5, 1, 0), the zone 0.5 further along x, and its box centre 0.35 up. The
    // zone with a box shape therefore gives (5.5, 1.35, 0). At the parent neither offset counts,
    // and shape 0 adds no centre, which leaves y at 1.
    const struct {
        bool atParent;
        int shape;
        Vector3 expected;
    } cases[] = {
        {true, TriggerBase::kBox, Vector3(5, 1, 0)},
        {false, TriggerBase::kBox, Vector3(5.5f, 1.35f, 0)},
        {false, 0, Vector3(5.5f, 1, 0)},
        // A box collider read as a sphere volume has no sphere centre to add.
        {false, TriggerBase::kSphere, Vector3(5.5f, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.atParent ? "at the parent" : "at the zone") << ", shape " << c.shape);
        Interactable i = MakeInteractable("Thing", Vector3(5, 1, 0), 0, false, Vector3(0.5f, 0.5f, 0.5f),
                                          Vector3(2, 2, 2), [&](InteractionZone& z) {
                                              z.anchorAtParent = c.atParent;
                                              z.shape = c.shape;
                                              z.transform()->set_localPosition(Vector3(0.5f, 0, 0));
                                              z.GetComponent<BoxCollider>()->set_center(Vector3(0, 0.35f, 0));
                                          });
        const Vector3 anchor = i.zone->GetAnchorPosition();
        EXPECT_NEAR((anchor - c.expected).magnitude(), 0.0f, 1e-4f);
        Object::DestroyImmediate(i.go);
    }
}

}  // namespace
