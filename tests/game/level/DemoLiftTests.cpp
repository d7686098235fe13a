// The demo's lift carries a rider over its whole swing: the girl put on its floor stays linked
// to it and keeps her place on it, in the transforms and in the picture, while the ledge
// thrower's stones fly at her (one that meets her on the floor must not leave her behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/props/BallisticLauncher.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr float kFloorTop = 0.5f;

class DemoLiftTest : public demotest::DemoLevelTest {
protected:
    // Where the picture shows the renderers now: the box of the pixels that change without them.
    struct Painted {
        int left = kWidth, right = -1, top = kHeight, bottom = -1;
        bool Seen() const { return right >= left; }
        float CentreX() const { return 0.5f * float(left + right); }
    };
    static Painted PaintedBox(const std::vector<Ref<Renderer>>& renderers) {
        const SideView::Image with = SideView::Render(kWidth, kHeight);
        std::vector<Ref<Renderer>> hidden;
        for (const Ref<Renderer>& r : renderers)
            if (r && r->enabled()) {
                r->set_enabled(false);
                hidden.push_back(r);
            }
        const SideView::Image without = SideView::Render(kWidth, kHeight);
        for (const Ref<Renderer>& r : hidden) r->set_enabled(true);
        Painted box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 a = with.GetPixel(x, y), b = without.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }
};

