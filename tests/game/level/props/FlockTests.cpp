// The ambient flock: spawning and trimming members, roaming, speeds, retargeting of a member
// that circles, the glide below the flock, a prefab without a member, members that outlive a
// flock, and the birds painted where a camera looks.
#include "game/level/props/Flock.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/math/Random.h"
#include "engine/object/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Drives a flock frame by frame and reads the results from its members, their targets and the
// painted picture. The fixture seeds the random draws and builds one bird template; MakeFlock
// hands that template to a new controller, whose fields a test can still change before its first
// Step. Members exist only once frames have run. Tests that need a new leg at a known moment start
// Retarget with no delay and run a single frame, often after setting the retarget timer far below
// zero so that the ordinary timeout can't start another.
constexpr const char* kBirdPrefab = R"({"objects": [
  {"id": 1, "name": "Bird", "components": [{"type": "FlockMember"}]},
  {"id": 2, "name": "Model", "parent": 1, "components": [{"type": "Animation"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}
]})";

class FlockTest : public testsupport::EngineTest {
protected:
    // The fixed seed makes the random draws repeat from run to run, so a range check that passes
    // once doesn't fail by chance later.
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(7);
        bird = Prefabs::LoadTemplate(kBirdPrefab, "Bird.prefab.json");
        const Ref<Transform> model = bird->transform()->Find("Model");
        const Ref<Animation> animation = model->GetComponent<Animation>();
        // The template's JSON gives the Animation component no clips, so both are added here.
        // "Glide" is the name that the alternate clip test puts into alternateClip; without it
        // that cross-fade would have nothing to play.
        for (const char* name : {"Fly", "Glide"}) {
            Ref<AnimationClip> clip = Object::CreateObject<AnimationClip>();
            clip->set_name(name);
            clip->set_length(2.0f);
            clip->set_wrapMode(WrapMode::Loop);
            animation->AddClip(clip, name);
        }
        // The cube and the unlit white material make the birds countable in the painted picture,
        // where a pixel must exceed 200 in all three channels.
        model->GetComponent<MeshFilter>()->set_sharedMesh(Mesh::GetPrimitiveMesh(PrimitiveType::Cube));
        const Ref<Material> white = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
        white->set_color(Color::white);
        model->GetComponent<MeshRenderer>()->set_sharedMaterial(white);
    }
    // Nothing is spawned here: the flock comes back before a frame has run, so a caller can still
    // reparent it, swap the prefab or change its chances. The default height of 10 is the place
    // the roaming tests compare with.
    Ref<FlockController> MakeFlock(int count, const Vector3& at = Vector3(0, 10, 0)) {
        const Ref<GameObject> go = GameObject::Create("Flock");
        go->transform()->set_position(at);
        const Ref<FlockController> flock = go->AddComponent<FlockController>();
        flock->memberPrefab = bird;
        flock->memberCount = count;
        return flock;
    }
    Ref<GameObject> bird;
};

TEST_F(FlockTest, ACountOfZeroSpawnsNoneAndALowerCountRemovesOneMemberAFrameLastFirst) {
    const Ref<FlockController> empty = MakeFlock(0);
    Step(3);
    EXPECT_TRUE(empty->Members().empty());
    const Ref<GameObject> parent = GameObject::Create("Sky");
    const Ref<FlockController> flock = MakeFlock(5);
    // Set before the first Step, so that the members are spawned when the flock already has a
    // parent to share with them.
    flock->transform()->SetParent(parent->transform());
    Step();
    ASSERT_EQ(flock->Members().size(), 5u);
    for (const Ref<FlockMember>& m : flock->Members())
        EXPECT_EQ(m->transform()->parent(), parent->transform()) << "members are the flock's siblings";
    // A copy of the handles, because the controller's own list shrinks. The copy still shows which
    // members were destroyed.
    const std::vector<Ref<FlockMember>> spawned = flock->Members();
    flock->memberCount = 2;
    Step();
    EXPECT_EQ(flock->Members().size(), 4u);
    Step();
    EXPECT_EQ(flock->Members().size(), 3u);
    // One more removal brings 3 down to 2; the other two frames show that trimming stops at
    // memberCount.
    Step(3);
    EXPECT_EQ(flock->Members().size(), 2u);
    // A handle to a destroyed object tests false. Entries 4 and 2 are gone while 0 and 1 live,
    // which proves that removal works from the end of the list.
    EXPECT_FALSE(spawned[4]) << "destroyed";
    EXPECT_FALSE(spawned[2]);
    EXPECT_TRUE(spawned[0] && spawned[1]);
    // Raising it again adds one a frame.
    flock->memberCount = 4;
    // Growth at run time goes 2, 3, 4 over two frames, unlike the first frame, which spawned all
    // five at once.
    Step();
    EXPECT_EQ(flock->Members().size(), 3u);
    Step();
    EXPECT_EQ(flock->Members().size(), 4u);
}

