#pragma once
// Property animators: level logic plays them (through a PropertyAnimatorGroup) to change one
// property of the world and reverts them to change it back or towards something else: the fog
// colour, a light, an object's scale, material or active state, a material fader, the bloom
// effect's lens flare.
//
// The timed ones move their property over Duration: each frame goes the share t of the way
// that is left from where the property stands now, so it closes in faster than linearly and
// takes the target exactly at the end. A new play or revert restarts from where it stands.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "game/core/GameTimer.h"
#include "game/level/props/LevelProps.h"

namespace game {

class MaterialCycler;

// The timer and duration the timed animators share.
class TimedPropertyAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(TimedPropertyAnimator, PropertyAnimatorBase)
public:
    void Reflect(Reflector& r) override;

    float Duration = 1.0f;
    GameTimer Timer;

protected:
    void Update() override;
    // The frame's share of the way (0 to 1), or the end (1, the timer stopped).
    virtual void Step(float /*t*/) {}
};

class FogColorAnimator : public TimedPropertyAnimator {
    ENGINE_COMPONENT(FogColorAnimator, TimedPropertyAnimator)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Color Colour = Color::white;
    Color TargetColour = Color::white;

protected:
    void Step(float t) override;
};

class LightAnimator : public TimedPropertyAnimator {
    ENGINE_COMPONENT(LightAnimator, TimedPropertyAnimator)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Color Colour = Color::white;
    float Intensity = 0.5f;
    Color TargetColour = Color::white;
    float TargetIntensity = 0.5f;
    Ref<engine::Light> Light;

protected:
    void Start() override { Light = GetComponent<engine::Light>(); }
    void Step(float t) override;
};

class ScaleAnimator : public TimedPropertyAnimator {
    ENGINE_COMPONENT(ScaleAnimator, TimedPropertyAnimator)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    // Always back to (1, 1, 1).
    void Revert() override;

    Vector3 Scale = Vector3::one;
    Vector3 TargetScale = Vector3::one;

protected:
    void Step(float t) override;
};

// Shows its own material while played; a material cycler on the object is locked meanwhile and
// shows its own current material again on revert.
class MaterialSwapAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(MaterialSwapAnimator, PropertyAnimatorBase)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Ref<engine::Material> Material;
    Ref<MaterialCycler> Cycler;
    Ref<engine::Material> RestoreMaterial;

protected:
    void Start() override;
};

// Play switches its own object on unless the gate's object is off; revert switches it off.
class ActiveStateAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(ActiveStateAnimator, PropertyAnimatorBase)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Ref<Component> Gate;
};

// Play fades the object's MaterialFader in unless the gate's object is off; revert fades it out.
class MaterialFaderAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(MaterialFaderAnimator, PropertyAnimatorBase)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Ref<Component> Gate;
};

// Moves the bloom effect's flare settings along a curve from their own values towards the
// targets (a curve ending at 0 plays a flash); the own values come back when a transition ends.
class BloomFlareAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(BloomFlareAnimator, PropertyAnimatorBase)
public:
    void Reflect(Reflector& r) override;
    void Apply() override;
    void Revert() override;

    Ref<Component> EffectObject;
    bool PlayEnabled = true;
    AnimationCurve PlayCurve;
    float PlayDuration = 1.0f;
    bool RevertEnabled = true;
    AnimationCurve RevertCurve;
    float RevertDuration = 1.0f;
    float TargetIntensity = 0.0f;
    float TargetThreshold = 0.0f;
    float TargetStretch = 0.0f;
    GameTimer PlayTimer;
    GameTimer RevertTimer;
    Ref<engine::BloomEffect> Effect;
    float StartIntensity = 0.0f;
    float StartThreshold = 0.0f;
    float StartStretch = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    // One transition's frame; false when the frame ends there (no length, or it just ended).
    bool Run(GameTimer& timer, float duration, const AnimationCurve& curve);
    void RestoreStart();
};

}  // namespace game
