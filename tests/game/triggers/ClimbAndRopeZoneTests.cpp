// The climb zone and the rope zone: what each hands a humanoid on entering, staying and leaving,
// and what passes through them untouched.
#include <gtest/gtest.h>

#include <vector>

#include "../characters/girl/HumanoidTestSupport.h"
#include "engine/physics/Collider.h"
#include "game/triggers/AlignZoneTrigger.h"
#include "game/triggers/HumanoidActionZone.h"

using namespace humanoidtest;

namespace {

using H = HumanoidAnimController;

// The player's way of answering the offered actions: the top offered slot is taken.
class OfferTakingInput : public animtest::StubInput {
public:
    CharacterAnimBase* owner = nullptr;
    bool interactHeld = false;
    // An offer made in one Stay counts as taken in the next one as long as it is the top offer.
    // This gives the tests below their rhythm: the first Stay offers and the second starts the
    // move. Without an owner nothing is taken.
    bool IsTopAction(int index) override { return owner != nullptr && owner->IsTopOfferedAction(index); }
    bool IsInteractHeld() override { return interactHeld; }
};

// Shared by the climb and the rope tests. The tests call the zone handlers directly with the
// humanoid's collider, so each one decides the order of enter, stay and exit, and sets the
// character's flags between the calls.
class ClimbZoneTest : public HumanoidTest {
protected:
    // The humanoid has to exist before its input can be replaced, and the input needs the humanoid
    // as owner before it can answer for an offered slot. The collider kept here is what the
    // handlers receive as the thing that touched the zone.
    void SetUp() override {
        HumanoidTest::SetUp();
        h = Make<TestHumanoid>();
        input = &h->UseInput<OfferTakingInput>();
        input->owner = h.get();
        capsule = h->GetComponent<Collider>();
    }
    // A trigger box at the point, its target child at the offset, passing every object.
    template <class Z>
    Ref<Z> MakeZone(Vector3 at, Vector3 size, Vector3 targetOffset) {
        Ref<GameObject> go = GameObject::Create("Zone");
        go->transform()->set_position(at);
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(size);
        Ref<Z> zone = go->AddComponent<Z>();
        zone->options = TriggerBase::kExcludeLayer;
        // The target must already exist when AddComponent returns. The two ZoneTarget overloads
        // pick alignTarget or actionTarget by the zone's type, which lets one template build both.
        // The offset is local to the zone: a zone at 0.2 with an offset of 0.1 has its target 0.3
        // ahead of her.
        ZoneTarget(zone)->set_localPosition(targetOffset);
        return zone;
    }
    static Ref<Transform> ZoneTarget(const Ref<AlignZoneTrigger>& z) { return z->alignTarget; }
    static Ref<Transform> ZoneTarget(const Ref<HumanoidActionZone>& z) { return z->actionTarget; }
    // The handlers as the physics step calls them.
    void Enter(TriggerBase& zone) { zone.OnTriggerEnter(capsule); }
    void Stay(TriggerBase& zone) { zone.OnTriggerStay(capsule); }
    void Exit(TriggerBase& zone) { zone.OnTriggerExit(capsule); }
    // Measured from where she stands at the time of the call, so a zone does not follow her if she
    // moves later.
    Vector3 At(float dx, float dy) const { return h->transform()->position() + Vector3(dx, dy, 0); }
    bool Bool(const char* name) { return h->GetBool(name); }

