/*
 * Keeps a carrier's slot transforms and their stored rotations, and hangs objects under those
 * slots. CaptureRotations works out rotations through RelativeInverseRotation, CopyFrom takes them
 * from another carrier, and SlotAttachment::AttachTo reads slot and rotation by the same index to
 * place its object. The two lists may differ in length, so each getter checks the index against
 * its own list.
 */
#include "game/characters/AttachmentSlots.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace game {

void AttachmentSlots::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Slots", Slots);
    r.Field("SlotRotations", SlotRotations);
    // Content tools fill the stored rotations by name; play never does it behind a carrier's back.
    r.Method("EnsureRotationList", &AttachmentSlots::EnsureRotationList);
    r.Method("CaptureRotations", &AttachmentSlots::CaptureRotations);
}

Ref<Transform> AttachmentSlots::GetSlot(int index) const {
    if (index < 0 || index >= get_Count()) return Ref<Transform>();
    return Slots[static_cast<size_t>(index)];
}

Quaternion AttachmentSlots::GetSlotRotation(int index) const {
    if (index < 0 || index >= static_cast<int>(SlotRotations.size())) return Quaternion::identity;
    return SlotRotations[static_cast<size_t>(index)];
}

void AttachmentSlots::CopyFrom(const Ref<AttachmentSlots>& other) {
    // A template without stored rotations leaves this carrier's own in force.
    if (!other.IsSet() || !other || other->SlotRotations.empty()) return;
    SlotRotations = std::vector<Quaternion>(other->SlotRotations);
}

void AttachmentSlots::EnsureRotationList() {
    if (SlotRotations.empty()) SlotRotations = std::vector<Quaternion>();
}

void AttachmentSlots::CaptureRotations() {
    // Slots are read first: the rotations are worked out against the list as it is now.
    std::vector<Quaternion> captured;
    captured.reserve(Slots.size());
    for (const Ref<Transform>& slot : Slots) captured.push_back(RelativeInverseRotation(slot));
    SlotRotations.insert(SlotRotations.end(), captured.begin(), captured.end());
}

// Each step up multiplies the parent's inverse on the right, which builds the inverse of the whole
// chain. For a slot with rotation S under a bone with rotation B under the carrier, the result is
// Inverse(S) * Inverse(B), which equals Inverse(B * S).
Quaternion AttachmentSlots::RelativeInverseRotation(const Ref<Transform>& slot) const {
    Quaternion r = Quaternion::identity;
    const Ref<Transform> own = transform();
    Ref<Transform> t = slot;
    if (t.IsSet() && t == own) return r;
    while (t.IsSet() && t) {
        r = r * Quaternion::Inverse(t->localRotation());
        t = t->parent();
        // Stopping here leaves the carrier's own rotation out of the product.
        if (t.IsSet() && t == own) break;
    }
    return r;
}

void SlotAttachment::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SlotIndex", SlotIndex);
    r.Field("RestoreParent", RestoreParent);
}

void SlotAttachment::AttachTo(const Ref<AttachmentSlots>& slots, int index) {
    if (!slots) return;
    const Ref<Transform> slot = slots->GetSlot(index);
    if (!slot) return;
    const Ref<Transform> own = transform();
    // Read before SetParent, otherwise Detach would return the object to the slot itself.
    RestoreParent = own->parent();
    SlotIndex = index;
    own->SetParent(slot, false);
    own->set_localPosition(Vector3::zero);
    own->set_localRotation(slots->GetSlotRotation(index));
}

void SlotAttachment::AttachTo(const Ref<AttachmentSlots>& slots) {
    if (!slots) return;
    const Ref<Transform> own = transform();
    RestoreParent = own->parent();
    own->SetParent(slots->GetSlot(SlotIndex), false);
    own->set_localPosition(Vector3::zero);
    own->set_localRotation(slots->GetSlotRotation(SlotIndex));
}

void SlotAttachment::Detach() { transform()->SetParent(RestoreParent, true); }

// Gives Detach a parent to return to even when AttachTo has not run.
void SlotAttachment::Awake() { RestoreParent = transform()->parent(); }

}  // namespace game
