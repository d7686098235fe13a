#pragma once
// Numbered attachment points of a carrier (a character, a prop holder, a template) and the
// component of an object that hangs on one. So far the slot lists and their lookups, and the
// copy of a template's slot rotations, and hanging an object on a slot.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class AttachmentSlots : public MonoBehaviour {
    ENGINE_COMPONENT(AttachmentSlots, MonoBehaviour)
public:
    AttachmentSlots() = default;
    void Reflect(Reflector& r) override;

    int get_Count() const { return static_cast<int>(Slots.size()); }
    // Null outside 0..Count-1.
    Ref<Transform> GetSlot(int index) const;
    // The identity outside the rotation list.
    Quaternion GetSlotRotation(int index) const;
    // Takes copies of the other's rotations (the slot transforms stay this carrier's own);
    // nothing for a missing other.
    void CopyFrom(const Ref<AttachmentSlots>& other);

    std::vector<Ref<Transform>> Slots;
    std::vector<Quaternion> SlotRotations;
};

class SlotAttachment : public MonoBehaviour {
    ENGINE_COMPONENT(SlotAttachment, MonoBehaviour)
public:
    SlotAttachment() = default;
    void Reflect(Reflector& r) override;

    // Remembers the current parent, then hangs the object on that slot at its origin with its
    // rotation; nothing without the slots or such a slot.
    void AttachTo(const Ref<AttachmentSlots>& slots, int index);
    // Remembers the current parent, then hangs the object on the slot of its SlotIndex with that
    // slot's rotation; a missing slot makes it a root object at the origin. Nothing without slots.
    void AttachTo(const Ref<AttachmentSlots>& slots);
    // Back under the remembered parent, keeping the world pose.
    void Detach();

    int SlotIndex = 0;
    Ref<Transform> RestoreParent;

protected:
    void Awake() override;
};

}  // namespace game
