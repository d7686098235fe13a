/*
 * Carries whatever stands on a moving platform. Trigger callbacks first try the collider as a
 * loose rigidbody, which is reparented to target and remembered in savedParents until it leaves.
 * If that does not apply, the accepted object's character controller is told to attach to or leave
 * the platform, and OccupantChanged is raised. Start has to run before bodies enter, because it
 * resolves the target they are parented to.
 */
#include "game/characters/vitals/AutoparentCharacter.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "engine/physics/Joint.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/VelocityTracker.h"

namespace game {

void AutoparentCharacter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("charactersOnly", charactersOnly);
    r.Field("detachWhenOffGround", detachWhenOffGround);
    r.Field("targetOverride", targetOverride);
    r.Field("skipLanding", skipLanding);
    r.Field("reattachOnStay", reattachOnStay);
    r.Field("verticalFollow", verticalFollow);
}

void AutoparentCharacter::Start() {
    ResolveCollider();
    // Resolved once: the override wins over the volume's parent, and a later change of either is
    // not picked up here.
    target = targetOverride ? targetOverride : transform()->parent();
    velocityTracker = GetComponent<VelocityTracker>();
    if (!velocityTracker) velocityTracker = gameObject()->AddComponent<VelocityTracker>();
}

Vector3 AutoparentCharacter::PlatformVelocity() const {
    return velocityTracker ? velocityTracker->get_Velocity() : Vector3::zero;
}

Vector3 AutoparentCharacter::PlatformVelocityXZ() const {
    return velocityTracker ? velocityTracker->get_VelocityXZ() : Vector3::zero;
}

// The pointer leads into savedParents, so it holds only until the next push_back or erase.
AutoparentCharacter::SavedParent* AutoparentCharacter::FindSaved(const Ref<Rigidbody>& body) {
    const auto it = std::find_if(savedParents.begin(), savedParents.end(),
                                 [&](const SavedParent& s) { return s.body.SameHandle(body); });
    return it == savedParents.end() ? nullptr : &*it;
}

bool AutoparentCharacter::IsHoldingBody(const Ref<Rigidbody>& body) const {
    return std::any_of(savedParents.begin(), savedParents.end(),
                       [&](const SavedParent& s) { return s.body.SameHandle(body); });
}

bool AutoparentCharacter::ParentLooseBody(const Ref<Collider>& collider) {
    if (charactersOnly || !collider) return false;
    const Ref<Rigidbody> body = collider->attachedRigidbody();
    // Kinematic and jointed bodies are driven by something else: they take the character path.
    if (!body || body->isKinematic() || body->GetComponent<Joint>() || FindSaved(body)) return false;
    const Ref<Transform> moved = collider->transform();
    // The old parent has to be read before SetParent replaces it. The FindSaved test above keeps a
    // second collider of the same body from saving the platform's target as the old parent.
    savedParents.push_back({body, moved->parent()});
    moved->SetParent(target);
    return true;
}

bool AutoparentCharacter::RestoreLooseBody(const Ref<Collider>& collider) {
    if (charactersOnly || !collider) return false;
    const Ref<Rigidbody> body = collider->attachedRigidbody();
    if (!body) return false;
    SavedParent* saved = FindSaved(body);
    if (saved == nullptr) return false;
    // Copied before the erase, which shifts later entries down and leaves saved pointing at
    // another entry or past the end.
    const Ref<Transform> parent = saved->parent;
    // The entry goes with the restore, so that the body is parented again when it comes back.
    savedParents.erase(savedParents.begin() + (saved - savedParents.data()));
    collider->transform()->SetParent(parent);
    return true;
}

void AutoparentCharacter::RaiseOccupantChanged(int attached) {
    if (!OccupantChanged.IsSet()) return;
    // The arguments live on this stack frame, so a handler must copy what it needs and not keep
    // the pointer.
    AutoparentEventArgs args(Ref<Object>(other), attached);
    OccupantChanged(this, &args);
}

void AutoparentCharacter::OnAcceptedEnter(const Ref<Collider>& collider) {
    // A loose body ends here: it gets no controller call and raises no event.
    if (ParentLooseBody(collider)) return;
    const Ref<AutoparentCharacter> alive(this);
    if (const Ref<CharacterAnimBase> controller = other ? other->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) {
        controller->Ground().AttachToPlatform(Ref<AutoparentCharacter>(this));
        // Attaching runs controller code that may destroy this volume, so the event is raised only
        // if it still exists.
        if (!alive) return;
    }
    RaiseOccupantChanged(1);
}

void AutoparentCharacter::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    // Repeats only the attach; OccupantChanged is not raised again.
    if (!reattachOnStay || !other) return;
    if (const Ref<CharacterAnimBase> controller = other->GetComponent<CharacterAnimBase>())
        controller->Ground().AttachToPlatform(Ref<AutoparentCharacter>(this));
}

void AutoparentCharacter::OnAcceptedExit(const Ref<Collider>& collider) {
    // The loose body is given back first, so this happens even when other is already gone.
    if (RestoreLooseBody(collider) || !other) return;
    const Ref<AutoparentCharacter> alive(this);
    const Ref<CharacterAnimBase> controller = other->GetComponent<CharacterAnimBase>();
    // A character hanging from a ledge keeps its link while it leaves the volume.
    if (!controller || controller->IsInBlockingState()) return;
    controller->Ground().OnPlatformExit(Ref<AutoparentCharacter>(this));
    if (!alive) return;
    RaiseOccupantChanged(0);
}

}  // namespace game
