/*
 * Drives lights, a transform, the fog settings and material alpha from small components. The light
 * blender and the rotator look up the current zone's clock anew in their updates, so a change of
 * zone takes effect at the next one. The fog preset acts only when its Apply is called, and the
 * fade-out runs on its own two timers, one started when the other ends.
 */
#include "game/level/wind/EnvironmentReactions.h"

#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {

Ref<TimeOfDayClock> CurrentClock() {
    // Each step may be missing, and then an empty reference comes back, which callers have to
    // test.
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    return zone ? zone->get_TimeOfDay() : Ref<TimeOfDayClock>();
}

}  // namespace

// ---- ZoneLightBlender ----

void ZoneLightBlender::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("colourA", colourA);
    r.Field("colourB", colourB);
    r.Field("intensity", intensity);
    r.Field("intensityCurve", intensityCurve);
    r.Field("light", light);
}

void ZoneLightBlender::OnInit() {
    // Both ends start at white, whatever they held before.
    colourA = colourB = Color::white;
    if (!light) light = GetComponent<Light>();
    ZoneCurveBlender<Color>::OnInit();
}

void ZoneLightBlender::Apply(float t) { currentColour = Color::Lerp(colourA, colourB, t); }

void ZoneLightBlender::PushColourB(const Color& colour) {
    // The old B has to move to A before it is overwritten: from red and blue, pushing green leaves
    // blue and green.
    colourA = colourB;
    colourB = colour;
}

void ZoneLightBlender::PushColourA(const Color& colour) {
    colourB = colourA;
    colourA = colour;
}

void ZoneLightBlender::Update() {
    if (!light) return;  // nothing to light
    // Shows the colour of the last Apply. The base update runs at the end, so a colour it changes
    // reaches the light at the next update.
    light->set_color(currentColour);
    // An empty curve leaves the light's own intensity alone. With a curve but no clock, the base
    // update is not reached either.
    if (intensityCurve.length() > 0) {
        const Ref<TimeOfDayClock> clock = CurrentClock();
        if (!clock) return;
        intensity = intensityCurve.Evaluate(clock->GetHour());
        light->set_intensity(intensity);
    }
    ZoneCurveBlender<Color>::Update();
}

// ---- TimeOfDayRotator ----

void TimeOfDayRotator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
}

void TimeOfDayRotator::Start() {
    if (!target) SetupFault::Report(*this, "TimeOfDayRotator without a target");
}

void TimeOfDayRotator::Update() {
    if (!target) return;
    const Ref<TimeOfDayClock> clock = CurrentClock();
    if (!clock) return;
    // Hour 6 gives 90 degrees and hour 18 gives 270. The target's local x and y angles are set to
    // 0 each time.
    target->transform()->set_localEulerAngles(Vector3(0.0f, 0.0f, clock->GetHour() / 24.0f * 360.0f));
}

// ---- FogPreset ----

void FogPreset::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fogOn", fogOn);
    r.Field("fogColour", fogColour);
    r.Field("fogMode", fogMode);
    r.Field("fogDensity", fogDensity);
    r.Field("fogStartDistance", fogStartDistance);
    r.Field("fogEndDistance", fogEndDistance);
    r.Field("ambientLight", ambientLight);
}

void FogPreset::Apply() {
    // These settings are global, so the preset applied last wins. Density and both distances are
    // written whatever the mode.
    RenderSettings::set_fog(fogOn);
    RenderSettings::set_fogColor(fogColour);
    RenderSettings::set_fogMode(FogMode(fogMode));
    RenderSettings::set_fogDensity(fogDensity);
    RenderSettings::set_fogStartDistance(fogStartDistance);
    RenderSettings::set_fogEndDistance(fogEndDistance);
    RenderSettings::set_ambientLight(ambientLight);
}

// ---- TimedLightFadeOut ----

void TimedLightFadeOut::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mainLight", mainLight);
    r.Field("mainRenderer", mainRenderer);
    r.Field("linkedObject", linkedObject);
    r.Field("holdTime", holdTime);
    r.Field("fadeTime", fadeTime);
}

void TimedLightFadeOut::Start() {
    // Collected once: lights and renderers added below this object later are not faded.
    lights = GetComponentsInChildren<Light>();
    renderers = GetComponentsInChildren<Renderer>();
    if (mainLight) baseIntensity = mainLight->intensity();
    // Without a main renderer that has a material, baseAlpha keeps its value, 0 by default;
    // baseIntensity does the same without a main light.
    if (mainRenderer && mainRenderer->sharedMaterial()) baseAlpha = mainRenderer->material()->GetColor(kColourProperty).a;
    holdTimer.Start();
}

void TimedLightFadeOut::Update() {
    if (holdTimer.IsRunning() && holdTimer.HasElapsed(holdTime)) {
        holdTimer.Stop();
        fadeTimer.Start();
    }
    if (!fadeTimer.IsRunning()) return;
    // After 2.5 of 10 seconds b is 0.75. A fade time of 0 skips the division and goes straight to
    // 0.
    const float b = fadeTime > 0.0f ? Mathf::Clamp01(1.0f - fadeTimer.get_Elapsed() / fadeTime) : 0.0f;
    for (const Ref<Light>& l : lights)
        if (l) l->set_intensity(b * baseIntensity);
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer || !renderer->sharedMaterial()) continue;
        const Ref<Material> material = renderer->material();
        Color c = material->GetColor(kColourProperty);
        // Scaled from the alpha stored at start; scaling the current one would compound the fade
        // from frame to frame.
        c.a = b * baseAlpha;
        material->SetColor(kColourProperty, c);
    }
    if (fadeTimer.HasElapsed(fadeTime)) {
        // Stopped so that a further update returns early instead of asking for the destruction
        // again.
        fadeTimer.Stop();
        if (linkedObject) Object::Destroy(linkedObject->gameObject());
        Object::Destroy(gameObject());
    }
}

}  // namespace game
