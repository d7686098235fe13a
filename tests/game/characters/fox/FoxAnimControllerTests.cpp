// The fox: its registration, who drives it, its input step and events, the ledge test and the
// leap, the timed hang, the landing heights, the variant pair, the turn-around jump, the
// alignment, the paired hold and the effect states.
#include "game/characters/fox/FoxAnimController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FoxTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/fox/FoxSharedStates.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/CharacterParamDriver.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/EventManager.h"
#include "game/characters/animation/AnimatorParameterWatcher.h"
#include "game/core/GameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/RootServices.h"

using namespace foxtest;

namespace game {
// An AI that asks to take its character over.
class WillingAI : public BaseAI {
    ENGINE_COMPONENT(WillingAI, BaseAI)
public:
    // The fox asks its AI this only while shared control is off, so a constant true lets the
    // companion switch hand the fox over, where FoxCompanionAI in the same test leaves the source
    // alone.
    bool get_WantsControl() const override { return true; }
};
}  // namespace game

namespace {

using FA = FoxAnimController;
using N = FoxNames;

// Tests here work in two ways. Some step frames and read what the controller did with the stub
// input; others build a state object on the fox's game object and call its callbacks by hand. The
// second way is needed because the test animator holds only plain states, so none of the fox's own
// states would become current by itself.
class FoxControllerTest : public FoxTest {
protected:
    Ref<FA> MakeFox(int layers = 3) { return MakeAnimal<FA>(0.0f, layers); }
    // Ready for a ledge: in the air, rising gently, taken off from the floor.
    static void Airborne(FA& f) {
        // These three values are preconditions of the ledge test. A vertical speed of 0 lies above
        // the refused -0.2, and a take-off point at the origin makes a contact's y equal to its
        // height above the take-off, so 1.0 passes and 0.5 does not.
        f.airborneFlag = true;
        f.SetFloat(FA::kVerticalSpeedParameter, 0.0f);
        f.SetJumpStartPosition(Vector3(0, 0, 0));
    }
    // A wall contact ahead of the fox (facing +x), 1 above the take-off point.
    static MotorCollisionInfo Wall() { return Contact(MotorCollisionInfo::kWallAhead, Vector3(0.3f, 1.0f, 0), Vector3(-1, 0, 0)); }
    // Counts the table rows of one layer that the fox really registered. Rows of a layer the fox
    // lacks are skipped by the size check, so a one-layer fox yields 0 for layers 1 and 2. The set
    // catches two hashes that share one state object, since it would then be smaller than the
    // count.
    int CountRegistered(const Ref<FA>& f, int layer) {
        int n = 0;
        std::set<AnimStateBase*> distinct;
        for (const FoxStateRow& row : FoxStateTable()) {
            if (row.layer != layer || size_t(layer) >= f->get_LayerMaps().size()) continue;
            if (AnimStateBase* s = f->get_LayerMaps()[size_t(layer)]->Find(row.hash)) {
                ++n;
                distinct.insert(s);
            }
        }
        EXPECT_EQ(distinct.size(), size_t(n)) << "one object per row";
        return n;
    }
};

}  // namespace

// ---- registration ----

TEST_F(FoxControllerTest, OneTwoAndThreeLayersGetTheirRowsAndTheDriverAddsItsStatesLast) {
    struct Case {
        int layers;
        int total;
    };
    float x = 0.0f;
    // Layer 0 brings 93 rows and each further layer 5 more: 93, then 93 + 5 = 98, then 98 + 5 =
    // 103.
    for (const Case& k : {Case{1, 93}, Case{2, 98}, Case{3, 103}}) {
        Ref<FA> f = MakeAnimal<FA>(x += 3.0f, k.layers);
        int total = 0;
        for (int layer = 0; layer < 3; ++layer) total += CountRegistered(f, layer);
        EXPECT_EQ(total, k.total) << k.layers;
    }
    // MakeAnimal runs this callback before it adds the controller, so the driver and its list are
    // already on the object when the controller starts.
    Ref<FA> listed = MakeAnimal<FA>(x += 3.0f, 1, false, [](const Ref<GameObject>& go) {
        go->AddComponent<CharacterParamDriver>()->stateNames = {"ListedState"};
    });
    EXPECT_TRUE(listed->get_LayerMaps()[0]->Find(Animator::StringToHash("ListedState")));
    // The count is still 93, so the driver's state came on top of the fox's rows and replaced none
    // of them.
    EXPECT_EQ(CountRegistered(listed, 0), 93);
}