TEST_F(FlockTest, WithoutARoamIntervalOnlyAFollowedMemberMovesTheFlock) {
    const Ref<FlockController> flock = MakeFlock(3);
    // A zero interval switches timed roaming off: in 120 frames, two seconds, neither the position
    // nor the roam timer changes.
    flock->roamInterval = 0.0f;
    Step(120);
    EXPECT_EQ(flock->transform()->position(), Vector3(0, 10, 0));
    EXPECT_EQ(flock->RoamTimer(), 0.0f);
    flock->followMembers = true;
    // The member is put 0.2 units from the flock's centre and its speed set to zero, so that it is
    // still close when the controller looks in the next frame.
    flock->Members()[0]->transform()->set_position(flock->transform()->position() + Vector3(0.2f, 0, 0));
    flock->Members()[0]->speed = 0;
    Step();
    EXPECT_NE(flock->transform()->position(), Vector3(0, 10, 0)) << "a member came close: it roamed";
    const Vector3 moved = flock->transform()->position();
    // Horizontal and vertical limits are checked apart, because the height has a range of its own:
    // up to 25 units sideways and 5 up or down with the default settings.
    EXPECT_LE(Vector3::Distance(Vector3(moved.x, 0, moved.z), Vector3::zero), 25.0f);
    EXPECT_LE(std::fabs(moved.y - 10.0f), 5.0f);
}

TEST_F(FlockTest, ARoamIntervalMovesTheFlockAroundItsHomeAndScatters) {
    const Ref<FlockController> flock = MakeFlock(2);
    flock->roamInterval = 0.5f;
    flock->roamRadius = 4;
    flock->roamHeight = 2;
    flock->scatterOnRoam = true;
    // 20 frames are 0.33 s, short of the 0.5 s interval. The next 20 reach 0.67 s, past the first
    // roam but before a second one at 1 s.
    Step(20);
    EXPECT_EQ(flock->transform()->position(), Vector3(0, 10, 0));
    Step(20);
    const Vector3 p = flock->transform()->position();
    EXPECT_NE(p, Vector3(0, 10, 0));
    // The home stays where the flock started even after the flock itself has moved, so repeated
    // roams can't drift away from it.
    EXPECT_EQ(flock->HomePosition(), Vector3(0, 10, 0));
    EXPECT_EQ(p.y, std::round(p.y)) << "a whole number of units up or down";
    EXPECT_GE(p.y, 8.0f);
    // The upper bound is exclusive, the lower one is not: with a roamHeight of 2 around a home at
    // 10, the heights accepted are 8, 9, 10 and 11.
    EXPECT_LT(p.y, 12.0f);
    EXPECT_LE(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3::zero), 4.0f);
}

TEST_F(FlockTest, DefaultSpeedsRunFromSixToNine) {
    const Ref<FlockController> flock = MakeFlock(30);
    // Keeps glides out of the sample, so that the speeds read below belong to flights.
    flock->descentChance = 0.0f;
    Step(3);
    ASSERT_EQ(flock->Members().size(), 30u);
    int nine = 0;
    for (int round = 0; round < 20; ++round) {
        // Retarget is a coroutine and does its work only when started through StartCoroutine. With
        // a delay of zero the new speed and turn rate are there after the next Step.
        for (const Ref<FlockMember>& m : flock->Members()) m->StartCoroutine(m->Retarget(0.0f));
        Step();
        for (const Ref<FlockMember>& m : flock->Members()) {
            EXPECT_GE(m->speed, 6);
            EXPECT_LE(m->speed, 10);
            // Adds one for each speed of exactly 9. Among 20 rounds of 30 members, 600 readings,
            // at least one must be.
            nine += m->speed == 9;
            EXPECT_GE(m->turnRate, 1.0f);
            EXPECT_LE(m->turnRate, 2.0f);
        }
    }
    EXPECT_GT(nine, 0);
}

TEST_F(FlockTest, AMemberCirclingItsTargetRetargetsOnceItsTimerPassesTheDistanceLeft) {
    const Ref<FlockController> flock = MakeFlock(1);
    Step(2);
    const Ref<FlockMember> m = flock->Members()[0];
    // Without speed or turning the member stays where it is, so the distance left remains 3.5 and
    // the timer alone decides when it gives up.
    m->speed = 0;
    m->turnRate = 0.0f;
    const Vector3 far = m->transform()->position() + Vector3(3.5f, 0, 0);
    m->target = far;
    m->retargetTimer = 0.0f;
    // 3.5 units away with an arrival radius of 1: the timer must pass 2.5 s.
    Step(140);
    EXPECT_EQ(m->target, far) << "still chasing after 2.33 s";
    // Now 170 frames, or 2.83 s, have passed, which is beyond the 2.5 s needed.
    Step(30);
    EXPECT_NE(m->target, far) << "picked a new leg";
    // The timer starts again with the new leg: the change at about 2.5 s leaves roughly 0.33 s on
    // it.
    EXPECT_LT(m->retargetTimer, 0.5f);
}

