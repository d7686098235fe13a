#pragma once
// The plain members of the timed morph family. Each keeps its morph value and turns it, through
// its curve, into one visible change: an object switched on or off, an object moved, a material
// property, a water surface's wave speed. Drivers (a CurveTimerAnimation, a trigger) only call
// Apply; most members store the value there and write their target on their next frame.
//
// An empty curve counts as none: the member writes nothing.
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/core/TimedMorphBase.h"

namespace game {

class VariableSpeedReflectiveWater;

namespace morph {
inline bool HasCurve(const AnimationCurve& curve) { return curve.length() > 0; }
// The value a remembering member holds before it has applied anything: unequal to every value.
inline constexpr float kNothingApplied = std::numeric_limits<float>::quiet_NaN();
}  // namespace morph

// Switches its own object on at or above the threshold and off below it, at once in Apply, so
// a driver can switch an inactive object back on.
class ActivationMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(ActivationMorpher, TimedMorphBase)
public:
    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    float Value = 0.0f;
    AnimationCurve Curve;
    float Threshold = 0.5f;

protected:
    void Start() override { Evaluate(); }

private:
    void Evaluate();
};

// Moves its object from where it stood at start towards EndPosition; a curve that overshoots
// stays between the two ends.
class PositionMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(PositionMorpher, TimedMorphBase)
public:
    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    AnimationCurve Curve;
    Vector3 StartPosition;
    Vector3 EndPosition;
    float Value = 0.0f;
    bool Local = true;

protected:
    void Start() override;
    void Update() override;
};

// Writes (0, curve x Scale, 0, 1) into a vector property of its own material instance.
class MaterialPropertyMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(MaterialPropertyMorpher, TimedMorphBase)
public:
    static constexpr const char* kProperty = "_MorphOffset";

    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    AnimationCurve Curve;
    float Value = 0.0f;
    float Scale = 5.0f;

protected:
    void Start() override;
    void Update() override;
};

// Splits a signed curve into two material properties: above zero A fades down from 1, below
// zero B rises from 0 (A is always written first).
class BipolarMaterialMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(BipolarMaterialMorpher, TimedMorphBase)
public:
    static constexpr const char* kPropertyA = "_BlendA";
    static constexpr const char* kPropertyB = "_BlendB";

    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    AnimationCurve Curve;
    float Value = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

// Sets the wave speed factor of the water surface on its object, only when the value moved.
class WaveSpeedMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(WaveSpeedMorpher, TimedMorphBase)
public:
    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    AnimationCurve Curve;
    float Value = 0.0f;
    // Nothing is applied at first, so the first frame writes whatever the value is.
    float LastApplied = morph::kNothingApplied;
    Ref<VariableSpeedReflectiveWater> Water;

protected:
    void Start() override;
    void Update() override;
};

// A member that ignores its value: a placeholder in a driver's list.
class EmptyMorph : public TimedMorphBase {
    ENGINE_COMPONENT(EmptyMorph, TimedMorphBase)
public:
    void Apply(float /*value*/) override {}
};

}  // namespace game
