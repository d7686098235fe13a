/*
 * Tells a character's controller about this ledge on enter and on every accepted stay, and
 * withdraws it on exit. The volume makes no grab decision itself; it passes on its facing result
 * and leaves the rest to the controller.
 */
#include "game/triggers/HeightTargetZoneTrigger.h"

#include "engine/object/GameObject.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void HeightTargetZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Side", Side);
    r.Field("GrabPoint", GrabPoint);
    r.Field("HangSecondarySpeed", HangSecondarySpeed);
    r.Field("AllowClimbUp", AllowClimbUp);
    r.Field("AllowDrop", AllowDrop);
    r.Field("NoReachAnimation", NoReachAnimation);
    r.Field("GrabBelowOnly", GrabBelowOnly);
    r.Field("SlideGrabOnly", SlideGrabOnly);
    r.Field("AiClimbable", AiClimbable);
    r.Field("NoDirectGrab", NoDirectGrab);
    r.Field("NoCatch", NoCatch);
    r.Field("AnySideGrab", AnySideGrab);
    r.Field("AiClimbSpeed", AiClimbSpeed);
    r.Field("HeightMargin", HeightMargin);
    r.Field("AiAlwaysFollows", AiAlwaysFollows);
    r.Field("ParentTarget", ParentTarget);
}

void HeightTargetZoneTrigger::Awake() {
    CharacterTrigger::Awake();
    // A grab point that is already set is kept. Otherwise the new child sits at the local origin
    // and so moves with the volume.
    if (GrabPoint) return;
    const Ref<GameObject> point = GameObject::Create(kGrabPointName);
    point->transform()->SetParent(transform(), false);
    point->transform()->set_localPosition(Vector3::zero);
    GrabPoint = point->transform();
}

void HeightTargetZoneTrigger::Report(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    // The facing result is passed along and not used as a gate, so the controller also hears of
    // the ledge when the character faces the wrong way.
    c->OfferTargetZone(Ref<HeightTargetZoneTrigger>(this), Accepts(c));
}

void HeightTargetZoneTrigger::OnAcceptedEnter(const Ref<Collider>& other) {
    CharacterTrigger::OnAcceptedEnter(other);
    Report(other);
}

void HeightTargetZoneTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    CharacterTrigger::OnAcceptedStay(other);
    Report(other);
}

void HeightTargetZoneTrigger::OnTriggerExit(Ref<Collider> other) {
    CharacterTrigger::OnTriggerExit(other);
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    // Does not ask the facing filter, so turning round inside the volume cannot leave the ledge
    // held after the exit.
    if (c) c->Ledges().Exit(Ref<HeightTargetZoneTrigger>(this));
}

}  // namespace game
