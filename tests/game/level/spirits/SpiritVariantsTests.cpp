// The spirit variants, frame by frame: the waypoint spirit there and back, the ridden spirit's
// release without return, the balance's reversing switch and its rules on both sides, the
// rope-following bones, and the animated spirit's doubled forced attach and fade handling.
#include "game/level/spirits/AnimatedSpiritObject.h"

#include <gtest/gtest.h>

#include <functional>

#include "../../characters/motor/MotorTestSupport.h"
#include "SpiritTestSupport.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/level/ropes/ProceduralRope.h"
#include "game/level/spirits/CurveSpiritObject.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "support/RootServices.h"

using namespace motortest;

namespace spiritvariants {

// Drives the spirit components frame by frame and checks the events and state they report. Make
// builds a spirit on an inactive object, lets the test fill its fields, wakes it and then records
// the code of every later event; Count reads that record. Node places the objects around the
// spirit, and Rider hangs a do-nothing controller under one of them. The tests then call the
// spirit, dispatch a game event or change its children, and step the engine until the outcome
// shows. The record grows over a whole test, so a later expectation includes earlier events unless
// the test clears it.
class SpiritVariantTest : public MotorTest {
protected:
    Ref<GameObject> Node(const char* name, Vector3 at, const Ref<GameObject>& parent = {}) {
        const Ref<GameObject> go = GameObject::Create(name);
        // Parented first, then placed: set_position takes world coordinates, so the argument means
        // the same point with or without a parent.
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_position(at);
        return go;
    }
    template <class S>
    Ref<S> Make(const std::function<void(const Ref<S>&)>& configure) {
        const Ref<GameObject> go = Node("Spirit", Vector3::zero);
        // Adding a component to an active object would wake it at once, before configure has
        // filled the fields its waking reads.
        go->SetActive(false);
        const Ref<S> s = go->template AddComponent<S>();
        configure(s);
        go->SetActive(true);
        // Subscribed after waking, so events raised while the spirit sets itself up are not in the
        // record. The handler holds this, so the spirit must not raise events after the test
        // object is gone.
        s->SpiritEvent += SpiritObjectHandler::Handler([this](SpiritObject*, SpiritEventArgs* args) { events.push_back(args->Code); });
        return s;
    }
    // Under a side's holder this stands for a character boarding that side; destroying the
    // returned object stands for it leaving.
    Ref<GameObject> Rider(const Ref<GameObject>& under) {
        const Ref<GameObject> go = Node("Rider", Vector3::zero, under);
        go->AddComponent<spirittest::QuietController>();
        return go;
    }
    int Count(SpiritEventKind kind) const { return static_cast<int>(std::count(events.begin(), events.end(), int(kind))); }
    std::vector<int> events;
};

}  // namespace spiritvariants

using namespace spiritvariants;