    Ref<TestHumanoid> h;
    OfferTakingInput* input = nullptr;
    Ref<Collider> capsule;
};

// ---- the climb zone -------------------------------------------------------------------------

TEST_F(ClimbZoneTest, AnEngageZoneCatchesACharacterInTheAirThatFacesItOrAnyWayWhenToldTo) {
    std::vector<int> kinds;
    Record(h->AlignChanged, kinds);
    // The target behind her (she faces +x).
    Ref<AlignZoneTrigger> zone = MakeZone<AlignZoneTrigger>(At(-0.3f, 1.0f), Vector3(1, 1, 1), Vector3::zero);
    zone->zoneRole = AlignZoneTrigger::kEngageZone;
    Step();
    // Set after the step and right before the handler, so that the entry finds her in the air, the
    // state in which an engage zone catches.
    h->airborneFlag = true;
    Enter(*zone);
    EXPECT_TRUE(kinds.empty()) << "facing away";
    // The zone registers itself with her even when the facing check refuses the catch; the change
    // event waits for the catch itself.
    EXPECT_TRUE(h->get_AlignTrigger().SameHandle(zone));
    zone->skipFacingCheck = true;
    Enter(*zone);
    // The list holds one event for two entries, so the refused entry raised none.
    EXPECT_EQ(kinds, std::vector<int>{3});
    EXPECT_TRUE(h->get_AlignTarget().SameHandle(zone->alignTarget));
    EXPECT_TRUE(Bool(H::kAlignEngagedParameter));
}

TEST_F(ClimbZoneTest, AnEndEnteredWhileClimbingTakesHerOffAtItsTargetOrOnlyMarksItWhenTheTargetLiesOutside) {
    struct Case {
        int role;
        float targetY;  // from the zone's centre; the box is 1 high
        const char* bool_;
        bool exitUp, exitDown;
    };
    // The box reaches 0.5 above and below its centre. A target at 0 lies inside, and entering sets
    // the bool for that end; a target at 2 or -2 lies outside, and entering only marks the exit in
    // that direction.
    const Case cases[] = {
        {AlignZoneTrigger::kUpperEnd, 0.0f, H::kAlignEnteredTopParameter, false, false},
        {AlignZoneTrigger::kUpperEnd, 2.0f, nullptr, true, false},
        {AlignZoneTrigger::kLowerEnd, 0.0f, H::kAlignEnteredBottomParameter, false, false},
        {AlignZoneTrigger::kLowerEnd, -2.0f, nullptr, false, true},
    };
    for (const Case& k : cases) {
        Ref<AlignZoneTrigger> zone = MakeZone<AlignZoneTrigger>(At(0.3f, 1.0f), Vector3(1, 1, 1), Vector3(0, k.targetY, 0));
        zone->zoneRole = k.role;
        Step();
        // She has to be climbing before the entry, because the handler is tested here for what an
        // end does to someone already on the climb.
        h->BeginAlign();
        Enter(*zone);
        const std::string what = std::to_string(k.role) + " at " + std::to_string(k.targetY);
        EXPECT_EQ(h->get_AlignExitUp(), k.exitUp) << what;
        EXPECT_EQ(h->get_AlignExitDown(), k.exitDown) << what;
        // An end must not set the bool of the opposite end, or she would leave the climb in the
        // wrong direction.
        EXPECT_FALSE(k.role == AlignZoneTrigger::kUpperEnd ? Bool(H::kAlignEnteredBottomParameter) : Bool(H::kAlignEnteredTopParameter)) << what;
        if (k.bool_ != nullptr) EXPECT_TRUE(Bool(k.bool_)) << what;
        // The end's target becomes the limit on its side in all four rows, whether it lies inside
        // the box or not.
        EXPECT_TRUE((k.role == AlignZoneTrigger::kUpperEnd ? h->get_AlignUpperLimit() : h->get_AlignLowerLimit()).SameHandle(zone->alignTarget)) << what;
        // Leaving the end while climbing: ready again, both marks gone.
        h->SetAlignReady(false);
        Exit(*zone);
        EXPECT_TRUE(h->get_AlignReady()) << what;
        EXPECT_FALSE(h->get_AlignExitUp() || h->get_AlignExitDown()) << what;
        // Ends the climb so that the next row can begin a new one. The third row expects the top
        // bool to be false, so what the first row set must not last until then.
        h->ExitAlignMode(false);
        zone->gameObject()->SetActive(false);
    }
}

TEST_F(ClimbZoneTest, PushingUpAtTheLowerEndWhileFacingItOffersTheClimbAndTheNextFrameStartsIt) {
    Ref<AlignZoneTrigger> zone = MakeZone<AlignZoneTrigger>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3(0.1f, 0, 0));
    zone->zoneRole = AlignZoneTrigger::kLowerEnd;
    zone->facingMode = 0;
    Step();
    // She is allowed to align, faces the target ahead and stands in the zone; only the push is
    // absent from the first Stay.
    h->AlignAllowed = true;
    Stay(*zone);
    EXPECT_FALSE(h->IsActionSlotSet(AlignZoneTrigger::kClimbSlot)) << "no push";
    input->y = 0.6f;
    Stay(*zone);
    EXPECT_TRUE(h->IsActionSlotSet(AlignZoneTrigger::kClimbSlot));
    EXPECT_FALSE(Bool(H::kAlignUpParameter));
    // The input reports the offered slot as taken, so this Stay sets the up parameter and
    // withdraws the offer. The Stay before it must not start the climb, hence the two checks in
    // between.
    Stay(*zone);
    EXPECT_TRUE(Bool(H::kAlignUpParameter));
    EXPECT_FALSE(h->IsActionSlotSet(AlignZoneTrigger::kClimbSlot));
    // Facing away offers nothing.
    h->SetBool(H::kAlignUpParameter, false);
    h->SetFacing(1);
    Stay(*zone);
    // A start takes two Stays, one to offer and one to take, so a single call could not show that
    // nothing starts.
    Stay(*zone);
    EXPECT_FALSE(h->IsActionSlotSet(AlignZoneTrigger::kClimbSlot));
    EXPECT_FALSE(Bool(H::kAlignUpParameter));
}

