// The guide volume's surface normal and carrier velocity, and the carry of a character in it;
// the path volume's look blend for a trail follower.
#include "game/triggers/CharacterGuideTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "game/core/VelocityTracker.h"
#include "game/level/LookAtController.h"
#include "game/level/TrailFollower.h"
#include "game/level/paths/BezierPathLink.h"

using namespace chartest;

namespace {

class CharacterGuideTriggerTest : public ControllerTest {
protected:
    Ref<CharacterGuideTrigger> MakeGuide(std::initializer_list<Vector3> points) {
        Ref<GameObject> go = GameObject::Create("Guide");
        // The object stays inactive until its collider and points are in place, so the guide is
        // activated with its complete list.
        go->SetActive(false);
        go->set_layer(12);
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        const Ref<CharacterGuideTrigger> guide = go->AddComponent<CharacterGuideTrigger>();
        for (const Vector3& p : points) {
            Ref<GameObject> point = GameObject::Create("Guide point");
            point->transform()->set_position(p);
            guide->guidePoints.push_back(point->transform());
        }
        go->SetActive(true);
        return guide;
    }
};

}  // namespace

TEST_F(CharacterGuideTriggerTest, TheNormalOfTheNearestPairPointsDownByDefaultAndFewerPointsGiveNone) {
    const Ref<CharacterGuideTrigger> one = MakeGuide({Vector3(0, 0, 0)});
    // A single point forms no pair and so has no normal; the answer is the zero vector.
    EXPECT_EQ(one->GetGuideDirection(Vector3::zero), Vector3::zero);
    const Ref<CharacterGuideTrigger> guide = MakeGuide({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 10, 0)});
    // The query point is 0.4 and 0.6 from the first two points and almost 14 from the third, so
    // the first two form the pair. It runs along x, which leaves up and down as normals.
    EXPECT_EQ(guide->GetGuideDirection(Vector3(0.4f, 0, 0)), Vector3::down);
    // The switch picks the opposite normal of the same pair.
    guide->normalSide = true;
    EXPECT_EQ(guide->GetGuideDirection(Vector3(0.4f, 0, 0)), Vector3::up);
    // Against a vertical pair the x sign decides.
    const Ref<CharacterGuideTrigger> wall = MakeGuide({Vector3(0, 0, 0), Vector3(0, 1, 0)});
    wall->normalMode = 0;
    // Zero is accepted too; the check only rules out a normal toward positive x.
    EXPECT_LE(wall->GetGuideDirection(Vector3(0, 0.5f, 0)).x, 0.0f);
}

TEST_F(CharacterGuideTriggerTest, ACharacterIsCarriedAlongByTheFasterNearPointWhenItMovesAlongTheNormal) {
    Character c = Standing();
    // A surface below the character that sinks at 1 unit a second, one point faster than the other.
    const Ref<CharacterGuideTrigger> guide = MakeGuide({Vector3(-1, 0, 0), Vector3(1, 0, 0)});
    // The volume is handed to the controller directly, so the character need not enter a collider
    // first.
    c.controller->set_GuideVolume(guide);
    // The points are moved before each step so that their velocity can be measured from the
    // change. At 60 steps a second, 1/60 and 2/60 a step are 1 and 2 units a second downward.
    for (int i = 0; i < 10; ++i) {
        guide->guidePoints[0]->set_position(guide->guidePoints[0]->position() + Vector3(0, -1.0f / 60.0f, 0));
        guide->guidePoints[1]->set_position(guide->guidePoints[1]->position() + Vector3(0, -2.0f / 60.0f, 0));
        Step();
    }
    const Vector3 v = guide->GetGuideVelocity();
    // The mean of the two speeds would be -1.5, so a value below that can only come from favouring
    // the faster point.
    EXPECT_LT(v.y, -1.5f) << "the faster of the two";
    // Clears what the steps above may have added, so that the offset checked below comes from this
    // one carry update.
    c.controller->ClearExternalOffset();
    c.controller->UpdateGuideCarry();
    EXPECT_LT(c.controller->get_ExternalOffset().y, 0.0f);
}

