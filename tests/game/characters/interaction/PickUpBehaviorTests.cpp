// The pick-up: the object is held while the girl's hands-on state plays and stored in her
// inventory, on her first slot, when it ends; scripts give and drop items directly.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"

using namespace interacttest;

namespace {

class PickUpBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        girl = MakeActor<GirlAnimController>(0.0f, true, [](const Ref<GameObject>& go) {
            const Ref<GameObject> slot = GameObject::Create("Slot 0");
            slot->transform()->SetParent(go->transform(), false);
            // Behind her, clear of her capsule.
            slot->transform()->set_localPosition(Vector3(0, 1, -0.9f));
            go->GetComponent<AttachmentSlots>()->Slots.push_back(slot->transform());
            const Ref<GameObject> hold = GameObject::Create("Hold Point");
            hold->transform()->SetParent(go->transform(), false);
            hold->transform()->set_localPosition(Vector3(0, 0.8f, 0.4f));
            go->GetComponent<PickUpBehavior>()->HoldPoint = hold->transform();
        }, "Girl");
        pickUp = girl.Get<PickUpBehavior>();
        inventory = girl.Get<Inventory>();
    }
    // A key stone lying in front of the girl, with its slot attachment.
    Interactable Stone(const std::string& name = "Key Stone", float x = 0.8f) {
        Interactable stone = MakeInteractable(name, Vector3(x, 0.15f, 0), 4, true, Vector3(0.3f, 0.3f, 0.3f),
                                              Vector3(2, 2, 2), [](InteractionZone& z) { z.gripMode = 1; });
        stone.go->AddComponent<SlotAttachment>();
        return stone;
    }
    bool Engaged() const { return girl.controller->get_HandsEngaged(); }

    Actor girl;
    Ref<PickUpBehavior> pickUp;
    Ref<Inventory> inventory;
};

