#pragma once
// Numbered attachment points of a carrier (a character, a prop holder, a template) and the
// component of an object that hangs on one. A slot's stored rotation is the local rotation an
// object takes under it; captured rotations make a hung object face as the carrier does.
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
    // nothing for a missing other or one without rotations.
    void CopyFrom(const Ref<AttachmentSlots>& other);
    // An empty list stands for "no rotations stored"; a filled one is kept.
    void EnsureRotationList();
    // Appends one RelativeInverseRotation per slot, in slot order, behind what is stored (the
    // stored rotations stay in force for the first slots).
    void CaptureRotations();
    // The inverse of t's rotation relative to this carrier (walking up from t until the carrier),
    // so that an object given it as its local rotation under t faces as the carrier does. The
    // identity for the carrier itself; for a t outside the carrier, the inverse world rotation.
    Quaternion RelativeInverseRotation(const Ref<Transform>& t) const;

    std::vector<Ref<Transform>> Slots;
    std::vector<Quaternion> SlotRotations;
};

class SlotAttachment : public MonoBehaviour {
    ENGINE_COMPONENT(SlotAttachment, MonoBehaviour)
public:
    SlotAttachment() = default;
    void Reflect(Reflector& r) override;

    // Remembers the current parent, then hangs the object on that slot at its origin with the
    // slot's stored rotation (the identity without one); nothing without the slots or such a slot.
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
