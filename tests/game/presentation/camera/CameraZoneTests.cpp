/*
 * Steps a two-character camera rig frame by frame and checks when a character's zone window moves
 * its centre and when that motion turns into the sideways push. The tests place a character,
 * advance frames and read the zone's Centre. The push sits in static CameraZone fields shared by
 * the zones, so it is cleared by hand between cases. The look-button test also joins a pad through
 * global input hooks.
 */
#include "game/presentation/camera/CameraZone.h"

#include <gtest/gtest.h>

#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraRigSupport.h"

namespace {

using namespace game;
using camtest::CameraRigTest;

// Holds button 10 while `hold` is set.
class LookPad : public InputController {
public:
    using InputController::InputController;
    bool IsConnected() const override { return true; }
    void BuildState() override {
        InputController::BuildState();
        if (hold) current_.Press(CameraZone::kLookButtonA, 1.0f);
    }
    bool hold = false;
};

class CameraZoneTest : public CameraRigTest {
protected:
    // JoinPad leaves lambdas in the global hooks; without the reset they would still answer in
    // tests that run afterwards.
    void TearDown() override {
        InputHooks::Reset();
        CameraRigTest::TearDown();
    }
    // The framing camera stays put at x: the zones read its flags and its screen centre.
    void StillCameraAt(float x) {
        framing->set_FramingEnabled(false);
        rig->transform()->set_position(Vector3(x, 0, -10));
    }
    // Registers a pad under id 41 and has the hook report that id for player index 0 and -1 for
    // other indices, so the two numbers must stay equal. The manager takes ownership; the returned
    // pointer is borrowed, and is taken before the move because the move empties pad.
    LookPad* JoinPad() {
        InputManager* m = InputWrapper::get_InputManager();
        EXPECT_NE(m, nullptr);
        InputHooks::Get().bothCharactersInLevel = [] { return true; };
        auto pad = InputController::Create<LookPad>("Pad", 41, &m->get_Device());
        LookPad* raw = pad.get();
        m->AddController(std::move(pad));
        InputHooks::Get().playerIdAt = [](int index) { return index == 0 ? 41 : -1; };
        return raw;
    }
};

TEST_F(CameraZoneTest, WindowFollowsPastHalfItsWidthAndSwingsThePush) {
    struct Case {
        const char* name;
        bool rawPush;
        bool exclude;      // the walker's zone is left out of the frame centre
        // The walker goes from 1.5 to 2.5 in ten steps of 0.1, so -5 keeps her right of the screen
        // centre throughout and 20 keeps her left of it.
        float cameraX;     // the screen centre
        float partnerX;
        float step;        // per frame, to the right
        float startOffset; // from the window centre
        bool pushes;
    } cases[] = {
        {"direct push right of the screen centre", false, false, -5.0f, -3.0f, 0.1f, 1.5f, true},
        {"eased push", true, false, -5.0f, -3.0f, 0.1f, 1.5f, true},
        {"left of the screen centre", false, false, 20.0f, -3.0f, 0.1f, 1.5f, false},
        {"flagged zone right of its partner", false, true, 20.0f, -3.0f, 0.1f, 1.5f, true},
        {"flagged zone left of its partner", false, true, 20.0f, 30.0f, 0.1f, 1.5f, false},
        {"a window motion below 0.01", false, false, -5.0f, -3.0f, 0.0f, 1.56f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        framing->rawPush = k.rawPush;
        girl.zone->ExcludeFromCentre = k.exclude;
        StartAt(0.0f, k.partnerX, 0.0f);
        StillCameraAt(k.cameraX);
        // Only a zone's start clears the shared push.
        CameraZone::PushTarget = CameraZone::SmoothedPush = CameraZone::PreviousPushTarget = Vector3::zero;
        const float centre = girl.zone->Centre.x;
        float x = k.startOffset;
        Put(girl, x, 0.0f, false);
        Step();
        if (k.startOffset <= 1.5f) {
            EXPECT_EQ(girl.zone->Centre.x, centre) << "inside the window at 1.5";
        }
        float previousPush = CameraZone::PushTarget.x;
        bool moved = false;
        for (int i = 0; i < 10; ++i) {
            x += k.step;
            Put(girl, x, 0.0f, false);
            const float before = girl.zone->Centre.x;
            Step();
            moved = moved || girl.zone->Centre.x > centre;
            // A motion under 0.01 leaves the push as it was.
            const bool windowMoves = girl.zone->Centre.x - before >= 0.01f;
            const float push = CameraZone::PushTarget.x;
            // A pushing case expects zero only until the window first moves by 0.01; after that a
            // still window would keep the old push, so the steady walk matters.
            if (!k.pushes || !windowMoves) {
                EXPECT_EQ(push, 0.0f) << i;
            } else if (k.rawPush) {
                // The eased push covers kDt / 2 of the remaining way to 3 per frame: from 0 its
                // first value is 3 * kDt / 2, where the direct push is 3 at once.
                EXPECT_NEAR(push, previousPush + (3.0f - previousPush) * kDt / 2.0f, 1e-5f) << i;
            } else {
                EXPECT_EQ(push, 3.0f) << i;
            }
            previousPush = push;
        }
        EXPECT_TRUE(moved);
        girl.zone->ExcludeFromCentre = false;
    }
}

TEST_F(CameraZoneTest, JumpLiftsTheWindowAndLandingEasesItBack) {
    StartAt(0.0f, -3.0f, 0.0f);
    StillCameraAt(0.0f);
    const float ground = girl.zone->Centre.y;
    girl.motor->set_GroundingEnabled(false);
    Put(girl, 0.0f, 2.5f, false);
    Step();
    EXPECT_NEAR(girl.zone->Centre.y, ground + 0.5f, 1e-5f) << "2.5 above, 2.0 allowed";
    Put(girl, 0.0f, 0.0f, false);
    girl.motor->set_GroundingEnabled(true);
    girl.motor->MarkGrounded();
    Step();
    EXPECT_NEAR(girl.zone->Centre.y, ground + 0.5f - 0.5f * kDt, 1e-5f) << "eased at the rate dt";
}

TEST_F(CameraZoneTest, HoldingTheLookButtonBlocksRecentringUntilTwoSecondsAfterRelease) {
    LookPad* pad = JoinPad();
    StartAt(0.0f, -3.0f, 0.0f);
    StillCameraAt(0.0f);
    const float centre = girl.zone->Centre.x;
    Put(girl, 1.0f, 0.0f, false);  // inside the window: only re-centring moves it
    pad->hold = true;
    // 180 frames is longer than the 125 after release by which recentring has begun, so this fails
    // if the wait is counted from the press.
    Step(180);
    EXPECT_EQ(girl.zone->Centre.x, centre) << "held";
    pad->hold = false;
    Step(115);
    EXPECT_EQ(girl.zone->Centre.x, centre) << "under 2 s after release";
    Step(10);
    EXPECT_GT(girl.zone->Centre.x, centre) << "easing onto her";
    Step(600);
    EXPECT_NEAR(girl.zone->Centre.x, 1.0f, 1e-3f);
}

TEST_F(CameraZoneTest, SharedOffsetOfAFlaggedZoneIsTheGirls) {
    StartAt(-2.0f, 4.0f, 0.0f);
    for (bool flagged : {false, true}) {
        fox.zone->ExcludeFromCentre = flagged;
        EXPECT_EQ(fox.zone->GetSharedOffset(), flagged ? girl.zone->GetOffset() : fox.zone->GetOffset()) << flagged;
    }
    // Guards the loop above: with equal offsets it would pass whichever zone was read.
    EXPECT_NE(girl.zone->GetOffset(), fox.zone->GetOffset());
}

TEST_F(CameraZoneTest, WithoutAvatarCameraTheWindowStays) {
    StartAt(0.0f, -3.0f, 0.0f);
    PlayerAvatarManager::Get()->SetMainAvatar(Ref<PlayerAvatar>());
    const Vector3 centre = girl.zone->Centre;
    // Six units is far past the 1.5 at which the window was still at rest in the first test, so a
    // working camera would drag the centre.
    Put(girl, 6.0f, 3.0f, false);
    Step(10);
    EXPECT_EQ(girl.zone->Centre, centre);
}

}  // namespace
