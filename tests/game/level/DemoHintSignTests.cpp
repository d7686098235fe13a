// The glide field's hint sign and plant: hidden and a bud until the girl reaches them, then
// faded in and grown by the level logic; read from the picture where they stand.
#include <gtest/gtest.h>

#include "DemoPairPictureSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/fx/morph/MeshKeyframeMorphers.h"

using namespace engine;
using namespace game;

namespace {

// Drives the pair through the running level and judges the result twice over: by component state
// (fade alpha, mesh bounds) and by pixels of rendered frames. The early frame has to be taken
// before the pair moves on, since it is the baseline the grown plant is compared with.
class DemoHintSignTest : public demotest::DemoPairPictureTest {};

TEST_F(DemoHintSignTest, TheSignFadesInAndThePlantGrowsWhenTheGirlReachesIt) {
    PutBoth(56.5f, 55.5f);
    Step(60);  // the camera comes along
    EXPECT_FALSE(GameObject::Find("Hint Sign")) << "hidden before she comes";
    const Ref<GameObject> plant = GameObject::Find("Sign Plant");
    ASSERT_TRUE(plant);
    const Ref<MeshKeyframeMorpher> growth = plant->GetComponent<MeshKeyframeMorpher>();
    ASSERT_TRUE(growth && growth->WorkingMesh) << "its keys are usable";
    // A fixed world point, 0.7 above the plant's origin and so below the 1.1 the last key reaches;
    // both frames are read there.
    const Vector3 leaf = plant->transform()->position() + Vector3(0.25f, 0.7f, 0);
    const Color32 budOnly = PixelAt(SideView::Render(kWidth, kHeight), leaf);

    PutBoth(59.5f, 57.0f);
    // Few enough steps to catch the fade partway; with the 110 below, 130 in all, both fade and
    // growth must have ended.
    Step(20);
    const Ref<GameObject> sign = GameObject::Find("Hint Sign");
    ASSERT_TRUE(sign) << "shown once she is under it";
    const Ref<TimedAlphaMorpher> fade = sign->GetComponent<TimedAlphaMorpher>();
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->IsFadingIn());
    EXPECT_GT(fade->get_Alpha(), 0.0f);
    EXPECT_LT(fade->get_Alpha(), 1.0f) << "fading, not popping in";
    Step(110);
    EXPECT_EQ(fade->get_Alpha(), 1.0f);
    EXPECT_NEAR(growth->WorkingMesh->bounds().max().y, 1.1f, 1e-4f) << "grown to the last key";

    const Vector3 at = sign->transform()->position();
    const SideView::Image shown = SideView::Render(kWidth, kHeight);
    const Color32 withSign = PixelAt(shown, at);
    // Only the sign differs between the two frames, so a colour change at its position can come
    // only from the board.
    sign->SetActive(false);
    const SideView::Image bare = SideView::Render(kWidth, kHeight);
    EXPECT_GT(Distance(withSign, PixelAt(bare, at)), 60) << "the board shows over the scenery";
    EXPECT_GT(int(withSign.r), int(withSign.b)) << "a warm board";
    const Color32 grown = PixelAt(shown, leaf);
    EXPECT_GT(Distance(grown, budOnly), 60) << "a leaf now where only the sky was";
    EXPECT_GT(int(grown.g), int(grown.r) + 40) << "a green leaf";
}

}  // namespace
