/*
 * Start creates the held objects once, attaches them to the body's slots and leaves them inactive
 * until SetLit, SetOverride or ShowExtra switches them on. ThrowLight launches a separate
 * projectile along aimDirection, while Update advances the cross-fade that SetOverride starts and
 * then runs the aiming. altMode_, refreshed in Fade, decides whether the second light, the
 * companion and the extra are shown. Listeners and OnBodyLeft can take held objects away, so
 * methods test them before use. Reports from thrown props pass through one static relay, counted
 * across all lights and given up in OnDestroy.
 */
#include "game/fx/LightColorTransition.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/WorldEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

namespace {

// Replaces the alpha alone and keeps the other channels. A missing renderer or material is
// skipped.
void SetAlpha(const Ref<engine::Renderer>& renderer, const char* property, float alpha) {
    if (!renderer) return;
    const Ref<Material> material = renderer->material();
    if (!material) return;
    Color c = material->GetColor(property);
    c.a = alpha;
    material->SetColor(property, c);
}

// Every light and lens flare under the object at lerp(0, max, d).
void DimLights(const Ref<GameObject>& root, float d, float maxIntensity, float maxFlare) {
    // Inactive children are included (true), so a light switched on in mid-fade already has the
    // right level. With d at 0.25 and a maximum of 2 the intensity becomes 0.5.
    for (const Ref<Light>& light : root->GetComponentsInChildren<Light>(true)) light->set_intensity(Mathf::Lerp(0.0f, maxIntensity, d));
    for (const Ref<LensFlare>& flare : root->GetComponentsInChildren<LensFlare>(true))
        flare->set_brightness(Mathf::Lerp(0.0f, maxFlare, d));
}

// The one relay of event 32 on the bus, shared by every light that has thrown.
EventManager* relayBus = nullptr;
// Counts the lights that hold the relay, not the throws: a light adds itself at its first throw
// and leaves when it is destroyed.
int relayUsers = 0;

}  // namespace

LightColorTransition::LightColorTransition() = default;
LightColorTransition::~LightColorTransition() = default;

void LightColorTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("StandardProjectile", StandardProjectile);
    r.Field("AlternateProjectile", AlternateProjectile);
    r.Field("OverridePrefab", OverridePrefab);
    r.Field("OverrideCompanionPrefab", OverrideCompanionPrefab);
    r.Field("LightPrefab", LightPrefab);
    r.Field("ExtraPrefab", ExtraPrefab);
    r.Field("Hand", Hand);
    r.Field("FadeCurve", FadeCurve);
    r.Field("GlowAlphaScale", GlowAlphaScale);
    r.Field("ThrownAlphaScale", ThrownAlphaScale);
    r.Field("ThrownColourFrom", ThrownColourFrom);
    r.Field("ThrownColourTo", ThrownColourTo);
    r.Field("MaxFlareBrightness", MaxFlareBrightness);
    r.Field("MaxLightIntensity", MaxLightIntensity);
    r.Field("SampleInterval", SampleInterval);
    r.Field("HistoryLength", HistoryLength);
    r.Field("BaseAngle", BaseAngle);
    r.Field("AimArc", AimArc);
    r.Field("WindUpArc", WindUpArc);
    r.Field("InnerRadius", InnerRadius);
    r.Field("OuterRadius", OuterRadius);
    r.Field("FlickArc", FlickArc);
    r.Field("FlickInnerRadius", FlickInnerRadius);
    r.Field("FlickOuterRadius", FlickOuterRadius);
    r.Field("WindUpWeight", WindUpWeight);
    r.Field("FlickWeight", FlickWeight);
    r.Field("MouseAimSmoothing", MouseAimSmoothing);
    r.Field("lightPrefab", lightPrefab);
    r.Field("throwPoint", throwPoint);
    r.Field("aimDirection", aimDirection);
    r.Field("useAltPrefab", useAltPrefab);
    r.Field("AutoOff", AutoOff);
    r.Field("KeepLit", KeepLit);
    r.Field("lightObject", lightObject);
    r.Field("overridden", overridden);
    r.Field("extraObject", extraObject);
    r.Method("ThrowLight", &LightColorTransition::ThrowLight);
}

Ref<GameObject> LightColorTransition::Spawn(const Ref<GameObject>& prefab) {
    // An unset prefab or an absent manager gives an empty Ref, so each held object is optional for
    // the code that uses it.
    GameManager* manager = GameManager::get_ExistingInstance();
    return prefab && manager ? manager->SpawnPrefab(prefab, false) : Ref<GameObject>();
}

