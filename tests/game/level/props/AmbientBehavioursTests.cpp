// The small ambient behaviours: the flickering light (stepped or smoothed), the patrol's loop,
// facing the motion, children looking at a target, the terrain detail by quality level and its
// key as painted, rotation from the axes, and the stepped texture scroll as painted.
#include "game/level/props/AmbientBehaviours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"

using namespace motortest;

namespace {

// An orthographic view of 4 x 4 units around (0, 40), 40 pixels across: 10 pixels a unit.
class AmbientTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        input = &ScriptedInput::Install();
        const Ref<GameObject> cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        // Ten units in front of the z = 0 plane on which the tests place what they draw.
        cam->transform()->set_position({0, 40, -10});
        const Ref<Camera> camera = cam->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(2.0f);
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        // Black is what a pixel reads when nothing is drawn there, and the tests take it as the
        // sign of a hidden object.
        camera->set_backgroundColor(Color::black);
    }
    // A quad of the given side length centred on the position. The primitive's collider is removed
    // at once, so the square is only something to look at and takes no part in physics.
    static Ref<GameObject> Square(const Ref<Material>& material, Vector3 position, float size) {
        const Ref<GameObject> q = GameObject::CreatePrimitive(PrimitiveType::Quad);
        if (auto collider = q->GetComponent("Collider")) Object::DestroyImmediate(collider);
        q->transform()->set_position(position);
        q->transform()->set_localScale({size, size, 1});
        q->GetComponent<Renderer>()->set_sharedMaterial(material);
        return q;
    }
    static Ref<Material> Unlit(const char* shader, const Color& colour) {
        const Ref<Material> m = Object::CreateObject<Material>(Shader::Find(shader));
        // Not each shader has a colour property, and setting one is skipped then. The textured
        // band passes white, so nothing is lost either way.
        if (m->HasProperty("_Color")) m->set_color(colour);
        return m;
    }
    // The pixel of a world point of the view.
    static Color32 At(float x, float y) {
        // Rows count downward while world y goes up, hence the minus. The centre (0, 40) is pixel
        // (20, 20), and (-1.5, 40) is column 5 of the same row. Usable points have x from -2 up to
        // but not including 2, and y above 38 up to 42. Each call renders the view afresh, so it
        // shows the current state.
        return SideView::Render(40, 40).GetPixel(int(std::floor(20.0f + x * 10.0f)), int(std::floor(20.0f - (y - 40.0f) * 10.0f)));
    }
    ScriptedInput* input = nullptr;
};

TEST_F(AmbientTest, AFlickeringLightStepsOnItsIntervalOrDriftsWhenSmoothed) {
    const Ref<GameObject> stepped = GameObject::Create("Lantern");
    const Ref<Light> steppedLight = stepped->AddComponent<Light>();
    // A start value outside the flicker range of 0.5 to 5, so that the first change made by the
    // component can be told from no change.
    steppedLight->set_intensity(-1.0f);
    const Ref<LightFlicker> stepper = stepped->AddComponent<LightFlicker>();
    const Ref<GameObject> smoothed = GameObject::Create("Candle");
    const Ref<Light> smoothLight = smoothed->AddComponent<Light>();
    smoothLight->set_intensity(-1.0f);
    const Ref<LightFlicker> smoother = smoothed->AddComponent<LightFlicker>();
    smoother->smooth = true;
    Step();
    EXPECT_TRUE(stepper->IsInvoking(LightFlicker::kFlickerMethod));
    EXPECT_FALSE(smoother->IsInvoking()) << "a smoothed flicker starts no repeating call";
    EXPECT_FLOAT_EQ(steppedLight->intensity(), -1.0f) << "its per-frame step changes nothing";
    EXPECT_GT(smoothLight->intensity(), -1.0f) << "drifting toward [0.5, 5]";
    // Enough frames for the first repeating call to fire; until then the light still holds its -1.
    Step(12);
    EXPECT_GE(steppedLight->intensity(), 0.5f) << "one interval on";
    EXPECT_LE(steppedLight->intensity(), 5.0f);
    // The smoothed light has to climb from -1 into the range, so its lower bound can be checked
    // only after more time.
    Step(60);
    EXPECT_GE(smoothLight->intensity(), 0.5f);
    EXPECT_LE(smoothLight->intensity(), 5.0f);
}

