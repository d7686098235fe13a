/*
 * Covers the screen with one colour and moves that colour towards a target over time. The static
 * calls find or make the shared instance and set the start colour, the target and the change per
 * second; Update then steps the colour until it meets the target and runs the callback, while
 * OnGUI draws it. The colour changes go through Show, which writes the one-pixel texture too, so
 * the two stay in step.
 */
#include "game/characters/vitals/ScreenFader.h"

#include <cmath>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
Ref<ScreenFader>& InstanceSlot() {
    static Ref<ScreenFader> instance;
    return instance;
}

// One channel moved by its change, held at the target once it gets there.
float Toward(float value, float delta, float target) {
    // The result lands on the target itself (0.9 plus 0.2 towards 1 gives 1), which lets Update
    // test for arrival with ==.
    const float next = value + delta;
    if (delta > 0.0f) return next > target ? target : next;
    if (delta < 0.0f) return next < target ? target : next;
    return value;
}
}  // namespace

Ref<ScreenFader> ScreenFader::Instance() {
    Ref<ScreenFader>& instance = InstanceSlot();
    if (!instance) {
        instance = Object::FindObjectOfType<ScreenFader>();
        if (!instance) {
            const Ref<GameObject> go = GameObject::Create(kObjectName);
            // Its wake-up makes it the instance.
            const Ref<ScreenFader> made = go->AddComponent<ScreenFader>();
            // instance refers to the slot itself, so what Awake wrote is seen here; this covers a
            // component that has not woken yet.
            if (!instance) instance = made;
        }
    }
    return instance;
}

bool ScreenFader::HasInstance() { return bool(InstanceSlot()); }

void ScreenFader::Awake() {
    Ref<ScreenFader>& instance = InstanceSlot();
    if (instance) return;
    instance = Ref<ScreenFader>(this);
    Init();
}

void ScreenFader::Init() {
    texture = Object::CreateObject<Texture2D>(1, 1);
    style.normal.background = currentColor;
}

void ScreenFader::Show(const Color& c) {
    currentColor = c;
    if (!texture) Init();
    texture->SetPixel(0, 0, c);
    texture->Apply();
    style.normal.background = c;
}

void ScreenFader::SetColor(float r, float g, float b, float a) { Instance()->Show(Color(r, g, b, a)); }

void ScreenFader::Fade(bool fadeIn, const Color& c, float duration) {
    if (duration <= 0.0f) {
        Show(c);
        return;
    }
    if (fadeIn) {
        targetColor = Color(c.r, c.g, c.b, 0.0f);
        Show(c);
    } else {
        targetColor = c;
        Show(Color(c.r, c.g, c.b, 0.0f));
    }
    // Show has to come first, as it sets the currentColor read here. An opaque black fade-in over
    // 2 seconds goes from alpha 1 to 0, so alpha changes by -0.5 per second.
    colorDelta = Color((targetColor.r - currentColor.r) / duration, (targetColor.g - currentColor.g) / duration,
                       (targetColor.b - currentColor.b) / duration, (targetColor.a - currentColor.a) / duration);
    fading_ = true;
}

void ScreenFader::StartFade(bool fadeIn, const Color& c, float duration) { Instance()->Fade(fadeIn, c, duration); }

void ScreenFader::StartFade(bool fadeIn, const Color& c, float duration, float delay) {
    const Ref<ScreenFader> fader = Instance();
    fader->Fade(fadeIn, c, duration);
    // Fade has already shown the start colour, so the screen holds it through the delay.
    if (duration > 0.0f) fader->startTime = Time::time() + delay;
}

void ScreenFader::StartFade(bool fadeIn, std::function<void()> callback, const Color& c, float duration, float delay) {
    const Ref<ScreenFader> fader = Instance();
    if (duration > 0.0f) fader->onComplete = std::move(callback);
    StartFade(fadeIn, c, duration, delay);
}

void ScreenFader::DestroyInstance() {
    Ref<ScreenFader>& instance = InstanceSlot();
    Object::Destroy(instance->gameObject());
    instance = nullptr;
}

void ScreenFader::ClearInstance() { InstanceSlot() = nullptr; }

void ScreenFader::Update() {
    if (!fading_ || Time::time() < startTime) return;
    const float dt = Time::deltaTime();
    Show(Color(Toward(currentColor.r, colorDelta.r * dt, targetColor.r),
               Toward(currentColor.g, colorDelta.g * dt, targetColor.g),
               Toward(currentColor.b, colorDelta.b * dt, targetColor.b),
               Toward(currentColor.a, colorDelta.a * dt, targetColor.a)));
    const bool reached = currentColor.r == targetColor.r && currentColor.g == targetColor.g &&
                         currentColor.b == targetColor.b && currentColor.a == targetColor.a;
    if (!reached) return;
    // Cleared before the callback runs, or a fade started from there would be stopped again.
    fading_ = false;
    // Taken first: the callback may start the next fade with a callback of its own.
    std::function<void()> done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}

void ScreenFader::OnGUI() {
    if (!texture || currentColor.a <= 0.0f) return;
    const int depth = GUI::depth();
    GUI::set_depth(guiDepth);
    GUI::DrawTexture(Rect(0.0f, 0.0f, float(Screen::width()), float(Screen::height())), texture);
    // The depth is shared GUI state, so it is put back for whatever draws next.
    GUI::set_depth(depth);
}

}  // namespace game
