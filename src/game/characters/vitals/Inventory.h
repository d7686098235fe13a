#pragma once
// What a character carries: at most one item, a game object. Every set and removal is told to
// the inventory's own subscribers (not through the event bus). The item reference does not keep
// the item alive: once its object is destroyed elsewhere HasItem is false, while GetItem still
// answers the dead reference until the next SetItem or RemoveItem.
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class Inventory;

struct InventoryEventArgs {
    static constexpr int kRemoved = 0;
    static constexpr int kAdded = 1;
    Ref<GameObject> item;
    int change = kRemoved;
};

using InventoryHandler = Delegate<void(Inventory* sender, InventoryEventArgs* args)>;

class Inventory : public MonoBehaviour {
    ENGINE_COMPONENT(Inventory, MonoBehaviour)
public:
    Inventory() = default;
    void Reflect(Reflector& r) override;

    // Stores the item (a held one is replaced without a removal event), then tells the
    // subscribers (item, added).
    void SetItem(const Ref<GameObject>& item);
    // Tells the subscribers (held item, removed), even when nothing is held; destroy then
    // destroys the held item's object; the item becomes empty.
    void RemoveItem(bool destroy);
    Ref<GameObject> GetItem() const { return item_; }
    // An item is held and its object still exists.
    bool HasItem() const { return item_.IsSet() && static_cast<bool>(item_); }
    // Takes the other's item and its subscribers (the whole event, replacing this one's);
    // nothing when the other is missing.
    void CopyFrom(const Ref<Inventory>& other);

    // Subscribers combine their handler with the current value.
    InventoryHandler changed;

private:
    void Raise(const Ref<GameObject>& item, int change);

    Ref<GameObject> item_;
};

}  // namespace game