TEST_F(SpiritVariantTest, ThreeWaypointsForwardToTheLastThenBackToTheFirst) {
    std::vector<Ref<Transform>> points;
    for (float x : {0.0f, 1.0f, 2.0f}) points.push_back(Node("Waypoint", Vector3(x, 0.5f, 0))->transform());
    const Ref<SpiritVariantA> s = Make<SpiritVariantA>([&](const Ref<SpiritVariantA>& a) {
        a->SeeksAnchors = false;
        a->visualObject = Node("Boat", Vector3(0, 0.5f, 0));
        a->waypointsEnabled = true;
        a->animateMoves = true;
        a->waypointSpeed = 4.0f;
        a->waypoints = points;
    });
    Step();
    s->OnForward();
    EXPECT_TRUE(s->IsMoving());
    EXPECT_EQ(Count(SpiritEventKind::MoveForwardStarted), 1);
    ASSERT_TRUE(StepUntil([&] { return Count(SpiritEventKind::MoveFinished) == 1; }, 120));
    // The index is not the waypoint reached: it reads 1 with the boat at rest on waypoint 2, and 0
    // once it is back on waypoint 0.
    EXPECT_EQ(s->get_WaypointIndex(), 1);
    EXPECT_NEAR(s->visualObject->transform()->position().x, 2.0f, 1e-5f) << "ends on waypoint 2";
    EXPECT_FALSE(s->IsMoving());
    s->OnForward();
    EXPECT_FALSE(s->IsMoving()) << "no waypoint beyond the last";

    s->OnBackward();
    EXPECT_EQ(Count(SpiritEventKind::MoveBackwardStarted), 1);
    bool passedOne = false;
    // The flag is updated before the finish is tested, so the last frame is sampled too, and once
    // set it stays set. The count to wait for is 2 because the forward move's finish is still in
    // the record.
    ASSERT_TRUE(StepUntil([&] {
        passedOne = passedOne || std::fabs(s->visualObject->transform()->position().x - 1.0f) < 0.1f;
        return Count(SpiritEventKind::MoveFinished) == 2;
    }, 120));
    EXPECT_TRUE(passedOne) << "by waypoint 1";
    EXPECT_EQ(s->get_WaypointIndex(), 0);
    EXPECT_NEAR(s->visualObject->transform()->position().x, 0.0f, 1e-5f);
}

TEST_F(SpiritVariantTest, ARiddenSpiritWithoutAutoReturnHidesFiveSecondsAfterTheFirstRideAndStaysHidden) {
    // The fox stands in reach all along: a released spirit does not attach by itself.
    const Ref<GameObject> fox = Node("Fox", Vector3(1, 0, 0));
    GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Fox, fox);
    GameManager::get_ExistingInstance()->RegisterAnchor(CharacterId::Fox, fox);
    Node("Anchor", Vector3(1, 0, 0), fox)->AddComponent<SpiritAnchor>();
    // Declared outside the configure callback because the ledge event below must name this same
    // object.
    Ref<GameObject> deck;
    const Ref<AnimatedSpiritObject> s = Make<AnimatedSpiritObject>([&](const Ref<AnimatedSpiritObject>& a) {
        a->autoRelease = true;
        a->visualObject = Node("Raft", Vector3::zero, a->gameObject());
        const Ref<TimedAlphaMorpher> fader = a->visualObject->AddComponent<TimedAlphaMorpher>();
        fader->Value = 1.0f;
        // Half a second of fading, well inside the full second the test waits after the detach.
        fader->Duration = 0.5f;
        deck = Node("Deck", Vector3::zero, a->gameObject());
    });
    Step(3);
    ASSERT_TRUE(s->get_Visible());
    // A character's object event names the spirit's deck: the first ride.
    LedgeEventArgs args(deck, 0, true);
    // The checks that follow pass without a step between, so the spirit handles the event inside
    // the dispatch and the arguments may live on the stack.
    testsupport::Bus()->Dispatch(GameEventId::LedgeEvent, fox, &args);
    EXPECT_EQ(Count(SpiritEventKind::CharacterObjectOnSpirit), 1);
    EXPECT_TRUE(s->get_Released());
    EXPECT_TRUE(s->get_ReleaseTimer().IsRunning());
    // 288 frames reach 4.8 s and the next 24 reach 5.2 s, which brackets the five-second release
    // without depending on the exact frame.
    Step(int(4.8f * 60));
    EXPECT_EQ(Count(SpiritEventKind::ForcedDetach), 0);
    Step(int(0.4f * 60));
    EXPECT_EQ(Count(SpiritEventKind::ForcedDetach), 1) << "5 s after the ride";
    Step(60);
    EXPECT_FALSE(s->get_Visible());
    EXPECT_FALSE(s->visualObject->activeSelf()) << "hidden";
    // Another six seconds, longer than the release delay, so a return started by mistake would
    // have time to show.
    Step(int(6.0f * 60));
    EXPECT_FALSE(s->visualObject->activeSelf()) << "no return without auto return";
    EXPECT_FALSE(s->get_ReturnTimer().IsRunning());
}

