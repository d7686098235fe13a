#include "game/fx/timeofday/MaterialCurveAnimator.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "game/data/diagnostics/SetupFault.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void MaterialCurveAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Source", Source);
}

void MaterialCurveAnimator::Start() {
    materials_.clear();
    for (const Ref<Renderer>& renderer : gameObject()->GetComponents<Renderer>())
        if (renderer) materials_.push_back(renderer->materials());
    if (Curve.length() > 0) Apply(Curve.Evaluate(0.0f));
}

bool MaterialCurveAnimator::ReadSource(float& x) const {
    const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
    if (!zone) return false;
    x = 0.0f;
    switch (Source) {
        case kZoneHour: {
            const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
            if (!clock) {
                SetupFault::Report(*this, kNoClockWarning);
                return false;
            }
            x = clock->GetHour();
            return true;
        }
        case kZoneWindWeight: {
            const Ref<WindManager> wind = zone->get_Wind();
            if (!wind) return false;
            x = wind->GetWeightFor(gameObject());
            return true;
        }
        case kWindStrength: x = std::fabs(WindManager::get_GlobalWindScalar()); return true;
        default: return true;
    }
}

void MaterialCurveAnimator::Refresh() {
    ++refreshCount_;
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