TEST_F(ClimbZoneTest, StayingAtAnEndWhileClimbingMarksTheEndAndLeavingAnEngageZoneChangesNothing) {
    Ref<AlignZoneTrigger> lower = MakeZone<AlignZoneTrigger>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3::zero);
    Ref<AlignZoneTrigger> engage = MakeZone<AlignZoneTrigger>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3::zero);
    engage->zoneRole = AlignZoneTrigger::kEngageZone;
    Step();
    h->BeginAlign();
    // This zone keeps its default role, which acts as a lower end: staying in it while climbing
    // marks the exit downward.
    Stay(*lower);
    EXPECT_TRUE(h->get_AlignExitDown());
    h->SetAlignReady(false);
    // Leaving an end would set ready and clear the marks, as the test of the ends shows. Leaving
    // an engage zone must do neither, or passing out of one halfway would wipe the mark of the end
    // she is in.
    Exit(*engage);
    EXPECT_FALSE(h->get_AlignReady());
    EXPECT_TRUE(h->get_AlignExitDown());
}

// Got on from above and back up without ever leaving the upper end: no entering takes her off,
// so pushing up there does, where its target lies inside; beyond it the end only holds her.
TEST_F(ClimbZoneTest, PushingUpInsideTheUpperEndSheGotOnFromTakesHerOffOnlyWhereItsTargetLiesInside) {
    // The first target lies at the centre of the box, the second 1.5 above its upper face.
    for (const float targetY : {0.0f, 2.0f}) {
        const std::string what = "target at " + std::to_string(targetY);
        Ref<AlignZoneTrigger> upper = MakeZone<AlignZoneTrigger>(At(0.3f, 1.0f), Vector3(1, 1, 1), Vector3(0, targetY, 0));
        upper->zoneRole = AlignZoneTrigger::kUpperEnd;
        Step();
        // She enters before the climb begins, so this entry cannot take her off. Only the Stay
        // calls that follow act on her as a climber.
        Enter(*upper);
        h->BeginAlign();
        h->SetAlignReady(false);  // as on getting on from above: she has left no end yet
        input->y = 0.0f;
        Stay(*upper);
        // The mark needs no push and appears for both targets; the push adds the entered bool, and
        // only for the target inside.
        EXPECT_TRUE(h->get_AlignExitUp()) << what;
        EXPECT_FALSE(Bool(H::kAlignEnteredTopParameter)) << what << ": no push";
        input->y = 0.6f;
        Stay(*upper);
        EXPECT_EQ(Bool(H::kAlignEnteredTopParameter), targetY == 0.0f) << what;
        EXPECT_TRUE(h->get_AlignExitUp()) << what;
        input->y = 0.0f;
        // The second round checks that the entered bool is false before it pushes, so the first
        // round's result has to be gone by then.
        h->ExitAlignMode(false);
        upper->gameObject()->SetActive(false);
    }
}

TEST_F(ClimbZoneTest, ClimbingIntoAnEngageZoneGivesHerItsLineWhichTheEndSheGotOnFromLeavesAlone) {
    // Down from a top whose target stands on the top: the rungs below give the line.
    Ref<AlignZoneTrigger> upper = MakeZone<AlignZoneTrigger>(At(0.5f, 1.0f), Vector3(1, 1, 1), Vector3(0, -0.4f, 0));
    upper->zoneRole = AlignZoneTrigger::kUpperEnd;
    Ref<AlignZoneTrigger> engage = MakeZone<AlignZoneTrigger>(At(-0.3f, 0.0f), Vector3(1, 1, 1), Vector3::zero);
    engage->zoneRole = AlignZoneTrigger::kEngageZone;
    Step();
    Enter(*upper);
    h->BeginAlign();
    Stay(*upper);
    EXPECT_TRUE(h->get_AlignTarget().SameHandle(upper->alignTarget)) << "the end she got on from";
    // Entered in mid-climb, the engage zone replaces the target without setting the engaged bool.
    Enter(*engage);
    EXPECT_TRUE(h->get_AlignTarget().SameHandle(engage->alignTarget)) << "the line";
    EXPECT_FALSE(Bool(H::kAlignEngagedParameter)) << "no catch: she climbs already";
    // She can still overlap the upper end while she climbs down, so its Stay may come again. If it
    // took the target back, her line would jump between 0.5 ahead of her and 0.3 behind.
    Stay(*upper);
    EXPECT_TRUE(h->get_AlignTarget().SameHandle(engage->alignTarget)) << "the end behind her keeps out";
}

