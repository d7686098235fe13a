/*
 * Starts and advances changes to scene properties. For the timed animators a play or revert only
 * sets things up and starts the timer; the base's Update then hands each frame's share to Step,
 * which moves the live property towards the stored target. The material, active state and fader
 * animators act within the call instead. The bloom flare animator keeps two timers of its own and
 * writes values measured from those it read at start, so nothing moves until Start has found the
 * effect.
 */
#include "game/fx/morph/PropertyAnimators.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/morph/MaterialFader.h"
#include "game/fx/morph/TimedMorphs.h"

namespace game {

namespace {

// A gate holds play back while its object is switched off (its own flag).
bool GateClosed(const Ref<Component>& gate) { return gate && !gate->gameObject()->activeSelf(); }

// Throws rather than returning null, so the callers use the result unchecked.
Ref<Renderer> RequireRenderer(Component& c) {
    const Ref<Renderer> renderer = c.GetComponent<Renderer>();
    if (!renderer) throw NullReferenceException("MaterialSwapAnimator on " + c.gameObject()->name() + ": no renderer");
    return renderer;
}

}  // namespace

// ---- timed transitions ----

void TimedPropertyAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Duration", Duration);
}

void TimedPropertyAnimator::Update() {
    if (!Timer.IsRunning() || Mathf::Approximately(Duration, 0.0f)) return;
    if (Timer.HasElapsed(Duration)) {
        // The timer is stopped first because the Step overrides tell the last frame by it and then
        // write the exact target.
        Timer.Stop();
        Step(1.0f);
        return;
    }
    // The share applies to what is left: a light going from 0 to 1 with t = 0.25 and then t = 0.5
    // stands at 0.25, then at 0.25 + 0.5 * 0.75 = 0.625.
    Step(Mathf::Clamp01(Timer.get_Elapsed() / Duration));
}

void FogColorAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Colour", Colour);
}

void FogColorAnimator::Apply() {
    DebugLog::Log("FogColorAnimator: play on " + gameObject()->name());
    TargetColour = Colour;
    Timer.Start();
}

void FogColorAnimator::Revert() {
    DebugLog::Log("FogColorAnimator: revert on " + gameObject()->name());
    Timer.Start();
}

void FogColorAnimator::Step(float t) {
    // The fog colour is one global setting, so two of these running together pull at the same
    // value.
    RenderSettings::set_fogColor(t >= 1.0f && !Timer.IsRunning() ? TargetColour
                                                                 : Color::Lerp(RenderSettings::fogColor(), TargetColour, t));
}

void LightAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Colour", Colour);
    r.Field("Intensity", Intensity);
}

void LightAnimator::Apply() {
    TargetColour = Colour;
    TargetIntensity = Intensity;
    Timer.Start();
}

void LightAnimator::Revert() { Timer.Start(); }

void LightAnimator::Step(float t) {
    if (!Light) return;
    if (!Timer.IsRunning()) {
        Light->set_color(TargetColour);
        Light->set_intensity(TargetIntensity);
        return;
    }
    Light->set_color(Color::Lerp(Light->color(), TargetColour, t));
    Light->set_intensity(Mathf::Lerp(Light->intensity(), TargetIntensity, t));
}

void ScaleAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Scale", Scale);
}

void ScaleAnimator::Apply() {
    TargetScale = Scale;
    Timer.Start();
}

void ScaleAnimator::Revert() {
    TargetScale = Vector3::one;
    Timer.Start();
}

void ScaleAnimator::Step(float t) {
    transform()->set_localScale(!Timer.IsRunning() ? TargetScale
                                                   : Vector3::Lerp(transform()->localScale(), TargetScale, t));
}

// ---- MaterialSwapAnimator ----

void MaterialSwapAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Material", Material);
}

void MaterialSwapAnimator::Start() {
    RestoreMaterial = RequireRenderer(*this)->material();
    Cycler = GetComponent<MaterialCycler>();
}

void MaterialSwapAnimator::Apply() {
    const Ref<Renderer> renderer = RequireRenderer(*this);
    // An unset Material leaves the renderer as it is, but the cycler is still locked.
    if (Material && !renderer->sharedMaterial().SameHandle(Material)) renderer->set_sharedMaterial(Material);
    if (Cycler) Cycler->set_Locked(true);
}

