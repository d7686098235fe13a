/*
 * Rumble is driven on two levels. ControllerRumbleTest advances a single ControllerRumble by hand
 * in quarter-second frames and reads what its motor was told. InputServiceTest builds the root,
 * the game manager, both characters and two pads, then dispatches game events and looks at which
 * pads react and how strongly. In the first fixture Frame has to call Update itself, since nothing
 * else updates that rumble; in the second a Step is enough.
 */
#include "game/input/ControllerRumble.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/input/InputHooks.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/core/AsyncSaveWriter.h"
#include "support/RootServices.h"

using namespace game;

namespace {

// Both lists grow by one entry per call, so their size counts how often the motors were addressed
// and back() is the latest order.
struct MotorLog : IRumbleMotor {
    void SetMotorSpeeds(float low, float high) override {
        lows.push_back(low);
        highs.push_back(high);
    }
    std::vector<float> lows, highs;
};

// A pad that is always connected and records what its motors are told.
class RumblePad : public InputController {
public:
    using InputController::InputController;
    bool IsConnected() const override { return true; }
    void SetMotorSpeeds(float low, float high) override { last = {low, high}; ++calls; }
    // -1 lies outside the clamped range of 0 to 1, so a pad that was never told anything differs
    // from one that was told to rest.
    std::pair<float, float> last{-1.0f, -1.0f};
    int calls = 0;
};

class ControllerRumbleTest : public testsupport::EngineTest {
protected:
    // The clock moves before Update, which then sees the 0.25 s that have just passed. Four frames
    // make exactly one second, because 0.25 has no rounding error.
    void Frame() {
        Step(1, 0.25f);
        rumble.Update();
    }
    MotorLog motor;
    // Declared after `motor` because it takes the motor's address: members are built in this order
    // and destroyed in reverse.
    ControllerRumble rumble{&motor};
};

}  // namespace

TEST_F(ControllerRumbleTest, PlayClampsTheStrengths) {
    // Strengths are held within 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0. Play uses no curve;
    // PlayCurve and the presets do.
    rumble.Play(1.5f, -0.2f, 1.0f);
    EXPECT_EQ(rumble.get_Low(), 1.0f);
    EXPECT_EQ(rumble.get_High(), 0.0f);
    EXPECT_TRUE(rumble.get_Active());
    EXPECT_FALSE(rumble.HasCurve());
}

TEST_F(ControllerRumbleTest, TheRisingPresetCurveShapesTheStrengthsThenTheMotorsRest) {
    const RumblePresets presets;
    rumble.PlayCurve(presets.curves[0].curve, 0.8f, 0.4f, 1.0f);
    Frame();  // 0.25 s
    Frame();  // 0.5 s: half of each
    // The curve has reached 0.5 at half the time, so the motors get 0.8 * 0.5 = 0.4 and 0.4 * 0.5
    // = 0.2.
    EXPECT_FLOAT_EQ(motor.lows.back(), 0.4f);
    EXPECT_FLOAT_EQ(motor.highs.back(), 0.2f);
    Frame();
    Frame();  // 1.0 s: the time is reached, full strength once
    EXPECT_FLOAT_EQ(motor.lows.back(), 0.8f);
    EXPECT_FLOAT_EQ(motor.highs.back(), 0.4f);
    // At 1.25 s the rumble is past its second, and from here the motors are told to rest.
    Frame();
    EXPECT_EQ(motor.lows.back(), 0.0f);
    EXPECT_EQ(motor.highs.back(), 0.0f);
    EXPECT_TRUE(rumble.get_Active());  // finished, still told (0, 0) until stopped
    rumble.Stop();
    EXPECT_FALSE(rumble.get_Active());
    // Counting the calls, not just reading the last values, shows that a stopped rumble sends
    // nothing at all, not even zeros.
    const size_t told = motor.lows.size();
    Frame();
    EXPECT_EQ(motor.lows.size(), told);  // idle: the motors are left alone
}

TEST_F(ControllerRumbleTest, AZeroLengthRumbleDrivesNothingFirstThenRests) {
    rumble.Play(1.0f, 1.0f, 0.0f);
    Frame();
    // The first frame makes no call, and the second sends the zeros. The requested full strength
    // therefore never reaches the motors.
    EXPECT_TRUE(motor.lows.empty());
    Frame();
    ASSERT_EQ(motor.lows.size(), 1u);
    EXPECT_EQ(motor.lows[0], 0.0f);
}

