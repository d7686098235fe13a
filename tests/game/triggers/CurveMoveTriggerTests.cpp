// The camera curve volume: only the active character drives it; depth-of-field curves of one key
// give no target and are not compared; the side left by decides the last progress; the camera's
// vectors ease by frame time / blend time and snap once within the 0.01 grid.
#include "game/triggers/CurveMoveTrigger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../characters/vitals/VitalsFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "VolumeTestSupport.h"

namespace {

using namespace volumetest;

// Drives one curve volume with hand-sent trigger messages and reads back its targets, the
// character it follows and the camera offsets that result. The fixture lays the volume over x 0 to
// 10 and registers a main avatar that carries the framing camera. A test places a character with
// At, sends enter, stay or exit, and reads the targets straight away; the camera's own offsets
// change later, while frames are stepped.
class CurveMoveTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        MakeBoth();
        // Kinematic bodies neither fall nor get pushed while frames run, so a character stays at
        // the x that At gave it.
        for (vitalstest::Character* c : {&girl, &fox}) c->go->GetComponent<Rigidbody>()->set_isKinematic(true);
        // The stretch runs from x 0 to 10.
        volume = MakeVolume<CurveMoveTrigger>("Stretch", Vector3(5, 0, 0), Vector3(10, 4, 4), [](const Ref<CurveMoveTrigger>& v) {
            // Progress 0 to 1 maps to 0 to 2, so target A's x is twice the progress: a girl at x 5
            // is halfway along the stretch and gives 1.
            v->offsetCurveAX = AnimationCurve::Linear(0, 0, 1, 2);
        });
        const Ref<GameObject> avatar = GameObject::Create("Avatar");
        avatar->AddComponent<Camera>();
        avatar->AddComponent<DepthOfFieldEffect>();
        camera = avatar->AddComponent<PairFramingCamera>();
        PlayerAvatarManager::Get()->SetMainAvatar(avatar->AddComponent<PlayerAvatar>());
    }
    // Moves the character before handing out the collider, so a call such as
    // OnTriggerStay(At(girl, 5)) has the new position in place when the volume reads it.
    Ref<Collider> At(const vitalstest::Character& c, float x) {
        c.go->transform()->set_position(Vector3(x, 0, 0));
        return c.go->GetComponent<Collider>();
    }

    Ref<CurveMoveTrigger> volume;
    Ref<PairFramingCamera> camera;
};

TEST_F(CurveMoveTest, ACharacterThatIsNotActiveDrivesNothing) {
    ASSERT_TRUE(manager->GetActiveCharacter() == girl.go);
    // The curve yields 0 to 2 in x, so it cannot produce this 7; a write caused by the fox's
    // messages would show.
    volume->offsetTargetA = Vector3(7, 7, 7);
    volume->OnTriggerEnter(At(fox, 5));
    volume->OnTriggerStay(At(fox, 6));
    EXPECT_FALSE(volume->get_Followed());
    EXPECT_EQ(volume->offsetTargetA, Vector3(7, 7, 7));
    volume->OnTriggerEnter(At(girl, 5));
    volume->OnTriggerStay(At(girl, 5));
    EXPECT_TRUE(volume->get_Followed() == girl.go);
    EXPECT_NEAR(volume->offsetTargetA.x, 1.0f, 1e-5f);
    // The fox at x 9 would give progress 0.9 and a target of 1.8, clearly apart from the 1 the
    // girl left.
    volume->OnTriggerStay(At(fox, 9));
    EXPECT_NEAR(volume->offsetTargetA.x, 1.0f, 1e-5f) << "the other character's progress is not applied";
}