void LightColorTransition::Start() {
    events_.Subscribe({{GameEventId::BodyLeft, GameEventHandler::Bind(this, &LightColorTransition::OnBodyLeft)}});
    anim_ = GetComponent<HumanoidAnimController>();
    altSetting_ = std::make_unique<ConsoleVariable>(kAltModeSetting, 1);
    // Fade reads any value above zero as on, so the component starts out in the alternate mode.
    altSetting_->SetInt(1);
    if (const Ref<AttachmentSlots> slots = GetComponent<AttachmentSlots>()) {
        if (GameManager::get_HasInstance()) {
            overrideObject_ = Spawn(OverridePrefab);
            companion_ = Spawn(OverrideCompanionPrefab);
            lightObject = Spawn(LightPrefab);
            secondLight_ = Spawn(LightPrefab);
            extraObject = Spawn(ExtraPrefab);
            if (lightObject) clipPlayer_ = lightObject->GetComponentInChildren<engine::Animation>(true);
            if (secondLight_) secondClipPlayer_ = secondLight_->GetComponentInChildren<engine::Animation>(true);
            const auto firstRenderer = [](const Ref<GameObject>& go) {
                return go ? go->GetComponentInChildren<engine::Renderer>(true) : Ref<engine::Renderer>();
            };
            overrideRenderer_ = firstRenderer(overrideObject_);
            companionRenderer_ = firstRenderer(companion_);
            lightRenderer_ = firstRenderer(lightObject);
            secondRenderer_ = firstRenderer(secondLight_);
            // The last key's time is the length of the fade: keys at 0 and 1.5 give 1.5. With
            // fewer than two keys it is 0, and Fade then leaves the lights alone.
            fadeDuration_ = FadeCurve.length() > 1 ? FadeCurve.keys().back().time : 0.0f;
        }
        for (const Ref<GameObject>& held : {overrideObject_, companion_, lightObject, secondLight_, extraObject}) {
            if (!held) continue;
            if (const Ref<SlotAttachment> attachment = held->GetComponent<SlotAttachment>()) attachment->AttachTo(slots);
            held->SetActive(false);
        }
    }
    lit_ = false;
    overridden = false;
    AutoOff = false;
}

void LightColorTransition::Tell(int kind) {
    const Vector3 p = transform()->position();
    // The arguments live on this stack frame, so a listener may read them during the call but must
    // not keep the pointer.
    WorldEventArgs args(Ref<Object>(this), kind, Ref<Object>(), p.x, p.y, p.z);
    EventManager::Raise(GameEventId::WorldNotice, gameObject(), &args);
}

void LightColorTransition::SetLit(bool lit) {
    if (!lightObject) return;
    // Under an override, lighting is still remembered here but raises no notice, and putting out
    // leaves lit_ as it was. The light object itself is switched in both cases.
    if (lit) lit_ = true;
    if (!overridden) {
        if (!lit) lit_ = false;
        Tell(lit ? WorldEventArgs::kLightLit : WorldEventArgs::kLightOut);
    }
    if (!lightObject) return;  // a listener may have taken it away
    lightObject->SetActive(lit);
    if (altMode_ && secondLight_) secondLight_->SetActive(lit);
}

void LightColorTransition::PlayClip(bool lit) {
    // Stored before the check, so the last requested clip is known even when there is no light
    // object to play it.
    playingOnClip_ = lit;
    if (!lightObject) return;
    const char* clip = lit ? kLitClip : kOutClip;
    if (clipPlayer_) clipPlayer_->Play(clip);
    if (secondLight_ && secondClipPlayer_) secondClipPlayer_->Play(clip);
}

void LightColorTransition::Extinguish() {
    SetLit(false);
    PlayClip(false);
}

void LightColorTransition::SetOverride(bool on) {
    // Set before the check, so SetLit stays silent under an override even when there is no
    // override object to show.
    overridden = on;
    if (!overrideObject_) return;
    Tell(on ? WorldEventArgs::kOverrideOn : WorldEventArgs::kOverrideOff);
    if (!overrideObject_) return;
    if (altMode_ && companion_) {
        companion_->SetActive(on);
        overrideObject_->SetActive(on);
        // Only switching on starts the timer. Without a companion there is no pair to blend, so
        // the other branch just shows or hides the override object.
        if (on)
            fadeTimer_.Start();
        else if (extraObject)
            extraObject->SetActive(false);
    } else {
        overrideObject_->SetActive(on);
    }
}