TEST_F(ControllerRumbleTest, PauseSilencesAndResumeContinuesWhereItWas) {
    rumble.Play(1.0f, 0.5f, 1.0f);
    Frame();
    rumble.Pause();
    // Pause sends the zeros itself; no frame runs between the call and this check.
    EXPECT_EQ(motor.lows.back(), 0.0f);
    EXPECT_TRUE(rumble.get_PausedActive());
    EXPECT_FALSE(rumble.get_Active());
    const float elapsed = rumble.get_Timer().get_Elapsed();
    Frame();
    Frame();
    // Two frames went by while paused, and the timer must still stand at the 0.25 s it had before.
    EXPECT_FLOAT_EQ(rumble.get_Timer().get_Elapsed(), elapsed);
    rumble.Resume();
    Frame();
    EXPECT_EQ(motor.lows.back(), 1.0f);
    // The one frame after Resume counts, the two paused ones do not: 0.25 + 0.25 = 0.5 s.
    EXPECT_FLOAT_EQ(rumble.get_Timer().get_Elapsed(), elapsed + 0.25f);
    rumble.Resume();  // not paused: nothing
    EXPECT_TRUE(rumble.get_Active());
}

TEST_F(ControllerRumbleTest, PresetsNeedTheAssetAndValidIndices) {
    rumble.PlayPreset(2, 1, 0);  // no game root, no asset
    EXPECT_FALSE(rumble.get_Active());
    const Ref<GameObject> root = GameObject::Create("Root");
    GameRoot::get_Instance()->set_RootGameObject(root);
    // The presets are looked up in the asset on the root game object, so both the root object and
    // this component must exist first.
    root->AddComponent<InputSettingsAsset>();
    // The asset is available now, so only the first index, 3, can be the reason for the refusal.
    rumble.PlayPreset(3, 0, 0);
    EXPECT_FALSE(rumble.get_Active());
    rumble.PlayPreset(1, 1, 2);
    EXPECT_TRUE(rumble.get_Active());
    EXPECT_FLOAT_EQ(rumble.get_Low(), 0.5f);
    EXPECT_FLOAT_EQ(rumble.get_High(), 0.3f);
    EXPECT_FLOAT_EQ(rumble.get_Duration(), 2.0f);
    EXPECT_TRUE(rumble.HasCurve());
}

TEST_F(ControllerRumbleTest, TheAssetFindsTheFirstEntryOfTheCharactersList) {
    const Ref<InputSettingsAsset> asset = GameObject::Create("Settings")->AddComponent<InputSettingsAsset>();
    // Two entries share id 12 with different strengths, so the result tells which of them was
    // found: the first, with 0.1.
    asset->girlEvents = {{12, 0.1f, 0.1f, 1.0f, {}}, {12, 0.9f, 0.9f, 1.0f, {}}};
    asset->foxEvents = {{12, 0.3f, 0.3f, 1.0f, {}}};
    ASSERT_NE(asset->FindForCharacter(12, 5), nullptr);
    EXPECT_FLOAT_EQ(asset->FindForCharacter(12, 5)->low, 0.1f);
    EXPECT_FLOAT_EQ(asset->FindForCharacter(12, 6)->low, 0.3f);
    // Character 5 reads the girl's list and 6 the fox's. Another character gets null, and
    // FindGeneral does not fall back on the characters' lists either.
    EXPECT_EQ(asset->FindForCharacter(12, 4), nullptr);
    EXPECT_EQ(asset->FindGeneral(12), nullptr);
}

namespace {

// A root with its input service, a game manager with both characters, two pads (ids 1 and 2)
// and the input settings asset on the root's object.
class InputServiceTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Installed before MakeRoot, so the root's services are created with scripted input
        // already in place.
        engine::ScriptedInput::Install();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = gametest::MakeGirlObject();
        fox = GameObject::Create("Fox");
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
        manager->SetState(PlayState::Playing);
        InputManager* input = InputWrapper::get_InputManager();
        device = &input->get_Device();
        for (int id : {1, 2}) {
            auto pad = InputController::Create<RumblePad>("Pad " + std::to_string(id), id, device);
            // The raw pointer is taken before the pad is moved into the input manager, which owns
            // it from then on. `pads` only observes.
            pads.push_back(pad.get());
            input->AddControllerNotify(std::move(pad), false);
        }
        const Ref<GameObject> rootObject = GameObject::Create("Root object");
        GameRoot::get_Instance()->set_RootGameObject(rootObject);
        asset = rootObject->AddComponent<InputSettingsAsset>();
        // Id 20 has a different low strength in each list, so the value found on a pad names its
        // source: 0.6 general, 0.7 girl, 1.0 fox.
        asset->generalEvents = {{20, 0.6f, 0.2f, 1.0f, {}}};
        asset->foxEvents = {{20, 1.0f, 1.0f, 1.0f, {}}};
        asset->girlEvents = {{20, 0.7f, 0.7f, 1.0f, {}}};
        service = InputService::Get();
    }
    // The sender decides which list applies: one of the two characters, or anything else,
    // including null, for the general list.
    void Send(int id, const Ref<GameObject>& sender) { testsupport::Bus()->Dispatch(GameEventId(id), sender, nullptr); }

    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
    InputDevice* device = nullptr;
    std::vector<RumblePad*> pads;
    Ref<InputSettingsAsset> asset;
    InputService* service = nullptr;
};

}  // namespace