TEST_F(PickUpBehaviorTest, AHandsOnStatePlayedDuringTheApproachHoldsTheStoneAndStoresItWhenItEnds) {
    Interactable stone = Stone();
    Step(2);
    Start(girl, stone);
    EXPECT_TRUE(pickUp->get_IsActive());
    EXPECT_TRUE(pickUp->IsTurning());
    ASSERT_TRUE(StepUntil([&] { return Engaged(); }, 10));
    Step();
    EXPECT_TRUE(pickUp->get_Holding());
    EXPECT_TRUE(stone.body->isKinematic());
    EXPECT_EQ(stone.go->layer(), kHeldLayer);
    EXPECT_NEAR((stone.go->transform()->position() - pickUp->HoldPoint->position()).magnitude(), 0.0f, 1e-4f);
    // The state ends (0.1 s) well before the approach (0.3 s).
    ASSERT_TRUE(StepUntil([&] { return !pickUp->get_IsActive(); }, 12));
    EXPECT_FALSE(Engaged());
    EXPECT_EQ(inventory->GetItem(), stone.go);
    EXPECT_EQ(stone.go->transform()->parent(), girl.Get<AttachmentSlots>()->GetSlot(0));
    EXPECT_EQ(stone.go->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(stone.zone->gameObject()->activeSelf());
    EXPECT_FALSE(pickUp->enabled());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    // Leaving the state gave the motor back its normal handling.
    EXPECT_FALSE(girl.motor->get_NoOverlapRevert());
    EXPECT_TRUE(girl.motor->IsCollisionResolveOn());
}

TEST_F(PickUpBehaviorTest, ASecondPickUpIsRefusedWhileAnItemIsHeld) {
    Interactable first = Stone("First", 0.8f);
    Step(2);
    Start(girl, first);
    ASSERT_TRUE(StepUntil([&] { return !pickUp->get_IsActive(); }, 30));
    ASSERT_EQ(inventory->GetItem(), first.go);
    Interactable second = Stone("Second", 0.7f);
    Step(2);
    Start(girl, second);
    EXPECT_FALSE(pickUp->get_IsActive());
    EXPECT_FALSE(pickUp->enabled());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    EXPECT_EQ(inventory->GetItem(), first.go);
    // What Begin took of the second stone is given back.
    EXPECT_FALSE(second.body->isKinematic());
    EXPECT_TRUE(second.body->useGravity());
}

TEST_F(PickUpBehaviorTest, TakeItemFromAScriptStoresTheObjectWithoutABegin) {
    Interactable stone = Stone();
    pickUp->TakeItem(stone.go);
    EXPECT_EQ(pickUp->get_Target(), stone.go);
    EXPECT_TRUE(pickUp->HasItem());
    EXPECT_EQ(inventory->GetItem(), stone.go);
    EXPECT_TRUE(stone.body->isKinematic());
    EXPECT_EQ(stone.go->layer(), kHeldLayer);
    EXPECT_EQ(stone.go->transform()->parent(), girl.Get<AttachmentSlots>()->GetSlot(0));
    // No zone from an earlier interaction: the stone's own zone stays as it is.
    EXPECT_TRUE(stone.zone->gameObject()->activeSelf());
}

TEST_F(PickUpBehaviorTest, WithoutSlotsOrASlotAttachmentTheItemStillEntersTheInventory) {
    Interactable pebble = MakeInteractable("Pebble", Vector3(0.8f, 0.15f, 0), 4, true, Vector3(0.3f, 0.3f, 0.3f));
    pickUp->TakeItem(pebble.go);
    EXPECT_EQ(inventory->GetItem(), pebble.go);
    EXPECT_FALSE(pebble.go->transform()->parent());
}

TEST_F(PickUpBehaviorTest, DropItemPutsItBackAndThrowsItBackwardWithAHundred) {
    // The zone keeps where its object lived when it woke.
    const Ref<GameObject> shelf = GameObject::Create("Shelf");
    Interactable stone = MakeInteractable("Key Stone", Vector3(0.8f, 0.15f, 0), 4, true, Vector3(0.3f, 0.3f, 0.3f),
                                          Vector3(2, 2, 2), [&](InteractionZone& z) {
                                              z.transform()->parent()->SetParent(shelf->transform(), true);
                                          });
    stone.go->AddComponent<SlotAttachment>();
    Step(2);
    Start(girl, stone);
    ASSERT_TRUE(StepUntil([&] { return !pickUp->get_IsActive(); }, 30));
    ASSERT_TRUE(pickUp->HasItem());
    stone.body->set_useGravity(false);
    pickUp->DropItem();
    EXPECT_FALSE(pickUp->HasItem());
    EXPECT_TRUE(stone.go);  // removed, not destroyed
    EXPECT_EQ(stone.go->transform()->parent(), shelf->transform());
    EXPECT_TRUE(stone.zone->gameObject()->activeSelf());
    EXPECT_FALSE(stone.body->isKinematic());
    EXPECT_EQ(stone.go->layer(), 0);
    stone.body->set_useGravity(false);
    Step();
    // A force of 100 along the girl's back (-x) for one fixed step.
    const float expected = -100.0f * Time::fixedDeltaTime() / stone.body->mass();
    EXPECT_NEAR(stone.body->velocity().x, expected, 0.05f);
    // With nothing held it does nothing.
    pickUp->DropItem();
    EXPECT_FALSE(pickUp->HasItem());
}

TEST_F(PickUpBehaviorTest, ATargetDestroyedDuringThePickUpEndsItAndFreesTheSensor) {
    Interactable stone = Stone();
    Step(2);
    Start(girl, stone);
    ASSERT_TRUE(StepUntil([&] { return Engaged(); }, 10));
    Object::Destroy(stone.go);
    Step(2);
    EXPECT_FALSE(pickUp->get_IsActive());
    EXPECT_FALSE(pickUp->enabled());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    EXPECT_FALSE(inventory->HasItem());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

TEST_F(PickUpBehaviorTest, LeavingAHandsOnStateFreesHerHandsUnlessAPushAndPullStillRuns) {
    const Ref<PushPullBehavior> push = girl.Get<PushPullBehavior>();
    const auto playHandsOnState = [&] {
        girl.controller->SetBool(PickUpBehavior::kPickUpParameter, true);
        ASSERT_TRUE(StepUntil([&] { return Engaged(); }, 5));
        Step(12);  // the state (0.1 s) is over
    };
    // What a push leaves on the motor, with the push still running (the ground state's alignment
    // owns the overlap-revert flag from frame to frame, so only the collision resolution is seen).
    girl.motor->set_NoOverlapRevert(true);
    girl.motor->set_CollisionResolveEnabled(false);
    push->set_enabled(true);
    playHandsOnState();
    EXPECT_TRUE(Engaged());
    EXPECT_FALSE(girl.motor->IsCollisionResolveOn());
    // The push has ended: the next hands-on state hands her back to normal motor handling.
    push->set_enabled(false);
    playHandsOnState();
    EXPECT_FALSE(Engaged());
    EXPECT_FALSE(girl.motor->get_NoOverlapRevert());
    EXPECT_TRUE(girl.motor->IsCollisionResolveOn());
}

}  // namespace
