/*
 * Drives effects from an object's movement and keeps single effects at fixed places. For movement,
 * Start records the pose and prepares a linear and an angular part, each with its own timer,
 * sample ring and effect; Update then takes the samples that are due and turns their average into
 * the effect's intensity. The fixed placement spawns on enabling, but not before its Start has
 * run. Around a template copy both destroy their live effects first and spawn them again
 * afterwards, using what they remember of their state to decide whether to.
 */
#include "game/fx/effects/MotionFx.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/DebugGraph.h"
#include "game/core/DebugLog.h"
#include "game/fx/effects/FxInstance.h"
#include "kits/audio/ObjectPool.h"

namespace game {

namespace {

// A timer reading a hair short of a step still counts as the step: rounding must not drop a
// sample of a frame that covered it.
constexpr float kStepTolerance = 1e-5f;

// The rate is tested before the division, and a window longer than one step makes room for at
// least one sample. The defaults pass: 0.5 is longer than 1 / 20 = 0.05.
bool WindowValid(float window, float rate) {
    return std::isfinite(window) && std::isfinite(rate) && window > 0.0f && rate > 0.0f && window > 1.0f / rate;
}

}  // namespace

// ---- the sample window ----

void MotionDrivenFx::SampleWindow::Push(float v) {
    if (values_.empty()) return;
    // next_ is the slot to overwrite and so, once the ring is full, the oldest sample. With three
    // slots, pushing 1, 2, 3, 4 leaves 4, 2, 3 and next_ at 1, which InOrder reads as 2, 3, 4.
    values_[next_] = v;
    next_ = (next_ + 1) % values_.size();
}

float MotionDrivenFx::SampleWindow::Average() const {
    if (values_.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : values_) sum += v;
    // The divisor is the full length, so the zeros from Reset count too and the effect swells
    // gradually: with ten slots a first sample of 2 averages 0.2.
    return sum / float(values_.size());
}

std::vector<float> MotionDrivenFx::SampleWindow::InOrder() const {
    std::vector<float> out;
    for (size_t i = 0; i < values_.size(); ++i) out.push_back(values_[(next_ + i) % values_.size()]);
    return out;
}

// ---- MotionDrivenFx ----

void MotionDrivenFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("LinearWindow", LinearWindow);
    r.Field("LinearSampleRate", LinearSampleRate);
    r.Field("AngularWindow", AngularWindow);
    r.Field("AngularSampleRate", AngularSampleRate);
    r.Field("LinearMaxSpeed", LinearMaxSpeed);
    r.Field("AngularMaxSpeed", AngularMaxSpeed);
    r.Field("LinearPreset", LinearPreset);
    r.Field("AngularPreset", AngularPreset);
    r.Field("DebugLinear", DebugLinear);
    r.Field("DebugAngular", DebugAngular);
}

// Evaluated from the present fields, whereas Part::valid holds the result from Start; changing a
// setting later alters this answer but not whether the part runs.
bool MotionDrivenFx::LinearValid() const { return LinearPreset && WindowValid(LinearWindow, LinearSampleRate); }
bool MotionDrivenFx::AngularValid() const { return AngularPreset && WindowValid(AngularWindow, AngularSampleRate); }

void MotionDrivenFx::Awake() {
    const std::string on = " (MotionDrivenFx on " + gameObject()->name() + ")";
    DebugDraw::AssertWithMessage(LinearPreset || AngularPreset, "no preset" + on);
    DebugDraw::AssertWithMessage(LinearWindow > 0.0f, "the linear window must be positive" + on);
    DebugDraw::AssertWithMessage(AngularWindow > 0.0f, "the angular window must be positive" + on);
    DebugDraw::AssertWithMessage(LinearSampleRate > 0.0f, "the linear sample rate must be positive" + on);
    DebugDraw::AssertWithMessage(AngularSampleRate > 0.0f, "the angular sample rate must be positive" + on);
    // The rate is tested again because the division needs it, whatever the assertion above does.
    DebugDraw::AssertWithMessage(LinearSampleRate > 0.0f && LinearWindow > 1.0f / LinearSampleRate,
                                 "the linear window must be longer than one step" + on);
    DebugDraw::AssertWithMessage(AngularSampleRate > 0.0f && AngularWindow > 1.0f / AngularSampleRate,
                                 "the angular window must be longer than one step" + on);
}

void MotionDrivenFx::SpawnInto(Part& part, const Ref<FxPreset>& preset) {
    // An effect that is still there is kept, so a second call does not double it.
    if (!part.valid || part.instance) return;
    part.instance = preset->Spawn(own_, own_->position(), own_->rotation());
    // Silent until the first sample is due. FxInstance applies its stored intensity when it
    // starts, so the 0 set here also holds through its Start.
    if (part.instance) part.instance->SetIntensity(0.0f);
}

void MotionDrivenFx::StartPart(Part& part, const Ref<FxPreset>& preset, float window, float rate) {
    // A part that failed its checks stays out: no effect and no sampling.
    part.valid = preset && WindowValid(window, rate);
    if (!part.valid) return;
    SpawnInto(part, preset);
    // The length is cut to a whole number: 0.5 s at 20 per second gives 10 samples, 0.37 s gives
    // 7.
    part.samples.Reset(static_cast<int>(window * rate));
    part.timer.Start();
}

