// The demo's gate camera: once the gate opens, the camera frames it while it rises and shakes
// when it stops.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/state/GameStateVariables.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Ref;
using engine::SceneManager;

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
    Step(30);
    EXPECT_FALSE(framing->HasExtraTarget(point));
    EXPECT_FALSE(shake->get_IsShaking());

    game::GameStateVariables::FindInRoot()->SetInt("gate.open", 1, false);
    Step(5);
    // While the gate rises the framed point travels toward it.
    EXPECT_FALSE(framing->HasExtraTarget(point));
    ASSERT_EQ(framing->get_ExtraTargets().size(), 1u) << "the travelling proxy";
    const float startDistance = Vector3::Distance(framing->get_ExtraTargets()[0]->transform()->position(), point->transform()->position());
    Step(90);
    const float midDistance = Vector3::Distance(framing->get_ExtraTargets()[0]->transform()->position(), point->transform()->position());
    EXPECT_LT(midDistance, startDistance);
    EXPECT_FALSE(shake->get_IsShaking()) << "not before the gate stops";

    int frames = 0;
    while (!framing->HasExtraTarget(point) && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(95 + frames, 180, 3) << "framed when the gate stops, 3.0 s after it opened";
    EXPECT_EQ(framing->get_ExtraTargets().size(), 1u) << "the proxy left";
    Step();
    EXPECT_TRUE(shake->get_IsShaking()) << "and the camera shakes";
    EXPECT_GT(framing->get_ShakePositionOffset().magnitude() + framing->get_ShakeLookOffset().magnitude(), 0.0f);
    Step(60);
    EXPECT_FALSE(shake->get_IsShaking());
}

}  // namespace
