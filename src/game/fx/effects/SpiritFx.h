#pragma once
// Effects of spirits, from their events (kinds 0, 11 and 12) and their movement:
// - SpiritMotionFx keeps a movement effect under the spirit and spawns one-shot effects for
//   kinds 0 and 12;
// - SpiritEventFx spawns one effect per event for kinds 11, 0 and 12 under the spawn root,
//   fading out the previous one, and lets it follow an anchor;
// - SpiritEventMotionFx adds a movement effect at the anchor that follows the anchor's speed.
#include "game/core/Prelude.h"
#include "game/fx/FxPreset.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

class FxInstance;

class SpiritMotionFx : public MonoBehaviour, public ICheckpointCloneListener {
    ENGINE_COMPONENT(SpiritMotionFx, MonoBehaviour)
public:
    SpiritMotionFx() = default;
    void Reflect(Reflector& r) override;

    // The movement effect is the object's child: the hidden copy must not take it along.
    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override;
    const Ref<FxInstance>& get_MotionInstance() const { return motion_; }

    Ref<FxPreset> Event0Preset;
    Ref<FxPreset> MotionPreset;
    Ref<FxPreset> Event12Preset;
    float MaxSpeed = 1.0f;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSpiritEvent(SpiritObject* sender, SpiritEventArgs* args);
    void SpawnMotion();
    Ref<Transform> own_;
    Ref<SpiritObject> spirit_;
    Ref<FxInstance> motion_;
    Vector3 lastPosition_;
    bool started_ = false;
};

class SpiritEventFx : public MonoBehaviour {
    ENGINE_COMPONENT(SpiritEventFx, MonoBehaviour)
public:
    // How long a replaced event effect fades at most.
    static constexpr float kReplaceFade = 1.0f;

    SpiritEventFx() = default;
    void Reflect(Reflector& r) override;

    Ref<Transform> get_Anchor() const { return Anchor; }
    const Ref<FxInstance>& get_CurrentEffect() const { return current_; }

    static void FadeOutAndForget(Ref<FxInstance>& instance);
    static void Follow(const Ref<GameObject>& object, const Ref<Transform>& target);

    Ref<FxPreset> Event11Preset;
    Ref<FxPreset> Event0Preset;
    Ref<FxPreset> Event12Preset;
    Ref<Transform> Anchor;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Ref<Transform> AnchorOrSelf() const { return Anchor ? Anchor : transform(); }

private:
    void OnSpiritEvent(SpiritObject* sender, SpiritEventArgs* args);
    Ref<SpiritObject> spirit_;
    Ref<FxInstance> current_;
    bool listening_ = false;
};

class SpiritEventMotionFx : public SpiritEventFx, public ICheckpointCloneListener {
    ENGINE_COMPONENT(SpiritEventMotionFx, SpiritEventFx)
public:
    SpiritEventMotionFx() = default;
    void Reflect(Reflector& r) override;

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override { SpawnMotionIfMissing(); }
    const Ref<FxInstance>& get_MotionInstance() const { return motion_; }

    Ref<FxPreset> MotionPreset;
    float MaxSpeed = 3.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnMotionIfMissing();
    Vector3 lastPosition_;
    Ref<FxInstance> motion_;
};

}  // namespace game