void LightColorTransition::ShowExtra() {
    if (altMode_ && extraObject) extraObject->SetActive(true);
}

// An object that has a body but no WindBlownProp still flies and is kept in thrownObject_, yet the
// result is empty, lit_ keeps its value and no notice is raised.
Ref<WindBlownProp> LightColorTransition::ThrowLight() {
    if (extraObject) extraObject->SetActive(false);
    const Ref<Transform> from = Hand ? Hand : throwPoint ? throwPoint : transform();
    const Vector3 launch = from->position();
    // A touch throw goes where the finger is now, behind the character or not.
    if (anim_ && get_AimMethod() == AimMethod::Touch) {
        Vector3 dir = Vector3::zero;
        TouchDirection(touchTarget_, dir, false);
        aimDirection = dir;
    }
    // The depth is dropped before normalising, so a tilted aim loses no speed: (3, 4, 12) becomes
    // (0.6, 0.8, 0), and a speed of 10 gives the velocity (6, 8, 0). Normalising first would leave
    // a shorter vector in the plane.
    Vector3 direction(aimDirection.x, aimDirection.y, 0.0f);
    direction = direction.normalized();
    const Ref<ThrownProjectile> projectile = altMode_ && AlternateProjectile ? AlternateProjectile : StandardProjectile;
    const Ref<GameObject> prefab = projectile ? projectile->gameObject() : lightPrefab;
    GameManager* manager = GameManager::get_ExistingInstance();
    if (!prefab || !manager) return Ref<WindBlownProp>();
    // LookRotation needs a heading, so a zero direction takes the identity. The velocity is then
    // zero as well.
    const Quaternion look = direction == Vector3::zero ? Quaternion::identity : Quaternion::LookRotation(direction, Vector3::up);
    const Ref<GameObject> thrown = manager->SpawnPrefabUnder(Ref<Object>(prefab), false, Ref<GameObject>(), launch, look).As<GameObject>();
    if (!thrown) return Ref<WindBlownProp>();
    const Ref<WindBlownProp> prop = thrown->GetComponent<WindBlownProp>();
    const Ref<Rigidbody> body = thrown->GetComponent<Rigidbody>();
    if (!body) return Ref<WindBlownProp>();
    // The standard projectile's speed in both modes; a scene without one throws at the prop's own.
    const float speed = StandardProjectile ? StandardProjectile->throwSpeed : prop ? prop->throwSpeed : 0.0f;
    const Vector3 v = direction * speed;
    body->set_velocity(Vector3(v.x, v.y, 0.0f));
    // A later throw takes this place, so Fade and OnDestroy act on the latest thrown object.
    thrownObject_ = thrown;
    if (!prop) return prop;
    lit_ = false;
    {
        const Vector3 p = prop->transform()->position();
        WorldEventArgs args(Ref<Object>(this), WorldEventArgs::kLightThrown, Ref<Object>(thrown), p.x, p.y, p.z);
        // Raised before the thrower and the variant are set below, so a listener cannot rely on
        // either yet.
        EventManager::Raise(GameEventId::WorldNotice, thrown, &args);
    }
    // Tested again because a listener may have destroyed the prop during the notice.
    if (!prop) return prop;
    prop->set_Thrower(Ref<Object>(this));
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    // The current zone decides the variant; the component's own useAltPrefab counts only when
    // there is no zone.
    prop->set_UseAltPrefab(zone ? zone->get_UsesAlternateVariant() : useAltPrefab);
    // One relay serves every throw of every light: a handler added twice would run twice, and
    // each report of a prop would reach the listeners once per throw so far.
    if (!relayHeld_) {
        if (EventManager* bus = GameRoot::Find<EventManager>()) {
            // A count made on another bus says nothing about this one, so it restarts and the
            // relay is added to the new bus.
            if (relayBus != bus) {
                relayBus = bus;
                relayUsers = 0;
            }
            // Only the step from 0 to 1 adds the listener: a second light raises the count to 2
            // and shares the handler already there.
            if (relayUsers++ == 0) bus->AddListener(GameEventHandler(&LightColorTransition::RelayPropReport), GameEventId::PropReport);
            relayHeld_ = true;
        }
    }
    return prop;
}