TEST_F(FoxControllerTest, StartWatchesTheFourteenFoxCurveEventsAndTheExtendedMotionsTwo) {
    float x = 0.0f;
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        // The flag goes through the settings callback because the list of watchers depends on it
        // and is made at start; setting it on the returned fox would come too late.
        Ref<FA> f = MakeAnimal<FA>(x += 3.0f, 1, false, nullptr, [&](FA& c) { c.extendedMotion = extended; });
        std::vector<std::string> watched;
        for (const auto& w : f->get_CurveWatchers()) watched.push_back(w->get_ParameterName());
        // The base's footstep and the seven four-legged events come first.
        ASSERT_EQ(watched.size(), 8u + 14u + (extended ? 2u : 0u));
        // The order is part of the check: indices 0 to 7 are the inherited events, 8 to 21 the
        // fourteen of the fox, and 22 and 23 the extended motion's pair.
        std::vector<std::string> fox(watched.begin() + 8, watched.begin() + 22);
        EXPECT_EQ(fox, std::vector<std::string>(N::CurveEvents().begin(), N::CurveEvents().end()));
        EXPECT_EQ(fox[12], N::kArrivalEvent);
        if (extended) {
            EXPECT_EQ(watched[22], CharacterAnimBase::kExtendedMotionCurveEvents[0]);
            EXPECT_EQ(watched[23], CharacterAnimBase::kExtendedMotionCurveEvents[1]);
        }
    }
}

// ---- who drives the fox ----