TEST_F(CurveMoveTest, OneKeyCurvesGiveUncomparedDepthTargetsAndStillTheirOffsets) {
    AnimationCurve one;
    one.AddKey(0.0f, 4.0f);
    volume->focusCurve = one;
    volume->dofCurveA = one;
    // A single key holds its value at every progress, so this offset is a plain 4 in y, while the
    // same curve gives the depth targets no value but -1.
    volume->offsetCurveBY = one;
    // The entry's own progress comes before the character is followed: the stay applies it.
    volume->OnTriggerEnter(At(girl, 5));
    volume->OnTriggerStay(At(girl, 5));
    EXPECT_EQ(volume->focusTarget, -1.0f);
    EXPECT_EQ(volume->dofTargetA, -1.0f);
    EXPECT_EQ(volume->dofTargetB, -1.0f) << "no curve at all";
    EXPECT_EQ(volume->offsetTargetB, Vector3(0, 4, 0));
    // At a sixtieth of the gap per frame, a distance of 4 needs about 400 frames to come below
    // 0.005, so 600 leave room to settle.
    Step(600);
    EXPECT_TRUE(volume->get_Settled()) << "the depth of field is not compared";
    EXPECT_EQ(camera->get_ScriptedRotationOffset(), Vector3(0, 4, 0));
}

TEST_F(CurveMoveTest, TheSideLeftByDecidesTheLastProgress) {
    struct Case {
        const char* name;
        float leaveAt;
        bool invert;
        float applied;
    };
    // One volume serves the four rows, so each exit must drop the followed character or the next
    // row's enter would not start afresh.
    for (const Case& c : {Case{"low side", -1.0f, false, 0.0f}, Case{"low side inverted", -1.0f, true, 1.0f},
                          Case{"high side", 11.0f, false, 1.0f}, Case{"high side inverted", 11.0f, true, 1.0f}}) {
        volume->invertProgress = c.invert;
        volume->OnTriggerEnter(At(girl, 5));
        ASSERT_TRUE(volume->get_Followed() == girl.go) << c.name;
        volume->OnTriggerExit(At(girl, c.leaveAt));
        // Leaving at x -1 is progress 0 and gives 0; inverted it is progress 1 and gives 2. x 11
        // gives the reverse.
        EXPECT_NEAR(volume->offsetTargetA.x, 2.0f * c.applied, 1e-5f) << c.name;
        EXPECT_FALSE(volume->get_Followed()) << c.name;
        EXPECT_TRUE(CurveMoveTrigger::get_Current() == volume) << c.name;
    }
}

TEST_F(CurveMoveTest, TheVectorsEaseBySixtiethsAndSnapWithinTheGrid) {
    volume->OnTriggerEnter(At(girl, 5));
    volume->OnTriggerStay(At(girl, 5));
    ASSERT_NEAR(volume->offsetTargetA.x, 1.0f, 1e-5f);
    // Starts the easing from a known zero, which the recurrence in the loop below takes as its
    // first value.
    camera->SetScriptedOffsets(Vector3::zero, Vector3::zero, Vector3::zero);
    float expected = 0.0f;
    int frames = 0;
    // The frame limit ends the loop even if the offsets never settle; the range check on frames
    // then fails the test.
    while (!volume->get_Settled() && frames < 1000) {
        Step(1, 1.0f / 60.0f);
        ++frames;
        const float x = camera->get_ScriptedPositionOffset().x;
        // The snap departs from the recurrence, so the loop leaves before comparing that frame.
        if (x == 1.0f) break;
        // The gap of 1 closes by a sixtieth per frame: 0.0167 after the first, 0.0331 after the
        // second.
        expected += (1.0f - expected) / 60.0f;
        ASSERT_NEAR(x, expected, 1e-4f) << "frame " << frames;
    }
    EXPECT_EQ(camera->get_ScriptedPositionOffset().x, 1.0f) << "set exactly once within the grid";
    // (59/60)^n falls below 0.005 after about 316 frames.
    EXPECT_GT(frames, 300);
    EXPECT_LT(frames, 330);
    Step();
    EXPECT_TRUE(volume->get_Settled());
}

}  // namespace