TEST_F(SpiritVariantTest, ForceAttachTellsTwiceAndEachCompletedFadeIsHandledTwice) {
    const Ref<AnimatedSpiritObject> s = Make<AnimatedSpiritObject>([&](const Ref<AnimatedSpiritObject>& a) {
        a->visualObject = Node("Glow", Vector3::zero, a->gameObject());
        a->visualObject->AddComponent<TimedAlphaMorpher>()->Duration = 0.25f;
    });
    Step();
    const Ref<TimedAlphaMorpher> fader = s->visualObject->GetComponent<TimedAlphaMorpher>();
    // Two subscriptions on one event are why a single completed fade counts twice below.
    EXPECT_EQ(fader->Ended.Count(), 2u) << "the set-up's handler and the start's";
    s->ForceAttach();
    // Both events are raised inside the call, before any frame has passed.
    EXPECT_EQ(Count(SpiritEventKind::ForcedAttach), 2);
    // 30 frames are 0.5 s, twice the fade's 0.25 s, so the fade-in has completed.
    Step(30);
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 2) << "the completed fade-in reached the handler twice";
    // Gone, it leaves the fader clean.
    s->visualObject->transform()->SetParent(Ref<Transform>(), true);
    Object::Destroy(s->gameObject());
    // Destruction takes effect with the frame. The glow was moved out from under the spirit
    // beforehand, so its fader survives and its handler list can still be read.
    Step();
    EXPECT_EQ(fader->Ended.Count(), 0u);
}

TEST_F(SpiritVariantTest, ReversingATwoSecondSwitchAtThirtyPercentReadsOnePointFourSeconds) {
    const Ref<SpiritVariantB> s = Make<SpiritVariantB>([](const Ref<SpiritVariantB>& b) { b->SeeksAnchors = false; });
    // Past the first 1.4 s of play: a timer cannot be started before the clock's zero.
    Step(120);
    s->StartSwitch(1, true);
    EXPECT_EQ(Count(SpiritEventKind::MoveForwardStarted), 1);
    Step(36);  // 0.6 s of 2 s
    s->SetDirection(false);
    // Reversing mirrors the elapsed time: 0.6 s of 2 s becomes 2 - 0.6 = 1.4 s, leaving 0.6 s for
    // the way back. The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(s->get_SwitchTimer().get_Elapsed(), 1.4f, 0.02f);
    EXPECT_FALSE(s->get_Direction());
}