TEST_F(FoxControllerTest, SharedControlWithAnAIHandsTheFoxToItOnTheFirstFrame) {
    // The third argument keeps MakeAnimal from installing the stub, which would otherwise stand in
    // for the source that the hand-over chooses.
    Ref<FA> f = MakeAnimal<FA>(0.0f, 1, true, [](const Ref<GameObject>& go) { go->AddComponent<FoxCompanionAI>(); });
    // Without a source, the next frame chooses one.
    f->SetInputProvider(nullptr);
    Step();
    ASSERT_TRUE(f->get_InputProvider());
    EXPECT_TRUE(f->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(f->get_CompanionAI()->get_IsActive());
    // Without an AI, player 2's source.
    Ref<FA> alone = MakeAnimal<FA>(3.0f, 1, true);
    alone->SetInputProvider(nullptr);
    // Called directly, without a frame in between, so the choice of source is tested apart from
    // the rest of the update.
    alone->EnsureInputSource();
    EXPECT_TRUE(dynamic_cast<PlayerInputProvider*>(alone->get_InputProvider()));
}

TEST_F(FoxControllerTest, TheCompanionSwitchWithSharedControlOffAsksTheAI) {
    struct Case {
        const char* name;
        bool willing;
        bool handedOver;
    };
    float x = 0.0f;
    for (const Case& k : {Case{"unwilling AI", false, false}, Case{"willing AI", true, true}}) {
        // Here the stub is installed, so the fox already has a source and a hand-over shows as a
        // changed pointer.
        Ref<FA> f = MakeAnimal<FA>(x += 3.0f, 1, false, [&](const Ref<GameObject>& go) {
            if (k.willing) go->AddComponent<WillingAI>();
            else go->AddComponent<FoxCompanionAI>();
        });
        // Shared control has to be off before the switch is used, because only then does the AI's
        // own wish decide. It is turned on again at the end of each pass, as the manager outlives
        // the fox and the next one would start with the setting.
        GameManager::get_ExistingInstance()->set_SharedControl(false);
        IPlayableCharacter* before = f->get_InputProvider();
        f->SetCompanionControl(true);
        EXPECT_EQ(f->get_InputProvider() != before, k.handedOver) << k.name;
        EXPECT_EQ(f->get_CompanionAI()->get_IsActive(), k.handedOver) << k.name;
        GameManager::get_ExistingInstance()->set_SharedControl(true);
    }
}

TEST_F(FoxControllerTest, APlayerSourceSetsTheIdleIntervalAndSwitchesTheAIOff) {
    Ref<FA> f = MakeAnimal<FA>(0.0f, 1, true, [](const Ref<GameObject>& go) { go->AddComponent<FoxCompanionAI>(); });
    f->SetInputProvider(nullptr);
    // Zero differs from the expected 10, so the later check proves that choosing the player source
    // wrote the interval.
    f->set_IdleInterval(0.0f);
    Step();
    // The AI must be running first, or finding it inactive after the change of source would prove
    // nothing.
    ASSERT_TRUE(f->get_CompanionAI()->get_IsActive());
    f->SetInputSource(2);
    EXPECT_EQ(f->get_IdleInterval(), 10.0f);
    EXPECT_FALSE(f->get_InputProvider()->IsAIControlled());
    EXPECT_FALSE(f->get_CompanionAI()->get_IsActive());
    // The input switch off installs the neutral source; the AI follows the value.
    f->SetInputEnabled(false);
    EXPECT_FALSE(f->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(f->get_InputProvider()->SuppressesDirectionEvents());
}

TEST_F(FoxControllerTest, WhileAnInsightIsOpenTheInputStepDoesNothing) {
    Ref<FA> f = MakeFox(1);
    ui->set_IsInsightOpen(true);
    // The stick is held over for three frames and the stored input still reads 0, so the step is
    // skipped as a whole and not merely delayed by a frame.
    in->x = 1.0f;
    Step(3);
    EXPECT_EQ(f->get_InputX(), 0.0f);
    ui->set_IsInsightOpen(false);
    // The stick was never released, so closing the insight is enough for the same value to come
    // through, both in the controller and in the animator's magnitude.
    Step(2);
    EXPECT_EQ(f->get_InputX(), 1.0f);
    EXPECT_EQ(f->GetFloat(N::kInputMagnitude), 1.0f);
}

TEST_F(FoxControllerTest, AnInteractPressRaisesTheSlot7EventOnTheNextFrame) {
    Ref<FA> f = MakeFox(1);
    std::vector<bool> raised;
    f->OfferedActionChanged += CharacterAnimHandler01::Handler([&](CharacterAnimBase*, BehaviorEventArgs* a) { raised.push_back(a->Active); });
    // The stub clears this flag when it is read, so the press is seen by a single poll, like a
    // real button edge.
    in->interactPressed = true;
    Step();
    // A press takes two frames: the first only sets the slot, the second raises the event with
    // Active true and clears the slot again. The release further down needs one frame only.
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(f->IsActionSlotSet(FA::kOwnSlot));
    Step();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0]);
    EXPECT_FALSE(f->IsActionSlotSet(FA::kOwnSlot));
    in->interactReleased = true;
    Step();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_FALSE(raised[1]);
}

TEST_F(FoxControllerTest, TheFoxGameEventCarriesItsValueAndNothingIsSentFor2) {
    Ref<FA> f = MakeFox(1);
    std::vector<int> values;
    GameEventHandler listener = GameEventHandler::Handler([&](GameEventId, Ref<GameObject> sender, GameEventArgs* a) {
        // A failed ASSERT returns from this lambda alone. The value is then not recorded, so the
        // comparison at the end of the test fails as well.
        auto* args = dynamic_cast<IntObjectEventArgs*>(a);
        ASSERT_TRUE(args);
        EXPECT_TRUE(sender == f->gameObject());
        EXPECT_FALSE(args->Object.IsSet());
        values.push_back(args->Value);
    });
    testsupport::Bus()->AddListener(listener, GameEventId::AttachPointSeized);
    f->DispatchFoxGameEvent(0);
    f->DispatchFoxGameEvent(2);
    f->DispatchFoxGameEvent(5);
    // Three calls leave two values: 2 is dropped by the sender, while 0 is a real value and goes
    // out like 5.
    EXPECT_EQ(values, (std::vector<int>{0, 5}));
}

// ---- the ledge test and the leap ----

