#pragma once
// Swaps the visible variant of a character or object. So far the variant in force, the
// attached objects it counts as its own, and adopting another switcher's choice.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class ChildComponentSwitcher : public MonoBehaviour {
    ENGINE_COMPONENT(ChildComponentSwitcher, MonoBehaviour)
public:
    ChildComponentSwitcher() = default;
    void Reflect(Reflector& r) override;

    // Takes the other's variant, and as its own spawned objects those of every active slot
    // attachment among this object's children (itself included); nothing for a missing other.
    void AdoptFrom(const Ref<ChildComponentSwitcher>& other);
    int get_ActiveIndex() const { return activeIndex; }
    // Makes the variant of that index the one in force: the objects spawned for the earlier one
    // go, the prefab of the index is instantiated under this object (none outside the list).
    void Activate(int index);
    const std::vector<Ref<GameObject>>& get_Spawned() const { return spawned_; }

    int activeIndex = 0;
    std::vector<Ref<GameObject>> prefabs;

private:
    std::vector<Ref<GameObject>> spawned_;
};

}  // namespace game
