#pragma once
// Drives the transparency of its renderers' materials with a curve of an outside reading: the
// current zone's clock hour, nothing (0), the zone's wind weight for this object or the global
// wind strength. It applies on request (Refresh), which the set-active node calls right after it
// shows the object; at start it applies the curve's value at 0.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "game/core/Prelude.h"

namespace game {

class MaterialCurveAnimator : public MonoBehaviour {
    ENGINE_COMPONENT(MaterialCurveAnimator, MonoBehaviour)
public:
    enum : int { kZoneHour = 0, kZero = 1, kZoneWindWeight = 2, kWindStrength = 3 };
    static constexpr const char* kNoCurveWarning = "material curve animator without a curve";
    static constexpr const char* kNoClockWarning = "material curve animator: the current zone has no clock";

    MaterialCurveAnimator() = default;
    void Reflect(Reflector& r) override;

    // Evaluates the curve at the source's reading and writes it as the alpha of the stored
    // materials' colours.
    void Refresh();
    float get_LastValue() const { return lastValue_; }
    int get_RefreshCount() const { return refreshCount_; }

    AnimationCurve Curve;
    int Source = kZoneHour;

protected:
    void Start() override;

private:
    // False when the reading is missing (no zone, no clock, no wind) and nothing is applied.
    bool ReadSource(float& x) const;
    void Apply(float alpha);

    std::vector<std::vector<Ref<Material>>> materials_;
    float lastValue_ = 0.0f;
    int refreshCount_ = 0;
};

}  // namespace game
