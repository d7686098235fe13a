// Target points: the inside test in 3D and planar, the weight, the reach and leave marks of a
// character target point, and its registration.
#include "game/level/paths/TargetPoint.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "support/RootServices.h"

using namespace motortest;

namespace {

class TargetPointTest : public MotorTest {};

}  // namespace

TEST_F(TargetPointTest, InsideIsStrictIn3DAndAtMostThePlanarRadiusWithinTheHeight) {
    struct Case {
        bool planar;
        Vector3 offset;
        bool inside;
    };
    // The point stays at the origin, so each offset below is also the position handed to IsInside.
    const Ref<TargetPoint> point = GameObject::Create("Point")->AddComponent<TargetPoint>();
    // The radius is left at its default, which the cases place at 5. Planar (4, 6, 0) is only 4
    // away on the ground but 6 up, so height rejects it. (4, 4, 0) is about 5.66 away in 3D, yet
    // passes planar with 4 and 4. In 3D exactly 5 is outside, while (3, 0, 3.99), about 4.99 long,
    // is inside.
    for (const Case& k : {Case{true, Vector3(4, 6, 0), false}, Case{true, Vector3(4, 4, 0), true}, Case{true, Vector3(0, 0, 5), true},
                          Case{false, Vector3(0, 0, 5), false}, Case{false, Vector3(3, 0, 3.99f), true}}) {
        point->planar = k.planar;
        EXPECT_EQ(point->IsInside(k.offset), k.inside) << k.planar << " " << k.offset.x << "," << k.offset.y << "," << k.offset.z;
    }
    // With a separate height limit, a height of 2 fails the tolerance of 1 although the planar
    // distance is just 1.
    point->separateHeight = true;
    point->heightTolerance = 1.0f;
    point->planar = true;
    EXPECT_FALSE(point->IsInside(Vector3(1, 2, 0)));
}

TEST_F(TargetPointTest, TheWeightFallsAlongTheCurveAndAnExplicitTargetGivesThePosition) {
    Ref<GameObject> go = GameObject::Create("Point");
    go->transform()->set_position(Vector3(1, 0, 0));
    const Ref<TargetPoint> point = go->AddComponent<TargetPoint>();
    EXPECT_NEAR(point->GetWeight(Vector3(1, 0, 0)), 1.0f, 1e-6f);
    // 2.5 from the point gives half the weight. The next position is 8 away, where the weight
    // stops at 0 and does not go negative.
    EXPECT_NEAR(point->GetWeight(Vector3(3.5f, 0, 0)), 0.5f, 1e-6f);
    EXPECT_EQ(point->GetWeight(Vector3(9, 0, 0)), 0.0f);
    EXPECT_EQ(point->GetPosition(), Vector3(1, 0, 0));
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(0, 7, 0));
    point->target = target->transform();
    EXPECT_EQ(point->GetPosition(), Vector3(0, 7, 0));
    // Destroyed at once, so the very next GetPosition already has to fall back to the point's own
    // transform.
    Object::DestroyImmediate(target);
    EXPECT_EQ(point->GetPosition(), Vector3(1, 0, 0));
}

TEST_F(TargetPointTest, ACharacterPointIsReachedAboveItsThresholdAndLeftOnceOutsideAfterwards) {
    const Ref<CharacterTargetPoint> point = GameObject::Create("Point")->AddComponent<CharacterTargetPoint>();
    point->trackReach = true;
    // A weight exactly at the threshold does not reach the point.
    point->reachThreshold = point->TargetPoint::GetWeight(Vector3(2.5f, 0, 0));
    // Called for its side effect: the character version of GetWeight also marks the point as
    // reached. The threshold above was taken through the base class version, so it marked nothing
    // and is exactly the weight computed here.
    point->GetWeight(Vector3(2.5f, 0, 0));
    EXPECT_FALSE(point->get_Reached());
    // The result is ignored here as well; what matters is that being outside before the reach does
    // not count as leaving.
    point->IsInside(Vector3(9, 0, 0));
    EXPECT_FALSE(point->get_Left()) << "not reached yet";
    // At a distance of 1 the weight is higher than at 2.5, so it now exceeds the threshold.
    point->GetWeight(Vector3(1, 0, 0));
    EXPECT_TRUE(point->get_Reached());
    EXPECT_TRUE(point->IsInside(Vector3(1, 0, 0)));
    EXPECT_FALSE(point->get_Left());
    EXPECT_FALSE(point->IsInside(Vector3(9, 0, 0)));
    EXPECT_TRUE(point->get_Left());
}

TEST_F(TargetPointTest, ACharacterPointIsForItsObjectAndListedWhileEnabled) {
    CharacterTargetPointRegistry* registry = testsupport::RootManager<CharacterTargetPointRegistry>();
    const Ref<CharacterTargetPoint> point = GameObject::Create("Point")->AddComponent<CharacterTargetPoint>();
    const Ref<GameObject> someone = GameObject::Create("Someone");
    EXPECT_TRUE(point->IsTargetCharacter(someone)) << "without an object any character";
    point->object = GameObject::Create("Chosen");
    EXPECT_FALSE(point->IsTargetCharacter(someone));
    EXPECT_TRUE(point->IsTargetCharacter(point->object));
    std::vector<Ref<CharacterTargetPoint>> found;
    // The query is at the origin, where the point stands. Having a chosen object does not keep it
    // out of the list.
    EXPECT_TRUE(registry->CollectAt(found, 0, 0, 0));
    // There is no step between disabling and the query, so the point has to leave the registry
    // immediately.
    point->set_enabled(false);
    found.clear();
    EXPECT_FALSE(registry->CollectAt(found, 0, 0, 0));
}
