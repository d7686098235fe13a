// The guide volume's surface normal and carrier velocity, and the carry of a character in it.
#include "game/triggers/CharacterGuideTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

class CharacterGuideTriggerTest : public ControllerTest {
protected:
    Ref<CharacterGuideTrigger> MakeGuide(std::initializer_list<Vector3> points) {
        Ref<GameObject> go = GameObject::Create("Guide");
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
    EXPECT_EQ(one->GetGuideDirection(Vector3::zero), Vector3::zero);
    const Ref<CharacterGuideTrigger> guide = MakeGuide({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 10, 0)});
    EXPECT_EQ(guide->GetGuideDirection(Vector3(0.4f, 0, 0)), Vector3::down);
    guide->normalSide = true;
    EXPECT_EQ(guide->GetGuideDirection(Vector3(0.4f, 0, 0)), Vector3::up);
    // Against a vertical pair the x sign decides.
    const Ref<CharacterGuideTrigger> wall = MakeGuide({Vector3(0, 0, 0), Vector3(0, 1, 0)});
    wall->normalMode = 0;
    EXPECT_LE(wall->GetGuideDirection(Vector3(0, 0.5f, 0)).x, 0.0f);
}

TEST_F(CharacterGuideTriggerTest, ACharacterIsCarriedAlongByTheFasterNearPointWhenItMovesAlongTheNormal) {
    Character c = Standing();
    // A surface below the character that sinks at 1 unit a second, one point faster than the other.
    const Ref<CharacterGuideTrigger> guide = MakeGuide({Vector3(-1, 0, 0), Vector3(1, 0, 0)});
    c.controller->set_GuideVolume(guide);
    for (int i = 0; i < 10; ++i) {
        guide->guidePoints[0]->set_position(guide->guidePoints[0]->position() + Vector3(0, -1.0f / 60.0f, 0));
        guide->guidePoints[1]->set_position(guide->guidePoints[1]->position() + Vector3(0, -2.0f / 60.0f, 0));
        Step();
    }
    const Vector3 v = guide->GetGuideVelocity();
    EXPECT_LT(v.y, -1.5f) << "the faster of the two";
    c.controller->ClearExternalOffset();
    c.controller->UpdateGuideCarry();
    EXPECT_LT(c.controller->get_ExternalOffset().y, 0.0f);
}
