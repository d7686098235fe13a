// The girl's controller: her state registration over the animator's layers and the shipped
// animator controller, her command source, her motion routines and her glide and landing states.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../animation/controller/CharacterTestSupport.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/Time.h"
#include "game/ai/GirlCompanionAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/girl/GirlStates.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/level/wind/WindManager.h"
#include "support/RootServices.h"

namespace {

using namespace chartest;
using G = GirlAnimController;

// The bus events of one id: how many, and the last argument's body and value when it is a
// CharacterGameEventArgs.
struct BusCount {
    int count = 0;
    // Stays at -1 until an event arrives with CharacterGameEventArgs. Later events with other
    // arguments leave the last recorded value in place.
    int lastValue = -1;
    bool lastHadBody = false;
    GameEventHandler handler;
    GameEventId id{};
    // Registers a handler that captures this object's address, so a BusCount has to stay where it
    // was built; a copy or a move would leave the bus writing into the old object. Only events
    // raised after construction are counted.
    explicit BusCount(int eventId) : id(GameEventId(eventId)) {
        handler = GameEventHandler::Handler([this](GameEventId, Ref<GameObject>, GameEventArgs* args) {
            ++count;
            // The cast gives null for missing arguments as well as for another argument type, so
            // such events are counted but leave the recorded value and body flag alone.
            if (const auto* a = dynamic_cast<CharacterGameEventArgs*>(args)) {
                lastValue = a->Value;
                lastHadBody = a->Target.IsSet();
            }
        });
        testsupport::Bus()->AddListener(handler, id);
    }
    ~BusCount() {
        // Takes the handler off before the object it points to goes away. The bus is looked up
        // again and tested for null, because it may already be gone by then.
        if (EventManager* bus = testsupport::Bus()) bus->RemoveListener(handler, id);
    }
};

std::string ShippedController() {
    // The path is built from the source directory given at compile time, so the test reads the
    // shipped asset whatever the working directory is.
    return File::ReadAllText(std::string(TANDEM_SOURCE_DIR) + "/assets/controllers/Girl.controller.json");
}

// A controller of `layers` layers with one plain state each (registration needs only the layers).
std::string LayeredController(int layers) {
    // The parameter text is followed directly by the "layers" key, so kTestParameters has to bring
    // its own trailing comma.
    std::string json = "{" + kTestParameters + R"( "layers": [)";
    for (int i = 0; i < layers; ++i) {
        if (i > 0) json += ",";
        json += R"({"name": "L)" + std::to_string(i) + R"(", "defaultState": "Plain", "states": [{"name": "Plain", "loop": true}]})";
    }
    return json + "]}";
}

class GirlTest : public ControllerTest {
protected:
    // The girl on the floor at x, facing +x, on the given animator controller.
    Ref<G> MakeGirl(const std::string& json, float x = 0.0f, bool withAI = false) {
        // The slots, the inventory and the optional AI are added ahead of the controller, and
        // everything is in place with the facing set before SetActive. Two frames then run, so
        // callers get a girl whose start-up is over.
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Girl", json);
        go->AddComponent<AttachmentSlots>();
        go->AddComponent<Inventory>();
        if (withAI) go->AddComponent<GirlCompanionAI>();
        Ref<G> girl = go->AddComponent<G>();
        girl->SetFacing(0);
        go->SetActive(true);
        Step(2);
        return girl;
    }
    Ref<G> ShippedGirl(bool withAI = false) { return MakeGirl(ShippedController(), 0.0f, withAI); }

