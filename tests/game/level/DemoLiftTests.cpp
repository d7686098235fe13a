// The demo's lift carries a rider over its whole swing: the girl put on its floor stays linked
// to it and keeps her place on it, in the transforms and in the picture, while the ledge
// thrower's stones fly at her (one that meets her on the floor must not leave her behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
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
    EXPECT_GT(east, 13.35f) << "the swing reached its east end";
    EXPECT_GT(struckFrames, 0) << "a stone struck her on the lift and she rode on with it";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
