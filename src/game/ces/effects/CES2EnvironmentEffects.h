#pragma once
// The effects of the environment menu: particles, the zone's clock, its reactions and colour,
// lights and the ambient light, the wind, the time scale, material properties, a curve-timed
// animation's progress and two float settings of a component driven along curves.
//
// Four act at once (28, 35, 38, 115); the others run over a duration in their update and
// complete when it has passed. The process-wide things they write (the wind samples, the time
// scale) are shared: the wind manager averages the samples of a frame, and for the time scale
// the last writer of a frame wins.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/core/GameTimer.h"

namespace game {

class CurveTimerAnimation;
class TimeOfDayClock;
class WindManager;

// A component whose two float settings a dual-curve effect (114) drives: it is written at every
// update of the effect and reads the values continuously.
class ICES2DualValueTarget {
public:
    virtual ~ICES2DualValueTarget() = default;
    // Index 0 the first value, 1 the second.
    virtual void SetDrivenValue(int index, float value) = 0;
};

// Type 28: emits `count` particles; completes also without a particle system.
class CES2EmitParticlesEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2EmitParticlesEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(28, 5)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<ParticleSystem> particles;
    int count = 1;
};

// Type 29: moves a CurveTimerAnimation's progress from a start to an end over `duration`.
class CES2CurveProgressEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CurveProgressEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(29, 5)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    Ref<CurveTimerAnimation> animation;
    float duration = 1.0f;
    bool fromCurrent = false;
    float startProgress = 0.0f;
    float endProgress = 0.0f;
    bool relativeEnd = false;
    GameTimer timer;
    float startValue = 0.0f;
    float durationBase = 0.0f;

private:
    void OnDuration(float v, CES2ValueOperation op) { Node->ApplyValue(duration, op, durationBase, v); }
    // The shared progress input: a bound value drives the progress and the timer stops.
    void OnProgress(float v, CES2ValueOperation op);
};

// Type 35: sets the current zone's clock running or stopped, and its hour.
class CES2SetTimeOfDayEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SetTimeOfDayEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(35, 5)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool stopClock = false;
    bool setHour = false;
    float hour = 0.0f;
};

// Type 37: blends a light's colour and intensity, or the ambient light, to their targets.
class CES2LightTransitionEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LightTransitionEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(37, 5)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr const char* kColorDurationInput = "ColorDuration";
    static constexpr const char* kIntensityDurationInput = "IntensityDuration";

    bool ambient = false;
    Ref<Light> light;
    Color targetColor{0.0f, 0.0f, 0.0f, 0.0f};
    float targetIntensity = 0.0f;
    AnimationCurve colorCurve;
    AnimationCurve intensityCurve;
    float colorDuration = 0.0f;
    float intensityDuration = 0.0f;
    GameTimer colorTimer;
    GameTimer intensityTimer;
    Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    float startIntensity = 0.0f;
    bool colorDone = false;
    bool intensityDone = false;
    // Authored bases of the duration inputs; nothing writes them.
    float colorDurationBase = 0.0f;
    float intensityDurationBase = 0.0f;

private:
    void OnColorDuration(float v, CES2ValueOperation op) { Node->ApplyValue(colorDuration, op, colorDurationBase, v); }
    void OnIntensityDuration(float v, CES2ValueOperation op) {
        Node->ApplyValue(intensityDuration, op, intensityDurationBase, v);
    }
    void OnProgress(float v, CES2ValueOperation op);
};

// Type 38: switches the current zone's time-of-day reactions (its ambient and fog writes).
class CES2TimeOfDayReactionsEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TimeOfDayReactionsEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(38, 5)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool reactionsEnabled = false;
};

// Type 43: feeds the game-wide wind along curves over `duration` and sets the wind weights of a
// target in its zone's wind manager. Without a target the wind still blows; the node completes
// once, at the end.
class CES2WindEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2WindEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(43, 5)
    CES2WindEffect();
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr const char* kWeightScaleInput = "WeightScale";

    Ref<GameObject> target;
    AnimationCurve weightCurve;
    AnimationCurve windCurve;
    AnimationCurve strengthCurve;
    float duration = 0.0f;
    GameTimer timer;
    float weightScale = 1.0f;
    float weightScaleBase = 1.0f;
    Ref<WindManager> windManager;
    bool managerOnParent = false;

private:
    void OnWeightScale(float v, CES2ValueOperation op);
};

// Type 84: slows or speeds up time: blends to `timeScale`, holds, blends back over the end of
// `duration`, all on real time. While the game is paused it writes nothing and its timers hold.
class CES2TimeScaleEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TimeScaleEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(84, 5)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    // Torn down in the middle of a run (a checkpoint restore), it puts the saved scale back.
    void OnTeardown() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    float timeScale = 1.0f;
    float duration = 1.0f;
    float blendInTime = 0.0f;
    float blendOutTime = 0.0f;
    AnimationCurve blendInCurve;
    AnimationCurve blendOutCurve;
    RealtimeGameTimer totalTimer;
    RealtimeGameTimer blendTimer;
    float savedTimeScale = 1.0f;
    bool blendingIn = true;

    // Whether the run waits for the game's pause to end before it starts.
    bool get_StartPending() const { return startPending_; }

private:
    void BeginRun();
    // Stops the run; one that had started puts the saved scale back.
    void EndRun();
    // True while the game manager has the game paused; the timers are held then.
    bool HoldForPause();
    bool startPending_ = false;
};

// Type 108: animates a float property and the alpha of a colour property on the target's
// materials (shared or own instances) over `duration`.
class CES2MaterialPropertyEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MaterialPropertyEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(108, 5)
    CES2MaterialPropertyEffect();
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr int kSharedMaterial = 0;
    static constexpr int kOwnMaterial = 1;

    Ref<GameObject> target;
    bool includeChildren = false;
    std::string floatProperty = "_Blend";
    std::string colorProperty = "_Color";
    float duration = 0.0f;
    AnimationCurve floatCurve;
    AnimationCurve alphaCurve;
    int materialMode = kOwnMaterial;
    Ref<GameObject> resolvedTarget;
    GameTimer timer;

private:
    bool KnownMode() const { return materialMode == kSharedMaterial || materialMode == kOwnMaterial; }
    // A stored mode this build does not know is a content error: reported, and the node
    // completes as when the effect cannot run.
    void ReportUnknownMode();
    void Apply(float a, float b);
};

// Type 114: drives the two float settings of a target component along curves times scales.
class CES2DualCurveEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2DualCurveEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(114, 5)
    CES2DualCurveEffect();
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr const char* kFirstScaleInput = "FirstScale";
    static constexpr const char* kSecondScaleInput = "SecondScale";

    // A component that is an ICES2DualValueTarget; any other drives nothing.
    Ref<Component> target;
    bool applyFirst = true;
    bool applySecond = true;
    float firstScale = 1.0f;
    float secondScale = 1.0f;
    float duration = 1.0f;
    AnimationCurve firstCurve;
    AnimationCurve secondCurve;
    GameTimer timer;
    float firstScaleBase = 0.0f;
    float secondScaleBase = 0.0f;

private:
    ICES2DualValueTarget* Driven() const;
    void OnFirstScale(float v, CES2ValueOperation op) { Node->ApplyValue(firstScale, op, firstScaleBase, v); }
    void OnSecondScale(float v, CES2ValueOperation op) { Node->ApplyValue(secondScale, op, secondScaleBase, v); }
};

// Type 115: sets the current zone's colour (the tint of its particles that start later).
class CES2ZoneColorEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ZoneColorEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(115, 5)
    void Reflect(Reflector& r) override;
    void Execute() override;

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
