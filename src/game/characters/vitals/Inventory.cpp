#include "game/characters/vitals/Inventory.h"

#include "engine/object/Reflection.h"

namespace game {

void Inventory::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("item", item_);
}

void Inventory::Raise(const Ref<GameObject>& item, int change) {
    if (!changed) return;
    InventoryEventArgs args{item, change};
    changed.Invoke(this, &args);
}

void Inventory::SetItem(const Ref<GameObject>& item) {
    item_ = item;
    Raise(item, InventoryEventArgs::kAdded);
}

void Inventory::RemoveItem(bool destroy) {
    // A subscriber may destroy this inventory (or its character) at once: what follows the
    // event works from copies and touches this component only while it lives.
    const Ref<Inventory> self(this);
    const Ref<GameObject> held = item_;
    Raise(held, InventoryEventArgs::kRemoved);
    if (destroy && held.IsSet() && held) Object::Destroy(held);
    if (self) item_ = Ref<GameObject>();
}

void Inventory::CopyFrom(const Ref<Inventory>& other) {
    if (!other.IsSet() || !other) return;
    item_ = other->item_;
    changed = other->changed;
}

}  // namespace game