TEST_F(SpiritVariantTest, TheBalanceSwitchesByItsRulesOnBothSides) {
    // One change of riders and its expected outcome. The owner is the side whose rider caused the
    // switch, 1 for A and 2 for B, or 0 when nothing switches.
    struct Row {
        const char* what;
        bool settled;
        int keepSide;
        bool riderOnA, riderOnB;  // placed first, while it is not switching
        int arriveOn;             // 1 A, 2 B, -1 leave A, -2 leave B
        bool switches;
        int owner;
        bool target;
    };
    // An arrival switches when it is on the raised side. A departure switches when the other side
    // is loaded or when keepSide names the side just left. The target is true for arriving on A or
    // leaving B, false for the reverse; in rows without a switch it is a filler and is not
    // checked.
    const Row rows[] = {
        {"arriving on the raised side B", false, 2, false, false, 2, true, 2, false},
        {"arriving on A while A is down", false, 2, false, false, 1, false, 0, false},
        {"arriving on the raised side A", true, 2, false, false, 1, true, 1, true},
        {"leaving A with B loaded", false, 2, true, true, -1, true, 1, false},
        {"leaving A alone, keeping side 2", false, 2, true, false, -1, false, 0, false},
        {"leaving A alone, keeping side 1", false, 1, true, false, -1, true, 1, false},
        {"leaving B alone, keeping side 2", false, 2, false, true, -2, true, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Ref<GameObject> sideA, sideB;
        const Ref<SpiritVariantB> s = Make<SpiritVariantB>([&](const Ref<SpiritVariantB>& b) {
            b->SeeksAnchors = false;
            b->keepSide = row.keepSide;
            sideA = Node("Side A", Vector3::zero, b->gameObject());
            sideB = Node("Side B", Vector3::zero, b->gameObject());
            b->sideAHolder = sideA;
            b->sideBHolder = sideB;
        });
        Step();
        Ref<GameObject> onA = row.riderOnA ? Rider(sideA) : Ref<GameObject>();
        Ref<GameObject> onB = row.riderOnB ? Rider(sideB) : Ref<GameObject>();
        // Lets the spirit notice the riders placed beforehand. That may itself start a switch, so
        // the state and the event record are reset only after this step.
        Step();
        s->set_Switching(false);
        s->set_SwitchOwner(0);
        s->set_SettledSide(row.settled);
        events.clear();
        if (row.arriveOn == 1) Rider(sideA);
        if (row.arriveOn == 2) Rider(sideB);
        if (row.arriveOn == -1) Object::Destroy(onA);
        if (row.arriveOn == -2) Object::Destroy(onB);
        // A destroyed rider leaves with the frame, so the change needs a second frame to be
        // noticed.
        Step(2);
        EXPECT_EQ(Count(SpiritEventKind::MoveForwardStarted), row.switches ? 1 : 0);
        EXPECT_EQ(s->get_SwitchOwner(), row.owner);
        if (row.switches) EXPECT_EQ(s->get_TargetSide(), row.target);
        Object::Destroy(s->gameObject());
        Step();
    }
}

TEST_F(SpiritVariantTest, TheRotatingSpiritSetsBonesFromLinkPairsAndStopsAtTheLinkArrayEnd) {
    struct Row {
        int links;
        int bonesSet;
    };
    for (const Row& row : {Row{9, 4}, Row{5, 2}}) {
        SCOPED_TRACE(row.links);
        const Ref<GameObject> ropeObject = Node("Rope", Vector3::zero);
        const Ref<ProceduralRope> rope = ropeObject->AddComponent<ProceduralRope>();
        RopeSegment segment;
        // Nine children bend away from straight down, more with each link.
        for (int i = 0; i < 9; ++i) {
            // Neighbouring links differ by 0.02(2i + 1) in x and 0.3 in height, so even the first
            // pair leans about 3.8 degrees and a bone set from it cannot be mistaken for an
            // untouched one.
            const Ref<GameObject> link = Node("Link", Vector3(0.02f * float(i * i), -0.3f * float(i), 0), ropeObject);
            // All nine links exist as children in both rows, but the segment lists only the first
            // ones; five listed links setting two bones shows that the list sets the limit, not
            // the children.
            if (i < row.links) segment.links.push_back(link);
        }
        rope->segments.push_back(segment);
        std::vector<Ref<Transform>> bones;
        const Ref<RotatingSpiritObject> s = Make<RotatingSpiritObject>([&](const Ref<RotatingSpiritObject>& r) {
            r->SeeksAnchors = false;
            r->rope = rope;
            for (int b = 0; b < 5; ++b) bones.push_back(Node("Bone", Vector3::zero, r->gameObject())->transform());
            r->bones = bones;
        });
        Step();
        // There are five bones in both rows, more than the links can serve, so running out of
        // links must end the work without an exception.
        EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
        for (int b = 0; b < 5; ++b) {
            const float z = bones[size_t(b)]->localEulerAngles().z;
            // Euler angles may read just below 360 for a small negative turn; DeltaAngle measures
            // the distance from 0 either way round.
            if (b < row.bonesSet) EXPECT_GT(std::fabs(Mathf::DeltaAngle(0.0f, z)), 0.01f) << "bone " << b;
            else EXPECT_EQ(z, 0.0f) << "bone " << b;
        }
        Object::Destroy(s->gameObject());
        Object::Destroy(ropeObject);
        Step();
    }
}
