#pragma once
// The base of the environment reactions: it turns one input (the current zone's hour, a cycling
// time or a wind value) into a pair of values and a blend factor between them. The curve's flat
// keys (both tangents exactly 0) are the anchors; value i belongs to flat key i; the curve's
// shape between two anchors paces the blend. A step into the next segment pushes the next value
// forward (the pair stays continuous); any other change of segment pushes one value backward;
// a zone entry or a set time re-derives the pair from scratch (Resync).
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/core/Prelude.h"
#include "game/core/SetupFault.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneEventArgs.h"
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

// The current zone's reading for `source` on behalf of `owner`'s object (`cycleInput` standing
// for the cycling time); false when the zone, or the clock or wind the source needs, is missing
// (a missing clock is reported once with `noClockWarning`). Other codes read 0.
inline bool SampleCurveInput(const Component& owner, int source, float cycleInput, const char* noClockWarning, float& x) {
    const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
    if (!zone) return false;
    x = 0.0f;
    switch (CurveInputSource(source)) {
        case CurveInputSource::ZoneHour: {
            const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
            if (!clock) {
                SetupFault::Report(owner, noClockWarning);
                return false;
            }
            x = clock->GetHour();
            return true;
        }
        case CurveInputSource::CycleTime: x = cycleInput; return true;
        case CurveInputSource::ZoneWindWeight: {
            const Ref<WindManager> wind = zone->get_Wind();
            if (!wind) return false;
            x = wind->GetWeightFor(owner.gameObject());
            return true;
        }
        case CurveInputSource::GlobalWind: x = std::fabs(WindManager::get_GlobalWindScalar()); return true;
    }
    return true;
}

// What receives a blender's pair and factor.
template <class T>
class IZoneBlendTarget {
public:
    virtual ~IZoneBlendTarget() = default;
    // Into the next segment: the old end becomes the start, `value` the new end.
    virtual void PushForward(const T& value) = 0;
    // Back (or a jump): the old start becomes the end, `value` the new start.
    virtual void PushBackward(const T& value) = 0;
    // Start and end mixed by t (0 the start); clamping is the target's business.
    virtual void Blend(float t) = 0;
};

template <class T>
class ZoneCurveBlender : public MonoBehaviour, public IZoneBlendTarget<T> {
public:
    static constexpr const char* kNoCurveWarning = "zone blender without a curve";
    static constexpr const char* kNoClockWarning = "zone blender: the current zone has no clock";
    static constexpr const char* kNoFlatKeysText = ": zone blender without flat keys";
    static constexpr const char* kNoZoneOnEntryText = ": zone entered, but there is no current zone";

    ZoneCurveBlender() = default;

    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("Curve", Curve);
        r.Field("SharedCurveSource", SharedCurveSource);
        r.Field("Values", Values);
        r.Field("CurrentIndex", CurrentIndex);
        r.Field("FlatKeys", FlatKeys);
        r.Field("Source", Source);
        r.Field("Wrap", Wrap);
        r.Field("EndTime", EndTime);
    }

    // The subclasses' start-up hook: they set their first pair there and call the base.
    virtual void OnInit() {}

    void Initialise() {
        Target = this;
        if (SharedCurveSource) {
            if (auto* shared = dynamic_cast<ZoneCurveBlender<T>*>(SharedCurveSource.get())) Curve = shared->Curve;
        }
        if (!zoneSubscribed_) {
            if (ZoneManager* zones = ZoneManager::Get()) {
                zones->ZoneEvent += ZoneEventHandler::Bind(this, &ZoneCurveBlender::OnZoneChanged);
                zoneSubscribed_ = true;
            }
        }
        if (Values.empty()) return;
        if (Curve.length() == 0) {
            SetupFault::Report(*this, kNoCurveWarning);
            return;
        }
        FlatKeys.clear();
        for (const Keyframe& key : Curve.keys())
            if (key.inTangent == 0.0f && key.outTangent == 0.0f) FlatKeys.push_back(key);
        const std::size_t expected = Values.size() + (Wrap ? 1 : 0);
        if (expected != FlatKeys.size()) {
            SetupFault::Report(*this, "Zone blender " + gameObject()->name() + " has " + std::to_string(Values.size()) +
                                          " values and " + std::to_string(FlatKeys.size()) +
                                          (Wrap ? " flat keys; wrapping, it wants one key more than values"
                                                : " flat keys; not wrapping, it wants one key per value"));
        }
        EndTime = Curve.keys().back().time;
    }

    // The anchor index of the segment `x` lies in; before the first anchor, the last segment.
    int FindSegment(float x) const {
        if (FlatKeys.empty()) {
            SetupFault::Report(*this, gameObject()->name() + kNoFlatKeysText);
            return 0;
        }
        const int count = int(FlatKeys.size());
        for (int i = 0; i < count; ++i)
            if (FlatKeys[i].time > x) return i == 0 ? count - 1 : i - 1;
        return count - 1;
    }

    // The pair and the factor for the present input, in one go.
    virtual void Resync() {
        if (!CanBlend()) return;
        float x = 0.0f;
        if (!ResyncInput(x)) return;
        const int n = int(Values.size());
        const int d = FindSegment(x);
        if (d < 0 || d >= n) {
            SetupFault::Report(*this, gameObject()->name() + ": zone blender segment " + std::to_string(d) + " has no value");
            return;
        }
        Target->PushForward(Values[d]);
        Target->PushForward(Values[NextValue(d)]);
        Target->Blend(Factor(d, x));
        CurrentIndex = d;
    }

    void OnZoneChanged(ZoneEventArgs* e) {
        if (e == nullptr || !e->get_Entered()) return;
        if (Source != int(CurveInputSource::ZoneHour)) {
            Resync();
            return;
        }
        const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
        if (!zone) {
            SetupFault::Report(*this, gameObject()->name() + kNoZoneOnEntryText);
            return;
        }
        const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
        if (!clock) {
            SetupFault::Report(*this, kNoClockWarning);
            return;
        }
        // One handler, on the current zone's clock only: the clocks of zones left behind keep
        // running, and their phases are not this blender's business.
        ListenTo(clock);
        Resync();
    }

    void OnPhaseChanged(TimeOfDayClock*, TimeOfDayEventArgs* e) {
        if (e != nullptr && e->GetPhase() == TimeOfDayEventArgs::kSet) Resync();
    }

    float get_EndTime() const { return EndTime; }
    Ref<TimeOfDayClock> get_ListenedClock() const { return listenedClock_; }

    IZoneBlendTarget<T>* Target = nullptr;
    AnimationCurve Curve;
    Ref<Component> SharedCurveSource;
    std::vector<T> Values;
    int CurrentIndex = 0;
    std::vector<Keyframe> FlatKeys;
    int Source = int(CurveInputSource::ZoneHour);
    bool Wrap = true;
    float EndTime = 0.0f;

