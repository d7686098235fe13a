// The demo's gameplay camera: it frames the girl and the fox together, and when they walk apart
// they meet the screen edges, which hold them in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/level/DemoCameraRig.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::Vector2;
using engine::Vector3;

class DemoFramingTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterObject(game::GameManager::kGirl);
        fox = game::CharacterLookup::GetCharacterObject(game::GameManager::kFox);
        camera = game::PlayerAvatarManager::Get()->ActiveCamera();
        ASSERT_TRUE(girl && fox && camera);
        framing = camera->GetComponent<game::PairFramingCamera>();
        ASSERT_TRUE(framing);
        game::EventManager::Get()->AddListener(
            game::GameEventHandler([this](game::GameEventId, Ref<GameObject>, game::GameEventArgs* args) {
                if (auto* e = dynamic_cast<game::ScreenEdgeEventArgs*>(args))
                    edges.push_back({e->get_Character() ? e->get_Character()->name() : "", e->get_Direction()});
            }),
            game::GameEventId(game::ScreenEdgeEventArgs::kEvent));
    }
    bool OnScreen(const Ref<GameObject>& character) const {
        const Vector3 v = camera->WorldToViewportPoint(character->transform()->position());
        return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
    }
    bool Held(const Ref<GameObject>& character, const Vector2& direction) const {
        for (const auto& [who, d] : edges)
            if (who == character->name() && d == direction) return true;
        return false;
    }

    Ref<GameObject> girl, fox;
    Ref<engine::Camera> camera;
    Ref<game::PairFramingCamera> framing;
    std::vector<std::pair<std::string, Vector2>> edges;
};

TEST_F(DemoFramingTest, WalkingAwayFromAWaitingFoxEndsInTheScreenEdgeHold) {
    EXPECT_TRUE(OnScreen(girl));
    EXPECT_TRUE(OnScreen(fox));
    // The screen edges hold the characters once the rig lets them.
    camera->GetComponent<game::DemoCameraRig>()->screenEdgeHolds = true;
    framing->set_HorizontalEdgeLock(true);
    framing->set_VerticalEdgeLock(true);
    // A narrow frame, so that the edges come within the west ground: the fox waits between the
    // step and the gap, the girl walks west toward the wall.
    framing->minFrameWidth = framing->maxFrameWidth = 4.0f;
    const Vector3 foxPlace(2.0f, fox->transform()->position().y, 0.0f);
    auto holdFox = [&] { fox->transform()->set_position(Vector3(foxPlace.x, fox->transform()->position().y, 0.0f)); };
    for (int frame = 0; frame < 240; ++frame) {
        holdFox();
        Step();
    }
    ASSERT_TRUE(OnScreen(girl));
    ASSERT_TRUE(OnScreen(fox)) << "the camera took the fox in";
    edges.clear();
    input->SetJoystickAxis(1, 0, -1.0f);
    int frame = 0;
    for (; frame < 600 && !Held(girl, Vector2(-1, 0)); ++frame) {
        holdFox();
        Step();
        ASSERT_TRUE(OnScreen(girl)) << "frame " << frame;
        ASSERT_TRUE(OnScreen(fox)) << "frame " << frame;
    }
    EXPECT_TRUE(Held(girl, Vector2(-1, 0))) << "the girl reached the left edge";
    // Still pressing west: the edge keeps her in view.
    for (int i = 0; i < 30; ++i) {
        holdFox();
        Step();
        ASSERT_TRUE(OnScreen(girl)) << "after the hold, frame " << i;
        ASSERT_TRUE(OnScreen(fox)) << "after the hold, frame " << i;
    }
    EXPECT_TRUE(framing->IsAnyEdgeHeld());
    input->SetJoystickAxis(1, 0, 0.0f);
}

TEST_F(DemoFramingTest, TheFitterUnderTheCameraFitsAFourByThreeScreen) {
    const Ref<game::ScreenAspectFitter> fitter = camera->GetComponentInChildren<game::ScreenAspectFitter>(true);
    ASSERT_TRUE(fitter);
    const float base = framing->get_BaseFieldOfView();
    engine::DeviceProfile square = engine::DeviceProfile::Desktop();
    square.screenWidth = 1024;
    square.screenHeight = 768;
    engine::SystemInfo::SetProfile(square);
    Step();
    EXPECT_NEAR(camera->fieldOfView(), base * 768.0f / 1024.0f * 1.7777778f, 1e-3f);
    EXPECT_NEAR(fitter->get_BarSizes().y, 96.0f, 0.5f) << "a letterbox bar of an eighth of the height";
    EXPECT_TRUE(OnScreen(girl));
    EXPECT_TRUE(OnScreen(fox));
}

// The window's push is shared by every zone: a level loaded again after the girl walked off must
// start framed where its characters stand, not where the last level's push pointed, nor (while
// the new zones have no window yet) at the world's origin.
TEST_F(DemoFramingTest, ALevelLoadedAgainStartsFramedOnItsCharacters) {
    input->SetJoystickAxis(1, 0, 1.0f);
    Step(90);
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_GT(game::CameraZone::PushTarget.x, 0.3f) << "walking east pushes the frame east";
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    const Ref<GameObject> reloaded = GameObject::Find("Main Camera");
    ASSERT_TRUE(reloaded);
    const Vector3 home = reloaded->transform()->position();
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_NEAR(reloaded->transform()->position().x, home.x, 0.1f) << "frame " << frame;
    }
}

}  // namespace
