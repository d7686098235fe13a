/*
 * Hangs an item on a carrier's slots and checks its parent, its pose and where a detach returns it
 * to. The fixture builds a shelf, a carrier with two slots but a single stored rotation, and an
 * item lying on the shelf. AttachTo remembers the parent of that moment and takes the slot's
 * transform and rotation by index, and Detach goes back to the remembered parent. The later tests
 * cover how the rotation list is filled, by storing, by capturing from the slot transforms or by
 * copying from another carrier.
 */
#include "game/characters/AttachmentSlots.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using namespace game;

class SlotAttachmentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        home = GameObject::Create("Shelf")->transform();
        // Shelf and carrier stand at different x values, 5 and -3, so a test can tell from the
        // world position which of the two poses an item has kept.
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
        // One rotation for two slots, on purpose: slot 0 has a stored turn of 30 degrees about z,
        // while slot 1 has none and shows the fallback.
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
    // Slot 0 sits at local x 0 under the carrier at x -3, so the item's world x is -3. Had Detach
    // kept the local pose instead, the item would be back at the shelf's x of 5.
    EXPECT_NEAR(t->position().x, -3.0f, 1e-4f) << "the world pose stays";
}

TEST_F(SlotAttachmentTest, AMissingSlotMakesARootObjectAtTheOrigin) {
    // Valid indices are 0 and 1, so 2 is the first one past the list. The old parent is still
    // remembered in this case, which is why Detach finds the shelf again.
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
    // The second AttachTo ran while the item hung under slot 0, so slot 0 replaced the shelf as
    // the parent to return to. There is one remembered parent, not a stack of them.
    attachment->Detach();
    EXPECT_TRUE(attachment->transform()->parent() == slots->GetSlot(0));
}
TEST_F(SlotAttachmentTest, SlotsOutsideTheListMakeARootAtTheOriginWithTheIdentity) {
    for (int index : {-1, 2}) {
        // Both the parent and a tilted rotation are put back for each index. Otherwise the second
        // round would start as a root with the identity and pass without AttachTo doing anything.
        attachment->transform()->SetParent(home, false);
        attachment->transform()->set_localRotation(Quaternion::Euler(10, 20, 30));
        attachment->SlotIndex = index;
        attachment->AttachTo(slots);
        const Ref<Transform> t = attachment->transform();
        EXPECT_FALSE(t->parent().IsSet()) << index;
        EXPECT_EQ(t->position(), Vector3::zero) << index;
        EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::identity), 0.0f, 1e-3f) << index;
    }
}

TEST_F(SlotAttachmentTest, ACapturedRotationTurnsTheObjectAsTheCarrierIs) {
    const Ref<Transform> carrier = slots->transform();
    carrier->set_rotation(Quaternion::Euler(0, 90, 0));
    // A slot tilted under an intermediate bone, so the walk goes up more than one level.
    const Ref<Transform> bone = GameObject::Create("Hand")->transform();
    bone->SetParent(carrier, false);
    bone->set_localRotation(Quaternion::Euler(0, 0, 30));
    const Ref<Transform> tilted = GameObject::Create("Grip")->transform();
    tilted->SetParent(bone, false);
    tilted->set_localRotation(Quaternion::Euler(15, 0, 0));
    slots->Slots = {tilted};
    // Capturing appends to the list, so the stored 30 degrees must go first or index 0 would still
    // read it instead of the captured rotation.
    slots->SlotRotations.clear();
    slots->EnsureRotationList();
    slots->CaptureRotations();
    ASSERT_EQ(slots->SlotRotations.size(), 1u);
    attachment->SlotIndex = 0;
    attachment->AttachTo(slots);
    // The captured value is the inverse of the slot's rotation relative to the carrier. The item's
    // world rotation is carrier * bone * grip * inverse(bone * grip), which leaves the carrier's
    // 90 degrees about y.
    EXPECT_NEAR(Quaternion::Angle(attachment->transform()->rotation(), carrier->rotation()), 0.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(slots->RelativeInverseRotation(carrier), Quaternion::identity), 0.0f, 1e-3f)
        << "the carrier itself needs no correction";
    // A slot outside the carrier walks to the root: the inverse of its world rotation.
    const Ref<Transform> loose = GameObject::Create("Loose")->transform();
    loose->set_rotation(Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(slots->RelativeInverseRotation(loose), Quaternion::Inverse(loose->rotation())), 0.0f, 1e-3f);
}

