// What a traversal segment answers its riders: the near end, the facing, the ledge probe off
// the near end and the ground probe.
#include "game/level/water/TraversalSegment.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/triggers/AutoparentEventTrigger.h"

using namespace motortest;

namespace {

// A segment over x from -1.9 to 1.9 (its volume), ends at -2 and 2, approach point A at x = 3; the
// floor of the level (top 0) lies below it and it floats at height 5.
class TraversalSegmentTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        Ref<BoxCollider> box = MakeBox("Volume", Vector3(0, 6, 0), Vector3(3.8f, 2, 2), 12);
        box->set_isTrigger(true);
        volume = box->gameObject()->AddComponent<AutoparentEventTrigger>();
        segment = GameObject::Create("Segment")->AddComponent<TraversalSegment>();
        segment->transform()->set_position(Vector3(0, 5, 0));
        segment->platformTrigger = volume;
        segment->positiveEndPoint = Point(Vector3(2, 5, 0));
        segment->negativeEndPoint = Point(Vector3(-2, 5, 0));
        segment->approachPointA = Point(Vector3(3, 5, 0));
        Step();
    }
    static Ref<Transform> Point(Vector3 at, float yaw = 90.0f) {
        Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(at);
        go->transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
        return go->transform();
    }

    Ref<AutoparentEventTrigger> volume;
    Ref<TraversalSegment> segment;
};

}  // namespace

TEST_F(TraversalSegmentTest, TheNearEndAndTheFacingFollowWhereTheRiderStands) {
    EXPECT_TRUE(segment->GetEndNear(Point(Vector3(1, 5, 0))) == segment->positiveEndPoint);
    EXPECT_TRUE(segment->GetEndNear(Point(Vector3(-1, 5, 0))) == segment->negativeEndPoint);
    EXPECT_TRUE(segment->IsFacingAlong(Point(Vector3(0, 5, 0), 90.0f)));
    EXPECT_FALSE(segment->IsFacingAlong(Point(Vector3(0, 5, 0), -90.0f)));
    EXPECT_TRUE(segment->IsInCentralBandAt(0.0f));
    EXPECT_FALSE(segment->IsInCentralBand(Point(Vector3(1.5f, 5, 0))));
}

TEST_F(TraversalSegmentTest, ThePathOffTheNearEndIsClearOnlyOntoWalkableGroundWithNothingInTheWay) {
    struct Case {
        const char* name;
        bool landing;       // walkable ground just past the positive end
        bool plainGround;   // ground there that is not walkable
        bool obstacle;      // something solid right past the end at probe height
        bool volume;        // a volume's box stands over the landing
        bool clear;
    };
    for (const Case& k : {Case{"nothing past the end", false, false, false, false, false},
                          Case{"a landing", true, false, false, false, true},
                          Case{"plain ground", false, true, false, false, false},
                          Case{"an obstacle", true, false, true, false, false},
                          Case{"a volume over the landing", true, false, false, true, true}}) {
        std::vector<Ref<GameObject>> made;
        if (k.landing || k.plainGround) {
            Ref<BoxCollider> ground = MakeBox("Ground", Vector3(4, 4.5f, 0), Vector3(2, 1, 2));
            if (k.landing) ground->gameObject()->AddComponent<TraversalLanding>();
            made.push_back(ground->gameObject());
        }
        if (k.obstacle) made.push_back(MakeBox("Obstacle", Vector3(3, 6, 0), Vector3(0.5f, 0.5f, 2))->gameObject());
        if (k.volume) {
            Ref<BoxCollider> box = MakeBox("Volume", Vector3(4, 5.4f, 0), Vector3(0.5f, 1, 0.5f));
            box->gameObject()->AddComponent<TriggerBase>();
            made.push_back(box->gameObject());
        }
        EXPECT_EQ(segment->IsPathClear(Point(Vector3(1, 5, 0))), k.clear) << k.name;
        for (const Ref<GameObject>& go : made) Object::DestroyImmediate(go);
    }
}

TEST_F(TraversalSegmentTest, TheGroundProbeStartsAtTheReferenceHeight) {
    const Ref<Transform> rider = Point(Vector3(0, 5, 0));
    EXPECT_TRUE(segment->IsClearAt(rider)) << "from the segment's height 5 down 2: nothing";
    segment->groundProbeReference = Point(Vector3(0, 1, 0));
    EXPECT_FALSE(segment->IsClearAt(rider)) << "from 1 down: the floor";
}