TEST_F(FlockTest, AGlideAimsBelowTheFlockWithinAUnitOfItsOwnPlace) {
    const Ref<FlockController> flock = MakeFlock(12);
    flock->descentChance = 1.0f;
    Step(2);
    // No arrival may start a second leg in the same frame.
    for (const Ref<FlockMember>& m : flock->Members()) {
        // A member that is already gliding would get a flight as its next leg, even with a
        // descentChance of 1, so the flag is cleared first.
        m->descending = false;
        m->retargetTimer = -1000.0f;
        m->StartCoroutine(m->Retarget(0.0f));
    }
    Step();
    const float y = flock->transform()->position().y;
    for (const Ref<FlockMember>& m : flock->Members()) {
        ASSERT_TRUE(m->descending);
        const Vector3 own = m->transform()->position();
        // For a flock at height 10 the target lies between 1.5 and 4.5. The extra 1e-4 allows for
        // float rounding.
        EXPECT_GE(y - m->target.y, 5.5f - 1e-4f);
        EXPECT_LE(y - m->target.y, 8.5f + 1e-4f);
        // Drawn before this frame's flight: the member has moved on by one frame since.
        EXPECT_LE(std::fabs(m->target.x - own.x), 1.0f + 0.2f);
        // The 0.2 covers that one frame of flight: even at a speed of 10 a member moves only 10 /
        // 60, about 0.17 units.
        EXPECT_LE(std::fabs(m->target.z - own.z), 1.0f + 0.2f);
    }
    // A glide is always followed by a flight at full flap speed.
    const Ref<FlockMember> first = flock->Members()[0];
    // The descending flag is left set this time, so the next leg must be a flight although
    // descentChance is still 1.
    first->retargetTimer = -1000.0f;
    first->StartCoroutine(first->Retarget(0.0f));
    Step();
    EXPECT_FALSE(first->descending);
    const Ref<Animation> animation = first->transform()->Find("Model")->GetComponent<Animation>();
    // The speed is set on every state of the animation, not just on the one that is playing.
    for (const Ref<AnimationState>& s : animation->states()) EXPECT_FLOAT_EQ(s->speed(), 4.0f);
}

TEST_F(FlockTest, AnAlternateLegCrossFadesToItsClipAndARoamScattersEveryMember) {
    const Ref<FlockController> flock = MakeFlock(4);
    flock->alternateClip = "Glide";
    flock->alternateClipChance = 1.0f;
    Step(3);  // the first legs are flights: a new member is descending
    for (const Ref<FlockMember>& m : flock->Members()) {
        EXPECT_FALSE(m->alternateClipActive);
        m->retargetTimer = -1000.0f;
        m->StartCoroutine(m->Retarget(0.0f));
    }
    Step();
    const Vector3 centre = flock->transform()->position();
    for (const Ref<FlockMember>& m : flock->Members()) {
        EXPECT_TRUE(m->alternateClipActive);
        // A flight leg aims around the flock's centre, not below it as a glide does: up to 3 units
        // away horizontally and 1.5 vertically.
        EXPECT_LE(Vector3::Distance(Vector3(m->target.x, 0, m->target.z), Vector3(centre.x, 0, centre.z)), 3.0f + 1e-4f);
        EXPECT_LE(std::fabs(m->target.y - centre.y), 1.5f + 1e-4f);
        EXPECT_TRUE(m->transform()->Find("Model")->GetComponent<Animation>()->IsPlaying("Glide"));
    }
    // A roam with scatter gives every member a new target within the scatter delay.
    flock->alternateClipChance = 0.0f;
    // With both chances at zero the new legs are plain flights, so a changed target comes from
    // scattering and not from a glide or the alternate clip.
    flock->descentChance = 0.0f;
    flock->scatterOnRoam = true;
    flock->scatterDelay = 0.5f;
    std::vector<Vector3> before;
    for (const Ref<FlockMember>& m : flock->Members()) before.push_back(m->target);
    // Called directly, so the test needs no roam interval. The 40 frames after it, 0.67 s, outlast
    // the longest scatter delay of 0.5 s.
    flock->Roam();
    Step(40);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NE(flock->Members()[i]->target, before[i]) << i;
}