TEST_F(FoxControllerTest, TheLedgeTestRefusesWhenAnyConditionFailsAndChangesNothing) {
    Ref<FA> f = MakeFox(1);
    struct Case {
        const char* name;
        std::function<void(FA&, MotorCollisionInfo&)> spoil;
    };
    // Each entry breaks one condition of a contact that would otherwise leap, so a refusal can be
    // traced to that condition. Several sit right at a limit: a speed of exactly -0.2 and a height
    // of exactly 0.5 are both refused, and so is a normal that points down by only about 0.01.
    const Case cases[] = {
        {"a leap already runs", [](FA& x, MotorCollisionInfo&) { x.leapActive = true; }},
        {"the AI drives", [this](FA&, MotorCollisionInfo&) { in->ai = true; }},
        {"TriggerFlag", [](FA& x, MotorCollisionInfo&) { x.set_TriggerFlag(true); }},
        {"not a forward side contact", [](FA&, MotorCollisionInfo& c) { c.Kind = MotorCollisionInfo::kHead; }},
        {"not airborne", [](FA& x, MotorCollisionInfo&) { x.airborneFlag = false; }},
        {"a downward normal", [](FA&, MotorCollisionInfo& c) { c.Normal = Vector3(-1, -0.01f, 0).normalized(); }},
        {"falling at the limit", [](FA& x, MotorCollisionInfo&) { x.SetFloat(FA::kVerticalSpeedParameter, -0.2f); }},
        {"exactly 0.5 above the reference", [](FA&, MotorCollisionInfo& c) { c.Point.y = 0.5f; }},
        {"behind the fox", [](FA&, MotorCollisionInfo& c) { c.Point.x = -0.3f; }},
        {"a wall turned 7.55 degrees", [](FA&, MotorCollisionInfo& c) {
             c.Normal = Quaternion::Euler(0, 7.55f, 0) * Vector3(-1, 0, 0);
         }},
    };
    // The contact's own normal decides (no wall for the confirming ray): the plain case leaps.
    {
        Airborne(*f);
        MotorCollisionInfo c = Wall();
        // At 7 degrees the wall is still accepted, while the case list refuses 7.55, so the two
        // together enclose the angle limit. This pass also shows that the shared setup does leap
        // when nothing is spoiled.
        c.Normal = Quaternion::Euler(0, 7.0f, 0) * Vector3(-1, 0, 0);
        EXPECT_TRUE(f->TryLeapFromContact(c));
        EXPECT_TRUE(f->GetBool(N::kLeap));
        EXPECT_EQ(f->get_ContactX(), 0.3f);
    }
    for (const Case& k : cases) {
        // Spoiled values would carry over, such as leapActive from the first case and the AI flag
        // from the second, and later cases would then be refused for the wrong reason. Airborne
        // restores the flag, the speed and the take-off point.
        f->SetBool(N::kLeap, false);
        // A value no contact here has. A successful test writes the contact's x, 0.3 for this
        // wall, so finding -7 afterwards shows that a refusal wrote nothing.
        f->set_ContactX(-7.0f);
        f->leapActive = false;
        f->set_TriggerFlag(false);
        in->ai = false;
        Airborne(*f);
        MotorCollisionInfo c = Wall();
        k.spoil(*f, c);
        EXPECT_FALSE(f->TryLeapFromContact(c)) << k.name;
        EXPECT_FALSE(f->GetBool(N::kLeap)) << k.name;
        EXPECT_EQ(f->get_ContactX(), -7.0f) << k.name;
    }
}