TEST_F(InputServiceTest, EventsFromOthersUseTheGeneralListOnEveryController) {
    ASSERT_NE(service, nullptr);
    Send(20, GameObject::Create("Prop"));
    for (RumblePad* pad : pads) {
        EXPECT_TRUE(pad->get_Rumble().get_Active());
        EXPECT_FLOAT_EQ(pad->get_Rumble().get_Low(), 0.6f);
    }
    Send(21, Ref<GameObject>());  // no entry: nothing new
    Step();
    // The event without an entry neither stops nor replaces the running rumble, so the pad is
    // still driven at 0.6.
    EXPECT_FLOAT_EQ(pads[0]->last.first, 0.6f);
}

TEST_F(InputServiceTest, ACharactersEventRumblesOnlyItsPlayersController) {
    // The fox is AI-driven: its event gives no rumble at all (not even the general entry).
    Send(20, fox);
    for (RumblePad* pad : pads) EXPECT_FALSE(pad->get_Rumble().get_Active());

    // The girl follows local player 1, whose controller is pad 2.
    LocalPlayerManager::get_Instance()->AddPlayer(2);
    // A girl's controller that never starts (no motor): the provider only asks its class.
    const Ref<game::GirlAnimController> owner = girl->AddComponent<game::GirlAnimController>();
    owner->set_enabled(false);
    PlayerInputProvider provider(1, owner);
    // Tells the service who drives a character: the girl gets the provider of player 1, and other
    // ids get null.
    InputHooks::Get().characterInputSource = [&](int id) -> IPlayableCharacter* { return id == CharacterId::Girl ? &provider : nullptr; };
    Send(20, girl);
    EXPECT_FALSE(pads[0]->get_Rumble().get_Active());
    // Controller id 2 is pads[1], since the ids start at 1 and the vector at 0. The 0.7 comes from
    // the girl's own list.
    EXPECT_TRUE(pads[1]->get_Rumble().get_Active());
    EXPECT_FLOAT_EQ(pads[1]->get_Rumble().get_Low(), 0.7f);
}

TEST_F(InputServiceTest, PauseEventsSuspendAndResumeRumble) {
    Send(20, Ref<GameObject>());
    Step(1, 0.25f);
    manager->SetPaused(true, true);  // event 43
    EXPECT_TRUE(service->get_Suspended());
    // Suspension alone makes this false. The vibration switch itself is untouched, which is why it
    // reads true again after resuming.
    EXPECT_FALSE(service->get_VibrationOn());
    EXPECT_EQ(pads[0]->last, std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(pads[0]->get_Rumble().get_PausedActive());
    service->PlayPresetAll(2, 1, 0);  // suspended: refused
    // Had the preset been accepted, it would be active now. The paused rumble has to stay as it is
    // until the resume event.
    EXPECT_FALSE(pads[0]->get_Rumble().get_Active());
    manager->SetPaused(false, true);  // event 44
    EXPECT_FALSE(service->get_Suspended());
    EXPECT_TRUE(service->get_VibrationOn());
    EXPECT_TRUE(pads[0]->get_Rumble().get_Active());
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(pads[0]->last.first, 0.6f);
    // 0.25 s before the pause and 0.25 s after it: the old rumble goes on, no new one was started.
    EXPECT_FLOAT_EQ(pads[0]->get_Rumble().get_Timer().get_Elapsed(), 0.5f);
}

TEST_F(InputServiceTest, DisablingStopsEveryRumbleAtOnce) {
    service->PlayPresetAll(2, 1, 2);
    for (RumblePad* pad : pads) EXPECT_TRUE(pad->get_Rumble().get_Active());
    // Disabling ends the rumbles instead of pausing them, and the motors get their zeros before
    // any frame runs.
    service->SetEnabled(false);
    EXPECT_FALSE(service->get_VibrationOn());
    for (RumblePad* pad : pads) {
        EXPECT_FALSE(pad->get_Rumble().get_Active());
        EXPECT_EQ(pad->last, std::make_pair(0.0f, 0.0f));
    }
    // While the service is disabled a general event, which would otherwise reach both pads, starts
    // nothing.
    Send(20, Ref<GameObject>());
    EXPECT_FALSE(pads[0]->get_Rumble().get_Active());
}

TEST_F(InputServiceTest, TheVibrationSwitchGoesThroughTheSettingsHooks) {
    AsyncSaveWriter store;
    service->SetVibrationOn(false);
    GameRoot::BroadcastSaveSettings(&store);
    ASSERT_TRUE(store.HasKey(InputService::kVibrationKey));
    // Turned on after saving, so that the false read below can only come from the store.
    service->SetVibrationOn(true);
    GameRoot::BroadcastLoadSettings(&store);
    EXPECT_FALSE(service->get_VibrationOn());
    AsyncSaveWriter empty;
    GameRoot::BroadcastLoadSettings(&empty);  // no key: unchanged
    EXPECT_FALSE(service->get_VibrationOn());
}