void MaterialSwapAnimator::Revert() {
    const Ref<Renderer> renderer = RequireRenderer(*this);
    Ref<engine::Material> m = RestoreMaterial;
    if (Cycler) {
        // The cycler's material wins, since it need not be the one seen at start; RestoreMaterial
        // serves objects without a cycler.
        m = Cycler->get_CurrentMaterial();
        Cycler->set_Locked(false);
    }
    if (!renderer->sharedMaterial().SameHandle(m)) renderer->set_sharedMaterial(m);
}

// ---- ActiveStateAnimator, MaterialFaderAnimator ----

void ActiveStateAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Gate", Gate);
}

// The gate is asked only at the moment of play; closing it afterwards does not undo the play, and
// Revert does not ask it.
void ActiveStateAnimator::Apply() {
    if (GateClosed(Gate)) return;
    gameObject()->SetActive(true);
}

void ActiveStateAnimator::Revert() { gameObject()->SetActive(false); }

void MaterialFaderAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Gate", Gate);
}

void MaterialFaderAnimator::Apply() {
    if (GateClosed(Gate)) return;
    if (const Ref<MaterialFader> fader = GetComponent<MaterialFader>()) fader->FadeIn();
}

void MaterialFaderAnimator::Revert() {
    if (const Ref<MaterialFader> fader = GetComponent<MaterialFader>()) fader->FadeOut();
}

// ---- BloomFlareAnimator ----

void BloomFlareAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("EffectObject", EffectObject);
    r.Field("PlayEnabled", PlayEnabled);
    r.Field("PlayCurve", PlayCurve);
    r.Field("PlayDuration", PlayDuration);
    r.Field("RevertEnabled", RevertEnabled);
    r.Field("RevertCurve", RevertCurve);
    r.Field("RevertDuration", RevertDuration);
    r.Field("TargetIntensity", TargetIntensity);
    r.Field("TargetThreshold", TargetThreshold);
    r.Field("TargetStretch", TargetStretch);
}

void BloomFlareAnimator::Apply() {
    if (PlayEnabled) PlayTimer.Start();
}

void BloomFlareAnimator::Revert() {
    if (RevertEnabled) RevertTimer.Start();
}

void BloomFlareAnimator::Start() {
    if (!EffectObject) return;
    Effect = EffectObject->GetComponent<engine::BloomEffect>();
    if (!Effect) {
        SetupFault::Report(*this, "BloomFlareAnimator: no bloom effect on " + EffectObject->gameObject()->name());
        return;
    }
    // Both transitions start from these values and return to them, so they are read once, before
    // Update can write to the effect.
    StartIntensity = Effect->flareIntensity;
    StartThreshold = Effect->flareThreshold;
    StartStretch = Effect->flareStretchWidth;
}

void BloomFlareAnimator::RestoreStart() {
    Effect->flareIntensity = StartIntensity;
    Effect->flareThreshold = StartThreshold;
    Effect->flareStretchWidth = StartStretch;
}

// An idle timer answers true so that Update goes on to the revert; the frame that ends the play
// answers false, so the restored values are not overwritten by a running revert in that frame.
bool BloomFlareAnimator::Run(GameTimer& timer, float duration, const AnimationCurve& curve) {
    if (!timer.IsRunning()) return true;
    if (Mathf::Approximately(duration, 0.0f)) return false;
    if (timer.HasElapsed(duration)) {
        timer.Stop();
        RestoreStart();
        return false;
    }
    if (!morph::HasCurve(curve)) return true;
    // The lerps go from the start values, not the current ones, so nothing builds up over frames:
    // a start of 1, a target of 3 and a curve output of 0.5 give 2. The outer clamp stops an
    // overshooting curve at the target.
    const float f = Mathf::Clamp01(curve.Evaluate(Mathf::Clamp01(timer.get_Elapsed() / duration)));
    Effect->flareIntensity = Mathf::Lerp(StartIntensity, TargetIntensity, f);
    Effect->flareThreshold = Mathf::Lerp(StartThreshold, TargetThreshold, f);
    Effect->flareStretchWidth = Mathf::Lerp(StartStretch, TargetStretch, f);
    return true;
}

void BloomFlareAnimator::Update() {
    // Run and RestoreStart use Effect unchecked; this is their guard.
    if (!Effect) return;
    if (!Run(PlayTimer, PlayDuration, PlayCurve)) return;
    // Both running: the revert's values, written last, win.
    Run(RevertTimer, RevertDuration, RevertCurve);
}

}  // namespace game
