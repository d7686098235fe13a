#include "game/ai/creatures/ChildComponentSwitcher.h"

#include "engine/object/Reflection.h"
#include "game/ui/widgets/AttachmentSlots.h"

namespace game {

void ChildComponentSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("activeIndex", activeIndex);
}

void ChildComponentSwitcher::AdoptFrom(const Ref<ChildComponentSwitcher>& other) {
    if (!other.IsSet() || !other) return;
    activeIndex = other->activeIndex;
    spawned_.clear();
    for (const Ref<SlotAttachment>& attachment : GetComponentsInChildren<SlotAttachment>())
        spawned_.push_back(attachment->gameObject());
}

}  // namespace game
