#pragma once
// Small components that the effect volumes read from the objects they drive.
//
// CurveHolder: one curve (an object's alpha range for the environment blend: its values at 0
// and 1). ParticleEmissionDriver: on a particle system, its flow factor. ObjectSwitchReaction:
// the zone-clock reaction that switches objects by the time of day; so far its apply
// operation, counted (the objects and the clock's schedule come with the time-of-day
// reactions).
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class CurveHolder : public MonoBehaviour {
    ENGINE_COMPONENT(CurveHolder, MonoBehaviour)
public:
    CurveHolder() = default;
    void Reflect(Reflector& r) override;

    AnimationCurve curve;
};

class ParticleEmissionDriver : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleEmissionDriver, MonoBehaviour)
public:
    ParticleEmissionDriver() = default;
    void Reflect(Reflector& r) override;

    // The system's flow factor.
    float flowFactor = 1.0f;
};

class ObjectSwitchReaction : public MonoBehaviour {
    ENGINE_COMPONENT(ObjectSwitchReaction, MonoBehaviour)
public:
    ObjectSwitchReaction() = default;

    // Applies the switch for the current time of day.
    virtual void Apply();
    int get_ApplyCount() const { return applyCount_; }

private:
    int applyCount_ = 0;
};

}  // namespace game
