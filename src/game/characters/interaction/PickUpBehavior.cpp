/*
 * Brings a target into the inventory in step with the character's animation. Begin sets the
 * animator bool; Update waits for the controller's hands to engage, keeps the target at the hold
 * point while they are, and stores it when they let go. TakeItem and DropItem do the storing and
 * returning, and share Target and Zone with the running pick-up.
 */
#include "game/characters/interaction/PickUpBehavior.h"

#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/DebugLog.h"
#include "game/triggers/InteractionZone.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

PickUpBehavior::PickUpBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

void PickUpBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("HoldPoint", HoldPoint);
}

void PickUpBehavior::Awake() {
    GrabbingBehavior::Awake();
    Girl = Controller.As<GirlAnimController>();
}

bool PickUpBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    // The base End is called by name on refusal, since this class's End would also store the
    // target.
    if (!CharacterInventory || CharacterInventory->HasItem()) {
        // What the base took (the target's body, the character's bool) is given back first.
        GrabbingBehavior::End();
        EndInteraction();
        return false;
    }
    DebugLog::Log(gameObject()->name() + ": picks up");
    if (Controller) Controller->SetBool(kPickUpParameter, true);
    return true;
}

void PickUpBehavior::Update() {
    const Ref<PickUpBehavior> alive(this);
    TurnToTarget();
    if (!alive) return;
    // A target destroyed meanwhile ends the pick-up, which would otherwise wait for it for ever
    // with the sensor kept busy.
    if (!Target) {
        Holding = false;
        // Again the base End only: the override would pass an empty target to the inventory.
        GrabbingBehavior::End();
        if (alive) EndInteraction();
        return;
    }
    // Holding tells waiting from finished: hands that read false, true, false mean wait, hold,
    // then store.
    const bool engaged = Controller && Controller->get_HandsEngaged();
    if (!engaged) {
        if (Holding) {
            Holding = false;
            End();
            if (alive) EndInteraction();
        }
        return;
    }
    if (!Holding) {
        Holding = true;
        SetTargetHeld(false, true);
    }
    if (!HoldPoint || !Target) return;
    const Ref<Transform> t = Target->transform();
    t->set_position(HoldPoint->position());
    const Vector3 here = transform()->position();
    // The point looked at has the target's own height, so the target turns toward the character
    // without tilting.
    t->LookAt(Vector3(here.x, t->position().y, here.z), Vector3::up);
}

// The base restores the body's saved physics first and TakeItem then makes it kinematic again; the
// other order could leave a dynamic body on the slot.
void PickUpBehavior::End() {
    GrabbingBehavior::End();
    TakeItem(Target);
    DebugLog::Log(gameObject()->name() + ": picked up");
}

bool PickUpBehavior::HasItem() const { return CharacterInventory && CharacterInventory->HasItem(); }

void PickUpBehavior::TakeItem(const Ref<GameObject>& object) {
    // A target already set wins, and the object passed in is then ignored.
    if (!Target) Target = object;
    SetTargetHeld(false, true);
    if (Zone) Zone->gameObject()->SetActive(false);
    if (Target) {
        const Ref<AttachmentSlots> slots = GetComponent<AttachmentSlots>();
        const Ref<SlotAttachment> attachment = Target->GetComponent<SlotAttachment>();
        if (slots && attachment) attachment->AttachTo(slots, 0);
    }
    if (CharacterInventory) CharacterInventory->SetItem(Target);
}

void PickUpBehavior::DropItem() {
    if (!HasItem()) return;
    const Ref<GameObject> item = CharacterInventory->GetItem();
    // SetTargetHeld works on Target, so the item takes its place for that call and the former
    // target is put back afterwards.
    const Ref<GameObject> held = Target;
    Target = item;
    SetTargetHeld(true, true);
    Target = held;
    // Back where the zone's object lives (the scene's root when it has no parent, or without
    // a zone), not left on the character's slot.
    item->transform()->SetParent(Zone ? Zone->get_Target() : Ref<Transform>(), true);
    if (Zone) Zone->gameObject()->SetActive(true);
    if (!CharacterInventory) return;
    CharacterInventory->RemoveItem(false);
    if (!item) return;
    // The release above has to come first, because a kinematic body ignores forces.
    if (const Ref<Rigidbody> body = item->GetComponent<Rigidbody>())
        body->AddForce(transform()->forward() * -kDropForce, ForceMode::Force);
}

}  // namespace game
