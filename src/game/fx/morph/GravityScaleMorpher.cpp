#include "game/fx/morph/GravityScaleMorpher.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void GravityScaleMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Value", Value);
    r.Field("Curve", Curve);
    r.Field("Target", Target);
    r.Field("BindToSpawnedCharacter", BindToSpawnedCharacter);
}

void GravityScaleMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

void GravityScaleMorpher::set_Target(const Ref<CharacterAnimBase>& target) {
    Target = target;
    LastApplied = morph::kNothingApplied;
}

void GravityScaleMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    if (!Target || Mathf::Approximately(Value, LastApplied) || !morph::HasCurve(Curve)) return;
    const Ref<CharacterMotor> motor = Target->get_Motor();
    if (!motor) return;
    // The controller's gravity is the motor's: down x 10 x this multiplier. Not clamped.
    const float scale = Curve.Evaluate(Value);
    // A resting motor takes no gravity step: a new multiplier must wake it.
    if (scale != motor->GravityScale) motor->Wake();
    motor->GravityScale = scale;
    LastApplied = Value;
}

}  // namespace game
