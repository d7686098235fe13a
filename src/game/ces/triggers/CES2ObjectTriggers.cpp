/*
 * Turns events raised by level objects and character components into firings of graph nodes. Init
 * runs the base Init first, settles which object to listen to and attaches one handler to it. When
 * the event arrives, the handler asks CanFire, drops null args, compares the event with the
 * authored fields and reaches FireNode only if every test passes. Fields without a trailing
 * underscore are the reflected, authored data; those with one are runtime state set up by Init,
 * and a handler that has such a resolved field compares against it and not against the authored
 * one.
 */
#include "game/ces/triggers/CES2ObjectTriggers.h"

#include "game/ces/CES2References.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

// ---- 0: trigger volume ----

void CES2TriggerVolumeTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    // The reference fields go by the same names here and in CollectReferences, so a rename belongs
    // in both places.
    r.Field("volume", volume);
    r.Field("occupant", occupant);
    r.Field("entered", entered);
    r.Field("matchFacing", matchFacing);
    r.Field("facing", facing);
}

// Only the fields that point at other objects are listed; entered, matchFacing and facing are
// plain values with nothing to refer to.
void CES2TriggerVolumeTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "occupant", occupant);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "volume", volume);
}

void CES2TriggerVolumeTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(occupant_, occupant);
    // The subscription is on the volume and not on the occupant, so events still arrive while the
    // occupant is unknown. That is what gives OnVolume the chance to look for it again.
    subscription_.Attach(volume, &TriggerBase::Triggered,
                         CES2LiveHandler<TriggerEventHandler>(this, &CES2TriggerVolumeTrigger::OnVolume));
}

void CES2TriggerVolumeTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    // Without this the volume would keep a handler for a trigger that has been torn down.
    subscription_.Detach();
}

void CES2TriggerVolumeTrigger::OnVolume(TriggerBase*, TriggerEventArgs* args) {
    if (!CanFire() || !args) return;
    // A character that was not there at Init is looked for again.
    if (!occupant_) ResolveByCharacter(occupant_, occupant);
    // A null occupant_ skips this test, so any object that crosses the volume goes on to the
    // checks below.
    if (occupant_ && args->Other.get() != occupant_.get()) return;
    // Entered is compared as a number: entered = true matches 1 and entered = false matches 0, so
    // one node hears either arrivals or departures, not both.
    if (args->Entered != int(entered)) return;
    // The facing counts only with matchFacing set. With facing = 0 and matchFacing off, an event
    // whose Facing is 1 still fires; with it on, that event is dropped.
    if (matchFacing && args->Facing != facing) return;
    FireNode();
}

// ---- 2: spirit object ----

void CES2SpiritObjectTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("spirit", spirit);
    r.Field("eventCode", eventCode);
    r.Field("spiritTarget", spiritTarget);
}

void CES2SpiritObjectTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "spirit", spirit);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "spiritTarget", spiritTarget);
}

void CES2SpiritObjectTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The spirit is always the authored one. No character is resolved here, so OnSpirit can
    // compare the sender with spirit itself.
    subscription_.Attach(spirit, &SpiritObject::SpiritEvent, CES2LiveHandler<SpiritObjectHandler>(this, &CES2SpiritObjectTrigger::OnSpirit));
}

void CES2SpiritObjectTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2SpiritObjectTrigger::OnSpirit(SpiritObject* sender, SpiritEventArgs* args) {
    // The code has to equal eventCode before the object is looked at, so from here on args->Code
    // and eventCode are interchangeable.
    if (!CanFire() || !args || sender != spirit.get() || args->Code != eventCode) return;
    constexpr int kFirstObjectCode = 9;
    constexpr int kLastObjectCode = 10;
    // Just these two codes have their object compared. With eventCode = 9 a set spiritTarget
    // filters on args->Object; with eventCode = 4 the same spiritTarget is ignored and the event
    // fires whatever object it carries.
    const bool carriesObject = args->Code == kFirstObjectCode || args->Code == kLastObjectCode;
    if (carriesObject && !CES2AcceptsOptional(spiritTarget, args->Object)) return;
    FireNode();
}

// ---- 3: activate ----

