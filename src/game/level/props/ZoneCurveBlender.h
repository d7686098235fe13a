#pragma once
// The base of the components that turn the current zone's hour or wind into a blend: each frame
// it evaluates its curve at the input its source selects and hands the result to the subclass.
// So far the least of it: no anchors, pushes or resyncs yet, only the input and the apply.
#include <cmath>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/Prelude.h"
#include "game/fx/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

// What a blender's curve is evaluated at.
enum class CurveInputSource : int {
    ZoneHour = 0,        // the current zone clock's hour
    CycleTime = 1,       // the scaled time, modulo the time of the curve's last key
    ZoneWindWeight = 2,  // this object's weight in the current zone's wind
    GlobalWind = 3,      // |the wind value|
};

template <class T>
class ZoneCurveBlender : public MonoBehaviour {
public:
    // Enabled from the start, as every behaviour.
    ZoneCurveBlender() = default;

    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("curve", Curve);
        r.Field("source", Source);
    }

    // The start-up hook of the subclasses; they call the base.
    virtual void OnInit() {}
    // Takes the curve's value for this frame's input.
    virtual void Apply(float t) = 0;

    AnimationCurve Curve;
    int Source = int(CurveInputSource::ZoneHour);

protected:
    void Start() override { OnInit(); }

    void Update() override {
        float x = 0.0f;
        if (SampleInput(x)) Apply(Curve.Evaluate(x));
    }

    // This frame's input; false when the zone (or, for the hour and the weight, its clock or its
    // wind) is missing, and the frame is skipped.
    bool SampleInput(float& x) const {
        ZoneManager* zones = ZoneManager::Get();
        const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
        if (!zone) return false;
        switch (CurveInputSource(Source)) {
            case CurveInputSource::ZoneHour: {
                const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
                if (!clock) return false;
                x = clock->GetHour();
                return true;
            }
            case CurveInputSource::CycleTime: {
                const float end = Curve.length() > 0 ? Curve.keys().back().time : 0.0f;
                x = end > 0.0f ? std::fmod(Time::time(), end) : 0.0f;
                return true;
            }
            case CurveInputSource::ZoneWindWeight: {
                const Ref<WindManager> wind = zone->get_Wind();
                if (!wind) return false;
                x = wind->GetWeightFor(gameObject());
                return true;
            }
            case CurveInputSource::GlobalWind:
                x = std::fabs(WindManager::get_GlobalWindScalar());
                return true;
        }
        x = 0.0f;
        return true;
    }
};

}  // namespace game