TEST_F(ClimbZoneTest, AnEndToldToSkipTheFacingCheckOffersTheClimbWhicheverWaySheFaces) {
    Ref<AlignZoneTrigger> zone = MakeZone<AlignZoneTrigger>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3(0.1f, 0, 0));
    zone->zoneRole = AlignZoneTrigger::kLowerEnd;
    zone->facingMode = 2;
    zone->skipFacingCheck = true;
    Step();
    h->AlignAllowed = true;
    h->SetFacing(1);  // away from the target
    input->y = 0.6f;
    // The first Stay makes the offer and the second takes it, as for a character facing the
    // target.
    Stay(*zone);
    Stay(*zone);
    EXPECT_TRUE(Bool(H::kAlignUpParameter));
}

TEST_F(ClimbZoneTest, ACharacterThatIsNoHumanoidPassesThroughBothZonesUntouched) {
    Character plain = Standing(0.0f, true);
    const Ref<Collider> body = plain.go->GetComponent<CapsuleCollider>();
    Ref<AlignZoneTrigger> climb = MakeZone<AlignZoneTrigger>(Vector3(0, 0.5f, 0), Vector3(2, 2, 1), Vector3::zero);
    climb->zoneRole = AlignZoneTrigger::kEngageZone;
    climb->skipFacingCheck = true;
    Ref<HumanoidActionZone> rope = MakeZone<HumanoidActionZone>(Vector3(0, 0.5f, 0), Vector3(2, 2, 1), Vector3::zero);
    rope->noInputNeeded = true;
    Step();
    // In the air and with the facing check skipped, a humanoid would be caught by this engage
    // zone; here the entry must pass without effect.
    plain.controller->airborneFlag = true;
    // The casts give both zones one common pointer type, which the braced list needs to be
    // deduced.
    for (TriggerBase* zone : {static_cast<TriggerBase*>(climb.get()), static_cast<TriggerBase*>(rope.get())}) {
        zone->OnTriggerEnter(body);
        zone->OnTriggerStay(body);
        zone->OnTriggerExit(body);
    }
    EXPECT_FALSE(plain.controller->IsActionSlotSet(HumanoidActionZone::kRopeSlot));
    EXPECT_FALSE(plain.controller->IsActionSlotSet(AlignZoneTrigger::kClimbSlot));
    // The log is checked too: a handler that cast blindly and reported an error would leave the
    // slots empty just the same.
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

// ---- the rope zone --------------------------------------------------------------------------

TEST_F(ClimbZoneTest, AMiddleRopeZoneOfStageZeroOnlyHandsOverItselfAndOfStageOneCatchesHerInTheAir) {
    std::vector<int> kinds;
    Record(h->ActionChanged, kinds);
    Ref<HumanoidActionZone> zone = MakeZone<HumanoidActionZone>(At(0.2f, 1.0f), Vector3(1, 1, 1), Vector3::zero);
    zone->actionKind = HumanoidActionZone::kMiddle;
    zone->facingMode = 2;
    Step();
    h->airborneFlag = true;
    h->set_FlagM(true);
    Enter(*zone);
    Stay(*zone);
    // At stage 0 she only learns which zone she is in; the action target stays empty and no event
    // is raised, even after a Stay.
    EXPECT_TRUE(h->get_ActionBody().SameHandle(zone));
    EXPECT_FALSE(h->get_ActionTarget());
    EXPECT_TRUE(kinds.empty());
    // Same zone, same airborne character: changing the stage alone turns the next entry into a
    // catch with a target, one event and the engaged bool.
    zone->actionStage = 1;
    Enter(*zone);
    EXPECT_EQ(kinds, std::vector<int>{3});
    EXPECT_TRUE(h->get_ActionTarget().SameHandle(zone->actionTarget));
    EXPECT_TRUE(Bool(H::kActionEngagedParameter));
}

TEST_F(ClimbZoneTest, ALowerRopeEndStartsNothingUntilItsOfferIsTakenAndOffersOnlyAboveHalfAPush) {
    Ref<HumanoidActionZone> zone = MakeZone<HumanoidActionZone>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3(0.1f, 0, 0));
    zone->actionKind = HumanoidActionZone::kLowerEnd;
    zone->actionStage = 1;
    Step();
    h->set_ActionAllowed(true);
    Enter(*zone);
    // The threshold is strict: a push of exactly 0.5 offers nothing, while 0.51 below does.
    for (const float push : {0.0f, 0.5f}) {
        input->y = push;
        Stay(*zone);
        EXPECT_FALSE(h->IsActionSlotSet(HumanoidActionZone::kRopeSlot)) << push;
    }
    // Neither the entry nor the two weak pushes may have started anything, so the start seen later
    // comes from the taken offer.
    EXPECT_FALSE(Bool(H::kActionStartBParameter));
    input->y = 0.51f;
    Stay(*zone);
    EXPECT_TRUE(h->IsActionSlotSet(HumanoidActionZone::kRopeSlot));
    EXPECT_FALSE(Bool(H::kActionStartBParameter));
    // The next frame takes the offer: the directed take upward.
    Stay(*zone);
    EXPECT_TRUE(Bool(H::kActionStartBParameter));
    EXPECT_FALSE(Bool(H::kActionStartAParameter) || Bool(H::kActionStartCParameter));
}

