// The demo's gameplay camera: it frames the girl and the fox together, and when they walk apart
// they meet the screen edges, which hold them in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "demo/DemoCameraRig.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "support/RootServices.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::SideView;
using engine::Vector2;
using engine::Vector3;

class DemoFramingTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        camera = game::PlayerAvatarManager::Get()->ActiveCamera();
        ASSERT_TRUE(girl && fox && camera);
        framing = camera->GetComponent<game::PairFramingCamera>();
        ASSERT_TRUE(framing);
        testsupport::Bus()->AddListener(
            game::GameEventHandler([this](game::GameEventId, Ref<GameObject>, game::GameEventArgs* args) {
                if (auto* e = dynamic_cast<game::ScreenEdgeEventArgs*>(args))
                    edges.push_back({e->get_Character() ? e->get_Character()->name() : "", e->get_Direction()});
            }),
            game::GameEventId::ScreenEdgeLockChanged);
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

// The scene's camera holds the characters at the screen edges. The fox waits at the helper yard's
// help spot (its hint volume keeps it there while the girl is far); the girl walks west away from
// it until the left edge holds her, and both stay in the picture all the while.
TEST_F(DemoFramingTest, TheGirlWalkingAwayFromTheFoxWaitingAtTheHelpSpotIsHeldAtTheEdge) {
    ASSERT_TRUE(camera->GetComponent<game::DemoCameraRig>()->screenEdgeHolds) << "the scene switches the holds on";
    const Ref<game::CompanionAI> ai = fox->GetComponent<game::CompanionAI>();
    ASSERT_TRUE(ai);
    PlaceCharacter(girl, demotest::Place("Helper Yard Area/By Plate B"));
    PlaceCharacter(fox, demotest::Place("Helper Yard Area/Help Spot Stand"));
    ai->set_IsActive(true);
    ASSERT_TRUE(StepUntil([&] { return ai->IsInWaitState(); }, 60)) << "the fox takes the spot";
    ASSERT_TRUE(StepUntil([&] { return OnScreen(girl) && OnScreen(fox); }, 300)) << "the camera came over";
    Step(120);
    ASSERT_TRUE(framing->get_HorizontalEdgeLock());
    const float foxPlace = fox->transform()->position().x;
    edges.clear();
    input->SetJoystickAxis(1, 0, -1.0f);
    int frame = 0;
    for (; frame < 600 && !Held(girl, Vector2(-1, 0)); ++frame) {
        Step();
        ASSERT_TRUE(OnScreen(girl)) << "frame " << frame;
        ASSERT_TRUE(OnScreen(fox)) << "frame " << frame;
    }
    ASSERT_TRUE(Held(girl, Vector2(-1, 0))) << "the girl reached the left edge at " << girl->transform()->position().x;
    EXPECT_TRUE(ai->IsInWaitState()) << "the fox still waits";
    // Still pressing west: the edge keeps her in view, and the fox where it waits.
    const float heldAt = girl->transform()->position().x;
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_TRUE(OnScreen(girl)) << "after the hold, frame " << i;
        ASSERT_TRUE(OnScreen(fox)) << "after the hold, frame " << i;
    }
    EXPECT_TRUE(framing->IsAnyEdgeHeld());
    EXPECT_NEAR(girl->transform()->position().x, heldAt, 0.5f) << "the edge stops her";
    EXPECT_NEAR(fox->transform()->position().x, foxPlace, 0.3f);
    input->SetJoystickAxis(1, 0, 0.0f);
}

// The fitter's bars in the picture: black bands that the bar camera draws over the main
// camera's view, each an eighth of the height on 4:3, an eighteenth of the width on 2:1; none
// on 16:9.
TEST_F(DemoFramingTest, ThePictureShowsTheBarsTheScreenNeeds) {
    struct Case {
        int width, height;
        int bar;  // pixels: letterbox height, or pillarbox width when negative
    } cases[] = {{1024, 576, 0}, {1024, 768, 96}, {1152, 576, -64}};
    const Color32 black(0, 0, 0, 255);
    auto column = [](const SideView::Image& img, int x, Color32 c) {
        for (int y = 0; y < img.height; y += 7)
            if (img.GetPixel(x, y) != c) return false;
        return true;
    };
    auto row = [](const SideView::Image& img, int y, Color32 c) {
        for (int x = 0; x < img.width; x += 7)
            if (img.GetPixel(x, y) != c) return false;
        return true;
    };
    // The cameras' picture: the interface painted over it may cover a bar.
    SideView::set_uiLayer(false);
    for (const Case& k : cases) {
        engine::DeviceProfile screen = engine::DeviceProfile::Desktop();
        screen.screenWidth = k.width;
        screen.screenHeight = k.height;
        engine::SystemInfo::SetProfile(screen);
        Step();
        const SideView::Image& img = SideView::Render(k.width, k.height);
        const std::string name = std::to_string(k.width) + "x" + std::to_string(k.height);
        if (k.bar > 0) {
            for (int y : {0, k.bar - 2}) {
                EXPECT_TRUE(row(img, y, black)) << name << " top bar, row " << y;
                EXPECT_TRUE(row(img, k.height - 1 - y, black)) << name << " bottom bar, row " << y;
            }
            EXPECT_FALSE(row(img, k.bar + 2, black)) << name << " below the top bar";
            EXPECT_FALSE(column(img, 0, black)) << name << " no pillars";
        } else if (k.bar < 0) {
            for (int x : {0, -k.bar - 2}) {
                EXPECT_TRUE(column(img, x, black)) << name << " left bar, column " << x;
                EXPECT_TRUE(column(img, k.width - 1 - x, black)) << name << " right bar, column " << x;
            }
            EXPECT_FALSE(column(img, -k.bar + 2, black)) << name << " right of the left bar";
            EXPECT_FALSE(row(img, 0, black)) << name << " no letterbox";
        } else {
            EXPECT_FALSE(row(img, 0, black)) << name;
            EXPECT_FALSE(column(img, 0, black)) << name;
        }
    }
}

}  // namespace