TEST_F(FlockTest, AClimbingMemberPitchesItsModelOnlyInTheClipThatAsksForIt) {
    const Ref<FlockController> flock = MakeFlock(1);
    flock->pitchInFlightClip = true;
    Step(3);
    const Ref<FlockMember> m = flock->Members()[0];
    const Ref<Transform> model = m->transform()->GetChild(0);
    // Pins the member with its nose 30 degrees up and its target ahead and above, sets the model
    // level, and returns the model's pitch after 20 frames. Resetting the model each time lets the
    // second run start from the same pose as the first.
    const auto climbTowardAbove = [&] {
        m->retargetTimer = -1000.0f;  // no new leg meanwhile
        m->speed = 0;
        m->turnRate = 0.0f;
        m->transform()->set_rotation(Quaternion::Euler(-30.0f, 0.0f, 0.0f));
        m->target = m->transform()->position() + Vector3(0, 5, 5);
        model->set_localEulerAngles(Vector3::zero);
        Step(20);
        // Euler angles may read from 0 to 360, so DeltaAngle turns them into a signed pitch: 350
        // becomes -10.
        return Mathf::DeltaAngle(0.0f, model->localEulerAngles().x);
    };
    m->alternateClipActive = false;
    const float flying = climbTowardAbove();
    // The body is pitched by -30, so a positive model pitch counters it, and one above 30 would
    // overshoot level.
    EXPECT_GT(flying, 10.0f) << "the model levels against the body's climb";
    EXPECT_LE(flying, 30.0f + 1e-3f);
    m->alternateClipActive = true;  // the alternate clip does not ask for it
    EXPECT_NEAR(climbTowardAbove(), 0.0f, 1e-3f);
}

TEST_F(FlockTest, APrefabWithoutAMemberIsAnInvalidCastAndALoneMemberAMissingFlock) {
    const Ref<GameObject> plain = Prefabs::LoadTemplate(R"({"objects": [{"id": 1, "name": "Stone"}]})", "Stone.prefab.json");
    const Ref<FlockController> flock = MakeFlock(2);
    // Replaced before the first Step, so the flock never spawns from the bird template.
    flock->memberPrefab = plain;
    Step();
    EXPECT_TRUE(flock->Members().empty());
    EXPECT_TRUE(Debug::Contains("InvalidCastException"));
    // Cleared so that the second half reads only what the stray member logs.
    Debug::ClearEntries();
    GameObject::Create("Stray")->AddComponent<FlockMember>();
    Step();
    EXPECT_TRUE(Debug::Contains("NullReferenceException"));
}

TEST_F(FlockTest, MembersDestroyedFromOutsideAndAFlockGoneLeaveNoFaults) {
    const Ref<FlockController> flock = MakeFlock(4);
    flock->scatterOnRoam = true;
    flock->roamInterval = 0.1f;
    Step(2);
    // The member is destroyed behind the controller's back while roams with scatter run every 0.1
    // s, so the controller meets the dead entry in its list.
    Object::Destroy(flock->Members()[1]->gameObject());
    Step(20);
    flock->memberCount = 0;
    // At one removal a frame, six frames are enough to empty a list of at most four.
    Step(6);
    EXPECT_TRUE(flock->Members().empty());
    flock->memberCount = 3;
    Step(5);
    // The handles are copied because the controller that owns the list is destroyed next.
    const std::vector<Ref<FlockMember>> members = flock->Members();
    Object::Destroy(flock->gameObject());
    Step(30);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
    // Members are the flock's siblings and not its children, so destroying the flock object
    // doesn't take them along.
    for (const Ref<FlockMember>& m : members) EXPECT_TRUE(m);
}

// What a player sees: white birds in the sky around the flock, moving from frame to frame.
TEST_F(FlockTest, TheBirdsArePaintedAroundTheFlockAndMove) {
    const Ref<GameObject> cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    const Ref<Camera> camera = cam->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    // In bytes this sky is about 77, 128 and 204. Its blue alone passes the limit of 200, so a sky
    // pixel is never counted as a bird.
    camera->set_backgroundColor(Color(0.3f, 0.5f, 0.8f, 1.0f));
    cam->transform()->set_position(Vector3(0, 10, -20));
    const Ref<FlockController> flock = MakeFlock(15);
    // Without timed roaming the flock stays in front of the camera for the whole test.
    flock->roamInterval = 0.0f;
    const auto birds = [](const SideView::Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color32 c = img.GetPixel(x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    };
    Step(2);
    // Held by value, so that the second Render can't change the picture it is compared with.
    const SideView::Image first = SideView::Render(160, 90);
    EXPECT_GT(birds(first), 15);
    Step(20);
    const SideView::Image& later = SideView::Render(160, 90);
    EXPECT_GT(birds(later), 15);
    int differing = 0;
    // A pixel takes four bytes, and only its red byte is compared. That is enough, since red is
    // where white and this sky differ most.
    for (size_t i = 0; i < first.rgba.size(); i += 4) differing += first.rgba[i] != later.rgba[i];
    EXPECT_GT(differing, 10) << "they fly";
}

}  // namespace
