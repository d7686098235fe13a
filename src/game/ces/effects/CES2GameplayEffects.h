#pragma once
// The gameplay effects on the two playable characters and on level objects: abilities and
// settings of the girl and the fox, items and damage, commands to spirits, push and speed
// volumes, and one setting of a target component (at once or along a curve).
//
// Each completes at once, except the curve (62), which completes when its run has passed. One
// that misses its target or character neither acts nor completes, so the nodes after it stay
// idle; 87 and 120 complete in every case, 53 and 80 once their first check has passed.
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/core/GameEventId.h"
#include "game/core/GameTimer.h"

namespace game {

class CharacterAnimBase;
class CompanionAI;
class DamageInfo;
class Endurance;
class FoxAnimController;
class GirlVariantAnimController;
class HumanoidAnimController;
class PathConstraint;
class RigidbodyPushTrigger;
class SpiritObject;
class FlowVolume;
using TriggerVolumeGizmo = FlowVolume;

// Type 5: a scripted interaction press or release for the character's command source, which
// reports it once as the next press or release of the interact button.
class CES2InteractInputEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2InteractInputEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(5, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<CharacterAnimBase> character;
    bool press = true;

private:
    Ref<CharacterAnimBase> resolvedTarget_;
};

// Type 9: the girl takes `item` (0), loses her item, destroyed (1), or drops it (2); completes
// only when the action took place. Always the girl, whatever the node's character.
class CES2InventoryItemEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2InventoryItemEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(9, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    static constexpr int kTake = 0;
    static constexpr int kRemove = 1;
    static constexpr int kDrop = 2;
    int action = kTake;
    Ref<GameObject> item;

private:
    // Whether the action took place.
    bool Apply();
    Ref<GameObject> girl_;
};

// Type 12: selects a prefab variant of the girl through her variant switcher.
class CES2ChildSwitchEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ChildSwitchEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(12, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;

    int variantIndex = 0;
};

// Type 36: passes the activation on only for a character (or object) with an endurance.
class CES2TargetPassThroughEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TargetPassThroughEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(36, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<Endurance> endurance;

private:
    Ref<Endurance> resolvedTarget_;
};

// Type 53: a damage record's hit on the node's character, the system's object as its source.
// Without a character index or a record of `damageId` it does nothing at all.
class CES2ApplyDamageEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ApplyDamageEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(53, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    int damageId = 0;

private:
    Ref<CompanionAI> companionAI_;
    std::shared_ptr<const DamageInfo> damageInfo_;
};

// Type 62: a light's intensity, `value` at once (`duration` 0 or less) or `value` times `curve`
// over the run's normalised time; completes when the run has passed or on a stop, the light
// keeping its last intensity. One value input.
class CES2TargetFloatCurveEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TargetFloatCurveEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(62, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    float GetProgress() const override;
    bool IsRunning() const override;

    static constexpr const char* kValueInput = "Value";
    Ref<Light> target;
    float value = 1.0f;
    float duration = 0.0f;
    AnimationCurve curve;

private:
    void OnValue(float input, CES2ValueOperation operation) { Node->ApplyValue(value, operation, baseValue_, input); }
    GameTimer timer_;
    float baseValue_ = 1.0f;
};

// Type 64: the girl's ability flag (event 68 when it changes).
class CES2HumanoidEventEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2HumanoidEventEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(64, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    bool enable = true;

private:
    Ref<HumanoidAnimController> humanoid_;
};

// Type 65: the fox controller's script flag, read by its companion AI.
class CES2FoxControllerEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2FoxControllerEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(65, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    bool enable = true;

private:
    Ref<FoxAnimController> fox_;
};

// Type 66: the character's water surface at the height of `heightReference` (entering the
// water), and with `enterMotorMode` straight into the swim pose: the motor slides along its
// hits, the swim-pose bool on, the in-water bool (which entering the water sets) off.
class CES2MotorSettingEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MotorSettingEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(66, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<CharacterAnimBase> character;
    // Read as authored: it is no object of the graph's own.
    Ref<Transform> heightReference;
    bool enterMotorMode = true;

private:
    Ref<CharacterAnimBase> resolvedTarget_;
};

// Type 80: one of the spirit's commands; completes once the spirit exists, also when the
// command does nothing (an unknown one, or an animated spirit's command on a plain spirit).
class CES2SpiritObjectEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SpiritObjectEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(80, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<SpiritObject> spirit;
    int command = 0;
    bool forceFree = true;

private:
    void Send();
};

// Type 87: whether the shared vitals pool takes damage and healing; completes in every case.
class CES2DamageEnabledEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2DamageEnabledEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(87, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool enable = true;
};

// Type 116: asks the girl-variant controller of character 6 to start its probe action.
class CES2GirlProbeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2GirlProbeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(116, 6)
    void Init(CES2Effect* node) override;
    void Execute() override;

private:
    Ref<GirlVariantAnimController> girlVariant_;
};

// Type 120: a speed volume's direction value (non-zero reverses its speed); completes in
// every case.
class CES2TriggerVolumeGizmoEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TriggerVolumeGizmoEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(120, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<TriggerVolumeGizmo> gizmo;
    int direction = 0;
};

// Type 121: the push volume throws off the body it holds.
class CES2PushVolumeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PushVolumeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(121, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<RigidbodyPushTrigger> pushVolume;
};

// Type 122: switches a look-at controller (the path constraint) on or off: its look target
// counts only while it is on.
class CES2TargetBoolSettingEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TargetBoolSettingEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(122, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<PathConstraint> target;
    bool value = false;
};

// Type 126: whether character-flag zone volumes act on the character.
class CES2FlagZoneResponseEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2FlagZoneResponseEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(126, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<CharacterAnimBase> character;
    bool value = false;

private:
    Ref<CharacterAnimBase> resolvedTarget_;
};

// Type 127: a light's intensity, or without the light a look-at controller's weight (the
// controller type 122 switches); only the first present target is written. One value input.
class CES2TargetFloatSettingEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TargetFloatSettingEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(127, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;

    static constexpr const char* kValueInput = "Value";
    Ref<Light> firstTarget;
    Ref<PathConstraint> secondTarget;
    float value = 1.0f;

private:
    void OnValue(float input, CES2ValueOperation operation) { Node->ApplyValue(value, operation, baseValue_, input); }
    float baseValue_ = 1.0f;
};

// Types 128 and 129: switch the node character's flag for on-screen button 2 or 3 and tell the
// touch controls (events 78, 79), which rebuild their buttons from the active character's flags.
class CES2TouchButtonFlagEffectBase : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TouchButtonFlagEffectBase, CES2EffectBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;

    bool enable = true;

protected:
    void SetFlag(bool CharacterAnimBase::*flag, GameEventId eventId);

private:
    Ref<CharacterAnimBase> resolvedTarget_;
};

class CES2TouchButton2FlagEffect : public CES2TouchButtonFlagEffectBase {
    ENGINE_COMPONENT(CES2TouchButton2FlagEffect, CES2TouchButtonFlagEffectBase)
    CES2_EFFECT_MEMBERS(128, 6)
    void Execute() override;
};

class CES2TouchButton3FlagEffect : public CES2TouchButtonFlagEffectBase {
    ENGINE_COMPONENT(CES2TouchButton3FlagEffect, CES2TouchButtonFlagEffectBase)
    CES2_EFFECT_MEMBERS(129, 6)
    void Execute() override;
};

}  // namespace game
