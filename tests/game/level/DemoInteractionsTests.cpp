// The demo level's interactions played with a scripted pad: in the west the girl picks up the
// key stone, works the lever while she holds interact, lifts, carries and throws the light
// crate; she lifts the fox; the fox eats the berry, which raises the shared health; the lever
// opens the gate only while the fox holds the pressure plate, and each pull turns the fox toward
// the girl and plays her action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ces/CES2Object.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/state/GameStateVariables.h"
#include "kits/audio/AudioController.h"
#include "game/triggers/InteractionZone.h"
#include "game/characters/AttachmentSlots.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kInteractButton = 2;  // pad X
constexpr int kSwitchButton = 3;    // pad Y

class DemoInteractionsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterComponent<FoxAnimController>(CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
        lifts = GameEventHandler::Handler([this](GameEventId, Ref<GameObject>, GameEventArgs* args) {
            if (const auto* lift = dynamic_cast<LiftCarryEventArgs*>(args)) liftStates.push_back(lift->State);
        });
        testsupport::Bus()->AddListener(lifts, GameEventId::LiftChanged);
    }
    void TearDown() override {
        if (EventManager* bus = testsupport::Bus()) bus->RemoveListener(lifts, GameEventId::LiftChanged);
        DemoLevelTest::TearDown();
    }
    void Press(int button) {
        input->PressJoystickButton(1, button);
        Step();
        input->ReleaseJoystickButton(1, button);
        Step();
    }
    void Stick(float x) { input->SetJoystickAxis(1, 0, x); }
    static float X(const Ref<CharacterAnimBase>& c) { return c->transform()->position().x; }
    // Walks the character toward x (by the stick) and stops there, facing the way it walked.
    void WalkTo(const Ref<CharacterAnimBase>& c, float x) {
        const float direction = x > X(c) ? 1.0f : -1.0f;
        Stick(direction);
        ASSERT_TRUE(StepUntil([&] { return (X(c) - x) * direction >= 0.0f; }, 600)) << c->gameObject()->name();
        Stick(0.0f);
        Step(20);
    }
    static Ref<GameObject> Find(const char* name) { return GameObject::Find(name); }
    void ExpectNoFaults() {
        EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    }

    Ref<GirlAnimController> girl;
    Ref<FoxAnimController> fox;
    GameEventHandler lifts;
    std::vector<int> liftStates;
};

TEST_F(DemoInteractionsTest, InTheWestTheGirlPicksUpTheKeyStoneWorksTheLeverAndThrowsTheCrate) {
    // The key stone: into her inventory, on her first slot.
    const Ref<GameObject> stone = Find("Key Stone");
    const Ref<Inventory> inventory = girl->GetComponent<Inventory>();
    WalkTo(girl, -9.7f);
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return inventory->HasItem(); }, 120));
    EXPECT_EQ(inventory->GetItem(), stone);
    EXPECT_EQ(stone->transform()->parent(), girl->GetComponent<AttachmentSlots>()->GetSlot(0));
    EXPECT_FALSE(girl->GetComponent<PickUpBehavior>()->enabled());
    EXPECT_FALSE(girl->get_HandsEngaged());

    // The lever: working while she holds interact; the first pull tips it over.
    const Ref<ActivateBehavior> activate = girl->GetComponent<ActivateBehavior>();
    const Ref<Animator> lever = Find("Lever")->GetComponent<Animator>();
    WalkTo(girl, demotest::Place("Gate Area/Lever Spot").x);
    input->PressJoystickButton(1, kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
    EXPECT_TRUE(lever->GetBool("Pulled"));
    Step(120);
    EXPECT_TRUE(activate->get_IsActive());
    input->ReleaseJoystickButton(1, kInteractButton);
    Step(2);
    EXPECT_FALSE(activate->get_IsActive());
    EXPECT_FALSE(girl->GetComponent<InteractableSensor>()->HasActiveBehaviour());
    const float tipped = Quaternion::Angle(lever->transform()->rotation(), Quaternion::identity);
    EXPECT_NEAR(tipped, 40.0f, 2.0f);

    // The crate: lifted, carried at a slow walk, thrown forward while she walks.
    const Ref<GameObject> crate = Find("Light Crate");
    const Ref<LiftCarryBehavior> carry = girl->GetComponent<LiftCarryBehavior>();
    WalkTo(girl, -12.0f);
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 120));
    EXPECT_EQ(liftStates, std::vector<int>{0});
    Step(30);
    EXPECT_GT(crate->transform()->position().y, girl->transform()->position().y + 0.5f);
    const float before = X(girl);
    Stick(-1.0f);
    Step(60);
    const float walked = before - X(girl);
    EXPECT_GT(walked, 0.2f);
    EXPECT_LT(walked, 0.7f);
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 120));
    Stick(0.0f);
    EXPECT_EQ(liftStates, (std::vector<int>{0, 2}));
    const Ref<Rigidbody> body = crate->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(body->velocity().x, -2.0f);
    Step(60);
    EXPECT_LT(crate->transform()->position().x, X(girl) - 0.8f);
    // The stone stayed with her all along.
    EXPECT_EQ(stone->transform()->parent(), girl->GetComponent<AttachmentSlots>()->GetSlot(0));
    ExpectNoFaults();
}

