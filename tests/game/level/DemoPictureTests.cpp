// What a player sees of the demo: the level drawn filled, lit and textured, the characters as
// posed bodies, the debug layer off until asked for; and three reference pictures (the start,
// the pond, the east ground) that a change of the picture must not break unnoticed.
//
// To record the references again on purpose (after a change meant to alter the picture):
//   scripts/record-pictures.sh  (or TANDEM_RECORD_PICTURES=1 tandem_tests --gtest_filter='DemoPictureTest.*')
// then look at tests/fixtures/pictures/*.png before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/animation/Animator.h"
#include "engine/io/SourceTree.h"
#include "engine/render/BodyPose.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/ConsoleVariable.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::SideView;
using engine::Vector3;

constexpr int kWidth = 320, kHeight = 180;

int Count(const SideView::Image& img, bool (*match)(Color32)) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += match(img.GetPixel(x, y));
    return n;
}

// Pixels differing by more than `threshold` in any channel.
int Differing(const SideView::Image& a, const SideView::Image& b, int threshold, int x0 = 0, int y0 = 0, int x1 = -1,
              int y1 = -1) {
    if (x1 < 0) x1 = a.width;
    if (y1 < 0) y1 = a.height;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x) {
            const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            n += std::abs(p.r - q.r) > threshold || std::abs(p.g - q.g) > threshold || std::abs(p.b - q.b) > threshold;
        }
    return n;
}

void Dump(const std::string& name, const SideView::Image& img) { demotest::DumpPicture(name, img); }

class DemoPictureTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    // Both characters put down at a place, and the camera given time to frame them there.
    void MoveBothTo(const Vector3& place) {
        girl->transform()->set_position(place);
        fox->transform()->set_position(place + Vector3(-0.8f, 0, 0));
        Step(150);
    }
    // Where a world point lands in a picture of the main camera.
    static void PixelOf(const Vector3& p, int& x, int& y) {
        const Ref<engine::Camera> camera = engine::Camera::main();
        const Vector3 v = camera->WorldToViewportPoint(p);
        x = int(v.x * float(kWidth));
        y = int((1.0f - v.y) * float(kHeight));
    }
    // The picture against its reference: at most 1% of the pixels may differ by more than 16
    // in a channel (or it is recorded, when asked).
    void CompareWithReference(const std::string& name) {
        const SideView::Image& img = SideView::Render(kWidth, kHeight);
        Dump(name, img);
        const std::string path = std::string(TANDEM_SOURCE_DIR) + "/tests/fixtures/pictures/" + name + ".png";
        if (const char* record = std::getenv("TANDEM_RECORD_PICTURES"); record && *record && *record != '0') {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_TRUE(SideView::WritePNG(img, path));
            return;
        }
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << "no reference picture " << path;
        SideView::Image reference;
        reference.width = w;
        reference.height = h;
        reference.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        stbi_image_free(px);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        const int differing = Differing(img, reference, 16);
        EXPECT_LE(differing, kWidth * kHeight / 100) << name << ": " << differing << " pixels differ";
    }

    Ref<GameObject> girl, fox;
};

bool IsCollider(Color32 c) { return c == Color32(SideView::kColliderColor); }
bool IsSky(Color32 c) { return c.b > 170 && c.b > c.r + 30 && c.g > 140; }
bool IsGrass(Color32 c) { return c.g > c.r + 30 && c.g > c.b + 30; }
bool IsEarth(Color32 c) { return c.r > c.g + 15 && c.g > c.b + 10 && c.r < 200; }
bool IsDress(Color32 c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool IsFur(Color32 c) { return c.r > 150 && c.g > 60 && c.g < c.r - 50 && c.b < 60; }

TEST_F(DemoPictureTest, TheDemoLooksLikeALevelAndItsDebugLayerWaitsForTheSwitch) {
    Step(30);
    const SideView::Image& img = SideView::Render(kWidth, kHeight);
    EXPECT_TRUE(IsSky(img.GetPixel(kWidth / 2, 2))) << img.GetPixel(kWidth / 2, 2).ToString();
    EXPECT_GT(Count(img, IsSky), kWidth * kHeight / 10);
    EXPECT_GT(Count(img, IsGrass), 200);
    EXPECT_GT(Count(img, IsEarth), 2000);
    EXPECT_GT(Count(img, IsDress), 30) << "the girl's dress";
    EXPECT_GT(Count(img, IsFur), 20) << "the fox's coat";
    EXPECT_EQ(Count(img, IsCollider), 0) << "no collider outlines for a player";
    EXPECT_FALSE(SideView::debugLayer());
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(1);
    Step();
    EXPECT_TRUE(SideView::debugLayer());
    Dump("debug-layer", SideView::Render(kWidth, kHeight));
    EXPECT_GT(Count(SideView::Render(kWidth, kHeight), IsCollider), 200) << "a developer sees the colliders";
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(0);
    Step();
    EXPECT_EQ(Count(SideView::Render(kWidth, kHeight), IsCollider), 0);
}

// The girl's body takes the pose of her animator state: a picture of her walking and one of her
// hanging differ where she stands.
TEST_F(DemoPictureTest, TheGirlsPoseTellsWalkingFromHanging) {
    Step(30);
    const Ref<engine::BodyPose> body = girl->GetComponent<engine::BodyPose>();
    const Ref<engine::Animator> animator = girl->GetComponent<engine::Animator>();
    ASSERT_TRUE(body && animator);
    // Her controller would take her out of a state no input asks for: it rests for this.
    girl->GetComponent<game::GirlAnimController>()->set_enabled(false);
    const auto poseIn = [&](const char* state, float move) {
        animator->Play(state);
        animator->SetFloat("MoveMagnitude", move);
        Step();
        animator->SetFloat("MoveMagnitude", move);
        return body->CurrentPose();
    };
    const Vector3 at = girl->transform()->position();
    const auto still = [&] { girl->transform()->set_position(at); };
    EXPECT_EQ(poseIn("Idle", 0.0f), -1) << "standing: the parts as placed";
    still();
    const SideView::Image standing = SideView::Render(kWidth, kHeight);
    const int walk = poseIn("Locomotion", 1.0f);
    EXPECT_EQ(walk, 0);
    // A quarter into the step loop the legs are apart.
    Step(6);
    still();
    const SideView::Image walking = SideView::Render(kWidth, kHeight);
    EXPECT_EQ(poseIn("LedgeHang", 0.0f), 2);
    still();
    const SideView::Image hanging = SideView::Render(kWidth, kHeight);
    int x0, y0, x1, y1;
    PixelOf(at + Vector3(-0.8f, 1.8f, 0), x0, y0);
    PixelOf(at + Vector3(0.8f, -0.2f, 0), x1, y1);
    EXPECT_GT(Differing(walking, hanging, 16, x0, y0, x1, y1), 40) << "walking against hanging";
    EXPECT_GT(Differing(walking, standing, 16, x0, y0, x1, y1), 10) << "walking against standing";
    Dump("girl-walking", walking);
    Dump("girl-hanging", hanging);
}

TEST_F(DemoPictureTest, TheStartMatchesItsReferencePicture) {
    Step(30);
    CompareWithReference("demo-start");
}

TEST_F(DemoPictureTest, ThePondMatchesItsReferencePicture) {
    MoveBothTo(demotest::Place("Pond Area/Shore"));
    CompareWithReference("demo-pond");
}

TEST_F(DemoPictureTest, TheEastGroundMatchesItsReferencePicture) {
    MoveBothTo(demotest::Place("East Ground Area/Crate Push Spot"));
    CompareWithReference("demo-east-ground");
}

}  // namespace
