/*
 * Collects the materials of the object's own renderers at start and writes a curve value into
 * their alpha, once at start and then on each Refresh. ObjectSwitchReaction does the actual colour
 * write.
 */
#include "game/fx/timeofday/MaterialCurveAnimator.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "game/core/SetupFault.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"
#include "game/level/props/ZoneCurveBlender.h"

namespace game {

void MaterialCurveAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Source", Source);
}

void MaterialCurveAnimator::Start() {
    // Clearing first keeps a repeated start from listing the same materials twice. Renderers added
    // later are not picked up.
    materials_.clear();
    for (const Ref<Renderer>& renderer : gameObject()->GetComponents<Renderer>())
        if (renderer) materials_.push_back(renderer->materials());
    if (Curve.length() > 0) Apply(Curve.Evaluate(0.0f));
}

// Source 1 reads 0 here: the animator has no cycle of its own.
bool MaterialCurveAnimator::ReadSource(float& x) const { return SampleCurveInput(*this, Source, 0.0f, kNoClockWarning, x); }

void MaterialCurveAnimator::Refresh() {
    ++refreshCount_;
    // The request is already counted here, even when a missing curve or reading means nothing is
    // applied. In both cases lastValue_ keeps its earlier value.
    if (Curve.length() == 0) {
        SetupFault::Report(*this, kNoCurveWarning);
        return;
    }
    float x = 0.0f;
    if (!ReadSource(x)) return;
    lastValue_ = Curve.Evaluate(x);
    Apply(lastValue_);
}

void MaterialCurveAnimator::Apply(float alpha) {
    for (const std::vector<Ref<Material>>& list : materials_)
        for (const Ref<Material>& m : list) ObjectSwitchReaction::SetMaterialAlpha(m, alpha);
}

}  // namespace game