TEST_F(DemoInteractionsTest, TheGirlLiftsTheFoxAndPutsItDown) {
    const Ref<LiftCarryBehavior> carry = girl->GetComponent<LiftCarryBehavior>();
    const Ref<FoxCompanionAI> ai = fox->GetComponent<FoxCompanionAI>();
    ASSERT_TRUE(ai);
    // She turns to the fox behind her.
    WalkTo(girl, -7.6f);
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 120));
    EXPECT_TRUE(ai->get_IsCarried());
    EXPECT_EQ(carry->get_Target(), fox->gameObject());
    Step(30);
    EXPECT_GT(fox->transform()->position().y, girl->transform()->position().y + 0.3f);
    Press(kInteractButton);
    EXPECT_FALSE(ai->get_IsCarried());
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 120));
    EXPECT_EQ(liftStates, (std::vector<int>{0, 1}));
    Step(60);
    EXPECT_NEAR(fox->transform()->position().y, girl->transform()->position().y, 0.1f);
    ExpectNoFaults();
}

TEST_F(DemoInteractionsTest, TheFoxEatsTheBerryAndTheSharedHealthRises) {
    const Ref<HealthPool> pool = testsupport::RootComponent<HealthPool>();
    ASSERT_TRUE(pool);
    Press(kSwitchButton);
    ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
    WalkTo(fox, -8.55f);
    pool->value = 60.0f;
    const Ref<GameObject> berry = Find("Berry");
    ASSERT_TRUE(berry);
    input->PressJoystickButton(1, kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return !berry; }, 10));
    input->ReleaseJoystickButton(1, kInteractButton);
    EXPECT_GE(pool->Value(), 65.0f);
    EXPECT_LT(pool->Value(), 65.5f);
    ExpectNoFaults();
}

