#pragma once
// The triggers that hear a level object or a character's interaction behaviour or vitals: a
// trigger volume's occupancy, a spirit's event, activating, the girl's inventory, pushing and
// pulling, the endurance state, a collision detector, consuming and the player's health.
//
// Each resolves its target in Init, holds one subscription on it (a later Init replaces it) and
// removes it in OnTeardown; one that finds no target hears nothing.
#include <cstdint>
#include <vector>

#include "engine/object/Transform.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/motor/CollisionRelays.h"
#include "game/characters/vitals/Endurance.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/Inventory.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// Type 0: an object entered or left the volume (the node's character, the occupant, or any),
// optionally facing one way (0 right, 1 left).
class CES2TriggerVolumeTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2TriggerVolumeTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(0, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<TriggerBase> volume;
    Ref<Transform> occupant;
    bool entered = false;
    bool matchFacing = false;
    int facing = 0;

private:
    void OnVolume(TriggerBase* sender, TriggerEventArgs* args);
    Ref<Transform> occupant_;
    CES2EventSubscription<TriggerBase, TriggerEventHandler> subscription_;
};

// Type 2: the spirit raised the code (codes 9 and 10 optionally for one object).
class CES2SpiritObjectTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2SpiritObjectTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(2, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<SpiritObject> spirit;
    int eventCode = 0;
    Ref<GameObject> spiritTarget;

private:
    void OnSpirit(SpiritObject* sender, SpiritEventArgs* args);
    CES2EventSubscription<SpiritObject, SpiritObjectHandler> subscription_;
};

// Type 3: the character activated the object (none: an activation without one), by code (1 at
// the start).
class CES2ActivateBehaviourTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2ActivateBehaviourTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(3, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<ActivateBehavior> behaviour;
    Ref<GameObject> activatedObject;
    int code = 0;

private:
    void OnActivated(ActivateBehavior* sender, BehaviorEventArgs* args);
    Ref<ActivateBehavior> target_;
    CES2EventSubscription<ActivateBehavior, ActivateBehaviorHandler> subscription_;
};

// Type 5: an item went into (1) or out of (0) the girl's inventory, whatever the node's index.
class CES2InventoryTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2InventoryTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(5, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<GameObject> item;
    int change = InventoryEventArgs::kRemoved;

private:
    void OnChanged(Inventory* sender, InventoryEventArgs* args);
    CES2EventSubscription<Inventory, InventoryHandler> subscription_;
};

// Type 11: the push and pull reported, by its code byte (1 while under way, 0 at the end) and
// optionally its detail byte (1 pushing).
class CES2PushPullTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2PushPullTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(11, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<PushPullBehavior> behaviour;
    Ref<GameObject> pushedObject;
    std::uint8_t eventCode = 0;
    bool matchDetail = false;
    std::uint8_t detail = 0;

private:
    void OnMoved(PushPullBehavior* sender, PushPullEventArgs* args);
    Ref<PushPullBehavior> target_;
    CES2EventSubscription<PushPullBehavior, PushPullBehaviorHandler> subscription_;
};

// Type 14: the endurance entered the state (0 normal, 1 low, 2 critical).
class CES2EnduranceTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2EnduranceTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(14, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<Endurance> endurance;
    int state = 0;

private:
    void OnState(Endurance* sender, EnduranceEventArgs* args);
    Ref<Endurance> target_;
    CES2EventSubscription<Endurance, EnduranceEventHandler> subscription_;
};

// Type 18: the detector's body struck the collider (the node's character, or any without one).
class CES2CollisionTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CollisionTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(18, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<CollisionDetector> detector;
    Ref<Transform> collider;

private:
    void OnCollision(CollisionDetector* sender, CollisionEventArgs* args);
    Ref<Transform> collider_;
    CES2EventSubscription<CollisionDetector, CollisionEventHandler> subscription_;
};

// Type 20: the girl consumed the object (any when unset), whatever the node's index.
class CES2ConsumeTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2ConsumeTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(20, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<GameObject> consumedObject;

private:
    void OnConsumed(ConsumableBehavior* sender, BehaviorEventArgs* args);
    Ref<ConsumableBehavior> behaviour_;
    CES2EventSubscription<ConsumableBehavior, ConsumableBehaviorHandler> subscription_;
};

// Type 35: the player's health took a hit of at least the amount (a fraction of the pool), of
// the kind (0 any).
class CES2PlayerHealthTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2PlayerHealthTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(35, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<PlayerHealth> health;
    float minimumAmount = 0.0f;
    int damageKind = 0;

private:
    void OnDamaged(PlayerHealth* sender, PlayerHealthEventArgs* args);
    Ref<PlayerHealth> target_;
    CES2EventSubscription<PlayerHealth, PlayerHealthEventHandler> subscription_;
};

}  // namespace game
