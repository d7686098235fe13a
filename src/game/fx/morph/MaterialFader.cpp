/*
 * Advances a fade value from two timers and turns it into material alpha or renderer visibility.
 * FadeIn and FadeOut just start a timer; Update does the work in a fixed order: timers, pulse,
 * curve, own renderer, then child faders. Value is the shared state: it may also be set from
 * outside, as a parent fader does, and is kept while no timer or pulse overwrites it. Materials
 * and ChildFaders are collected once in Start, so later additions are not picked up.
 */
#include "game/fx/morph/MaterialFader.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/fx/morph/TimedMorphs.h"

namespace game {

namespace {
// The share of a fade done; a zero duration is done at once.
float Share(const GameTimer& timer, float duration) {
    return duration > 0.0f ? Mathf::Clamp01(timer.get_Elapsed() / duration) : 1.0f;
}
}  // namespace

void MaterialFader::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Value", Value);
    r.Field("IncludeChildFaders", IncludeChildFaders);
    r.Field("Curve", Curve);
    r.Field("ToggleRenderer", ToggleRenderer);
    r.Field("Threshold", Threshold);
    r.Field("Pulse", Pulse);
    r.Field("PulseFrequency", PulseFrequency);
    r.Field("FadeInDuration", FadeInDuration);
    r.Field("FadeOutDuration", FadeOutDuration);
    r.Field("FadeInAtStart", FadeInAtStart);
    r.Method("FadeIn", &MaterialFader::FadeIn);
    r.Method("FadeOut", &MaterialFader::FadeOut);
}

void MaterialFader::SetChildObjectsActive(bool active) {
    // Copied: switching an object may destroy faders of the list.
    const std::vector<Ref<MaterialFader>> faders = ChildFaders;
    for (const Ref<MaterialFader>& fader : faders)
        if (fader) fader->gameObject()->SetActive(active);
}

void MaterialFader::FadeIn() {
    gameObject()->SetActive(true);
    if (IncludeChildFaders) SetChildObjectsActive(true);
    FadeInTimer.Start();
}

void MaterialFader::FadeOut() { FadeOutTimer.Start(); }

void MaterialFader::Start() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) {
        if (ToggleRenderer) {
            renderer->set_enabled(Threshold <= Value);
        } else if (const Ref<Material> m = renderer->material()) {
            // The starting alpha is the raw Value; the curve first applies in Update.
            Color c = m->GetColor(kMainColor);
            c.a = Value;
            m->SetColor(kMainColor, c);
        }
    }
    if (FadeInAtStart) FadeIn();
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) Materials = renderer->materials();
    if (IncludeChildFaders) {
        ChildFaders.clear();
        // Inactive objects and disabled faders are left out of the list.
        for (const Ref<MaterialFader>& f : gameObject()->GetComponentsInChildren<MaterialFader>(false))
            if (f->enabled()) ChildFaders.push_back(f);
    }
}

void MaterialFader::Update() {
    if (FadeInTimer.IsRunning() && FadeOutTimer.IsRunning()) FadeInTimer.Stop();
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    // Judged by the Value left from the previous step; in toggle mode the threshold test further
    // down overrides it when there is a curve.
    if (renderer) renderer->set_enabled(!Mathf::Approximately(Value, 0.0f));
    if (FadeInTimer.IsRunning()) {
        // After 0.1 of a 0.25 duration the share is 0.4, which is the Value here and 0.6 in a fade
        // out.
        Value = Mathf::Lerp(0.0f, 1.0f, Share(FadeInTimer, FadeInDuration));
        if (Mathf::Approximately(Value, 1.0f)) {
            Value = 1.0f;
            FadeInTimer.Stop();
        }
    } else if (FadeOutTimer.IsRunning()) {
        Value = Mathf::Lerp(1.0f, 0.0f, Share(FadeOutTimer, FadeOutDuration));
        if (Mathf::Approximately(Value, 0.0f)) {
            // Execution goes on past the switch-off, so the curve is still read at 0 and the
            // materials and children receive the faded end value.
            Value = 0.0f;
            FadeOutTimer.Stop();
            // Switching objects off may run their handlers: this component is checked after.
            const Ref<MaterialFader> self(this);
            gameObject()->SetActive(false);
            if (!self) return;
            if (IncludeChildFaders) SetChildObjectsActive(false);
            if (!self) return;
        }
    }
    // Overrides whatever a fade has just set. The sine is moved from -1 .. 1 to 0 .. 1, and the
    // frequency is in radians: at 1 a full cycle takes about 6.28 of Time::time().
    if (Pulse) Value = Mathf::Clamp01((std::sin(Time::time() * PulseFrequency) + 1.0f) * 0.5f);
    // Without a curve Value still advances, but neither the materials nor the children are given
    // it.
    if (!morph::HasCurve(Curve)) return;
    const float a = Mathf::Clamp01(Curve.Evaluate(Value));
    if (renderer) {
        if (ToggleRenderer) {
            renderer->set_enabled(a >= Threshold);
        } else {
            for (const Ref<Material>& m : Materials) {
                if (!m) continue;
                Color c = m->GetColor(kMainColor);
                c.a = a;
                m->SetColor(kMainColor, c);
            }
        }
    }
    // Children receive the result of this curve, not Value, and put it through their own curve in
    // their own Update. This works without a renderer here, so a plain parent object can drive a
    // group.
    if (IncludeChildFaders)
        for (const Ref<MaterialFader>& f : ChildFaders)
            if (f) f->Value = a;
}

}  // namespace game
