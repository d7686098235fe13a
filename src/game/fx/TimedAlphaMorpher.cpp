/*
 * Derives a morph value from a running timer and turns it into material alpha or renderer
 * visibility. Step reads the timer and passes a raw value to Apply, which clamps it, builds the
 * renderer cache on first use and writes through that cache. FadeIn and FadeOut steer the fade
 * through the timer and the direction flag, which Step then reads. The cache holds material copies
 * until ReleaseMaterials destroys them.
 */
#include "game/fx/TimedAlphaMorpher.h"

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"

namespace game {

// ---- AlphaMorpher ----

void AlphaMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Value", Value);
    r.Field("AlphaCurve", AlphaCurve);
    r.Field("ToggleRenderers", ToggleRenderers);
    r.Field("Threshold", Threshold);
    r.Field("IncludeChildren", IncludeChildren);
}

void AlphaMorpher::Apply(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    // The first application always writes: until then the materials show their own alpha (a
    // fade-in started before the morpher's start would otherwise show them whole for a frame).
    if (v == Value && cached_) return;
    Value = v;
    if (!cached_) BuildCache();
    const float alpha = std::clamp(AlphaCurve.Evaluate(Value), 0.0f, 1.0f);
    for (RendererMaterials& entry : cache_) {
        if (!entry.renderer) continue;
        if (ToggleRenderers) {
            // The comparison is inclusive: with a threshold of 0.5, an alpha of exactly 0.5 still
            // draws.
            entry.renderer->set_enabled(alpha >= Threshold);
            continue;
        }
        for (const Ref<Material>& m : entry.materials) {
            if (!m) continue;
            for (const char* property : {kMainColor, kSecondColor}) {
                if (!m->HasProperty(property)) continue;
                Color c = m->GetColor(property);
                c.a = alpha;
                m->SetColor(property, c);
            }
        }
    }
}

void AlphaMorpher::Reapply() {
    const float value = Value;
    // No clamped value can equal this one, so Apply gets past its early return even when the cache
    // already exists.
    Value = std::numeric_limits<float>::max();
    Apply(value);
}

void AlphaMorpher::BuildCache() {
    // Set even when no renderer is found, so the search is not repeated on every Apply. Renderers
    // added later are picked up only after ReleaseMaterials.
    cached_ = true;
    std::vector<Ref<Renderer>> renderers;
    if (IncludeChildren) renderers = gameObject()->GetComponentsInChildren<Renderer>(true);
    else if (Ref<Renderer> own = GetComponent<Renderer>()) renderers.push_back(own);
    // Toggle mode leaves the materials alone, so it takes no private copies.
    for (const Ref<Renderer>& renderer : renderers)
        cache_.push_back({renderer, ToggleRenderers ? std::vector<Ref<Material>>() : renderer->materials()});
}

void AlphaMorpher::ReleaseMaterials() {
    for (RendererMaterials& entry : cache_)
        for (const Ref<Material>& m : entry.materials)
            if (m) Object::Destroy(m);
    cache_.clear();
    // With the flag down, the next Apply builds a new cache and writes even an unchanged value.
    cached_ = false;
}

void AlphaMorpher::OnDestroy() {
    ReleaseMaterials();
    Super::OnDestroy();
}

// ---- TimedAlphaMorpher ----

void TimedAlphaMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Duration", Duration);
}

void TimedAlphaMorpher::Start() {
    Reapply();
    uiManager_ = InterfacePort::Find();
}

void TimedAlphaMorpher::Step() {
    // An open insight holds the fade; its timer runs on and the fade catches up afterwards.
    if (uiManager_ && uiManager_->IsInsightOpen()) return;
    if (!Timer.IsRunning()) return;
    // A duration of zero or less counts as finished and avoids the division. Past the end, x
    // exceeds 1 or 1 - x falls below 0, and Apply clamps either.
    const float x = Duration > 0.0f ? Timer.get_Elapsed() / Duration : 1.0f;
    Apply(FadingIn ? x : 1.0f - x);
    if (!Timer.HasElapsed(Duration)) return;
    // Stopped before the event goes out, so a handler that starts another fade finds the timer
    // idle.
    Timer.Stop();
    Raise(FadingIn, true);
}

void TimedAlphaMorpher::Raise(bool wasFadingIn, bool completed) {
    if (!Ended) return;
    const TimedAlphaMorpherEventArgs args{wasFadingIn, completed};
    Ended.Invoke(this, args);
}

// Keeps the value continuous: with Duration 2 and 0.5 elapsed a fade-in shows 0.25; elapsed
// becomes 1.5, and the fade-out shows 1 - 0.75 = 0.25.
void TimedAlphaMorpher::Mirror() { Timer.StartElapsed(std::max(0.0f, Duration - Timer.get_Elapsed())); }

void TimedAlphaMorpher::FadeIn() {
    if (Timer.IsRunning()) {
        if (!FadingIn) {
            Raise(false, false);
            Mirror();
        }
    } else {
        Timer.Start();
    }
    FadingIn = true;
    Step();
}

void TimedAlphaMorpher::FadeOut() {
    if (Timer.IsRunning()) {
        if (FadingIn) {
            Raise(true, false);
            Mirror();
        }
    } else {
        Timer.Start();
    }
    FadingIn = false;
}

void TimedAlphaMorpher::ResetFade() {
    Timer.Stop();
    Apply(0.0f);
}

}  // namespace game