TEST_F(FoxControllerTest, ALeapLasts2To2Point5SecondsAndLiftsFor80Percent) {
    Ref<FA> f = MakeFox(1);
    // The pairs fit 2 s plus 2.5 s per unit of speed, taken without its sign and capped at 2.5 s:
    // 0.1 gives 2.25, 0.2 gives 2.5, and 0.9 would give 4.25 but stays at 2.5.
    for (auto [speed, duration] : {std::pair{0.0f, 2.0f}, std::pair{-0.1f, 2.25f}, std::pair{-0.2f, 2.5f}, std::pair{0.9f, 2.5f}}) {
        f->SetFloat(FA::kVerticalSpeedParameter, speed);
        f->StartLeapTimer();
        EXPECT_NEAR(f->get_LeapDuration(), duration, 1e-5f) << speed;
    }
    f->SetFloat(FA::kVerticalSpeedParameter, 0.0f);
    f->StartLeapTimer();
    f->leapPulling = true;
    int lifted = 0, frames = 0;
    // Stopping at 0.99 of the progress shifts the ratio slightly: lifting for 0.8 of the whole
    // leap is about 0.8 / 0.99 = 0.808 of the counted frames, which the tolerance of 0.02 covers.
    while (f->GetLeapProgress() < 0.99f) {
        // The offset is cleared before each call so that a positive y can only come from this
        // frame's lift.
        f->ClearExternalOffset();
        f->LeapLiftStep();
        if (f->get_ExternalOffset().y > 0.0f) ++lifted;
        ++frames;
        Step();
    }
    EXPECT_NEAR(float(lifted) / float(frames), 0.8f, 0.02f);
    // Not at all under a fox flag volume.
    f->StartLeapTimer();
    // The timer has just been restarted, so progress is back in the part of the leap that lifts
    // when the flag is set.
    f->set_TriggerFlag(true);
    f->ClearExternalOffset();
    f->LeapLiftStep();
    EXPECT_EQ(f->get_ExternalOffset(), Vector3::zero);
}

TEST_F(FoxControllerTest, TheLeapEndsOnItsCeilingHitAHeadContactOrTheCancelInput) {
    Ref<FA> f = MakeFox(1);
    // Undoes the marks of the previous ending. Without it, a finish or jump bool left over from
    // one part would satisfy or spoil the checks of the next.
    auto fresh = [&] {
        f->SetBool(N::kFinish, false);
        f->SetBool(FA::kJumpParameter, false);
        f->leapActive = false;
    };
    // A ceiling found on the way in ends the leap as the state becomes current.
    fresh();
    FA::StateFoxHash2 leap(f->gameObject());
    leap.Enter();
    EXPECT_TRUE(f->leapActive);
    // Set after Enter, so the hit waits while the state is still blending in. EnterComplete acts
    // on it and clears it, which keeps it from ending the next leap too.
    f->ceilingHit = true;
    leap.EnterComplete();
    EXPECT_TRUE(f->GetBool(N::kFinish));
    EXPECT_FALSE(f->ceilingHit);
    // A head contact: not in transition only.
    fresh();
    leap.InTransition = true;
    leap.OnMotorCollision(Contact(MotorCollisionInfo::kHead, Vector3::zero, Vector3::down));
    EXPECT_FALSE(f->GetBool(N::kFinish));
    leap.InTransition = false;
    leap.OnMotorCollision(Contact(MotorCollisionInfo::kHead, Vector3::zero, Vector3::down));
    EXPECT_TRUE(f->GetBool(N::kFinish));
    // The cancel input, without a trigger target and without the jump held.
    fresh();
    f->StartLeapTimer();
    in->y = -0.8f;
    // The frame carries the stub's stick value into the controller; EnsureEntered, called by hand
    // below, works from what the controller has read.
    Step();
    leap.EnsureEntered();
    EXPECT_TRUE(f->GetBool(N::kFinish));
    EXPECT_FALSE(f->IsLeapRunning());
    // Pushing away from the facing while holding the jump pushes off.
    fresh();
    // The downward stick is released first, so that the cancel input cannot end this leap before
    // the push-off is tested.
    in->y = 0.0f;
    in->x = -1.0f;
    in->jumpHeld = true;
    f->StartLeapTimer();
    Step();
    // The facing is set after the step because a frame with the stick at -1 may turn the fox, and
    // the push-off needs the stick to point against the facing.
    f->SetFacingRight(true);
    leap.EnsureEntered();
    EXPECT_TRUE(f->GetBool(FA::kJumpParameter));
    // Both endings stop the leap timer but answer with different bools: cancelling sets finish,
    // pushing off sets jump. Exactly one of them may be set.
    EXPECT_FALSE(f->GetBool(N::kFinish));
    EXPECT_FALSE(f->IsLeapRunning());
    leap.Exit();
    EXPECT_FALSE(f->leapActive);
    EXPECT_FALSE(f->GetBool(FA::kJumpParameter));
}

// ---- the fox's states ----