TEST_F(CharacterGuideTriggerTest, TheOldQueryNamesAnswerAsTheGuideQueries) {
    const Ref<CharacterGuideTrigger> guide = MakeGuide({Vector3(0, 0, 0), Vector3(1, 0, 0)});
    EXPECT_EQ(guide->GetPathDirection(0.4f, 0, 0), Vector3::down);
    // The velocity query gives the same answer with a position as the guide query gives without
    // one.
    EXPECT_EQ(guide->GetCarrierVelocity(0.4f, 0, 0), guide->GetGuideVelocity());
}

TEST_F(CharacterGuideTriggerTest, ANewGuideVolumeHasTwoTrackedPointsOneUnitApart) {
    Ref<GameObject> go = GameObject::Create("Guide");
    const Ref<CharacterGuideTrigger> guide = go->AddComponent<CharacterGuideTrigger>();
    // The component starts here without points from the test; this call creates the pair, each
    // with the tracker that measures its movement.
    guide->ResetDefaults();
    ASSERT_EQ(guide->guidePoints.size(), 2u);
    EXPECT_EQ(guide->guidePoints[1]->localPosition(), Vector3::right);
    EXPECT_TRUE(guide->guidePoints[0]->GetComponent<VelocityTracker>());
    // The default pair lies along x, so it already yields the downward normal without further
    // setup.
    EXPECT_EQ(guide->GetGuideDirection(Vector3::zero), Vector3::down);
}

// ---- the path volume ------------------------------------------------------------------------

TEST_F(CharacterGuideTriggerTest, APathVolumeBendsAFollowersLookLessNearThePathsEndsAndLetsGoOnLeaving) {
    Ref<GameObject> go = GameObject::Create("Path Volume");
    go->SetActive(false);
    const Ref<BezierPathTrigger> volume = go->AddComponent<BezierPathTrigger>();
    // Supplies the path link and path that the test reads below. The object is still inactive, so
    // the options are also set before the volume goes live.
    volume->ResetDefaults();
    volume->options = TriggerBase::kExcludeLayer;
    go->SetActive(true);
    const Ref<BezierPath> path = volume->pathLink->get_Path();
    ASSERT_TRUE(path);
    const Vector3 start = path->get_FirstNodePosition();
    const Vector3 end = path->get_LastNodePosition();
    // Keeps the middle more than one unit from both ends, so the 0.5 case really lies nearer an
    // end than the last case does.
    ASSERT_GT((end - start).magnitude(), 2.0f);

    Ref<GameObject> follower = GameObject::Create("Follower");
    const Ref<Collider> body = follower->AddComponent<SphereCollider>();
    follower->AddComponent<TrailFollower>();
    const Ref<LookAtController> look = follower->AddComponent<LookAtController>();
    struct Case {
        float fromStart;
        float blend;
    };
    const float middle = (end - start).magnitude() / 2.0f;
    // The blend is 0 at the end, 0.75 half a unit in and the full 3 at the middle.
    for (const Case& k : {Case{0.0f, 0.0f}, Case{0.5f, 0.75f}, Case{middle, 3.0f}}) {
        // The offset goes along x, so the last case reaches the middle only because the default
        // path runs that way.
        follower->transform()->set_position(start + Vector3(k.fromStart, 0, 0));
        volume->OnTriggerStay(body);
        EXPECT_TRUE(look->get_PathLink().SameHandle(volume->pathLink)) << k.fromStart;
        // The blend is written into the look controller's follow speed, so it is read back from
        // there.
        EXPECT_NEAR(look->followSpeed, k.blend, 1e-4f) << k.fromStart;
    }
    volume->OnTriggerExit(body);
    // Leaving clears the link; otherwise the follower would go on looking along a path it has
    // left.
    EXPECT_FALSE(look->get_PathLink().IsSet());

    // A follower without a look-at controller, and an object that follows no trail, pass.
    Ref<GameObject> bare = GameObject::Create("Bare");
    bare->AddComponent<TrailFollower>();
    const Ref<Collider> bareBody = bare->AddComponent<SphereCollider>();
    // There is nothing to compare here: the call only has to return although the follower has no
    // look controller to write to.
    volume->OnTriggerStay(bareBody);
    Ref<GameObject> plain = GameObject::Create("Plain");
    const Ref<LookAtController> plainLook = plain->AddComponent<LookAtController>();
    // The reverse case: a look controller is present, but without a trail follower it must not
    // receive the link.
    volume->OnTriggerStay(plain->AddComponent<SphereCollider>());
    EXPECT_FALSE(plainLook->get_PathLink().IsSet());
}