TEST_F(AmbientTest, OneWaypointKeepsIndexZeroAndTheSinglePointDrawsThePatrolBack) {
    const Ref<GameObject> post = GameObject::Create("Post");
    post->transform()->set_position({0, 40, 0});
    const Ref<GameObject> bird = GameObject::Create("Bird");
    bird->transform()->set_position({0, 43, 0});
    const Ref<WaypointPatrol> patrol = bird->AddComponent<WaypointPatrol>();
    // With a single waypoint the next index wraps round to 0, so the patrol can never index past
    // the list.
    patrol->waypoints = {post->transform()};
    patrol->speed = 2.0f;
    patrol->turnRate = 1000.0f;
    Step(30);
    EXPECT_EQ(patrol->currentIndex, 0);
    // 270 degrees is -90 about x, as the angles are read from 0 to 360: the bird's forward axis is
    // vertical, in line with the post straight along y. The high turn rate leaves no lag in the
    // turn to allow for.
    EXPECT_NEAR(bird->transform()->localEulerAngles().x, 270.0f, 1e-2f);
    // Two waypoints far apart: within reach of the first it heads for the second.
    const Ref<GameObject> far = GameObject::Create("Far post");
    far->transform()->set_position({100, 40, 0});
    // The list is replaced while the patrol runs and currentIndex stays 0, which is still valid.
    // One step is enough to move on, and the second post is too far away to be reached in it.
    patrol->waypoints = {post->transform(), far->transform()};
    Step();
    EXPECT_EQ(patrol->currentIndex, 1);
}

TEST_F(AmbientTest, FacingTheMotionAndLookingAtTheTargetAndTheAxes) {
    const Ref<GameObject> walker = GameObject::Create("Walker");
    // Only y differs from the origin, so y alone tells how far the look point has come. A value
    // strictly between 0 and 40 means that it eases toward the object and does not jump there.
    walker->transform()->set_position({0, 40, 0});
    const Ref<MotionFacing> facing = walker->AddComponent<MotionFacing>();
    Step();
    EXPECT_GT(facing->lookPoint.y, 0.0f) << "before a sample, the look point leaves the origin toward the object";
    EXPECT_LT(facing->lookPoint.y, 40.0f);

    // The component is given no reference to its target, so the object has to carry this exact
    // name and exist before the step.
    const Ref<GameObject> target = GameObject::Create(ChildrenLookAtTarget::kTargetName);
    target->transform()->set_position({10, 40, 0});
    const Ref<GameObject> parent = GameObject::Create("Heads");
    const Ref<GameObject> head = GameObject::Create("Head");
    head->transform()->SetParent(parent->transform());
    // The position is set after parenting and in world space. Head and target share y and z, so
    // the direction between them is exactly +x, which the forward axis is compared with.
    head->transform()->set_position({0, 40, 0});
    parent->AddComponent<ChildrenLookAtTarget>();
    Step();
    EXPECT_NEAR(Vector3::Distance(head->transform()->forward(), Vector3::right), 0.0f, 1e-4f);

    const Ref<AxisRotation> turner = GameObject::Create("Turner")->AddComponent<AxisRotation>();
    input->MoveMouseBy({100, 0});
    Step();
    const float yaw = turner->yaw;
    EXPECT_NE(yaw, 0.0f);
    // Yaw must not wrap at a full turn. The limit of 400 rounds ends the loop even if it did wrap,
    // and the check below then fails instead of the test hanging. The absolute value leaves open
    // which way the mouse turns it.
    for (int i = 0; i < 400 && std::fabs(turner->yaw) <= 360.0f; ++i) {
        input->MoveMouseBy({100, 0});
        Step();
    }
    EXPECT_GT(std::fabs(turner->yaw), 360.0f) << "it keeps accumulating";
}

