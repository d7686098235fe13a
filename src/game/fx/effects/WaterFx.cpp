/*
 * Connects the state of an object's water components to effects and ripples. WaterEntryFx
 * subscribes to the volume's event and spawns once per event, SwimFx polls speed and depth each
 * update and feeds two long-lived effects, and the dispatchers pass a strength to the ripple
 * emitter when a clip calls them. Component references are fetched in Awake and used from Start
 * on. SwimFx and the dispatchers extend AnimEventFxDispatcher, so their overrides of its lifecycle
 * methods call the base version too.
 */
#include "game/fx/effects/WaterFx.h"

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/VelocityTracker.h"
#include "game/core/DebugGraph.h"
#include "game/fx/effects/FxInstance.h"
#include "game/level/water/SurfaceTextureEffect.h"

namespace game {

// ---- WaterEntryFx ----

void WaterEntryFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Preset", Preset);
}

void WaterEntryFx::Awake() {
    if (!Preset) throw ArgumentNullException("WaterEntryFx on " + gameObject()->name() + " needs a preset");
    // May be empty at this point; Start is what insists on a volume.
    volume_ = GetComponent<WaterVolume>();
}

void WaterEntryFx::Start() {
    if (!volume_) throw NullReferenceException("WaterEntryFx on " + gameObject()->name() + " needs a water volume");
    volume_->add_Entered(WaterVolumeHandler::Bind(this, &WaterEntryFx::OnEntered));
    listening_ = true;
}

void WaterEntryFx::OnDestroy() {
    // The flag limits the removal to a handler that Start really added, for instance when the
    // object goes before its Start has run.
    if (volume_ && listening_) volume_->remove_Entered(WaterVolumeHandler::Bind(this, &WaterEntryFx::OnEntered));
    volume_ = Ref<WaterVolume>();
    listening_ = false;
}

void WaterEntryFx::OnEntered(WaterVolume*, WaterVolumeEventArgs*) {
    // Spawned under the common effect root and not under this object, so the effect does not
    // follow it.
    Preset->Spawn(EffectSpawnRoot(), transform()->position(), Quaternion::identity);
}

// ---- SwimFx ----

void SwimFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SurfacePreset", SurfacePreset);
    r.Field("UnderwaterPreset", UnderwaterPreset);
    r.Field("MaxSpeed", MaxSpeed);
    r.Field("MaxDepth", MaxDepth);
}

void SwimFx::Awake() {
    DebugDraw::AssertWithMessage(bool(SurfacePreset), "SwimFx on " + gameObject()->name() + " has no surface preset");
    DebugDraw::AssertWithMessage(bool(UnderwaterPreset), "SwimFx on " + gameObject()->name() + " has no underwater preset");
    AnimEventFxDispatcher::Awake();
    tracker_ = GetComponent<VelocityTracker>();
    volume_ = GetComponent<WaterVolume>();
}

// Fills just the empty slots, so Start and OnAfterTemplateCopy can both call it without doubling
// an effect. A missing preset leaves its slot empty, which Update tolerates.
void SwimFx::SpawnMissing() {
    const Ref<Transform> t = transform();
    const auto spawn = [&](const Ref<FxPreset>& preset, Ref<FxInstance>& slot) {
        if (slot || !preset) return;
        slot = preset->Spawn(t, t->position(), t->rotation());
        // Silent until Update sets the first real intensity.
        if (slot) slot->SetIntensity(0.0f);
    };
    spawn(SurfacePreset, surface_);
    spawn(UnderwaterPreset, underwater_);
}

void SwimFx::Start() { SpawnMissing(); }

std::pair<float, float> SwimFx::IntensitiesAt(float speed, float depth) const {
    // Speed sets the total and depth divides it. With the default limits, speed 0.75 gives b = 0.5
    // and depth 1.25 gives c = 0.25, so the surface gets 0.375 and the underwater effect 0.125,
    // together 0.5 again.
    const float b = Mathf::Clamp01(speed / MaxSpeed);
    const float c = Mathf::Clamp01(depth / MaxDepth);
    return {Mathf::Clamp01(b * (1.0f - c)), Mathf::Clamp01(b * c)};
}

void SwimFx::Update() {
    AnimEventFxDispatcher::Update();
    // Without a tracker both intensities are 0; without a volume the depth is 0 and the surface
    // effect gets the whole share.
    const float speed = tracker_ ? tracker_->get_Velocity().magnitude() : 0.0f;
    const float depth = volume_ ? volume_->GetDepth() : 0.0f;
    const auto [top, below] = IntensitiesAt(speed, depth);
    if (surface_) surface_->SetIntensity(top);
    if (underwater_) underwater_->SetIntensity(below);
}

void SwimFx::OnDestroy() {
    AnimEventFxDispatcher::OnDestroy();
    FxInstance::StopAndForget(surface_);
    FxInstance::StopAndForget(underwater_);
}

void SwimFx::OnBeforeTemplateCopy() {
    // The hidden copy gets no effects of its own.
    FxInstance::DestroyNow(surface_);
    FxInstance::DestroyNow(underwater_);
}

// Refills the slots that OnBeforeTemplateCopy cleared, so the original goes on with fresh effects
// at intensity 0.
void SwimFx::OnAfterTemplateCopy() { SpawnMissing(); }

// ---- the water dispatchers ----

void WaterFxDispatcherA::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("StrengthA", StrengthA);
    r.Field("StrengthB", StrengthB);
    r.Field("StrengthC", StrengthC);
    // What animation clips may call, and nothing else.
    r.Method("DisturbA", &WaterFxDispatcherA::DisturbA);
    r.Method("DisturbB", &WaterFxDispatcherA::DisturbB);
    r.Method("DisturbC", &WaterFxDispatcherA::DisturbC);
}

void WaterFxDispatcherA::Awake() {
    AnimEventFxDispatcher::Awake();
    // A missing emitter goes unnoticed here and throws at the first Disturb call.
    emitter_ = GetComponent<WaterRippleEmitter>();
}

void WaterFxDispatcherA::Disturb(float strength) {
    if (!emitter_) throw NullReferenceException(gameObject()->name() + " has no water ripple emitter to stir the water with");
    emitter_->Splash(strength);
}

void WaterFxDispatcherA::DisturbA() { Disturb(StrengthA); }
void WaterFxDispatcherA::DisturbB() { Disturb(StrengthB); }
void WaterFxDispatcherA::DisturbC() { Disturb(StrengthC); }

}  // namespace game