TEST_F(FoxControllerTest, TheTimedHangEndsAfterItsTimeOnlyWhileCurrent) {
    Ref<FA> f = MakeFox(1);
    Ref<CharacterTrigger> trigger = MakeZone<CharacterTrigger>("Hang", Vector3(5, 1, 0), Vector3(1, 1, 1));
    trigger->timedHold = true;
    trigger->facingMode = 2;
    f->EnterCharacterTrigger(trigger);
    FA::StateBaseHash17 hang(f->gameObject());
    hang.Enter();
    EXPECT_TRUE(f->GetBool(N::kTriggerHang));
    ASSERT_TRUE(f->IsHangRunning());
    // The transition into the state: no end, however long.
    for (int i = 0; i < 150; ++i) {
        // EnterComplete has not been called yet, so these repeated checks must leave the finish
        // bool alone while time goes by.
        hang.EnsureEntered();
        Step();
    }
    EXPECT_FALSE(f->GetBool(N::kFinish));
    // The hang is stopped and entered anew so that its time starts from zero; the frames spent in
    // the loop above would otherwise count towards the measured two seconds.
    f->StopHang();
    hang.Exit();
    hang.Enter();
    hang.EnterComplete();
    const float start = Time::time();
    // The 3 s bound turns a hang that never ends into a failed check instead of an endless loop.
    while (!f->GetBool(N::kFinish) && Time::time() - start < 3.0f) {
        Step();
        hang.EnsureEntered();
    }
    EXPECT_NEAR(Time::time() - start, 2.0f, 0.05f);
    EXPECT_TRUE(f->get_ClimbingFlag());
    EXPECT_FALSE(f->get_CurrentTrigger());
}

TEST_F(FoxControllerTest, LandingHeightsAroundTheLowAndHighFallHeights) {
    Ref<FA> f = MakeFox(1);
    FA::StateBaseHash22 drop(f->gameObject());
    struct Case {
        float fall;
        float expected;
    };
    // Both limits belong to the lower class: a fall of 1.0 still gives -1 and 1.01 gives 0, and
    // 3.0 still gives 0 while 3.5 gives 1.
    for (const Case& k : {Case{0.5f, -1.0f}, Case{1.0f, -1.0f}, Case{1.01f, 0.0f}, Case{3.0f, 0.0f}, Case{3.5f, 1.0f}}) {
        f->SetBool(FA::kLandParameter, false);
        f->topHeight = k.fall;
        // 7 is none of the possible results, so the landing must have written the value that is
        // read back.
        f->SetFloat(FA::kLandingHeightParameter, 7.0f);
        drop.OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3::zero, Vector3::up));
        EXPECT_EQ(f->GetFloat(FA::kLandingHeightParameter), k.expected) << k.fall;
    }
    f->SetBool(FA::kLandParameter, false);
    f->SetFloat(FA::kLandingHeightParameter, 7.0f);
    // A contact with a wall is no landing, even for a fox that is falling, so the height keeps its
    // marker.
    drop.OnMotorCollision(Contact(MotorCollisionInfo::kWallAhead, Vector3::zero, Vector3::left));
    EXPECT_EQ(f->GetFloat(FA::kLandingHeightParameter), 7.0f);
}

TEST_F(FoxControllerTest, TheVariantPairLeavesTheVariantAtZero) {
    Ref<FA> f = MakeFox(1);
    FA::StateBaseHash39 on(f->gameObject());
    FA::StateBaseHash40 off(f->gameObject());
    on.EnterComplete();
    // The variant is kept twice, as the controller's number and as an animator float, and both
    // have to change together.
    EXPECT_EQ(f->get_StateVariant(), 1);
    EXPECT_EQ(f->GetFloat(N::kStateVariant), 1.0f);
    off.EnterComplete();
    EXPECT_EQ(f->get_StateVariant(), 0);
    EXPECT_EQ(f->GetFloat(N::kStateVariant), 0.0f);
}