TEST_F(ClimbZoneTest, AnUpperRopeEndOfStageOneStartsForTheAcceptedFacingOnlyWhenItAcceptsAnyFacing) {
    // She faces the target in both rounds. Mode 0 does not start her, although she faces the way
    // that mode accepts; mode 2 does.
    for (const int mode : {0, 2}) {
        Ref<HumanoidActionZone> zone = MakeZone<HumanoidActionZone>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3(0.1f, 0, 0));
        zone->actionKind = HumanoidActionZone::kUpperEnd;
        zone->actionStage = 1;
        zone->facingMode = mode;
        // Without the need for input a single Stay decides, with no push and no offer to take.
        zone->noInputNeeded = true;
        Step();
        h->set_ActionAllowed(true);
        // The parameter lives on the humanoid, not on the zone, so it is cleared to keep one
        // round's start out of the next.
        h->SetBool(H::kActionStartCParameter, false);
        Stay(*zone);
        EXPECT_EQ(Bool(H::kActionStartCParameter), mode == 2) << mode;
        zone->gameObject()->SetActive(false);
    }
}

TEST_F(ClimbZoneTest, OnTheRopeAndReadyAnEndSendsHerOffAndLeavingItClearsItsMarks) {
    Ref<HumanoidActionZone> zone = MakeZone<HumanoidActionZone>(At(0.2f, 0.5f), Vector3(1, 2, 1), Vector3::zero);
    zone->actionKind = HumanoidActionZone::kUpperEnd;
    zone->actionStage = 1;
    Step();
    // Being in the action and ready for the next one are two flags, and both are set before the
    // entry that is to send her off.
    h->SetInAction(true);
    h->SetActionReady(true);
    Enter(*zone);
    EXPECT_TRUE(Bool(H::kZoneEntryCParameter));
    // Facing the other way only marks the end.
    h->SetFacing(1);
    Enter(*zone);
    EXPECT_TRUE(h->get_ActionExitA());
    // Cleared first, so that the true value at the end can only come from the exit.
    h->SetActionReady(false);
    // A single exit undoes both entries above: the bool set while she faced the accepted way and
    // the mark set after she turned.
    Exit(*zone);
    EXPECT_FALSE(Bool(H::kZoneEntryCParameter));
    EXPECT_FALSE(h->get_ActionExitA());
    EXPECT_TRUE(h->get_ActionReady());
}

TEST_F(ClimbZoneTest, TheObjectToHideGoesAwayOneSecondAfterStartWhetherOrNotAnyoneCame) {
    Ref<GameObject> hidden = GameObject::Create("Hidden");
    Ref<GameObject> go = GameObject::Create("Zone");
    // The object stays inactive until hideAfterStart is assigned, so the component starts with the
    // field filled in.
    go->SetActive(false);
    go->AddComponent<BoxCollider>()->set_isTrigger(true);
    Ref<HumanoidActionZone> zone = go->AddComponent<HumanoidActionZone>();
    zone->hideAfterStart = hidden;
    go->SetActive(true);
    // 55 steps fall short of the one-second wait and 65 go past it. No character is in the scene's
    // zone by way of a handler call, so the hiding hangs on the start alone.
    Step(55);
    EXPECT_TRUE(hidden->activeSelf());
    Step(10);
    EXPECT_FALSE(hidden->activeSelf());
}

}  // namespace
