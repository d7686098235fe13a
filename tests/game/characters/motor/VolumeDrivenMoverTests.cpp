// Volume-driven movers: the target speed averaged over the volumes a mover is in, the ease
// toward it, the threshold reactions (OnThresholdLeft every frame below it once it was
// reached), the character mover on a traversal segment and handing its motion to the
// controller, the segment mover's blocked ends and linked bools, and the speed volume's
// entry and exit through the physics.
#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/core/GameManager.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/TriggerVolumeGizmo.h"

using namespace chartest;

namespace {

// Counts the threshold calls.
class CountingMover : public VolumeDrivenMover {
    ENGINE_COMPONENT(CountingMover, VolumeDrivenMover)
public:
    int reached = 0, left = 0;
    void OnThresholdReached(float) override { ++reached; }
    void OnThresholdLeft(float) override { ++left; }
};

class VolumeDrivenMoverTest : public ControllerTest {
protected:
    static constexpr int kVolumeLayer = 12;

    void SetUp() override {
        ControllerTest::SetUp();
        GameManager::get_Instance()->speedTable = {1.0f, 2.0f, 3.0f};
    }

    // A flow volume of the table's level, on the volumes' layer (outside the motor's mask).
    static Ref<TriggerVolumeGizmo> Volume(Vector3 centre, Vector3 size, int index, const std::string& name = "Current") {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(kVolumeLayer);
        go->transform()->set_position(centre);
        const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(size);
        const Ref<TriggerVolumeGizmo> volume = go->AddComponent<TriggerVolumeGizmo>();
        volume->level = index;
        volume->fullStrengthDepth = 1.0f;  // full strength down to the bottom
        return volume;
    }
    template <class M = CountingMover>
    static Ref<M> Crate(Vector3 at) {
        const Ref<GameObject> go = GameObject::Create("Crate");
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.4f, 0.4f, 0.4f));
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go->AddComponent<M>();
    }
};

TEST_F(VolumeDrivenMoverTest, InsideTwoVolumesOfWhichOneHoldsThePointTheTargetIsHalfItsSpeed) {
    const Ref<CountingMover> mover = Crate(Vector3(0, 3, 0));
    const Ref<TriggerVolumeGizmo> holds = Volume(Vector3(0, 3, 0), Vector3(20, 2, 2), 1);
    const Ref<TriggerVolumeGizmo> misses = Volume(Vector3(30, 3, 0), Vector3(2, 2, 2), 0);
    mover->AddVolume(holds);
    mover->AddVolume(misses);
    mover->AddVolume(holds);  // once each
    EXPECT_EQ(mover->get_Volumes().size(), 2u);
    EXPECT_EQ(mover->get_LastVolumeTransform(), holds->transform());
    Step();
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 1.0f);
    // The speed eases toward it at SpeedChangeRate and moves the object along x.
    EXPECT_NEAR(mover->get_Speed(), 1.0f * 2.0f / 60.0f, 1e-5f);
    const float x0 = mover->get_Position().x;
    Step(120);
    EXPECT_NEAR(mover->get_Speed(), 1.0f, 0.02f);  // 1 - e^-4 of the way after two seconds
    EXPECT_GT(mover->get_Position().x - x0, 1.0f);
    // Out of the other volume the point's volume alone counts; out of every volume (an exit
    // through the physics) the last target stays.
    mover->RemoveVolume(misses);
    Step();
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
    mover->transform()->set_position(Vector3(50, 3, 0));
    Step(2);
    EXPECT_TRUE(mover->get_Volumes().empty());
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
}

TEST_F(VolumeDrivenMoverTest, OnceTheThresholdWasReachedEveryFrameBelowItCallsOnThresholdLeft) {
    const Ref<CountingMover> mover = Crate(Vector3(0, 3, 0));
    const Ref<TriggerVolumeGizmo> slow = Volume(Vector3(0, 3, 0), Vector3(2, 2, 2), 0);
    mover->AddVolume(slow);
    Step(3);
    EXPECT_EQ(mover->reached, 0);
    EXPECT_EQ(mover->left, 0);  // never reached: nothing left
    slow->level = 2;       // the threshold itself
    Step(2);
    EXPECT_EQ(mover->reached, 2);
    EXPECT_TRUE(mover->get_ThresholdReached());
    slow->level = 0;
    Step(4);
    EXPECT_EQ(mover->left, 4);
    EXPECT_TRUE(mover->get_ThresholdReached());
}

