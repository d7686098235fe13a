#include "game/ui/widgets/AttachmentSlots.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using namespace game;

class SlotAttachmentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        home = GameObject::Create("Shelf")->transform();
        home->set_position(Vector3(5, 0, 0));
        Ref<GameObject> carrier = GameObject::Create("Carrier");
        carrier->transform()->set_position(Vector3(-3, 2, 0));
        slots = carrier->AddComponent<AttachmentSlots>();
        for (int i = 0; i < 2; ++i) {
            Ref<Transform> slot = GameObject::Create("Slot" + std::to_string(i))->transform();
            slot->SetParent(carrier->transform(), false);
            slot->set_localPosition(Vector3(static_cast<float>(i), 1, 0));
            slots->Slots.push_back(slot);
        }
        slots->SlotRotations.push_back(Quaternion::Euler(0, 0, 30));
        Ref<GameObject> item = GameObject::Create("Item");
        item->transform()->SetParent(home, false);
        attachment = item->AddComponent<SlotAttachment>();
    }
    Ref<Transform> home;
    Ref<AttachmentSlots> slots;
    Ref<SlotAttachment> attachment;
};

TEST_F(SlotAttachmentTest, AttachesToItsSlotWithTheSlotRotationAndDetachesHome) {
    attachment->AttachTo(slots);
    const Ref<Transform> t = attachment->transform();
    EXPECT_TRUE(t->parent() == slots->GetSlot(0));
    EXPECT_EQ(t->localPosition(), Vector3::zero);
    EXPECT_NEAR(t->localEulerAngles().z, 30.0f, 1e-3f);
    attachment->Detach();
    EXPECT_TRUE(t->parent() == home);
    EXPECT_NEAR(t->position().x, -3.0f, 1e-4f) << "the world pose stays";
}

TEST_F(SlotAttachmentTest, AMissingSlotMakesARootObjectAtTheOrigin) {
    attachment->SlotIndex = 2;
    attachment->AttachTo(slots);
    const Ref<Transform> t = attachment->transform();
    EXPECT_FALSE(t->parent().IsSet());
    EXPECT_EQ(t->position(), Vector3::zero);
    attachment->Detach();
    EXPECT_TRUE(t->parent() == home);
}

TEST_F(SlotAttachmentTest, AttachingTwiceReturnsToTheFirstSlot) {
    attachment->AttachTo(slots);
    attachment->SlotIndex = 1;
    attachment->AttachTo(slots);
    attachment->Detach();
    EXPECT_TRUE(attachment->transform()->parent() == slots->GetSlot(0));
}
}  // namespace
