// The variant switcher: each variant's prefabs are instantiated and hung on the slots, a second
// activation replaces the first instances, an index outside the list is an error that changes
// nothing, and adopting no switcher changes nothing.
#include "game/ai/creatures/ChildComponentSwitcher.h"

#include <gtest/gtest.h>

#include <string>

#include "../NpcAIFixture.h"
#include "engine/object/Debug.h"
#include "game/characters/AttachmentSlots.h"

namespace {

using namespace npctest;

// Drives the variant switcher on an owner object with one attachment slot and judges it by the
// instances it reports as spawned and by its active index. SetUp joins owner, slot list and
// switcher; each test then fills the variants with prefabs from the Prefab helper and activates
// one by its index. The tests keep handles to the spawned instances, because a handle to a
// destroyed object tests false and so shows whether an instance was replaced or left alone.
class ChildComponentSwitcherTest : public NpcAITest {
protected:
    void SetUp() override {
        NpcAITest::SetUp();
        owner = GameObject::Create("Owner");
        slots = owner->AddComponent<AttachmentSlots>();
        slot = GameObject::Create("Slot");
        slot->transform()->SetParent(owner->transform(), false);
        slots->Slots.push_back(slot->transform());
        switcher = owner->AddComponent<ChildComponentSwitcher>();
    }
    static Ref<GameObject> Prefab(const std::string& name, bool attached) {
        const Ref<GameObject> p = GameObject::Create(name);
        p->SetActive(false);
        // Index 0 is the one slot that SetUp pushed; a prefab without the attachment component
        // gives the switcher no slot to use.
        if (attached) p->AddComponent<SlotAttachment>()->SlotIndex = 0;
        return p;
    }
    Ref<GameObject> owner;
    Ref<GameObject> slot;
    Ref<AttachmentSlots> slots;
    Ref<ChildComponentSwitcher> switcher;
};

TEST_F(ChildComponentSwitcherTest, AVariantsPrefabsHangOnTheSlotsAndASecondActivationReplacesThem) {
    switcher->variants = {ChildComponentVariant{{Prefab("Hat", true), Ref<GameObject>(), Prefab("Loose", false)}},
                          ChildComponentVariant{{Prefab("Cape", true)}}};
    switcher->Activate(0);
    // Three entries give two instances: the empty reference in the middle is skipped and leaves no
    // gap, so the loose one sits at position 1.
    ASSERT_EQ(switcher->get_Spawned().size(), 2u);
    const Ref<GameObject> hat = switcher->get_Spawned()[0];
    const Ref<GameObject> loose = switcher->get_Spawned()[1];
    EXPECT_EQ(hat->transform()->parent(), slot->transform());
    EXPECT_FALSE(loose->transform()->parent());
    switcher->Activate(0);
    // The frame gives the old instances time to go, so the checks hold whether they die at once or
    // at the frame's end.
    Frames(1);
    EXPECT_FALSE(hat);
    EXPECT_FALSE(loose);
    ASSERT_EQ(switcher->get_Spawned().size(), 2u);
    EXPECT_TRUE(switcher->get_Spawned()[0]);
}

TEST_F(ChildComponentSwitcherTest, AnIndexOutsideTheListIsAnErrorThatChangesNothing) {
    switcher->variants = {ChildComponentVariant{{Prefab("Hat", true)}}};
    switcher->Activate(0);
    const Ref<GameObject> hat = switcher->get_Spawned().front();
    // With one variant 0 is the sole valid index: 1 is just past the end, -1 lies below it and 7
    // far beyond.
    for (const int index : {1, -1, 7}) {
        // Without clearing, an error logged before this activation could satisfy the search below.
        Debug::ClearEntries();
        switcher->Activate(index);
        Frames(1);
        EXPECT_TRUE(hat) << index;
        EXPECT_EQ(switcher->get_ActiveIndex(), 0) << index;
        ASSERT_EQ(switcher->get_Spawned().size(), 1u);
        bool reported = false;
        for (const LogEntry& e : Debug::Entries())
            reported = reported || (e.type == LogType::Error && e.message.find("no variant " + std::to_string(index)) != std::string::npos);
        EXPECT_TRUE(reported) << index;
    }
    switcher->AdoptFrom(Ref<ChildComponentSwitcher>());
    EXPECT_EQ(switcher->get_ActiveIndex(), 0);
    EXPECT_EQ(switcher->get_Spawned().size(), 1u);
}

}  // namespace
