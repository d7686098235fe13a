/*
 * Refresh takes one reading chosen by Source, passes it through Curve and writes the result into
 * the materials that have the named property. The class runs no update of its own, so the
 * materials change when Refresh is called.
 */
#include "game/fx/MaterialCurveAnimator.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/fx/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void MaterialCurveAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Source", Source);
    r.Field("PropertyName", PropertyName);
}

float MaterialCurveAnimator::ReadSource() const {
    switch (Source) {
        case kZoneHour: {
            const ZoneManager* zones = ZoneManager::Get();
            const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
            // Without a manager, a current zone or a clock in that zone the hour reads 0, and the
            // curve is still evaluated there.
            const Ref<TimeOfDayClock> clock = zone ? zone->get_TimeOfDay() : Ref<TimeOfDayClock>();
            return clock ? clock->get_Hour() : 0.0f;
        }
        case kWindStrength: return WindManager::GetWindStrength();
        default: return 0.0f;
    }
}

void MaterialCurveAnimator::Refresh() {
    ++refreshCount_;
    lastValue_ = Curve.Evaluate(ReadSource());
    // Renderers are looked up on each call, so ones added since the last call are included.
    for (const Ref<Renderer>& renderer : gameObject()->GetComponents<Renderer>())
        for (const Ref<Material>& m : renderer->materials())
            if (m && m->HasProperty(PropertyName)) m->SetFloat(PropertyName, lastValue_);
}

}  // namespace game