TEST_F(AmbientTest, TerrainDetailAtQualityTwoShowsAtPointFourThenHides) {
    // Set before the toggle is created and stepped, as the density it shows depends on the quality
    // level.
    QualitySettings::SetQualityLevel(2);
    const Ref<GameObject> ground = GameObject::Create("Terrain");
    // The terrain spans x from -2 to 2, the full width of the view, and has no height, so its
    // surface is one pixel row.
    ground->transform()->set_position({-2, 38.5f, 0});
    const Ref<Terrain> terrain = ground->AddComponent<Terrain>();
    terrain->set_size({4, 0.0f, 1});
    terrain->set_detailColor(Color::yellow);
    // The terrain's tufts along its surface, a little above its foot.
    const auto tufts = [] {
        // A surface at y 38.5 falls on row 20 + 1.5 x 10 = 35, so row 34 is the first one above
        // it. Yellow is used for nothing else in the view, so counting it counts the tuft pixels.
        const SideView::Image& img = SideView::Render(40, 40);
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += img.GetPixel(x, 34) == Color32(Color::yellow);
        return n;
    };
    const Ref<GameObject> grass = Square(Unlit("Unlit/Color", Color::green), {0, 40, 0}, 2);
    const Ref<TerrainDetailToggle> toggle = GameObject::Create("Detail toggle")->AddComponent<TerrainDetailToggle>();
    toggle->detailObject = grass;
    Step();
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity(), 0.0f);
    EXPECT_EQ(At(0, 40), Color32(Color::black)) << "hidden at start";
    EXPECT_EQ(tufts(), 0);
    // A tap is seen by the toggle in the following step, which is why each tap is paired with one.
    // The same press has to change both the terrain's density and the separate detail object.
    input->Tap(TerrainDetailToggle::kToggleKey);
    Step();
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity(), 0.4f);
    EXPECT_EQ(At(0, 40), Color32(Color::green));
    // 0.4 of sixteen is 6.4. The bounds on both sides leave room for which tufts are kept and for
    // how they fall on pixels.
    const int shown = tufts();
    EXPECT_GT(shown, 2) << "some of the sixteen tufts";
    EXPECT_LT(shown, 12) << "not all of them";
    Step();  // the key comes up
    input->Tap(TerrainDetailToggle::kToggleKey);
    Step();
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity(), 0.0f);
    EXPECT_EQ(At(0, 40), Color32(Color::black));
    EXPECT_EQ(tufts(), 0);
    // The second argument is the current setting, handed back unchanged for level 7.
    EXPECT_FLOAT_EQ(TerrainDetailToggle::DensityFor(7, 0.9f), 0.9f) << "a level without an entry keeps the setting";
}

TEST_F(AmbientTest, TheSteppedScrollerUpdatesTwentyTimesASecondAtMostAndScrollsOnceInTwoSeconds) {
    const Ref<Texture2D> texture = Object::CreateObject<Texture2D>(2, 1);
    // Point filtering keeps the edge between the two texels hard, so a pixel is pure red or pure
    // blue and can be compared exactly.
    texture->set_filterMode(FilterMode::Point);
    texture->SetPixel(0, 0, Color::red);
    texture->SetPixel(1, 0, Color::blue);
    texture->Apply();
    const Ref<Material> m = Unlit("Unlit/Texture", Color::white);
    m->set_mainTexture(texture);
    // Four units wide, the band fills the view: at offset 0 red covers x from -2 to 0 and blue the
    // rest.
    const Ref<GameObject> band = Square(m, {0, 40, 0}, 4);
    const Ref<SteppedTextureScroller> scroller = band->AddComponent<SteppedTextureScroller>();
    // Without vertical scroll, the x offset alone decides what is seen.
    scroller->scrollSpeedV = 0.0f;
    Step();
    // Taken after the first step, so the start-up update is not counted in the second that
    // follows; 60 steps are treated as one second.
    const int before = scroller->get_UpdateCount();
    Step(60);
    const int perSecond = scroller->get_UpdateCount() - before;
    // One more than twenty, for an update at the edge of the window. Updates can fall only on
    // frames, so an interval may stretch to the next frame, and the lower bound leaves room for
    // that.
    EXPECT_LE(perSecond, 21);
    EXPECT_GE(perSecond, 12);
    // Half-way through its two-second scroll the texture has moved by half: red and blue change places.
    for (int i = 0; i < 200 && std::fabs(scroller->offset.x - 0.5f) > 0.02f; ++i) Step();
    // x = -1.5 is 0.5 / 4 = 0.125 across the band; moved by 0.5 it samples 0.625, in the blue
    // half. x = 1.5 samples 0.875 + 0.5 = 1.375, which repeats as 0.375, in the red half. Being
    // off by the 0.02 allowed above stays well clear of the edges.
    EXPECT_EQ(At(-1.5f, 40), Color32(Color::blue)) << "offset " << scroller->offset.x;
    EXPECT_EQ(At(1.5f, 40), Color32(Color::red));
    const float start = scroller->lastUpdateTime;
    for (int i = 0; i < 200 && scroller->lastUpdateTime < start + 1.0f; ++i) Step();
    // The offset follows from the time of the last update and is not summed up frame by frame. An
    // update at 3.0 s gives 1.5, which wraps to 0.5. lastUpdateTime is used because the current
    // time may already be some frames later.
    EXPECT_NEAR(scroller->offset.x, std::fmod(scroller->lastUpdateTime * 0.5f, 1.0f), 1e-4f);
    // Sent by name, so this also covers that the message reaches the component. While suspended
    // the count must stand still, and Activate has to start it again.
    scroller->SendMessage("Suspend");
    const int stopped = scroller->get_UpdateCount();
    Step(10);
    EXPECT_EQ(scroller->get_UpdateCount(), stopped);
    scroller->Activate();
    Step(10);
    EXPECT_GT(scroller->get_UpdateCount(), stopped);
}

