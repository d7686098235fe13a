#pragma once
// Small components that the effect volumes read from the objects they drive.
//
// CurveHolder: one curve (an object's alpha range for the environment blend: its values at 0
// and 1). The particle emission driver (its flow factor) and the object switch reaction live
// with the wind and the time-of-day reactions; they come with this header for its readers.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"
#include "game/level/wind/ParticleEmissionDriver.h"

namespace game {

class CurveHolder : public MonoBehaviour {
    ENGINE_COMPONENT(CurveHolder, MonoBehaviour)
public:
    static constexpr const char* kNoCurveWarning = "curve holder without a curve";

    CurveHolder() = default;
    void Reflect(Reflector& r) override;
    // The curve at x; without a curve, x itself (after a warning).
    float Evaluate(float x) const;

    AnimationCurve curve;
};

}  // namespace game
