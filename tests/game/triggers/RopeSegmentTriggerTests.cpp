// Rope segment volumes: a climber moving down a rope of two segments stays on it from segment to
// segment and is let go only below the last one; what is not a climber is neither taken on nor
// let go; the editor set-up makes the segment a trigger capsule.
#include "game/triggers/RopeSegmentTrigger.h"

#include <gtest/gtest.h>

#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/ropes/RopeBuilder.h"
#include "support/EngineFixture.h"
#include "VolumeTestSupport.h"

namespace {

using namespace volumetest;

class RopeSegmentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rope = GameObject::Create("Rope")->AddComponent<RopeBuilder>();
        // Two segments from y 1 to 5, the lower one last.
        upper = Segment("Upper", 4.0f, false);
        lower = Segment("Lower", 2.0f, true);
    }
    Ref<RopeSegmentTrigger> Segment(const char* name, float y, bool last, int options = TriggerOptions::AcceptVolumeListener) {
        return MakeVolume<RopeSegmentTrigger>(name, Vector3(0, y, 0), Vector3(1, 2, 1), [&](const Ref<RopeSegmentTrigger>& s) {
            s->set_Owner(rope);
            s->set_IsLastSegment(last);
        }, options);
    }
    static Ref<GameObject> Climber(bool withLink) {
        const Ref<GameObject> go = MakeBody(withLink ? "Climber" : "Stone", Vector3(0, 7, 0));
        go->SetActive(false);
        if (withLink) go->AddComponent<RopeBodyLink>();
        go->SetActive(true);
        return go;
    }
    // Moves the object down to y in steps of 0.1, a frame each, noting where it was attached.
    void SlideTo(const Ref<GameObject>& go, float y, std::vector<float>* attachedAt = nullptr) {
        const Ref<RopeBodyLink> link = go->GetComponent<RopeBodyLink>();
        for (float at = go->transform()->position().y; at > y; at -= 0.1f) {
            go->transform()->set_position(Vector3(0, at, 0));
            Step();
            if (attachedAt && link && link->get_AttachedRope()) attachedAt->push_back(at);
        }
    }

    Ref<RopeBuilder> rope;
    Ref<RopeSegmentTrigger> upper, lower;
};

TEST_F(RopeSegmentTest, AClimberStaysOnFromSegmentToSegmentAndIsLetGoBelowTheLast) {
    const Ref<GameObject> climber = Climber(true);
    const Ref<RopeBodyLink> link = climber->GetComponent<RopeBodyLink>();
    std::vector<float> attachedAt;
    SlideTo(climber, 3.5f, &attachedAt);
    ASSERT_FALSE(attachedAt.empty()) << "taken on in the upper segment";
    EXPECT_GT(attachedAt.front(), 4.8f);
    SlideTo(climber, 1.5f, &attachedAt);
    EXPECT_TRUE(link->get_AttachedRope() == rope) << "still on inside the last segment";
    EXPECT_EQ(rope->get_Climbers().size(), 1u);
    SlideTo(climber, 0.0f);
    EXPECT_FALSE(link->get_AttachedRope()) << "let go below the last segment";
    EXPECT_TRUE(rope->get_Climbers().empty());
}

TEST_F(RopeSegmentTest, LeavingASegmentThatIsNotTheLastReleasesNothing) {
    const Ref<GameObject> climber = Climber(true);
    const Ref<RopeBodyLink> link = climber->GetComponent<RopeBodyLink>();
    SlideTo(climber, 4.5f);
    ASSERT_TRUE(link->get_AttachedRope() == rope);
    // Out of the top again.
    for (float at = 4.5f; at < 7.0f; at += 0.1f) {
        climber->transform()->set_position(Vector3(0, at, 0));
        Step();
    }
    EXPECT_TRUE(link->get_AttachedRope() == rope);
}

TEST_F(RopeSegmentTest, WhatIsNotAClimberOrHasNoRopeIsLeftAlone) {
    // Volumes that let everything through: the stone passes the filter but is no climber.
    Object::Destroy(upper->gameObject());
    Object::Destroy(lower->gameObject());
    Step();
    Segment("Open", 4.0f, true, TriggerBase::kExcludeLayer);
    const Ref<RopeSegmentTrigger> orphan = Segment("Orphan", 4.0f, true, TriggerBase::kExcludeLayer);
    orphan->set_Owner(nullptr);
    const Ref<GameObject> stone = Climber(false);
    SlideTo(stone, 0.0f);
    EXPECT_TRUE(rope->get_Climbers().empty());
    // A climber through a segment without a rope: nothing to attach to, and no fault.
    Object::Destroy(GameObject::Find("Open"));
    Step();
    const Ref<GameObject> climber = Climber(true);
    SlideTo(climber, 0.0f);
    EXPECT_FALSE(climber->GetComponent<RopeBodyLink>()->get_AttachedRope());
}

TEST_F(RopeSegmentTest, TheEditorSetUpMakesATriggerCapsuleInPlaceOfTheBox) {
    const Ref<GameObject> go = GameObject::Create("Segment");
    const Ref<RopeSegmentTrigger> segment = go->AddComponent<RopeSegmentTrigger>();
    segment->ResetDefaults();
    EXPECT_EQ(segment->shape, TriggerBase::kCapsule);
    EXPECT_FALSE(go->GetComponent<BoxCollider>());
    const Ref<CapsuleCollider> capsule = go->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
    EXPECT_TRUE(capsule->isTrigger());
}

}  // namespace
