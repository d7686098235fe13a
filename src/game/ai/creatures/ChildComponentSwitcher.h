#pragma once
// Swaps the visible variant of a character or object: each variant is a list of prefabs; the
// switch destroys what was spawned for the previous variant, instantiates the chosen one's and
// attaches each instance to the object's attachment slots. A copy of a character adopts the
// other's choice and the children already attached.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

struct ChildComponentVariant {
    std::vector<Ref<GameObject>> prefabs;
    void Reflect(Reflector& r) { r.Field("prefabs", prefabs); }
};

class ChildComponentSwitcher : public MonoBehaviour {
    ENGINE_COMPONENT(ChildComponentSwitcher, MonoBehaviour)
public:
    ChildComponentSwitcher() = default;
    void Reflect(Reflector& r) override;

    // Takes the other's variant, and as its own spawned objects those of every active slot
    // attachment among this object's children (itself included); nothing for a missing other.
    void AdoptFrom(const Ref<ChildComponentSwitcher>& other);
    int get_ActiveIndex() const { return activeIndex; }
    int ActiveIndex() const { return activeIndex; }
    // Makes the variant of that index the one in force: the objects spawned for the earlier one
    // go and the prefabs of the index are instantiated and attached to the slots. An index
    // outside the list (level scripting's) is an error that changes nothing.
    void Activate(int index);
    const std::vector<Ref<GameObject>>& get_Spawned() const { return spawned_; }

    std::vector<ChildComponentVariant> variants;
    int activeIndex = 0;

private:
    std::vector<Ref<GameObject>> spawned_;
};

}  // namespace game
