/*
 * Tests the single item a character can hold and the event that reports its changes. The fixture
 * subscribes a recording listener to a fresh inventory, and each test then sets, removes or copies
 * an item and compares the recorded changes with what the inventory still holds. Destroyed items
 * matter throughout: a reference can still be set while its object is gone, and destruction is
 * checked only after a step.
 */
#include "game/characters/vitals/Inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../../support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using game::Inventory;
using game::InventoryEventArgs;
using game::InventoryHandler;

// Keeps the values of one event, so that the tests can look at them after the call that raised it
// has returned.
struct Change {
    Ref<GameObject> item;
    int change;
};

class InventoryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        inventory = GameObject::Create("Girl")->AddComponent<Inventory>();
        inventory->changed += Listener(changes);
    }
    // A subscriber that records into the list (and then runs `then`, when given).
    InventoryHandler::Handler Listener(std::vector<Change>& into, std::function<void()> then = {}) {
        // The list is held by reference and must outlive the subscription, while the follow-up is
        // copied. The change is recorded first, so it is kept even if the follow-up destroys the
        // inventory.
        return InventoryHandler::Handler([&into, then](Inventory*, InventoryEventArgs* args) {
            into.push_back({args->item, args->change});
            if (then) then();
        });
    }

    Ref<Inventory> inventory;
    std::vector<Change> changes;
};

// A subscriber gets no removal for the old item, so it has to treat an addition as replacing
// whatever was held before.
TEST_F(InventoryTest, ReplacingAnItemRaisesTwoAdditionsAndNoRemoval) {
    const Ref<GameObject> a = GameObject::Create("A"), b = GameObject::Create("B");
    inventory->SetItem(a);
    inventory->SetItem(b);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].item.SameHandle(a));
    EXPECT_TRUE(changes[1].item.SameHandle(b));
    EXPECT_EQ(changes[0].change, InventoryEventArgs::kAdded);
    EXPECT_EQ(changes[1].change, InventoryEventArgs::kAdded);
    EXPECT_TRUE(inventory->GetItem().SameHandle(b));
    EXPECT_TRUE(a);  // the replaced item is only forgotten
}

// Subscribers can't assume that a removal carries an item: here the reference in the event is not
// even set.
TEST_F(InventoryTest, RemovingWhenEmptyStillTellsTheSubscribers) {
    inventory->RemoveItem(false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].item.IsSet());
    EXPECT_EQ(changes[0].change, InventoryEventArgs::kRemoved);
    EXPECT_FALSE(inventory->HasItem());
}

TEST_F(InventoryTest, RemovingWithDestroyDestroysTheHeldObject) {
    const Ref<GameObject> item = GameObject::Create("Lantern");
    inventory->SetItem(item);
    inventory->RemoveItem(true);
    EXPECT_FALSE(inventory->GetItem().IsSet());
    ASSERT_EQ(changes.size(), 2u);
    // The event still names the removed item, although the inventory no longer does.
    EXPECT_TRUE(changes[1].item.SameHandle(item));
    Step();
    EXPECT_FALSE(item);
}

// HasItem asks whether the object is alive, GetItem returns the stored reference as it is. After a
// destruction elsewhere the two disagree, and no event is raised for it, so callers should ask
// HasItem.
TEST_F(InventoryTest, AnItemDestroyedElsewhereIsNoLongerHeld) {
    const Ref<GameObject> item = GameObject::Create("Lantern");
    inventory->SetItem(item);
    EXPECT_TRUE(inventory->HasItem());
    Object::Destroy(item);
    Step();
    EXPECT_FALSE(inventory->HasItem());
    EXPECT_TRUE(inventory->GetItem().IsSet());  // the dead reference stays until the next change
    inventory->RemoveItem(true);                 // destroying a dead item is nothing
    EXPECT_FALSE(inventory->GetItem().IsSet());
}

TEST_F(InventoryTest, CopyFromTakesTheItemAndMovesTheSubscribers) {
    const Ref<Inventory> copy = GameObject::Create("New girl")->AddComponent<Inventory>();
    std::vector<Change> copysOwn;
    copy->changed += Listener(copysOwn);
    const Ref<GameObject> item = GameObject::Create("Lantern");
    inventory->SetItem(item);
    // Drops the addition from SetItem, so that the single entry counted below can only come from
    // the copy.
    changes.clear();

    copy->CopyFrom(Ref<Inventory>());  // nothing to copy from: nothing changes
    EXPECT_FALSE(copy->GetItem().IsSet());
    copy->CopyFrom(inventory);
    EXPECT_TRUE(copy->GetItem().SameHandle(item));
    copy->RemoveItem(false);
    ASSERT_EQ(changes.size(), 1u);  // the source's subscriber hears the copy
    EXPECT_TRUE(changes[0].item.SameHandle(item));
    EXPECT_TRUE(copysOwn.empty());  // the copy's own subscribers were replaced
}

// The subscriber destroys the inventory's own object in the middle of RemoveItem. The removal must
// still finish its work on the item after the event, without needing the character to be alive.
TEST_F(InventoryTest, ASubscriberMayDestroyTheCharacterAtOnce) {
    const Ref<GameObject> item = GameObject::Create("Lantern");
    inventory->SetItem(item);
    const Ref<GameObject> girl = inventory->gameObject();
    std::vector<Change> seen;
    // An empty handler drops the fixture's listener, so only the destroying one is called.
    inventory->changed = InventoryHandler();
    inventory->changed += Listener(seen, [girl] { Object::DestroyImmediate(girl); });
    inventory->RemoveItem(true);
    EXPECT_FALSE(girl);
    EXPECT_EQ(seen.size(), 1u);
    Step();
    EXPECT_FALSE(item);  // the removal still destroyed the item
}

}  // namespace