TEST_F(DemoInteractionsTest, TheLeverOpensTheGateOnlyWhileTheFoxHoldsThePlate) {
    using kits::audio::AudioController;
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    const Ref<ActivateBehavior> activate = girl->GetComponent<ActivateBehavior>();
    // Holds interact until the pull starts, and a little longer for the logic's next update.
    const auto startPull = [&] {
        input->PressJoystickButton(1, kInteractButton);
        ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
        Step(3);
    };
    const auto endPull = [&] {
        input->ReleaseJoystickButton(1, kInteractButton);
        Step(60);
    };
    WalkTo(girl, demotest::Place("Gate Area/Lever Spot").x);

    // The plate free: the lever only clunks.
    startPull();
    EXPECT_TRUE(AudioController::IsIdPlaying("lever_clunk"));
    EXPECT_EQ(variables->GetInt("gate.open"), 0);
    endPull();

    // The fox steps onto the plate: it clicks.
    const Vector3 on(demotest::Place("Gate Area/Plate Spot").x, fox->transform()->position().y, 0.0f);
    fox->GetComponent<CharacterMotor>()->SetPosition(on);
    ASSERT_TRUE(StepUntil([] { return AudioController::IsIdPlaying("plate_click"); }, 30));
    Step(30);

    // Pulled while the fox holds it: the gate opens and the girl says so.
    startPull();
    EXPECT_EQ(variables->GetInt("gate.open"), 1);
    EXPECT_TRUE(AudioController::IsIdPlaying("vo_girl_gate"));
    EXPECT_FALSE(AudioController::IsIdPlaying("lever_clunk"));
    endPull();
    ExpectNoFaults();
}

// Each pull of the lever turns the fox toward the girl and plays her action (the Lever Reactions
// graph, whose effects run again while the pull's trigger holds; the fox waits east of her).
TEST_F(DemoInteractionsTest, EachPullOfTheLeverTurnsTheFoxTowardTheGirlAndPlaysHerAction) {
    const Ref<ActivateBehavior> activate = girl->GetComponent<ActivateBehavior>();
    std::vector<std::string> ran;
    const auto tracer = CES2Object::EventTraceHook;
    CES2Object::EventTraceHook = [&](int kind, Ref<GameObject> system, const std::string& text) {
        if (tracer) tracer(kind, system, text);
        if (system && system->name() == "Lever Reactions") ran.push_back(text);
    };
    const auto count = [&](const char* name) { return std::count(ran.begin(), ran.end(), std::string(name)); };
    WalkTo(girl, demotest::Place("Gate Area/Lever Spot").x);
    const Ref<Animator> girlAnimator = girl->get_Animator();
    ASSERT_TRUE(girlAnimator);
    EXPECT_EQ(girlAnimator->GetInteger(CharacterAnimBase::kActionIndexParameter), 0);
    ASSERT_GT(X(fox), X(girl)) << "the fox waits east of her";
    for (int pull = 1; pull <= 2; ++pull) {
        const auto turnsBefore = count("CES2SetFacingEffect");
        const auto actionsBefore = count("CES2CharacterActionAnimationEffect");
        girl->SetInteger(CharacterAnimBase::kActionIndexParameter, 0);
        fox->SetFacing(0);
        input->PressJoystickButton(1, kInteractButton);
        ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
        Step(3);
        EXPECT_GT(count("CES2SetFacingEffect"), turnsBefore) << "the pull turns the fox, pull " << pull;
        EXPECT_GT(count("CES2CharacterActionAnimationEffect"), actionsBefore) << "and plays her action, pull " << pull;
        EXPECT_EQ(fox->get_FacingLeft(), 1) << "turned west toward her, pull " << pull;
        EXPECT_EQ(girlAnimator->GetInteger(CharacterAnimBase::kActionIndexParameter), 1) << "her action, pull " << pull;
        EXPECT_TRUE(girlAnimator->GetBool(CharacterAnimBase::kActionParameter));
        input->ReleaseJoystickButton(1, kInteractButton);
        Step(60);
    }
    CES2Object::EventTraceHook = tracer;
    ExpectNoFaults();
}

}  // namespace

TEST_F(DemoInteractionsTest, RestingInHerIdleBesideTheKeyStoneOnePressOfInteractStillPicksItUp) {
    const Ref<Inventory> inventory = girl->GetComponent<Inventory>();
    WalkTo(girl, -9.7f);
    ASSERT_TRUE(StepUntil([&] { return girl->IsInStateH1(); }, 400)) << "she rests";
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return inventory->HasItem(); }, 120));
    EXPECT_EQ(inventory->GetItem(), Find("Key Stone"));
    ExpectNoFaults();
}
