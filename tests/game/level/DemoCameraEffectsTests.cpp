// The demo's gate camera: once the gate opens, the camera frames it while it rises and shakes
// when it stops; the gate scene flies it to the gate shot camera and back to the framing camera.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameRoot.h"
#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/state/GameStateVariables.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Ref;
using engine::SceneManager;

// Opens the demo's gate by writing its state variable, then steps frames and checks the camera
// behaviour that follows. The camera components sit on the active avatar, which exists here once a
// level is loaded and a pad has joined, so both tests start in that order. One test follows the
// framing camera's extra targets and the shake; the other follows the shot's two flights and who
// drives the camera meanwhile. Timings are counted in steps, 60 to the second.
class DemoCameraEffectsTest : public demotest::DemoLevelTest {};

TEST_F(DemoCameraEffectsTest, TheOpeningGateIsFramedAndTheCameraShakesWhenItStops) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    JoinPad();
    const Ref<GameObject> avatar = game::PlayerAvatarManager::Get()->ActiveAvatar();
    ASSERT_TRUE(avatar);
    const Ref<game::PairFramingCamera> framing = avatar->GetComponent<game::PairFramingCamera>();
    const Ref<game::CameraShake> shake = avatar->GetComponent<game::CameraShake>();
    const Ref<GameObject> point = GameObject::Find("Gate Framing Point");
    ASSERT_TRUE(framing && shake && point);
    // The steps before the gate opens give a baseline: neither the extra target nor the shake may
    // come from merely loading the level.
    Step(30);
    EXPECT_FALSE(framing->HasExtraTarget(point));
    EXPECT_FALSE(shake->get_IsShaking());

    game::GameStateVariables::FindInRoot()->SetInt("gate.open", 1, false);
    Step(5);
    // While the gate rises the framed point travels toward it.
    EXPECT_FALSE(framing->HasExtraTarget(point));
    // The one extra target is a separate object, not the point itself, and the assert also guards
    // the index into the list below.
    ASSERT_EQ(framing->get_ExtraTargets().size(), 1u) << "the travelling proxy";
    const float startDistance = Vector3::Distance(framing->get_ExtraTargets()[0]->transform()->position(), point->transform()->position());
    Step(90);
    const float midDistance = Vector3::Distance(framing->get_ExtraTargets()[0]->transform()->position(), point->transform()->position());
    EXPECT_LT(midDistance, startDistance);
    EXPECT_FALSE(shake->get_IsShaking()) << "not before the gate stops";

    int frames = 0;
    // The cap keeps a gate that never finishes from hanging the test: 120 more steps would give 95
    // + 120 = 215, which fails the check below.
    while (!framing->HasExtraTarget(point) && frames < 120) {
        Step();
        ++frames;
    }
    // The 95 is the 5 + 90 steps already taken since the variable was set, so the loop must take
    // 82 to 88 more.
    EXPECT_NEAR(95 + frames, 180, 3) << "framed when the gate stops, 3.0 s after it opened";
    EXPECT_EQ(framing->get_ExtraTargets().size(), 1u) << "the proxy left";
    Step();
    EXPECT_TRUE(shake->get_IsShaking()) << "and the camera shakes";
    // Summing both magnitudes lets either offset alone satisfy the check.
    EXPECT_GT(framing->get_ShakePositionOffset().magnitude() + framing->get_ShakeLookOffset().magnitude(), 0.0f);
    Step(60);
    EXPECT_FALSE(shake->get_IsShaking());
}

TEST_F(DemoCameraEffectsTest, TheGateSceneFliesTheCameraToTheGateAndBack) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    JoinPad();
    const Ref<GameObject> avatar = game::PlayerAvatarManager::Get()->ActiveAvatar();
    ASSERT_TRUE(avatar);
    const Ref<game::PairFramingCamera> framing = avatar->GetComponent<game::PairFramingCamera>();
    const Ref<game::CameraShot> shot = avatar->GetComponent<game::CameraShot>();
    const Ref<GameObject> pose = GameObject::Find("Gate Shot Camera");
    ASSERT_TRUE(framing && shot && pose);
    EXPECT_FALSE(pose->GetComponent<engine::Camera>()->enabled()) << "the template never draws";
    Step(30);
    EXPECT_FALSE(shot->get_IsPlaying());

    game::GameStateVariables::FindInRoot()->SetInt("gate.open", 1, false);
    ASSERT_TRUE(StepUntil([&] { return shot->get_IsPlaying(); }, 600)) << "the gate scene plays 7 s after the gate opened";
    EXPECT_EQ(shot->get_Mode(), 2);
    EXPECT_TRUE(framing->get_ComputeOnly()) << "the shot owns the camera";
    // Waiting for the end of the first flight before waiting for a new start keeps the two flights
    // apart.
    ASSERT_TRUE(StepUntil([&] { return !shot->get_IsPlaying(); }, 120));
    EXPECT_LT(engine::Vector3::Distance(avatar->transform()->position(), pose->transform()->position()), 0.05f) << "at the gate";
    EXPECT_NEAR(avatar->GetComponent<engine::Camera>()->fieldOfView(), 45.0f, 0.5f);

    ASSERT_TRUE(StepUntil([&] { return shot->get_IsPlaying(); }, 60)) << "the way back";
    EXPECT_EQ(shot->get_Mode(), 0);
    ASSERT_TRUE(StepUntil([&] { return !shot->get_IsPlaying(); }, 120));
    EXPECT_FALSE(framing->get_ComputeOnly()) << "the framing camera drives again";
    // The avatar's transform is compared with the position the framing camera computes, so the
    // return must end without a visible gap between them.
    EXPECT_LT(engine::Vector3::Distance(avatar->transform()->position(), framing->get_CameraPosition()), 0.05f);
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error) + engine::Debug::CountOf(engine::LogType::Exception), 0);
}

}  // namespace