void CES2ActivateBehaviourTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("behaviour", behaviour);
    r.Field("activatedObject", activatedObject);
    r.Field("code", code);
}

void CES2ActivateBehaviourTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "behaviour", behaviour);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "activatedObject", activatedObject);
}

void CES2ActivateBehaviourTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // OnActivated checks the sender against target_, so this has to be settled before the handler
    // is attached.
    ResolveByCharacter(target_, behaviour);
    subscription_.Attach(target_, &ActivateBehavior::Activated,
                         CES2LiveHandler<ActivateBehaviorHandler>(this, &CES2ActivateBehaviourTrigger::OnActivated));
}

void CES2ActivateBehaviourTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2ActivateBehaviourTrigger::OnActivated(ActivateBehavior* sender, BehaviorEventArgs* args) {
    if (!CanFire() || !args || sender != target_.get()) return;
    // The object test is strict, unlike the CES2AcceptsOptional used for items, pushed objects and
    // consumed objects: leaving activatedObject unset does not mean "any object" here. Swapping
    // one helper for the other would change which activations existing nodes hear.
    if (CES2IsSameObject(activatedObject, args->Target) && int(args->Active) == code) FireNode();
}

// ---- 5: the girl's inventory ----

void CES2InventoryTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("item", item);
    r.Field("change", change);
}

void CES2InventoryTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "item", item);
}

void CES2InventoryTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The girl is looked up once, at Init. If her inventory is not there yet, OnChanged cannot try
    // again as OnVolume does, because without a subscription no event arrives to prompt it; the
    // next Init is the next chance.
    subscription_.Attach(CharacterLookup::GetCharacterComponent<Inventory>(CharacterId::Girl), &Inventory::changed,
                         CES2LiveHandler<InventoryHandler>(this, &CES2InventoryTrigger::OnChanged));
}

void CES2InventoryTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2InventoryTrigger::OnChanged(Inventory*, InventoryEventArgs* args) {
    // An unset item accepts any item, but the direction always has to match: change = 1 fires when
    // something goes in and stays silent when the same thing comes out.
    if (CanFire() && args && CES2AcceptsOptional(item, args->item) && args->change == change) FireNode();
}

// ---- 11: push and pull ----

void CES2PushPullTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("behaviour", behaviour);
    r.Field("pushedObject", pushedObject);
    r.Field("eventCode", eventCode);
    r.Field("matchDetail", matchDetail);
    r.Field("detail", detail);
}

void CES2PushPullTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "behaviour", behaviour);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "pushedObject", pushedObject);
}

void CES2PushPullTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, behaviour);
    subscription_.Attach(target_, &PushPullBehavior::Moved, CES2LiveHandler<PushPullBehaviorHandler>(this, &CES2PushPullTrigger::OnMoved));
}

void CES2PushPullTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2PushPullTrigger::OnMoved(PushPullBehavior* sender, PushPullEventArgs* args) {
    if (!CanFire() || !args || sender != target_.get()) return;
    // Both sides are widened to int so that the byte eventCode is compared by value. Its default
    // of 0 therefore hears the end of a push or pull, and 1 hears it under way.
    if (!CES2AcceptsOptional(pushedObject, args->Target) || int(args->Active) != int(eventCode)) return;
    // The detail is an extra filter: with matchDetail off, pushing and pulling both pass, whatever
    // detail holds.
    if (matchDetail && int(args->Flag) != int(detail)) return;
    FireNode();
}

// ---- 14: endurance ----

void CES2EnduranceTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("endurance", endurance);
    r.Field("state", state);
}

void CES2EnduranceTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "endurance", endurance);
}

void CES2EnduranceTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, endurance);
    subscription_.Attach(target_, &Endurance::StateChanged, CES2LiveHandler<EnduranceEventHandler>(this, &CES2EnduranceTrigger::OnState));
}

void CES2EnduranceTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2EnduranceTrigger::OnState(Endurance* sender, EnduranceEventArgs* args) {
    // The state is matched exactly and not as a threshold: a node set to 1 (low) does not fire
    // when the endurance enters 2 (critical). The default of 0 hears the return to normal.
    if (CanFire() && args && sender == target_.get() && args->state == state) FireNode();
}