TEST_F(SlotAttachmentTest, AttachingAtAnIndexTakesThatSlotsStoredRotation) {
    attachment->AttachTo(slots, 0);
    EXPECT_NEAR(attachment->transform()->localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(attachment->SlotIndex, 0);
}

TEST_F(SlotAttachmentTest, StoredRotationsWinOverCapturedOnesAppendedBehind) {
    slots->EnsureRotationList();
    slots->CaptureRotations();
    // One stored rotation plus two captured ones gives three. Index 0 is the stored turn, index 1
    // was captured from slot 0 and index 2 from slot 1.
    ASSERT_EQ(slots->SlotRotations.size(), 3u) << "appended behind the stored one, not cleared";
    EXPECT_NEAR(Quaternion::Angle(slots->GetSlotRotation(0), Quaternion::Euler(0, 0, 30)), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(slots->GetSlotRotation(1), Quaternion::identity), 0.0f, 1e-3f)
        << "slot 1 reads the first captured rotation (its slot is untilted)";
    attachment->AttachTo(slots);
    EXPECT_NEAR(attachment->transform()->localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(SlotAttachmentTest, CopyFromNothingOrFromACarrierWithoutRotationsKeepsTheRotations) {
    slots->CopyFrom(Ref<AttachmentSlots>());
    ASSERT_EQ(slots->SlotRotations.size(), 1u);
    // This carrier has an empty rotation list, and an empty source is treated like a null one: the
    // single stored rotation survives both calls.
    const Ref<AttachmentSlots> bare = GameObject::Create("Bare")->AddComponent<AttachmentSlots>();
    slots->CopyFrom(bare);
    ASSERT_EQ(slots->SlotRotations.size(), 1u);
    EXPECT_NEAR(Quaternion::Angle(slots->GetSlotRotation(0), Quaternion::Euler(0, 0, 30)), 0.0f, 1e-3f);
    const Ref<AttachmentSlots> stored = GameObject::Create("Stored")->AddComponent<AttachmentSlots>();
    stored->SlotRotations = {Quaternion::Euler(0, 90, 0), Quaternion::Euler(90, 0, 0)};
    slots->CopyFrom(stored);
    // A source with rotations replaces the list rather than adding to it: 2 entries, not 1 + 2 =
    // 3. The source has no slots of its own, so a copied slot list would be empty.
    EXPECT_EQ(slots->SlotRotations.size(), 2u);
    EXPECT_EQ(slots->Slots.size(), 2u) << "the slot transforms stay the carrier's";
}

TEST_F(SlotAttachmentTest, AttachZeroAttachOneDetachEndsUnderSlotZero) {
    attachment->SlotIndex = 0;
    attachment->AttachTo(slots);
    // The index argument picks the slot for this call, whatever SlotIndex was set to before. Slot
    // 0 is the parent at this moment and so becomes the target of the Detach below.
    attachment->AttachTo(slots, 1);
    EXPECT_TRUE(attachment->transform()->parent() == slots->GetSlot(1));
    EXPECT_NEAR(Quaternion::Angle(attachment->transform()->localRotation(), Quaternion::identity), 0.0f, 1e-3f)
        << "slot 1 has no stored rotation";
    attachment->Detach();
    EXPECT_TRUE(attachment->transform()->parent() == slots->GetSlot(0));
}
}  // namespace