void MotionDrivenFx::Start() {
    // Must come first, since SpawnInto places the effects by own_; OnAfterTemplateCopy also takes
    // a set own_ as the sign that Start has run.
    own_ = transform();
    // Seeding the last pose keeps the first sample from measuring a jump from the origin.
    lastPosition_ = own_->position();
    lastRotation_ = own_->rotation();
    StartPart(linear_, LinearPreset, LinearWindow, LinearSampleRate);
    StartPart(angular_, AngularPreset, AngularWindow, AngularSampleRate);
}

template <class Sampler>
void MotionDrivenFx::UpdatePart(Part& part, float rate, float maxSpeed, bool debug, const char* what, Sampler sample) {
    if (!part.valid || !part.instance) return;
    const float step = 1.0f / rate;
    bool sampled = false;
    // A long frame takes several samples. At 20 per second a 0.12 s frame takes two and carries
    // 0.02 s over. The first gets the whole movement and the second 0, as the sampler has already
    // moved its last pose on; a move of 0.2 gives 4 and 0, the same sum as two samples of 2.
    while (part.timer.get_Elapsed() + kStepTolerance >= step) {
        part.timer.Delay(step);
        part.samples.Push(sample(step));
        sampled = true;
    }
    if (!sampled) return;
    const float average = part.samples.Average();
    // SetIntensity clamps, so averages above maxSpeed give full strength.
    part.instance->SetIntensity(average / maxSpeed);
    if (debug) {
        // The largest average is tracked only while debugging is on; otherwise it stays 0.
        part.largest = Mathf::Max(part.largest, average);
        DebugLog::Log(std::string(what) + " average " + std::to_string(average) + ", largest " + std::to_string(part.largest));
    }
}

void MotionDrivenFx::Update() {
    UpdatePart(linear_, LinearSampleRate, LinearMaxSpeed, DebugLinear, "linear", [this](float dt) {
        const Vector3 p = own_->position();
        const float speed = Vector3::Distance(p, lastPosition_) / dt;
        lastPosition_ = p;
        return speed;
    });
    UpdatePart(angular_, AngularSampleRate, AngularMaxSpeed, DebugAngular, "angular", [this](float dt) {
        const Quaternion r = own_->rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the dot product above 1, where acos has no result, hence the Min below. A
        // quarter turn has a dot of about 0.7071, which gives 90 degrees, or 1800 per second over
        // a 0.05 s step.
        const float dot = std::fabs(Quaternion::Dot(r, lastRotation_));
        const float angle = 2.0f * std::acos(Mathf::Min(dot, 1.0f)) * 57.29578f;
        lastRotation_ = r;
        return std::fabs(angle / dt);
    });
}

void MotionDrivenFx::OnDestroy() {
    for (Part* part : {&linear_, &angular_}) {
        if (part->instance) Object::Destroy(part->instance->gameObject());
        part->instance = Ref<FxInstance>();
    }
}

void MotionDrivenFx::OnBeforeTemplateCopy() {
    FxInstance::DestroyNow(linear_.instance);
    FxInstance::DestroyNow(angular_.instance);
}

void MotionDrivenFx::OnAfterTemplateCopy() {
    if (!own_) return;  // not started: its start spawns them
    // The samples survive the copy, so the new effect returns to the averaged intensity at the
    // next sample.
    SpawnInto(linear_, LinearPreset);
    SpawnInto(angular_, AngularPreset);
}

// ---- FxSpawnPoint ----

void FxSpawnPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Preset", Preset);
    r.Field("SpawnOnEnable", SpawnOnEnable);
    r.Field("DespawnOnDisable", DespawnOnDisable);
}

void FxSpawnPoint::SpawnNow() {
    // Checked before Despawn, so a missing preset throws without taking away the effect already
    // held.
    if (!Preset) throw ArgumentNullException("FxSpawnPoint on " + gameObject()->name() + " needs a preset");
    Despawn();
    const Ref<Transform> t = transform();
    instance_ = Preset->Spawn(t, t->position(), t->rotation());
}

void FxSpawnPoint::Despawn() {
    if (instance_) kits::audio::ObjectPoolController::Destroy(instance_->gameObject());
    instance_ = Ref<FxInstance>();
}

void FxSpawnPoint::OnEnable() {
    own_ = transform();
    // The first enabling comes before Start and is skipped here; Start sets started_ and calls
    // this method again, so the first effect is spawned once. Later enablings spawn directly.
    if (SpawnOnEnable && started_) SpawnNow();
}

void FxSpawnPoint::Start() {
    if (!SpawnOnEnable) return;
    started_ = true;
    OnEnable();
}

void FxSpawnPoint::OnDisable() {
    // An effect kept here is still held, and the next SpawnNow hands it back before spawning
    // another.
    if (DespawnOnDisable) Despawn();
    own_ = Ref<Transform>();
}

void FxSpawnPoint::OnBeforeTemplateCopy() {
    // Without a live effect nothing is noted, so one that had already finished is not started
    // again by the copy.
    if (!instance_) return;
    FxInstance::DestroyNow(instance_);
    respawnAfterCopy_ = true;
}

void FxSpawnPoint::OnAfterTemplateCopy() {
    if (!respawnAfterCopy_) return;
    // Cleared before spawning, so the request does not linger if SpawnNow throws.
    respawnAfterCopy_ = false;
    SpawnNow();
}

}  // namespace game