// ---- 18: collision ----

void CES2CollisionTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("detector", detector);
    r.Field("collider", collider);
}

void CES2CollisionTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "detector", detector);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "collider", collider);
}

void CES2CollisionTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // A node with a character index ignores the authored collider. The lookup is written out
    // because a null collider_ means "anything" in OnCollision, so an absent character must not
    // simply leave it empty.
    if (HasCharacterIndex()) {
        const Ref<GameObject> character = NodeCharacter();
        // Its character absent, the node hears no collision at all rather than every one.
        if (!character) {
            // An earlier Init may have left a subscription in place. Returning without this would
            // let it go on firing for the collider_ found at that time.
            subscription_.Detach();
            return;
        }
        // The event reports a Transform, so the character is kept as its transform and not as its
        // GameObject.
        collider_ = character->transform();
    } else {
        collider_ = collider;
    }
    // The detector is the listening side and collider_ the thing struck; the character index
    // replaces the latter and leaves the detector as authored.
    subscription_.Attach(detector, &CollisionDetector::Collided,
                         CES2LiveHandler<CollisionEventHandler>(this, &CES2CollisionTrigger::OnCollision));
}

void CES2CollisionTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2CollisionTrigger::OnCollision(CollisionDetector* sender, CollisionEventArgs* args) {
    if (!CanFire() || !args || sender != detector.get()) return;
    if (CES2AcceptsOptional(collider_, args->Transform)) FireNode();
}

// ---- 20: consume ----

void CES2ConsumeTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("consumedObject", consumedObject);
}

void CES2ConsumeTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "consumedObject", consumedObject);
}

void CES2ConsumeTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The girl may be absent, so she is tested before her component is asked for.
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl))
        behaviour_ = girl->GetComponent<ConsumableBehavior>();
    subscription_.Attach(behaviour_, &ConsumableBehavior::Consumed,
                         CES2LiveHandler<ConsumableBehaviorHandler>(this, &CES2ConsumeTrigger::OnConsumed));
}

void CES2ConsumeTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2ConsumeTrigger::OnConsumed(ConsumableBehavior* sender, BehaviorEventArgs* args) {
    // With consumedObject unset, anything she consumes fires the node.
    if (CanFire() && args && sender == behaviour_.get() && CES2AcceptsOptional(consumedObject, args->Target)) FireNode();
}

// ---- 35: player health ----

void CES2PlayerHealthTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("health", health);
    r.Field("minimumAmount", minimumAmount);
    r.Field("damageKind", damageKind);
}

void CES2PlayerHealthTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "health", health);
}

void CES2PlayerHealthTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, health);
    subscription_.Attach(target_, &PlayerHealth::Damaged,
                         CES2LiveHandler<PlayerHealthEventHandler>(this, &CES2PlayerHealthTrigger::OnDamaged));
}

void CES2PlayerHealthTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2PlayerHealthTrigger::OnDamaged(PlayerHealth* sender, PlayerHealthEventArgs* args) {
    // The threshold is inclusive: with minimumAmount = 0.25 a hit of 0.25 of the pool passes and
    // one of 0.2 is dropped. The default of 0 sets no effective minimum.
    if (!CanFire() || !args || sender != target_.get() || args->amountRatio < minimumAmount) return;
    // Kind 0 is the wildcard; with damageKind = 3 only hits of type 3 fire.
    if (damageKind == 0 || args->damageType == damageKind) FireNode();
}

}  // namespace game

namespace game {
namespace {
// The flag exists for its initialiser, which registers the classes during static initialisation. A
// trigger class added to this file needs an entry in the list as well.
const bool registered =
    CES2RegisterClasses<CES2TriggerVolumeTrigger, CES2SpiritObjectTrigger, CES2ActivateBehaviourTrigger, CES2InventoryTrigger,
                        CES2PushPullTrigger, CES2EnduranceTrigger, CES2CollisionTrigger, CES2ConsumeTrigger,
                        CES2PlayerHealthTrigger>(CES2Family::Trigger);
}  // namespace
}  // namespace game