    // Gives 0 for a layer the girl has no map for, which lets a test ask for three layers on a
    // controller that has one or two.
    static size_t StateCount(const G& girl, int layer) {
        const auto& maps = girl.get_LayerMaps();
        return size_t(layer) < maps.size() ? maps[size_t(layer)]->get_StateCount() : 0;
    }
    static float Dt() { return Time::deltaTime(); }
    // A scripted command source in place of player 1's.
    static animtest::StubInput& Stub(G& girl) {
        // The reference is taken before the pointer is moved away. The girl then owns the source,
        // so the reference holds only as long as she keeps this one.
        auto source = std::make_unique<animtest::StubInput>();
        animtest::StubInput& ref = *source;
        girl.SetInputProvider(std::move(source));
        return ref;
    }
    static bool HasParameter(const Ref<Animator>& animator, const std::string& name) {
        for (const auto& p : animator->parameters())
            if (p.name == name) return true;
        return false;
    }
};

// ---- registration -------------------------------------------------------------------------

TEST_F(GirlTest, RegistersItsStatesPerAnimatorLayer) {
    struct Case {
        int layers;
        size_t total;
    };
    // The second layer adds 18 states (177 - 159) and the third adds 3 (180 - 177). These totals
    // have to change whenever a state is registered or removed.
    for (const Case& c : {Case{1, 159}, Case{2, 177}, Case{3, 180}}) {
        SCOPED_TRACE(c.layers);
        Ref<G> girl = MakeGirl(LayeredController(c.layers), 4.0f * float(c.layers));
        size_t total = 0;
        for (int layer = 0; layer < 3; ++layer) total += StateCount(*girl, layer);
        EXPECT_EQ(total, c.total);
        const AnimatorLayerStateMap& base = *girl->get_LayerMaps()[0];
        // This hash is known to the class but deliberately has no registered object, so a lookup
        // has to come back null.
        EXPECT_EQ(base.Find(G::StateHash(G::kUnusedState)), nullptr);
        // One object per registration, even of one class.
        std::set<const AnimStateBase*> plain;
        // The set holds object addresses. Four entries mean that hashes 39 to 42 do not share one
        // object, and the null check afterwards rules out that one of the four is a failed lookup.
        for (int k = 39; k <= 42; ++k) plain.insert(base.Find(G::StateHash(k)));
        EXPECT_EQ(plain.size(), 4u);
        EXPECT_EQ(plain.count(nullptr), 0u);
        Object::Destroy(girl->gameObject());
        // Runs a frame after the destroy, so this girl is gone before the next pass builds
        // another.
        Step();
    }
}

TEST_F(GirlTest, ShippedControllerHoldsEveryRegisteredStateAndSetParameter) {
    Ref<G> girl = ShippedGirl();
    const Ref<Animator> animator = girl->get_Animator();
    ASSERT_TRUE(animator);
    ASSERT_EQ(girl->GetLayerCount(), 3);
    size_t total = 0;
    for (int layer = 0; layer < 3; ++layer) {
        const AnimatorLayerStateMap& map = *girl->get_LayerMaps()[size_t(layer)];
        total += map.get_StateCount();
        // Checks one direction: each registered hash has to exist on the same layer of the shipped
        // animator. Animator states without a registered object go unnoticed here.
        for (int hash : map.GetRegisteredHashes()) EXPECT_TRUE(animator->HasState(layer, hash)) << "layer " << layer << " hash " << hash;
    }
    // The same total as the three-layer case of the registration test, so the two numbers have to
    // be changed together.
    EXPECT_EQ(total, 180u);
    // A list kept by hand: a parameter newly set by the code is covered only once its name is
    // added here. The curve event names below come from the class itself.
    for (const char* name : {G::kCarryParameter, G::kCarryHeightParameter, G::kGripParameter, G::kReleaseChoiceParameter,
                             G::kWindHoldParameter, G::kWindInputParameter, G::kRepeatRequestParameter,
                             G::kGlideEffortParameter, G::kContactParameter, G::kGlideEndParameter, G::kGlideLiftParameter,
                             G::kFacingParameter, G::kHardLandingParameter, G::kLandingProbeParameter, G::kLandedParameter,
                             G::kVariantParameter, G::kLightParameter, G::kTraversalEnterParameter, G::kSpecialJumpParameter,
                             G::kAlignObjectParameter, G::kAlignedParameter, G::kRequest19Parameter,
                             G::kAgainstFacingParameter, G::kAlongFacingParameter, G::kMoveInputParameter,
                             G::kRemappedInputParameter, SharedCharacterStates::kAirborneParameter,
                             SharedCharacterStates::kHoldParameter, SharedCharacterStates::kTraversalExitJumpParameter})
        EXPECT_TRUE(HasParameter(animator, name)) << name;
    for (const char* name : G::CurveEventNames()) EXPECT_TRUE(HasParameter(animator, name)) << name;
}

// ---- the command source -------------------------------------------------------------------

TEST_F(GirlTest, StartsUnderPlayerOneAndKeepsASourceItHas) {
    Ref<G> girl = ShippedGirl(true);
    auto* player = dynamic_cast<PlayerInputProvider*>(girl->get_InputProvider());
    ASSERT_NE(player, nullptr);
    // Player indices count from zero, so player one is 0.
    EXPECT_EQ(player->PlayerIndex(), 0);
    EXPECT_FALSE(girl->get_CompanionAI()->get_IsActive());
    // Called a second time with a source in place. The pointer comparison that follows shows the
    // same object is kept and not merely one of the same type.
    girl->EnsureInputSource();
    EXPECT_EQ(girl->get_InputProvider(), player);
}

TEST_F(GirlTest, CompanionControlHandsHerToHerAI) {
    Ref<G> girl = ShippedGirl(true);
    girl->SetCompanionControl(true);
    ASSERT_NE(girl->get_InputProvider(), nullptr);
    EXPECT_TRUE(girl->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(girl->get_CompanionAI()->get_IsActive());
    // Refreshes keep the AI's source.
    Step(3);
    EXPECT_TRUE(girl->get_InputProvider()->IsAIControlled());
    girl->SetCompanionControl(false);
    EXPECT_FALSE(girl->get_CompanionAI()->get_IsActive());
}

TEST_F(GirlTest, CompanionControlWithoutAnAIKeepsHerSource) {
    Ref<G> girl = ShippedGirl(false);
    // Kept as a raw pointer for an identity check. It stays usable because the source it points to
    // is expected not to be replaced.
    IPlayableCharacter* before = girl->get_InputProvider();
    girl->SetCompanionControl(true);
    EXPECT_EQ(girl->get_InputProvider(), before);
    Step(3);
    EXPECT_EQ(girl->get_InputProvider(), before);
    // Exercises the input switch on a girl without an AI component; the check after it shows that
    // none was added along the way.
    girl->SetInputEnabled(true);
    EXPECT_FALSE(girl->GetComponent<GirlCompanionAI>());
}

TEST_F(GirlTest, DisabledInputInstallsTheQueuedSource) {
    Ref<G> girl = ShippedGirl(true);
    // Switched on first, so that finding it off after SetInputEnabled(false) proves the call did
    // it.
    girl->get_CompanionAI()->set_IsActive(true);
    girl->SetInputEnabled(false);
    EXPECT_NE(dynamic_cast<QueuedInputSource*>(girl->get_InputProvider()), nullptr);
    EXPECT_FALSE(girl->get_CompanionAI()->get_IsActive());
    // The queued source also has to survive the frames that follow and not be swapped back by a
    // refresh.
    Step(2);
    EXPECT_NE(dynamic_cast<QueuedInputSource*>(girl->get_InputProvider()), nullptr);
}

// ---- motion routines ----------------------------------------------------------------------

TEST_F(GirlTest, SidePointsLieAheadOfHerFacing) {
    Ref<G> girl = ShippedGirl();
    // Both points lie at a quarter of the capsule's height.
    const float h = girl->get_CapsuleHeight() * 0.25f;
    struct Case {
        bool right;
        Vector3 a, b;
    };
    // For the left facing both x and z change sign, which is a half turn about the vertical axis:
    // (0.7, h, 0.3) becomes (-0.7, h, -0.3). Each point therefore keeps to the same side of her
    // body instead of being mirrored.
    for (const Case& c : {Case{true, {0.7f, h, 0.3f}, {0.7f, h, -0.3f}}, Case{false, {-0.7f, h, -0.3f}, {-0.7f, h, 0.3f}}}) {
        girl->SetFacingRight(c.right);
        // Read after the facing is set, so the expected points start from the position that
        // SetSidePoints sees.
        const Vector3 p = girl->transform()->position();
        girl->SetSidePoints(false);
        EXPECT_EQ(girl->get_SidePointA(), p + c.a);
        EXPECT_EQ(girl->get_SidePointB(), p + c.b);
    }
    // Hiding while no fade in runs changes only the points.
    EXPECT_FALSE(girl->IsSideFadeInRunning());
    EXPECT_FALSE(girl->IsSideFadeOutRunning());
}

TEST_F(GirlTest, ASecondShowKeepsTheFadeAndAHideFadesOut) {
    Ref<G> girl = ShippedGirl();
    girl->SetSidePoints(true);
    Step(10);
    // The value after ten frames of fading in. Had the second show started the fade again from
    // zero, a single frame would leave it below this mark and the next comparison would fail.
    const float weight = girl->get_SideValueA();
    EXPECT_GT(weight, 0.0f);
    girl->SetSidePoints(true);
    Step();
    EXPECT_GT(girl->get_SideValueA(), weight);
    girl->SetSidePoints(false);
    EXPECT_TRUE(girl->IsSideFadeOutRunning());
    // Sixty frames are ample for the fade out, which has to stop by itself and end at exactly
    // zero.
    Step(60);
    EXPECT_FALSE(girl->IsSideFadeOutRunning());
    EXPECT_FLOAT_EQ(girl->get_SideValueA(), 0.0f);
}

TEST_F(GirlTest, ReachesOnlyForATargetAhead) {
    Ref<G> girl = ShippedGirl();
    int raised = 0;
    girl->TargetReached += GirlTargetReachedHandler::Handler([&](GirlAnimController*, GameEventArgs*) { ++raised; });
    Ref<GameObject> target = GameObject::Create("Target");
    const Vector3 p = girl->transform()->position();
    girl->set_PassTarget(target->transform());
    // Level with her (straight above) and behind: nothing.
    for (const Vector3& offset : {Vector3(0, 1, 0), Vector3(-1, 0.5f, 0)}) {
        target->transform()->set_position(p + offset);
        girl->TryStartReach();
        EXPECT_FALSE(girl->IsReachRunning());
    }
    EXPECT_EQ(raised, 0);
    target->transform()->set_position(p + Vector3(1, 0.5f, 0));
    girl->TryStartReach();
    EXPECT_TRUE(girl->IsReachRunning());
    // No frame was stepped since TryStartReach, so the event is raised within the call, and just
    // once.
    EXPECT_EQ(raised, 1);
}

TEST_F(GirlTest, GlideSinksAtAFifthOfGravityAndIsPushedBySteeringAndWind) {
    Ref<G> girl = ShippedGirl();
    WindManager::SetWind(0.0f);
    const Vector3 gravity = girl->get_Motor()->GetGravity();
    girl->SetGlideMode(true);
    // Settle the gravity factor at its target.
    for (int i = 0; i < 200; ++i) girl->GlideStep(false);
    EXPECT_NEAR(girl->get_GlideGravityFactor(), 0.2f, 1e-4f);
    girl->ClearExternalOffset();
    girl->set_InputX(0.0f);
    girl->set_GlideSteer(0.0f);
    girl->GlideStep(false);
    // Gravity is used here as a speed and not as an acceleration: one call moves her by gravity *
    // 0.2 * frame time. With a gravity of -10, for example, that is 2 units per second downward,
    // and it does not grow from call to call.
    EXPECT_NEAR(girl->externalOffset.y, gravity.y * 0.2f * Dt(), 1e-5f);
    EXPECT_NEAR(girl->externalOffset.x, 0.0f, 1e-6f);
    // Full steering pushes 2.0 units per second along her facing (+x).
    girl->ClearExternalOffset();
    girl->set_InputX(1.0f);
    girl->set_GlideSteer(1.0f);
    girl->GlideStep(false);
    EXPECT_NEAR(girl->externalOffset.x, 2.0f * Dt(), 1e-4f);
    // The sink and the push go through the external offset, and the motor's own vertical speed
    // stays at zero.
    EXPECT_FLOAT_EQ(girl->get_Motor()->get_VerticalSpeed(), 0.0f);
    // Wind adds 0.4 of its strength, unless she is immune.
    girl->set_InputX(0.0f);
    girl->set_GlideSteer(0.0f);
    WindManager::SetWind(3.0f);
    // The strength is read back because the expected push is built from what the manager reports,
    // not from the 3.0 passed in. The assert keeps a zero strength from letting the next check
    // pass without proving anything.
    const float wind = WindManager::GetWindStrength();
    ASSERT_GT(wind, 0.0f);
    girl->ClearExternalOffset();
    girl->GlideStep(false);
    EXPECT_NEAR(girl->externalOffset.x, wind * Dt() * 0.4f, 1e-4f);
    girl->windImmune = true;
    // The offset builds up over calls, so the push from the call before has to be cleared or it
    // would be taken for wind reaching her now.
    girl->ClearExternalOffset();
    girl->GlideStep(false);
    EXPECT_NEAR(girl->externalOffset.x, 0.0f, 1e-6f);
    // The wind is set through static calls and outlives this girl, so it is put back to zero for
    // the tests that follow.
    WindManager::SetWind(0.0f);
}

TEST_F(GirlTest, ATimedTurnIsAHalfTurnInHalfASecond) {
    Ref<G> girl = ShippedGirl();
    girl->SetGlideMode(true);
    const Vector3 before = girl->transform()->forward();
    girl->set_InputX(-1.0f);
    // Input against her facing during a glide starts the turn. It is set back to zero straight
    // after, so no further turn is asked for while this one runs.
    girl->GlideStep(false);
    ASSERT_TRUE(girl->IsTurning());
    girl->set_InputX(0.0f);
    float turned = 0.0f;
    int frames = 0;
    // The frame limit keeps a turn that does not finish from hanging the test.
    while (girl->IsTurning() && frames < 100) {
        Step();
        // Read after the frame step, so the angle added holds just what TurnStep turned her by.
        const Vector3 from = girl->transform()->forward();
        girl->TurnStep();
        turned += Vector3::Angle(from, girl->transform()->forward());
        ++frames;
    }
    // A half turn in half a second is 360 degrees per second. At 60 frames per second, for
    // example, one step is 6 degrees and the turn takes 30 frames.
    const float step = 180.0f / 0.5f * Dt();
    EXPECT_FALSE(girl->IsTurning());
    // One step is added for a part of the turn that the loop may not have measured. With steps of
    // 6 degrees the check accepts a measured sum from 165 to 183.
    EXPECT_NEAR(turned + step, 180.0f, step * 1.5f);
    EXPECT_NEAR(float(frames) * Dt(), 0.5f, 2.0f * Dt());
    (void)before;
}

// ---- the glide states -----------------------------------------------------------------------

TEST_F(GirlTest, TakeOffLaunchesOnlyAfterItsEvent) {
    Ref<G> girl = ShippedGirl();
    // The state is built directly on her body and its hooks are called by hand, so the animator
    // has no part in the order of calls here.
    G::StateGirlHash15 takeOff(girl->gameObject());
    takeOff.Enter();
    takeOff.EnterComplete();
    // Zeroed so that a launch before the event would show up in the speed.
    girl->get_Motor()->set_VerticalSpeed(0.0f);
    takeOff.EnsureEntered();
    EXPECT_FALSE(takeOff.get_Launched());
    EXPECT_FALSE(girl->get_GlideMode());
    EXPECT_FLOAT_EQ(girl->get_Motor()->get_VerticalSpeed(), 0.0f);
    takeOff.OnAnimationEvent("");
    EXPECT_FALSE(takeOff.get_Launched());
    takeOff.OnAnimationEvent(G::kTakeOffEvent);
    EXPECT_TRUE(girl->get_GlideMode());
    // Glide mode is already on right after the event, while the launch speed is checked after this
    // next per-frame call.
    takeOff.EnsureEntered();
    EXPECT_FLOAT_EQ(girl->get_Motor()->get_VerticalSpeed(), girl->launchImpulse);
}

TEST_F(GirlTest, EachRepeatCountsAndRaisesEventSixAndTheEffortRises) {
    Ref<G> girl = ShippedGirl();
    BusCount repeats(6);
    girl->SetGlideMode(true);
    G::StateGirlHash13 repeat(girl->gameObject());
    // Counted even when the state is not current.
    for (int i = 0; i < 3; ++i) repeat.OnAnimationEvent(G::kRepeatEvent);
    EXPECT_EQ(girl->get_GlideRepeatCount(), 3);
    EXPECT_EQ(repeats.count, 3);
    struct Case {
        int repeats;
        float effort;
        bool canRepeat;
    };
    // Up to 6 repeats the effort is 0, and beyond that it is (repeats - 6) / 6 + 0.5. So 7 gives
    // about 0.67, 9 gives 1.0 and 10 gives about 1.17: it jumps at 7 and may pass 1. Repeating is
    // allowed up to 9 and refused from 10.
    for (const Case& c : {Case{0, 0.0f, true}, Case{6, 0.0f, true}, Case{7, 1.0f / 6.0f + 0.5f, true},
                          Case{9, 3.0f / 6.0f + 0.5f, true}, Case{10, 4.0f / 6.0f + 0.5f, false}}) {
        girl->set_GlideRepeatCount(c.repeats);
        EXPECT_FLOAT_EQ(girl->GetGlideEffort(), c.effort) << c.repeats;
        EXPECT_EQ(girl->CanRepeatGlide(), c.canRepeat) << c.repeats;
    }
}

TEST_F(GirlTest, LandingEndsTheGlideAndRaisesEventNineteen) {
    Ref<G> girl = ShippedGirl();
    BusCount landings(19);
    // Turned on first, so that Enter has a glide to end.
    girl->SetGlideMode(true);
    G::StateGirlHash16 landing(girl->gameObject());
    landing.Enter();
    EXPECT_FALSE(girl->get_GlideMode());
    EXPECT_TRUE(girl->get_Motor()->get_GravityActive());
    ASSERT_EQ(landings.count, 1);
    // The counter starts at -1, so a 1 also shows that the event carried CharacterGameEventArgs.
    EXPECT_EQ(landings.lastValue, 1);
}

// ---- her versions of the base's states ---------------------------------------------------------

TEST_F(GirlTest, FallingRaisesEventThreePerContactAndTheFirstDecidesTheHardLanding) {
    Ref<G> girl = ShippedGirl();
    BusCount contacts(3);
    struct Case {
        float drop;
        float hard;
    };
    const float limit = girl->get_HardLandingHeight();
    // The limit itself still gives a soft landing: the fall has to be strictly higher than it to
    // count as hard.
    for (const Case& c : {Case{limit + 0.5f, 1.0f}, Case{limit, 0.0f}}) {
        G::StateBaseHash22 falling(girl->gameObject());
        girl->SetBool(G::kLandedParameter, false);
        // The contact point below is at height 0, so the top height equals the height of the drop.
        girl->topHeight = c.drop;
        MotorCollisionInfo ground;
        ground.Kind = MotorCollisionInfo::kGround;
        ground.Point = Vector3(0, 0, 0);
        falling.OnMotorCollision(ground);
        EXPECT_FLOAT_EQ(girl->GetFloat(G::kHardLandingParameter), c.hard) << c.drop;
        // A second contact counts but no longer decides.
        girl->SetBool(G::kLandedParameter, true);
        // High enough to be a hard landing by itself. In the second case the value stays at 0 all
        // the same, which shows the later contact leaves the first decision alone.
        girl->topHeight = limit + 10.0f;
        falling.OnMotorCollision(ground);
        EXPECT_FLOAT_EQ(girl->GetFloat(G::kHardLandingParameter), c.hard);
        MotorCollisionInfo wall;
        wall.Kind = MotorCollisionInfo::kWallAhead;
        falling.OnMotorCollision(wall);
    }
    // Two ground contacts in each of two cases. The two wall contacts raise nothing, or the count
    // would be 6.
    EXPECT_EQ(contacts.count, 4);
}

TEST_F(GirlTest, AHeldJumpShortensTheLandingEveryFrame) {
    Ref<G> girl = ShippedGirl();
    G::StateBaseHash23 landing(girl->gameObject());
    landing.Enter();
    landing.EnterComplete();
    girl->SetAnimatorSpeed(1.0f);
    animtest::StubInput& input = Stub(*girl);
    for (int i = 0; i < 3; ++i) {
        // Set again before each call, so each pass sees a press even if reading it clears the
        // flag.
        input.jumpPressed = true;
        landing.EnsureEntered();
    }
    // Each pass with a press adds 0.15, so three passes give 1.45. Exit then has to bring the
    // speed back to 1, or the animations after the landing would run too fast.
    EXPECT_NEAR(girl->GetAnimatorSpeed(), 1.0f + 3 * 0.15f, 1e-5f);
    landing.Exit();
    EXPECT_FLOAT_EQ(girl->GetAnimatorSpeed(), 1.0f);
}

TEST_F(GirlTest, SlideStateRaisesEventTwentyOneEveryFrame) {
    Ref<G> girl = ShippedGirl();
    BusCount slides(21);
    G::StateBaseHash7 slide(girl->gameObject());
    // Called without Enter: the event comes from the per-frame hook itself, once per call.
    for (int i = 0; i < 3; ++i) slide.EnsureEntered();
    EXPECT_EQ(slides.count, 3);
}

}  // namespace
