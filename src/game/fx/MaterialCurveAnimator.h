#pragma once
// Drives one float property of its renderers' materials with a curve of an outside reading:
// the current zone's clock hour, nothing (0), the zone's wind weight or the global wind
// strength. So far the reading and the application on request (Refresh); the zone wind weight
// reads 0 until the zone's wind weights are read by it.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MaterialCurveAnimator : public MonoBehaviour {
    ENGINE_COMPONENT(MaterialCurveAnimator, MonoBehaviour)
public:
    enum : int { kZoneHour = 0, kZero = 1, kZoneWindWeight = 2, kWindStrength = 3 };

    void Reflect(Reflector& r) override;

    // Evaluates the curve at the source's reading and writes it to the property of every
    // material of the object's renderers.
    void Refresh();
    float ReadSource() const;
    float get_LastValue() const { return lastValue_; }
    int get_RefreshCount() const { return refreshCount_; }

    AnimationCurve Curve;
    int Source = kZoneHour;
    std::string PropertyName = "_Blend";

private:
    float lastValue_ = 0.0f;
    int refreshCount_ = 0;
};

}  // namespace game