TEST_F(AmbientTest, TheWalkerCrossFadesToWalkingWhileItsControllerMovesAndTurnsWithItsSource) {
    Character walker = MakeCharacter({0, 0, 0});
    const Ref<Animation> animation = walker.go->AddComponent<Animation>();
    // The clips are registered under the names the switch plays, before the switch is added, so
    // that it finds both when it starts.
    for (const char* name : {WalkIdleAnimationSwitch::kWalkClip, WalkIdleAnimationSwitch::kIdleClip}) {
        const Ref<AnimationClip> clip = Object::CreateObject<AnimationClip>();
        clip->set_length(1.0f);
        animation->AddClip(clip, name);
    }
    const Ref<GameObject> source = GameObject::Create("Heading");
    source->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    const Ref<WalkIdleAnimationSwitch> sw = walker.go->AddComponent<WalkIdleAnimationSwitch>();
    sw->controller = walker.motor;
    sw->rotationSource = source->transform();
    Step(10);
    EXPECT_TRUE(animation->IsPlaying(WalkIdleAnimationSwitch::kIdleClip)) << "standing";
    // The switch watches the motor's movement, so the character is really driven and no flag is
    // set on the switch.
    walker.driver->velocity = Vector3(2, 0, 0);
    Step(20);
    EXPECT_TRUE(animation->IsPlaying(WalkIdleAnimationSwitch::kWalkClip)) << "moving at 2";
    EXPECT_LT(Quaternion::Angle(walker.go->transform()->rotation(), source->transform()->rotation()), 5.0f)
        << "turned toward the source's rotation";
}

TEST_F(AmbientTest, AnimationsStartAtRandomPointsOfTheirDefaultClip) {
    const Ref<AnimationClip> clip = Object::CreateObject<AnimationClip>();
    // The clip's name is also the key of its state, which is looked up as "sway" below.
    clip->set_name("sway");
    clip->set_length(2.0f);
    std::vector<Ref<Animation>> animations;
    for (int i = 0; i < 6; ++i) {
        const Ref<GameObject> go = GameObject::Create("Reed");
        const Ref<Animation> animation = go->AddComponent<Animation>();
        animation->set_clip(clip);
        go->AddComponent<RandomAnimationStart>();
        animations.push_back(animation);
    }
    Step();
    // Both start at the opposite end of the range, so the samples pull them apart.
    float lowest = 1.0f, highest = 0.0f;
    for (const Ref<Animation>& a : animations) {
        const float t = (*a)["sway"]->normalizedTime();
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    EXPECT_GE(lowest, 0.0f);
    // A start close to the end has already played on for a frame when it is read, so slightly more
    // than 1 is allowed.
    EXPECT_LE(highest, 1.05f);
    // With evenly spread starts, six of them within 0.01 of each other would be extremely
    // unlikely, so this fails in practice only if the starts are not random.
    EXPECT_GT(highest - lowest, 0.01f) << "not all at one point";
}

}  // namespace