TEST_F(VolumeDrivenMoverTest, AVolumeDestroyedWhileTheMoverIsInItNoLongerCounts) {
    const Ref<CountingMover> mover = Crate(Vector3(0, 3, 0));
    const Ref<TriggerVolumeGizmo> a = Volume(Vector3(0, 3, 0), Vector3(2, 2, 2), 1);
    const Ref<TriggerVolumeGizmo> b = Volume(Vector3(0, 3, 0), Vector3(2, 2, 2), 1);
    mover->AddVolume(a);
    mover->AddVolume(b);
    Step();
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
    Object::Destroy(b->gameObject());
    Step(2);
    // Counted, the dead volume would halve it.
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
    EXPECT_EQ(mover->get_Volumes().size(), 1u);
}

TEST_F(VolumeDrivenMoverTest, TheVolumeAddsTheMoverThatEntersAndRemovesItWhenItLeaves) {
    const Ref<TriggerVolumeGizmo> volume = Volume(Vector3(0, 3, 0), Vector3(2, 2, 2), 0);
    const Ref<CountingMover> mover = Crate(Vector3(-3, 3, 0));
    Step(2);
    EXPECT_TRUE(mover->get_Volumes().empty());
    mover->transform()->set_position(Vector3(0, 3, 0));
    Step(2);
    ASSERT_EQ(mover->get_Volumes().size(), 1u);
    EXPECT_EQ(mover->get_Volumes()[0], volume);
    mover->transform()->set_position(Vector3(3, 3, 0));
    Step(2);
    EXPECT_TRUE(mover->get_Volumes().empty());
}

TEST_F(VolumeDrivenMoverTest, TheCharacterMoverHandsItsMotionToTheControllerAndKeepsItsTargetOnASegment) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.gameObject()->AddComponent<CharacterVolumeMover>(); });
    const Ref<CharacterVolumeMover> mover = c.go->GetComponent<CharacterVolumeMover>();
    const Ref<TriggerVolumeGizmo> volume = Volume(Vector3(0, 1, 0), Vector3(30, 3, 3), 1);
    mover->AddVolume(volume);
    Step(90);
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
    EXPECT_GT(c.Position().x, 1.0f);  // carried through the external offset
    // On a traversal segment the target stays where it was.
    const Ref<TraversalSegment> segment = GameObject::Create("Segment")->AddComponent<TraversalSegment>();
    c.controller->Traversal().traversalEnabled = true;
    c.controller->EnterTraversal(segment);
    ASSERT_TRUE(c.controller->HasCurrentTraversal());
    volume->level = 0;
    Step(5);
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 2.0f);
}

TEST_F(VolumeDrivenMoverTest, ASegmentMoverAtABlockedEndMovesOnlyAwayFromIt) {
    const Ref<GameObject> go = GameObject::Create("Raft");
    go->transform()->set_position(Vector3(0, 3, 0));
    const Ref<TraversalSegment> segment = go->AddComponent<TraversalSegment>();
    const Ref<GameObject> linked = GameObject::Create("Lamp");
    linked->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorController::FromJson(
        R"({"parameters": [{"name": "SegmentActive", "type": "Bool"}], "layers": [{"name": "Base Layer",
            "defaultState": "Idle", "states": [{"name": "Idle"}]}]})",
        "lamp.controller"));
    segment->linkedObjects.push_back(linked);
    const Ref<SegmentVolumeMover> mover = go->AddComponent<SegmentVolumeMover>();
    for (const float dx : {-0.5f, 0.5f}) {
        const Ref<GameObject> point = GameObject::Create("Sample");
        point->transform()->SetParent(go->transform(), false);
        point->transform()->set_localPosition(Vector3(dx, 0, 0));
        mover->SamplePoints.push_back(point->transform());
    }
    // Only the front sample point lies in the current: half its speed, above the threshold.
    GameManager::get_Instance()->speedTable = {1.0f, 8.0f, 3.0f};
    const Ref<TriggerVolumeGizmo> current = Volume(Vector3(1.5f, 3, 0), Vector3(2, 2, 2), 1);
    mover->AddVolume(current);
    segment->endABlocked = true;
    const Ref<Animator> lamp = linked->GetComponent<Animator>();
    const float x0 = go->transform()->position().x;
    Step(30);
    EXPECT_FLOAT_EQ(mover->get_TargetSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, x0);
    EXPECT_TRUE(lamp->GetBool("SegmentActive"));
    // Reversed, the current carries it away from the blocked end, and below the threshold the
    // linked bool goes off again.
    current->SetReversed(true);
    Step(60);
    EXPECT_LT(go->transform()->position().x, x0);
    EXPECT_FALSE(lamp->GetBool("SegmentActive"));
}

}  // namespace
