// The demo's procedural rope west of the hinged one: stored unbuilt in the scene, built by the
// level load, jointed at its start, drawn as a tube, and swinging when its weight is bumped.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/level/ropes/ProceduralRope.h"

using namespace engine;
using namespace game;

namespace {

// Adds nothing to the base: each test loads level 0 itself and runs one frame before it looks for
// its rope.
class DemoRopesTest : public demotest::DemoLevelTest {};

TEST_F(DemoRopesTest, TheSwingRopeIsBuiltAtLoadHangsFromItsBeamAndSwingsWhenBumped) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step();
    const Ref<GameObject> go = GameObject::Find("Swing Rope");
    ASSERT_TRUE(go);
    const Ref<ProceduralRope> rope = go->GetComponent<ProceduralRope>();
    ASSERT_TRUE(rope);
    EXPECT_FALSE(rope->deleted);
    // A reference into the rope's own list, read until the end of the test; it holds only as long
    // as the segments are not rebuilt.
    const RopeSegment& s = rope->segments[0];
    ASSERT_EQ(s.links.size(), 12u);
    int joints = 0;
    // Joint entries can be empty, so the set ones are counted. Twelve links need 11 joints between
    // neighbours and one at each end, 13 in all.
    for (const auto& j : s.joints) joints += bool(j);
    EXPECT_EQ(joints, 13);
    ASSERT_TRUE(go->GetComponent<SkinnedMeshRenderer>());

    const Ref<GameObject> weight = GameObject::Find("Swing Rope Weight");
    Step(120);
    EXPECT_NEAR(weight->transform()->position().x, -40.2f, 0.2f) << "it hangs still";
    // A joint that gave way would let the weight drop, so its height after two seconds tells
    // whether the chain held.
    EXPECT_GT(weight->transform()->position().y, 0.3f) << "the joints hold";
    const float before = s.links[8]->transform()->position().x;
    // Setting the velocity stands in for a bump. The ninth link is watched, not the weight, to
    // show that the motion travels up the rope.
    weight->GetComponent<Rigidbody>()->set_velocity({3, 0, 0});
    Step(20);
    EXPECT_GT(s.links[8]->transform()->position().x, before + 0.05f) << "the rope swings with its weight";
    EXPECT_LT(Vector3::Distance(s.links[0]->transform()->position(), Vector3(-40.2f, 3.6f, 0)), 0.3f) << "the top stays at the beam";

    // The tube is drawn where the rope is: seen from in front of it, its middle is painted.
    const Ref<GameObject> camGo = GameObject::Create("Rope Camera");
    camGo->transform()->set_position({-40.2f, 2.2f, -4});
    const Ref<Camera> camera = camGo->AddComponent<Camera>();
    camera->set_orthographic(true);
    // The orthographic size is half the height of the view: from y 2.2 it shows 0.2 to 4.2, and in
    // a square picture x -42.2 to -38.2, which takes in the beam end at 3.6.
    camera->set_orthographicSize(2.0f);
    camera->set_depth(100);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color::black);
    // Only the rope's layer is drawn, over black, so a bright pixel cannot come from scenery on
    // another layer.
    camera->set_cullingMask(1 << go->layer());
    Step(60);
    const Vector3 middle = s.links[6]->transform()->position();
    const Vector3 vp = camera->WorldToViewportPoint(middle);
    const SideView::Image& image = SideView::Render(camera, 100, 100);
    // Viewport y runs upward and rows run downward, hence the flip: a y of 0.5 gives row 99 - 50 =
    // 49.
    const Color32 c = image.GetPixel(int(vp.x * 100.0f), 99 - int(vp.y * 100.0f));
    EXPECT_TRUE(c.r > 20 || c.g > 20 || c.b > 20) << "rope pixel " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // The control pixel: column 5 of 100 lies near x -42, about 1.8 west of the rope, and must
    // stay black.
    const Color32 off = image.GetPixel(5, 50);
    EXPECT_TRUE(off.r < 20 && off.g < 20 && off.b < 20);
}

TEST_F(DemoRopesTest, TheCoilRopeIsWoundOnItsSpoolAndPaysOut) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step();
    const Ref<GameObject> go = GameObject::Find("Coil Rope");
    ASSERT_TRUE(go);
    const Ref<ProceduralRope> rope = go->GetComponent<ProceduralRope>();
    ASSERT_TRUE(rope && !rope->deleted);
    ASSERT_TRUE(rope->HasCoilSegment());
    const Ref<GameObject> spool = GameObject::Find("Coil Rope Spool");
    // As children of the spool the wound links turn with it.
    for (const Ref<GameObject>& link : rope->segments[0].links) EXPECT_TRUE(link->transform()->parent() == spool->transform());
    const RopeSegment& hanging = rope->segments[1];
    EXPECT_EQ(hanging.hiddenLinks, 8);
    EXPECT_FALSE(hanging.joints[0]) << "the visible rope hangs from the last hidden link";
    // The entry after the last link's index is the joint at the rope's lower end, which must be
    // there although the first entry is empty.
    EXPECT_TRUE(hanging.joints[size_t(hanging.links.size())]);
    Step(60);
    const Ref<GameObject> hook = GameObject::Find("Coil Rope Hook");
    EXPECT_GT(hook->transform()->position().y, 1.5f) << "the joints hold the hook";
    const Quaternion before = spool->transform()->rotation();
    rope->Extend(RopeExtendMode::Length, 0.5f);
    // No frame runs between Extend and these checks: the extension and the spool's turn must be in
    // place when the call returns.
    EXPECT_NEAR(rope->extension, 0.5f, 1e-4f);
    EXPECT_GT(Quaternion::Angle(before, spool->transform()->rotation()), 1.0f) << "the spool turns as rope pays out";
    EXPECT_FLOAT_EQ(rope->coiledLength, 1.0f);
    // Half a second of physics with the longer rope, so that an exception raised by later updates
    // is counted too.
    Step(30);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
