#include "game/ai/creatures/ChildComponentSwitcher.h"

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "game/ui/widgets/AttachmentSlots.h"

namespace game {

void ChildComponentSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("activeIndex", activeIndex);
    r.Field("prefabs", prefabs);
}

void ChildComponentSwitcher::AdoptFrom(const Ref<ChildComponentSwitcher>& other) {
    if (!other.IsSet() || !other) return;
    activeIndex = other->activeIndex;
    spawned_.clear();
    for (const Ref<SlotAttachment>& attachment : GetComponentsInChildren<SlotAttachment>())
        spawned_.push_back(attachment->gameObject());
}

void ChildComponentSwitcher::Activate(int index) {
    activeIndex = index;
    const std::vector<Ref<GameObject>> previous = std::move(spawned_);
    spawned_.clear();
    for (const Ref<GameObject>& object : previous)
        if (object) Object::Destroy(object);
    if (index < 0 || index >= static_cast<int>(prefabs.size()) || !prefabs[index]) {
        Debug::Log("Child switcher '" + gameObject()->name() + "': no prefab for variant " + std::to_string(index));
        return;
    }
    spawned_.push_back(Object::Instantiate(prefabs[index], transform()));
}

}  // namespace game
