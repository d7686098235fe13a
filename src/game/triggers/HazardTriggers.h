#pragma once
// Volumes that hurt what enters them, through the object's Health with records from the damage
// table (the kill volume makes its own).
//
// JointAttachTrigger damages on entry and per physics step, and can capture entering bodies on a
// fixed joint to an anchor under the volume, carrying them as the volume moves and letting them
// go when they leave. A body the filter refused is still captured (but not hurt); since the
// engine stops reporting a refused pair, the volume watches such a body itself and lets it go
// once its bounds leave the volume's. Letting go, and disabling the volume, remove the joint and
// the anchor, so a released body is free.
//
// JointAttachByIdTrigger switches to a crowd record while two or more accepted objects are
// inside volumes of its class. The count is of the objects actually inside live, enabled volumes
// (a destroyed object or volume drops out), so it starts at 0 with every level.
//
// JointAttachTimedTrigger deals a second record on top of the first. LayeredChildTrigger hurts an
// object that is inside both it and its partner. DamageTrigger kills: 100 of type 5.
#include <memory>
#include <vector>

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Prelude.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class JointAttachTrigger : public TriggerBase {
    ENGINE_COMPONENT(JointAttachTrigger, TriggerBase)
public:
    static constexpr const char* kAnchorName = "CaptureAnchor";
    static constexpr float kCaptureNudge = 0.01f;
    static constexpr float kReleaseSpeed = 0.6f;

    JointAttachTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // Exits are not filtered.
    void OnTriggerExit(Ref<Collider> other) override;
    void OnDrawGizmos() override;

    virtual void DamageOnEnter(const Ref<Collider>& collider);
    virtual void DamageOnStay(const Ref<Collider>& collider);

    // The record of the id from the damage table; none for -1, without a table or a record.
    static std::shared_ptr<DamageInfo> FindDamageInfo(int id);
    bool IsCaptured(const Ref<Rigidbody>& body) const;

    std::shared_ptr<DamageInfo> primaryDamage;
    bool captureBodies = false;
    Ref<Transform> releaseDirection;
    std::vector<Ref<Rigidbody>> capturedBodies;
    Vector3 lastPosition;
    int damageId = -1;

protected:
    // A body is captured whether the filter took it or not; only an accepted one is hurt.
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnRefusedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override { DamageOnStay(other); }
    // `record` (when there is one) to the collider's Health.
    void Hurt(const Ref<Collider>& collider, const std::shared_ptr<DamageInfo>& record, float amount);
    void Release(const Ref<Rigidbody>& body);

private:
    struct CapturedBody {
        Ref<Rigidbody> body;
        Ref<Joint> joint;
        Ref<GameObject> anchor;
        // Refused by the filter: no exit message will come for it.
        bool refused = false;
    };
    void CaptureBody(const Ref<Collider>& collider, bool refused);
    static void Free(const CapturedBody& capture);
    std::vector<CapturedBody> captures_;
};

class JointAttachByIdTrigger : public JointAttachTrigger {
    ENGINE_COMPONENT(JointAttachByIdTrigger, JointAttachTrigger)
public:
    JointAttachByIdTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnTriggerExit(Ref<Collider> other) override;
    void DamageOnEnter(const Ref<Collider>& collider) override;
    void DamageOnStay(const Ref<Collider>& collider) override;

    // Primary while fewer than two objects are inside volumes of this class, else crowd.
    static std::shared_ptr<DamageInfo> ChooseDamage(const std::shared_ptr<DamageInfo>& primary,
                                                    const std::shared_ptr<DamageInfo>& crowd);
    // The accepted objects inside live, enabled volumes of this class.
    static int get_InsideCount();

    int crowdDamageId = -1;
    std::shared_ptr<DamageInfo> crowdDamage;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
};

class JointAttachTimedTrigger : public JointAttachTrigger {
    ENGINE_COMPONENT(JointAttachTimedTrigger, JointAttachTrigger)
public:
    JointAttachTimedTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void DamageOnEnter(const Ref<Collider>& collider) override;
    void DamageOnStay(const Ref<Collider>& collider) override;

    std::shared_ptr<DamageInfo> extraDamage;
    int extraDamageId = -1;
};

class LayeredChildTrigger : public TriggerBase {
    ENGINE_COMPONENT(LayeredChildTrigger, TriggerBase)
public:
    static constexpr const char* kVolumeName = "HazardLayerLower";
    static constexpr const char* kPartnerName = "HazardLayerUpper";

    LayeredChildTrigger() = default;
    void Reflect(Reflector& r) override;

    // The base set-up, then a partner volume two units up beside this one, linked both ways.
    void ResetDefaults() override;
    void Awake() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;

    Ref<LayeredChildTrigger> partner;
    int damageId = -1;
    std::shared_ptr<DamageInfo> damage;
};

class DamageTrigger : public TriggerBase {
    ENGINE_COMPONENT(DamageTrigger, TriggerBase)
public:
    static constexpr const char* kRecordName = "KillVolume";
    static constexpr int kDamageType = 5;

    DamageTrigger() = default;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void Update() override { TriggerBase::Update(); }
};

}  // namespace game
