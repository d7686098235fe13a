/*
 * Activate replaces the objects in spawned_ with new instances of the chosen variant's prefabs,
 * while AdoptFrom only records the attachments already hanging under this object, so that a later
 * Activate destroys them as if it had spawned them itself.
 */
#include "game/ai/creatures/ChildComponentSwitcher.h"

#include <string>

#include "engine/object/Debug.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

void ChildComponentSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("variants", variants);
    r.Field("activeIndex", activeIndex);
}

void ChildComponentSwitcher::AdoptFrom(const Ref<ChildComponentSwitcher>& other) {
    if (!other.IsSet() || !other) return;
    activeIndex = other->activeIndex;
    spawned_.clear();
    for (const Ref<SlotAttachment>& attachment : GetComponentsInChildren<SlotAttachment>())
        spawned_.push_back(attachment->gameObject());
}

void ChildComponentSwitcher::Activate(int index) {
    if (index < 0 || index >= static_cast<int>(variants.size())) {
        Debug::LogError("Child switcher '" + gameObject()->name() + "': no variant " + std::to_string(index) + " (it has " +
                            std::to_string(variants.size()) + ")",
                        gameObject());
        return;
    }
    activeIndex = index;
    // The list is emptied before any destroy or instantiate, so code that runs during the switch
    // finds only instances of the new variant in get_Spawned.
    const std::vector<Ref<GameObject>> previous = std::move(spawned_);
    spawned_.clear();
    for (const Ref<GameObject>& object : previous)
        if (object) Object::Destroy(object);
    const Ref<AttachmentSlots> slots = GetComponent<AttachmentSlots>();
    // A copy: instantiating may run game code that edits the list.
    const std::vector<Ref<GameObject>> prefabs = variants[size_t(index)].prefabs;
    for (const Ref<GameObject>& prefab : prefabs) {
        // Unset prefabs are skipped, so spawned_ can be shorter than the prefab list and positions
        // in the two need not match.
        if (!prefab) continue;
        const Ref<GameObject> instance = Object::Instantiate(prefab);
        if (!instance) continue;
        spawned_.push_back(instance);
        if (const Ref<SlotAttachment> attachment = instance->GetComponent<SlotAttachment>()) attachment->AttachTo(slots);
    }
}

}  // namespace game
