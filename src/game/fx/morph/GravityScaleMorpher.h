#pragma once
// Sets a character's gravity multiplier from its curve, only when the morph value moved. With
// BindToSpawnedCharacter the character spawn points and the spawner make the character they
// spawn its target, so it follows the most recently spawned one.
#include "engine/math/AnimationCurve.h"
#include "game/fx/morph/TimedMorphs.h"

namespace game {

class CharacterAnimBase;

class GravityScaleMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(GravityScaleMorpher, TimedMorphBase)
public:
    void Reflect(Reflector& r) override;
    void Apply(float value) override;

    Ref<CharacterAnimBase> get_Target() const { return Target; }
    // A new target has had nothing applied yet: the next frame gives it the current value.
    void set_Target(const Ref<CharacterAnimBase>& target);

    float Value = 0.0f;
    float LastApplied = morph::kNothingApplied;
    AnimationCurve Curve;
    Ref<CharacterAnimBase> Target;
    bool BindToSpawnedCharacter = false;

protected:
    void Update() override;
};

}  // namespace game