TEST_F(DemoLiftTest, TheGirlOnTheLiftStaysOnItAndMovesWithItOverAWholeSwing) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    JoinPad();
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    ASSERT_TRUE(girl);
    const Ref<game::CharacterAnimBase> controller = girl->GetComponent<game::CharacterAnimBase>();
    const Ref<GameObject> platform = GameObject::Find("Lift Platform");
    ASSERT_TRUE(controller && platform);
    const Ref<game::AutoparentCharacter> volume = platform->GetComponent<game::AutoparentCharacter>();
    const Ref<Renderer> floorRenderer = platform->GetComponent<Renderer>();
    ASSERT_TRUE(floorRenderer) << "the dressing draws the floor";
    const Ref<GameObject> thrower = GameObject::Find("Ledge Thrower");
    const Ref<game::BallisticLauncher> launcher = thrower ? thrower->GetComponent<game::BallisticLauncher>() : Ref<game::BallisticLauncher>();
    ASSERT_TRUE(launcher);
    // A stone that struck her stays in her until it goes.
    const auto stoneInHer = [&] {
        for (const Ref<game::ThrownProjectile>& p : Object::FindObjectsOfType<game::ThrownProjectile>())
            if (p && p->transform()->IsChildOf(girl->transform())) return true;
        return false;
    };
    const auto x = [](const Ref<GameObject>& go) { return go->transform()->position().x; };

    // On at its west end, a little east of the floor's middle, standing still.
    ASSERT_TRUE(StepUntil([&] { return x(platform) < 12.1f; }, 600));
    PlaceCharacter(girl, Vector3(x(platform) + 0.3f, kFloorTop + 0.1f, 0));
    ASSERT_TRUE(StepUntil([&] { return controller->get_CurrentPlatform() == volume && controller->get_GroundParent() == platform; }, 60));
    Step(30);
    const float place = x(girl) - x(platform);
    float west = x(platform), east = x(platform);
    bool pictured = false;
    int struckFrames = 0;
    float paintedPlace = 0.0f;
    // A whole swing (6 s) and a bit after the camera framed her: east to its far end and back.
    for (int frame = 0; frame < 540; ++frame) {
        Step();
        SCOPED_TRACE(::testing::Message() << "frame " << frame << ", lift at " << x(platform));
        west = std::min(west, x(platform));
        east = std::max(east, x(platform));
        ASSERT_TRUE(launcher->get_Active()) << "the ledge thrower lobs at her all along";
        if (stoneInHer()) ++struckFrames;
        ASSERT_TRUE(controller->get_CurrentPlatform() == volume) << "linked to the lift";
        ASSERT_TRUE(girl->transform()->IsChildOf(platform->transform())) << "carried by its floor";
        ASSERT_NEAR(x(girl) - x(platform), place, 0.05f) << "keeps her place on the floor";
        ASSERT_NEAR(girl->transform()->position().y, kFloorTop, 0.06f) << "on the floor, not through it";
        if (frame < 150 || frame % 25 != 0) continue;
        // The picture: her feet on the floor's top and her place along it as it was.
        std::vector<Ref<Renderer>> hers;
        for (const Ref<Renderer>& r : girl->GetComponentsInChildren<Renderer>(false)) hers.push_back(r);
        const Painted her = PaintedBox(hers), floor = PaintedBox({floorRenderer});
        ASSERT_TRUE(her.Seen() && floor.Seen()) << "her " << her.left << ".." << her.right << " floor " << floor.left << ".." << floor.right;
        EXPECT_NEAR(her.bottom, floor.top, 3) << "painted standing on the floor";
        if (!pictured) paintedPlace = her.CentreX() - floor.CentreX();
        pictured = true;
        EXPECT_NEAR(her.CentreX() - floor.CentreX(), paintedPlace, 3.0f) << "painted where she was on it";
    }
    EXPECT_LT(west, 12.05f);
    EXPECT_GT(east, 12.9f) << "the swing reached its east end";
    EXPECT_GT(struckFrames, 0) << "a stone struck her on the lift and she rode on with it";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoLiftTest, PressingUpOnTheLiftSendsItAlongItsRisingRouteAndDownBringsItBack) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    // As the program runs it, a physics step each frame: the junction hears a press in the
    // physics step after the frame it came in.
    Time::set_fixedDeltaTime(1.0f / 60.0f);
    JoinPad();
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    ASSERT_TRUE(girl);
    const Ref<game::CharacterAnimBase> controller = girl->GetComponent<game::CharacterAnimBase>();
    const Ref<GameObject> lift = GameObject::Find("Lift"), platform = GameObject::Find("Lift Platform");
    const Ref<GameObject> level = GameObject::Find("Lift Route Level"), up = GameObject::Find("Lift Route Up");
    ASSERT_TRUE(controller && lift && platform && level && up);
    const Ref<game::BezierPathLink> link = lift->GetComponent<game::BezierPathLink>();
    const Ref<Renderer> floorRenderer = platform->GetComponent<Renderer>();
    ASSERT_TRUE(link && floorRenderer);
    const auto onRoute = [&](const Ref<GameObject>& route) { return link->get_Path().SameHandle(route->GetComponent<game::BezierPath>()); };
    ASSERT_TRUE(onRoute(level));
    const auto pos = [](const Ref<GameObject>& go) { return go->transform()->position(); };
    // The picture's row of a height at the floor's x (the camera follows her).
    const auto rowOf = [&](float y) {
        const Vector3 at = Camera::main()->WorldToScreenPoint(Vector3(pos(platform).x, y, 0));
        return float(kHeight) - at.y * float(kHeight) / float(Screen::height());
    };
    // How far above the ledge's height the floor's top is painted, in units, against where it
    // was painted level (`levelOffset`: its painted top's rows below the row of that height).
    float levelOffset = 0.0f;
    const auto paintedRise = [&] {
        const Painted floor = PaintedBox({floorRenderer});
        if (!floor.Seen()) return -100.0f;
        return (rowOf(kFloorTop) + levelOffset - float(floor.top)) / (rowOf(kFloorTop) - rowOf(kFloorTop + 1.0f));
    };
    const auto herFeetOnTheFloor = [&] {
        std::vector<Ref<Renderer>> hers;
        for (const Ref<Renderer>& r : girl->GetComponentsInChildren<Renderer>(false)) hers.push_back(r);
        const Painted her = PaintedBox(hers), floor = PaintedBox({floorRenderer});
        return her.Seen() && floor.Seen() && std::abs(her.bottom - floor.top) <= 3;
    };
    const auto pushStick = [&](float y) {  // the pad's y axis points down
        input->SetJoystickAxis(1, 1, y);
        Step(2);
        input->SetJoystickAxis(1, 1, 0.0f);
        Step(2);
    };

    // On at its west end, facing east (the way she rides: it keeps the route).
    ASSERT_TRUE(StepUntil([&] { return pos(platform).x < 12.1f; }, 600));
    PlaceCharacter(girl, Vector3(pos(platform).x + 0.3f, kFloorTop + 0.1f, 0));
    controller->SetFacing(0);
    ASSERT_TRUE(StepUntil([&] { return controller->get_GroundParent() == platform; }, 60));
    // A swing on the level route first, while the camera frames her; then back at the west end.
    ASSERT_TRUE(StepUntil([&] { return pos(platform).x > 12.9f; }, 400));
    EXPECT_NEAR(pos(platform).y, kFloorTop - 0.15f, 0.01f) << "the level route keeps it level";
    ASSERT_TRUE(StepUntil([&] { return pos(platform).x < 12.1f; }, 400));
    const Painted floorAtLevel = PaintedBox({floorRenderer});
    ASSERT_TRUE(floorAtLevel.Seen());
    levelOffset = float(floorAtLevel.top) - rowOf(kFloorTop);
    EXPECT_TRUE(herFeetOnTheFloor());
    pushStick(-1.0f);
    ASSERT_TRUE(onRoute(up)) << "up in the lift: the rising route";

    // It rises as it goes east and she rides up with it, painted on its floor.
    ASSERT_TRUE(StepUntil([&] { return pos(platform).x > 12.9f; }, 400));
    EXPECT_TRUE(onRoute(up)) << "facing east keeps the route";
    EXPECT_TRUE(girl->transform()->IsChildOf(platform->transform()));
    EXPECT_GT(pos(platform).y, 1.4f);
    EXPECT_NEAR(paintedRise(), 1.2f, 0.15f) << "painted 1.2 above the ledge";
    demotest::DumpPicture("lift-up-route", SideView::Render(kWidth, kHeight));
    EXPECT_TRUE(herFeetOnTheFloor());

    // Down sends it back along the level route.
    pushStick(1.0f);
    EXPECT_TRUE(onRoute(level));
    Step(60);
    EXPECT_NEAR(paintedRise(), 0.0f, 0.1f) << "back at the ledge's height";
    EXPECT_TRUE(herFeetOnTheFloor());
    EXPECT_TRUE(girl->transform()->IsChildOf(platform->transform()));
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoLiftTest, WithAPhysicsStepLongerThanTheFrameNoPressOnTheLiftIsLost) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    // A physics step of 0.02 s under frames of 1/60 s: about one frame in six has none.
    Time::set_fixedDeltaTime(0.02f);
    JoinPad();
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    ASSERT_TRUE(girl);
    const Ref<game::CharacterAnimBase> controller = girl->GetComponent<game::CharacterAnimBase>();
    const Ref<GameObject> lift = GameObject::Find("Lift"), platform = GameObject::Find("Lift Platform");
    const Ref<GameObject> level = GameObject::Find("Lift Route Level"), up = GameObject::Find("Lift Route Up");
    ASSERT_TRUE(controller && lift && platform && level && up);
    const Ref<game::BezierPathLink> link = lift->GetComponent<game::BezierPathLink>();
    const auto onRoute = [&](const Ref<GameObject>& route) { return link->get_Path().SameHandle(route->GetComponent<game::BezierPath>()); };
    ASSERT_TRUE(StepUntil([&] { return platform->transform()->position().x < 12.1f; }, 600));
    PlaceCharacter(girl, Vector3(platform->transform()->position().x + 0.3f, kFloorTop + 0.1f, 0));
    controller->SetFacing(0);
    ASSERT_TRUE(StepUntil([&] { return controller->get_GroundParent() == platform; }, 60));
    // Up and down in turn, each a single frame's push, 7 frames apart: over six presses every
    // phase of the physics steps (5 to 6 frames) comes once.
    int lost = 0;
    for (int press = 0; press < 12; ++press) {
        const bool pressUp = press % 2 == 0;
        input->SetJoystickAxis(1, 1, pressUp ? -1.0f : 1.0f);  // the pad's y axis points down
        Step();
        input->SetJoystickAxis(1, 1, 0.0f);
        Step(6);
        if (!onRoute(pressUp ? up : level)) ++lost;
    }
    EXPECT_EQ(lost, 0) << "every press switches the route";
    EXPECT_TRUE(girl->transform()->IsChildOf(platform->transform())) << "she rode on";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