TEST_F(FoxControllerTest, TheTurnAroundJumpFlipsOnItsSecondTurnEventAndOnlyThenTestsLedges) {
    Ref<FA> f = MakeFox(1);
    FA::StateFoxHash1 jump(f->gameObject());
    jump.Enter();
    EXPECT_TRUE(f->FlagO);
    // The first event only begins the turn: the facing stays as it was until the second one.
    jump.OnAnimationEvent(N::kTurnEvent);
    EXPECT_TRUE(f->get_JumpTurning());
    EXPECT_TRUE(f->IsFacingRight());
    Airborne(*f);
    // The same setup and wall make a leap in the ledge test, so the refusal here comes from the
    // turn being unfinished.
    jump.OnMotorCollision(Wall());
    EXPECT_FALSE(f->GetBool(N::kLeap));
    jump.OnAnimationEvent("Other");
    EXPECT_TRUE(f->get_JumpTurning());
    jump.OnAnimationEvent(N::kTurnEvent);
    EXPECT_FALSE(f->IsFacingRight());
    EXPECT_TRUE(f->get_JumpTurned());
    EXPECT_FALSE(f->FlagO);
    // Facing -x now: a wall on that side.
    f->transform()->set_rotation(Quaternion::Euler(0, -90, 0));
    // The contact is mirrored to suit the new facing: the point lies at x = -0.3 and the normal
    // points to +x. The rotation is set by hand above because no frame runs here to turn the body.
    jump.OnMotorCollision(Contact(MotorCollisionInfo::kWallAhead, Vector3(-0.3f, 1.0f, 0), Vector3(1, 0, 0)));
    EXPECT_TRUE(f->GetBool(N::kLeap));
}

TEST_F(FoxControllerTest, TheAlignmentEasesOrSnapsWhenTheTargetIsReached) {
    Ref<FA> f = MakeFox(1);
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(3, 0, 1));
    f->set_TargetObject(target->transform());
    f->ClearExternalOffset();
    const Vector3 start = f->transform()->position();
    f->AlignWithTarget();
    EXPECT_GT(f->transform()->position().x, start.x);
    // A single call covers only part of the way from 0 to 3. No frame is stepped, so the movement
    // is the work of AlignWithTarget alone.
    EXPECT_LT(f->transform()->position().x, 3.0f);
    f->set_TargetReached(true);
    f->AlignWithTarget();
    EXPECT_NEAR(f->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(f->transform()->position().z, 1.0f, 1e-4f);
}

TEST_F(FoxControllerTest, StickInputCancelsThePairedHold) {
    Ref<FA> f = MakeFox(1);
    FA::StateSharedHash6 hold(f->gameObject());
    hold.Enter();
    hold.EnterComplete();
    f->SetBool(N::kPairedB, true);
    // With the stick at rest the bool survives this call, so the later drop can only be due to the
    // input.
    hold.EnsureEntered();
    EXPECT_TRUE(f->GetBool(N::kPairedB));
    in->x = 0.5f;
    Step();
    hold.EnsureEntered();
    EXPECT_FALSE(f->GetBool(N::kPairedB));
}

TEST_F(FoxControllerTest, TheEffectStatesReplayOneInstanceAndRaiseKinds0And1) {
    Ref<FA> f = MakeFox(1);
    Ref<GameObject> prefab = GameObject::Create("Sparkle");
    prefab->AddComponent<ParticleSystem>();
    f->effectPrefab = prefab;
    std::vector<int> kinds;
    f->FoxEvent += FoxAnimControllerHandler::Handler([&](FoxAnimController*, FoxEventArgs* a) { kinds.push_back(a->get_Kind()); });
    FA::StateFoxHash7 start(f->gameObject());
    FA::StateFoxHash9 stop(f->gameObject());
    start.Enter();
    const Ref<GameObject> first = f->get_EffectInstance();
    ASSERT_TRUE(first);
    stop.Enter();
    EXPECT_FALSE(first->GetComponentInChildren<ParticleSystem>(true)->isPlaying());
    // The fox moves between the two plays so that the checks can tell a reused instance that
    // follows it from one left at the old place.
    f->transform()->set_position(Vector3(2, 0, 0));
    start.Exit();
    start.Enter();
    EXPECT_TRUE(f->get_EffectInstance() == first);
    EXPECT_NEAR(first->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_TRUE(first->GetComponentInChildren<ParticleSystem>(true)->isPlaying());
    // Only entering raises an event: start gives 0, stop gives 1, leaving start gives nothing, and
    // the second start gives 0 again.
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 0}));
}
