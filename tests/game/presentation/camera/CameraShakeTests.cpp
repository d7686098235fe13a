/*
 * Runs a shake on one object that also carries the framing camera and the shot, and reads back the
 * offsets the shake writes to both. A test starts a curve with Play, advances frames with Step,
 * then checks whether the shake still runs and what the offsets hold. The curve's last key sets
 * how long a shake lasts, and a paused game holds the offsets until play resumes.
 */
#include "game/presentation/camera/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class CameraShakeTest : public testsupport::EngineTest {
protected:
    // Has to equal the frame length Step() uses by default, because the elapsed time summed from
    // it is compared with the curve's last key.
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        EngineTest::SetUp();
        const Ref<GameObject> rig = GameObject::Create("Rig");
        framing = rig->AddComponent<PairFramingCamera>();
        shot = rig->AddComponent<CameraShot>();
        shake = rig->AddComponent<CameraShake>();
    }
    // The framing camera's two offsets and the shot's two.
    float OffsetSum() const {
        // Magnitudes are never negative, so a sum of zero means that each of the four offsets is
        // zero.
        return framing->get_ShakePositionOffset().magnitude() + framing->get_ShakeLookOffset().magnitude() +
               shot->get_ShakePositionOffset().magnitude() + shot->get_ShakeRotationOffset().magnitude();
    }
    Ref<PairFramingCamera> framing;
    Ref<CameraShot> shot;
    Ref<CameraShake> shake;
};

TEST_F(CameraShakeTest, StopsAtTheLastKeyWithTheOffsetsZeroed) {
    shake->Play(AnimationCurve::Linear(0, 1, 0.5f, 1));
    Step();
    EXPECT_TRUE(shake->get_IsShaking());
    EXPECT_GT(framing->get_ShakePositionOffset().magnitude() + framing->get_ShakeLookOffset().magnitude(), 0.0f);
    // 1 + 27 frames are 28/60 = 0.467 s, short of the last key at 0.5 s; the 3 frames further down
    // make 31/60 = 0.517 s, past it.
    Step(27);
    EXPECT_TRUE(shake->get_IsShaking()) << "until 0.5 s";
    Step(3);
    EXPECT_FALSE(shake->get_IsShaking());
    // An ended shake reports -1, not the 0.5 it ran with.
    EXPECT_FLOAT_EQ(shake->get_Duration(), -1.0f);
    EXPECT_EQ(framing->get_ShakePositionOffset(), Vector3());
    EXPECT_EQ(framing->get_ShakeLookOffset(), Vector3());
}

TEST_F(CameraShakeTest, AnEmptyCurveUsesTheDefaultAndWithoutOneNothingStarts) {
    shake->Play(AnimationCurve());
    EXPECT_FALSE(shake->get_IsShaking());
    // The last key's time, 0.25, becomes the duration checked below.
    shake->defaultCurve = AnimationCurve::Linear(0, 1, 0.25f, 0);
    shake->Play(AnimationCurve());
    EXPECT_TRUE(shake->get_IsShaking());
    EXPECT_FLOAT_EQ(shake->get_Duration(), 0.25f);
}

TEST_F(CameraShakeTest, APausedGameKeepsTheOffsets) {
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    shake->Play(AnimationCurve::Linear(0, 1, 2, 1));
    Step();
    manager->set_StateDirect(PlayState::Paused);  // paused
    const Vector3 held = framing->get_ShakePositionOffset();
    Step(3);
    EXPECT_EQ(framing->get_ShakePositionOffset(), held);
    manager->set_StateDirect(PlayState::Playing);
    Step();
    // The curve is flat at 1, so the new offset comes from the shake moving on and not from a
    // change in strength.
    EXPECT_NE(framing->get_ShakePositionOffset(), held);
}

// The shake ends on the first frame whose elapsed time reaches the curve's last key; from that
// frame on all four offsets are zero. Until then the shot gets the framing camera's position
// offset and the look offset as its rotation.
TEST_F(CameraShakeTest, TheShotGetsTheOffsetsTooAndAllFourEndOnTheFirstFrameAtTheLastKey) {
    shake->Play(AnimationCurve::Linear(0, 1, 0.5f, 1));
    float elapsed = 0.0f;
    while (true) {
        Step();
        elapsed += kFrame;
        if (!shake->get_IsShaking()) break;
        // Bounds the loop, so a shake that never ends fails here and does not hang the run.
        ASSERT_LT(elapsed, 1.0f);
        EXPECT_EQ(shot->get_ShakePositionOffset(), framing->get_ShakePositionOffset());
        EXPECT_EQ(shot->get_ShakeRotationOffset(), framing->get_ShakeLookOffset());
        EXPECT_LT(elapsed, 0.5f + 1e-3f) << "still shaking after the last key";
    }
    EXPECT_GT(elapsed, 0.5f - 1e-3f);
    EXPECT_LT(elapsed, 0.5f + kFrame + 1e-3f);
    // The curve is still 1 at its last key, so an exact zero shows that the offsets are reset and
    // do not fade out.
    EXPECT_EQ(OffsetSum(), 0.0f);
    Step(3);
    EXPECT_EQ(OffsetSum(), 0.0f);
}

TEST_F(CameraShakeTest, APausedGameFreezesTheShotsOffsetsToo) {
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    shake->Play(AnimationCurve::Linear(0, 1, 2, 1));
    Step();
    manager->set_StateDirect(PlayState::Paused);
    const Vector3 position = shot->get_ShakePositionOffset(), rotation = shot->get_ShakeRotationOffset();
    // With zero offsets the comparisons after the pause would pass without proving anything.
    ASSERT_GT(position.magnitude(), 0.0f);
    Step(3);
    EXPECT_EQ(shot->get_ShakePositionOffset(), position);
    EXPECT_EQ(shot->get_ShakeRotationOffset(), rotation);
    manager->set_StateDirect(PlayState::Playing);
}

}  // namespace