// Answers 1 or 0 for the handler on the current bus, however many lights share it.
int LightColorTransition::get_RelayCount() const {
    return relayBus != nullptr && relayBus == GameRoot::Find<EventManager>() && relayUsers > 0 ? 1 : 0;
}

void LightColorTransition::RelayPropReport(GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
    if (!sender || !sender->GetComponent<WindBlownProp>()) return;
    // The cast gives null when the report carries another argument type or none. The notice is
    // raised all the same, so its listeners must accept null arguments.
    EventManager::Raise(GameEventId::WorldNotice, sender, dynamic_cast<WorldEventArgs*>(args));
}

void LightColorTransition::OnBodyLeft(GameEventId, Ref<GameObject>, GameEventArgs*) {
    GameManager* manager = GameManager::get_ExistingInstance();
    const Ref<Transform> root = manager ? manager->transform() : Ref<Transform>();
    for (Ref<GameObject>* held : {&overrideObject_, &companion_, &lightObject, &secondLight_, &extraObject}) {
        // The field is emptied before the object is moved or destroyed, so code run by either step
        // already finds it gone. SetLit and PlayClip then return early.
        const Ref<GameObject> go = *held;
        *held = Ref<GameObject>();
        if (!go) continue;
        // Moved out from under the body with its world pose kept. Without a manager it is
        // destroyed where it hangs.
        if (root) go->transform()->SetParent(root, true);
        Object::Destroy(go);
    }
}

void LightColorTransition::OnDestroy() {
    if (thrownObject_) Object::Destroy(thrownObject_);
    thrownObject_ = Ref<GameObject>();
    EventManager* bus = GameRoot::Find<EventManager>();
    // The tests before the decrement matter: a light that never threw, or whose bus has been
    // replaced, must not lower the count. With two holders the first leaves 1 and the relay stays;
    // the second reaches 0 and removes it.
    if (relayHeld_ && bus != nullptr && bus == relayBus && --relayUsers == 0)
        bus->RemoveListener(GameEventHandler(&LightColorTransition::RelayPropReport), GameEventId::PropReport);
    events_.Unsubscribe();
    relayHeld_ = false;
}

void LightColorTransition::Update() {
    Fade();
    Aim();
}

void LightColorTransition::Fade() {
    // Refreshed ahead of every early return, so a change of the setting is picked up each frame
    // even when no fade runs. Other methods use this cached value.
    altMode_ = altSetting_ && altSetting_->get_IntValue() > 0;
    if (!altMode_ || !fadeTimer_.IsRunning() || fadeDuration_ <= 0.0f) return;
    // One clamped factor drives everything below, so a curve that overshoots cannot push an alpha
    // or an intensity past its limit.
    const float d = Mathf::Clamp01(FadeCurve.Evaluate(fadeTimer_.get_Elapsed()));
    DimLights(gameObject(), d, MaxLightIntensity, MaxFlareBrightness);
    if (thrownObject_) {
        DimLights(thrownObject_, d, MaxLightIntensity, MaxFlareBrightness);
        for (const Ref<engine::Renderer>& renderer : thrownObject_->GetComponentsInChildren<engine::Renderer>(true)) {
            SetAlpha(renderer, kGlowColour, d * ThrownAlphaScale);
            if (const Ref<Material> m = renderer->material()) m->set_color(Color::Lerp(ThrownColourFrom, ThrownColourTo, d));
        }
    }
    if (overrideRenderer_ && companionRenderer_) {
        // The pair is blended in opposite directions: at d 0.25 the override object has alpha 0.75
        // and the companion 0.25 times GlowAlphaScale. Both renderers are required, since fading
        // one alone would leave nothing in its place.
        SetAlpha(overrideRenderer_, "_Color", 1.0f - d);
        SetAlpha(companionRenderer_, kGlowColour, d * GlowAlphaScale);
    }
    if (lightRenderer_ && secondRenderer_) {
        SetAlpha(lightRenderer_, "_Color", 1.0f - d);
        SetAlpha(secondRenderer_, "_Color", d * GlowAlphaScale);
    }
    // Checked after the writes, so the frame that passes the end still applies the curve's value
    // before the timer stops. Stopping earlier would leave the fade at the previous frame's level.
    if (fadeTimer_.HasElapsed(fadeDuration_)) fadeTimer_.Stop();
}

}  // namespace game