protected:
    void Start() override {
        OnInit();
        Initialise();
    }

    void OnDestroy() override {
        ListenTo(Ref<TimeOfDayClock>());
        if (zoneSubscribed_) {
            if (ZoneManager* zones = ZoneManager::Get())
                zones->ZoneEvent -= ZoneEventHandler::Bind(this, &ZoneCurveBlender::OnZoneChanged);
            zoneSubscribed_ = false;
        }
    }

    // The per-frame step: a segment change pushes one value, then the factor is blended.
    void Update() override {
        float x = 0.0f;
        if (!SampleInput(x)) return;
        Step(x);
    }

    void Step(float x) {
        if (!CanBlend() || Target == nullptr) return;
        const int n = int(Values.size());
        const int d = FindSegment(x);
        if (d != CurrentIndex) {
            if (d == (CurrentIndex + 1) % n) {
                // The successor wraps onto the value list, as in Resync: the last segment blends
                // toward the first value rather than holding the previous pair.
                const int s = NextValue(d);
                if (s < n) Target->PushForward(Values[s]);
            } else {
                Target->PushBackward(Values[((CurrentIndex + n - 1) % n + n) % n]);
            }
            CurrentIndex = d;
        }
        Target->Blend(Factor(d, x));
    }

    // This frame's input; false when the zone (or, for the hour and the weight, its clock or
    // its wind) is missing, and the frame is skipped.
    bool SampleInput(float& x) const { return SampleCurveInput(*this, Source, CycleInput(), kNoClockWarning, x); }

private:
    bool CanBlend() const { return !Values.empty() && Curve.length() > 0 && !FlatKeys.empty(); }

    float CycleInput() const {
        const float end = Curve.length() > 0 ? Curve.keys().back().time : 0.0f;
        return end > 0.0f ? std::fmod(Time::time(), end) : 0.0f;
    }

    bool ResyncInput(float& x) const {
        if (Source == int(CurveInputSource::CycleTime)) {
            x = CycleInput();
            return true;
        }
        if (Source != int(CurveInputSource::ZoneHour)) {
            x = 0.0f;
            return true;
        }
        const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
        if (!zone) return false;
        const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
        if (!clock) {
            SetupFault::Report(*this, gameObject()->name() + ": " + kNoClockWarning);
            return false;
        }
        x = clock->GetHour();
        return true;
    }

    // The value after segment d, wrapping onto the list.
    int NextValue(int d) const {
        const int n = int(Values.size());
        const int s = d + 1;
        return s >= n ? 0 : s;
    }

    // 0 at anchor d, 1 at the next flat key, in the curve's shape; past the last key, 1. Two
    // anchors of one value give 0 rather than a division by zero.
    float Factor(int d, float x) const {
        const int next = d + 1;
        if (d < 0 || next >= int(FlatKeys.size())) return 1.0f;
        const float from = FlatKeys[d].value;
        const float span = FlatKeys[next].value - from;
        if (span == 0.0f) return 0.0f;
        return (Curve.Evaluate(x) - from) / span;
    }

    void ListenTo(const Ref<TimeOfDayClock>& clock) {
        if (listenedClock_.get() == clock.get() && clock) return;
        if (listenedClock_) listenedClock_->PhaseChanged -= TimeOfDayEventHandler::Bind(this, &ZoneCurveBlender::OnPhaseChanged);
        listenedClock_ = clock;
        if (listenedClock_) listenedClock_->PhaseChanged += TimeOfDayEventHandler::Bind(this, &ZoneCurveBlender::OnPhaseChanged);
    }

    Ref<TimeOfDayClock> listenedClock_;
    bool zoneSubscribed_ = false;
};

}  // namespace game
