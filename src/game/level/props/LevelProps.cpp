/*
 * Drives a set of independent prop components, most of them reacting to calls or events from
 * elsewhere. A breakable prop passes its hits on to the material cycler of its intact object. The
 * lamp subscribes to its zone's clock and to the girl's ledge event, turns clock phases into a
 * timed fade in Update, and has to drop both subscriptions when destroyed. The remaining
 * components fan calls out to property animators, run the fox's scripted handoff as a coroutine,
 * and look up the two characters' controllers.
 */
#include "game/level/props/LevelProps.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/GameRoot.h"
#include "game/core/TimedMorphBase.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

// ---- MaterialCycler ----

void MaterialCycler::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("materials", materials);
    r.Field("index", index);
    r.Field("locked", locked);
    r.Method("Next", &MaterialCycler::Next);
    r.Method("SetIndex", &MaterialCycler::SetIndex);
    r.Method("SetByName", &MaterialCycler::SetByName);
}

// Next, SetIndex and SetByName end here. With three materials, Next at index 2 asks for 3 and is
// clamped back to 2.
void MaterialCycler::Select(int i) {
    if (materials.empty()) return;
    index = std::clamp(i, 0, static_cast<int>(materials.size()) - 1);
    // The index is stored before this test, so a locked cycler still moves through its list
    // without showing it, and get_CurrentMaterial can then differ from what the renderer has.
    if (locked) return;
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->set_sharedMaterial(materials[static_cast<size_t>(index)]);
}

void MaterialCycler::Next() { Select(index + 1); }

void MaterialCycler::SetIndex(int i) { Select(i); }

void MaterialCycler::SetByName(const std::string& name) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && materials[i]->name() == name) {
            Select(static_cast<int>(i));
            return;
        }
}

// The index is a public, reflected field and may lie outside the list, so it is checked here; an
// empty list gives a null reference.
Ref<Material> MaterialCycler::get_CurrentMaterial() const {
    return index >= 0 && index < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(index)] : Ref<Material>();
}

// ---- BreakableProp ----

void BreakableProp::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("boolParameterName", boolParameterName);
    r.Field("intactObject", intactObject);
    r.Field("brokenObject", brokenObject);
    r.Method("Hit", &BreakableProp::Hit);
    r.Method("Break", &BreakableProp::Break);
}

// The lookups cover this object itself, not the intact or broken child objects. The broken version
// is hidden here so that it appears with Break.
void BreakableProp::Awake() {
    animator_ = GetComponent<Animator>();
    collider_ = GetComponent<Collider>();
    if (brokenObject) brokenObject->SetActive(false);
}

void BreakableProp::Hit() {
    if (broken || !intactObject) return;
    if (const Ref<MaterialCycler> cycler = intactObject->GetComponent<MaterialCycler>()) cycler->Next();
}

// Calling this again sets the same states once more. The broken flag is what makes later hits do
// nothing; the collider switched off is the one on this object.
void BreakableProp::Break() {
    if (intactObject) intactObject->SetActive(false);
    if (collider_) collider_->set_enabled(false);
    if (brokenObject) brokenObject->SetActive(true);
    if (animator_ && !boolParameterName.empty()) animator_->SetBool(boolParameterName, true);
    broken = true;
}

// ---- NightLamp ----

void NightLamp::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lightObject", lightObject);
    r.Field("interactive", interactive);
    r.Field("followTimeOfDay", followTimeOfDay);
    r.Field("extraObject", extraObject);
    r.Field("showExtra", showExtra);
    r.Field("fadeDuration", fadeDuration);
}

// Without a zone or a clock the lamp logs an error and stays unsubscribed, so no phase reaches it,
// and the extra object keeps the state it had.
void NightLamp::Start() {
    fadeTimer.Stop();
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones != nullptr ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (!zone) {
        Debug::LogError(kNoZoneError, gameObject());
        return;
    }
    clock_ = zone->get_TimeOfDay();
    if (!clock_) {
        Debug::LogError(kNoClockError, gameObject());
        return;
    }
    clock_->PhaseChanged += TimeOfDayEventHandler::Bind(this, &NightLamp::OnPhase);
    // The curve starts at the end that fits the current time, 0 by day and 1 otherwise, because
    // the next phase event may be a long way off.
    if (const Ref<CurveTimerAnimation> curve = GetComponent<CurveTimerAnimation>()) curve->set_Progress(clock_->IsDaytime() ? 0.0f : 1.0f);
    if (showExtra && extraObject) extraObject->SetActive(false);
}

// The handlers are bound to this lamp, so they have to leave the clock and the girl before it
// goes. The same object and method pair is bound as when subscribing, which lets the removal find
// its entry.
void NightLamp::OnDestroy() {
    if (clock_) clock_->PhaseChanged -= TimeOfDayEventHandler::Bind(this, &NightLamp::OnPhase);
    if (girl_) girl_->LedgeEvent -= CharacterAnimHandler02::Bind(this, &NightLamp::OnGirlInteraction);
    clock_ = nullptr;
    girl_ = nullptr;
}

void NightLamp::OnPhase(TimeOfDayClock*, TimeOfDayEventArgs* args) {
    if (!followTimeOfDay || args == nullptr) return;
    // Dusk switches the light object on at once, so that it is there while the curve fades up.
    // Dawn leaves it alone and lets Update switch it off; other phases do not touch a running
    // fade.
    if (args->Phase == TimeOfDayEventArgs::kDusk) {
        fadeTimer.Start();
        if (lightObject) lightObject->SetActive(true);
        fadeIn = true;
    } else if (args->Phase == TimeOfDayEventArgs::kDawn) {
        fadeTimer.Start();
        fadeIn = false;
    }
}

void NightLamp::SetProgress(float x) {
    if (const Ref<CurveTimerAnimation> curve = GetComponent<CurveTimerAnimation>()) curve->set_Progress(x);
}

void NightLamp::Update() {
    if (!fadeTimer.IsRunning()) return;
    // A duration of zero or less counts as finished, so the fade ends in one update. With a
    // duration of 2 and 0.5 elapsed, x is 0.25: lighting up sets 0.25, going out sets 0.75.
    const float x = fadeDuration > 0.0f ? fadeTimer.get_Elapsed() / fadeDuration : 1.0f;
    SetProgress(fadeIn ? x : 1.0f - x);
    if (x >= 1.0f) fadeTimer.Stop();
    // Going out, the light is off from the start of the fade; lighting up, it stays on.
    if (!fadeIn && x <= kEarlyHide && lightObject) lightObject->SetActive(false);
}

// A spawn that brings the same girl again returns early, which keeps the handler from being added
// twice. A new girl takes over the subscription from the former one.
void NightLamp::OnCharacterSpawned(int characterId) {
    if (characterId != CharacterId::Girl) return;
    const Ref<CharacterAnimBase> girl = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Girl);
    if (!girl || girl == girl_) return;
    if (girl_) girl_->LedgeEvent -= CharacterAnimHandler02::Bind(this, &NightLamp::OnGirlInteraction);
    girl->LedgeEvent += CharacterAnimHandler02::Bind(this, &NightLamp::OnGirlInteraction);
    girl_ = girl;
}

void NightLamp::OnGirlInteraction(CharacterAnimBase* girl, LedgeEventArgs* args) {
    // The girl's event covers whatever ledge she deals with, so events for other objects are
    // filtered out here.
    if (args == nullptr || !args->Ledge.SameHandle(gameObject())) return;
    // With the flag set, the lamp at most starts the girl's animation; the light changes on the
    // event without the flag. For an interactive lamp LightUp then follows and leaves the light
    // on, whichever way the toggle went.
    if (args->Flag) {
        if (interactive && girl != nullptr && girl->get_Animator()) girl->SetBool(kGirlLightBool, true);
        return;
    }
    if (lightObject) lightObject->SetActive(!lightObject->activeSelf());
    if (interactive) LightUp();
}

void NightLamp::LightUp() {
    if (lightObject) lightObject->SetActive(true);
    if (showExtra && extraObject) extraObject->SetActive(true);
    if (const Ref<CharacterAnimBase> fox = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Fox); fox && fox->get_Animator())
        fox->SetBool(kFoxReactBool, true);
    if (DelayedCallScheduler* scheduler = GameRoot::Find<DelayedCallScheduler>()) {
        // The delayed call holds a reference and tests it when it fires, since the lamp may be
        // gone four seconds later.
        const Ref<NightLamp> self(this);
        scheduler->Schedule(ActionHandler::Handler([self] {
                                if (self) self->AfterLightUp();
                            }),
                            kAfterLightDelay);
    }
}

// ---- PropertyAnimatorGroup ----

void PropertyAnimatorGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targets", targets);
    r.Field("applyEnabled", applyEnabled);
    r.Field("revertEnabled", revertEnabled);
    r.Method("ApplyAll", &PropertyAnimatorGroup::ApplyAll);
    r.Method("RevertAll", &PropertyAnimatorGroup::RevertAll);
}

namespace {
// Every animator on each live target's object; the list is copied, since an animator may change it.
template <class F>
void ForEachAnimator(const std::vector<Ref<Component>>& targets, F&& action) {
    const std::vector<Ref<Component>> list = targets;
    for (const Ref<Component>& target : list) {
        if (!target) continue;
        // The search is by object, not by target: two targets on the same object make its
        // animators act twice.
        for (const Ref<PropertyAnimatorBase>& animator : target->gameObject()->GetComponents<PropertyAnimatorBase>())
            if (animator) action(*animator);
    }
}
}  // namespace

void PropertyAnimatorGroup::ApplyAll() {
    if (applyEnabled) ForEachAnimator(targets, [](PropertyAnimatorBase& a) { a.Apply(); });
}

void PropertyAnimatorGroup::RevertAll() {
    if (revertEnabled) ForEachAnimator(targets, [](PropertyAnimatorBase& a) { a.Revert(); });
}

// ---- FoxInteractionHandoff ----

void FoxInteractionHandoff::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("interactionObject", interactionObject);
    r.Field("marker", marker);
    r.Field("fox", fox);
    r.Field("girl", girl);
}

void FoxInteractionHandoff::Start() { StartCoroutine(Run()); }

// The references are tested again after each wait, because the characters or the marker may be
// destroyed in between. Characters assigned beforehand are kept; the lookup fills in only the
// missing ones.
Coroutine FoxInteractionHandoff::Run() {
    if (!fox) fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    if (!girl) girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    if (!fox || !girl) co_return;
    fox->SetActive(false);
    // Its AI would walk it off the marker.
    if (const Ref<BaseAI> ai = fox->GetComponent<BaseAI>()) ai->set_IsActive(false);
    co_await WaitForSeconds(0.1f);
    if (!fox || !marker) co_return;
    const Ref<CharacterAnimBase> controller = fox->GetComponent<CharacterAnimBase>();
    if (controller) controller->SetFacingRight(true);
    // The fox is moved while still hidden, so the jump to the marker is not seen.
    fox->transform()->set_position(marker->position());
    fox->transform()->set_rotation(marker->rotation());
    co_await WaitForSeconds(0.25f);
    if (!fox) co_return;
    fox->SetActive(true);
    // The animation bool and the sensor target are set after the fox is active again.
    if (controller && controller->get_Animator()) controller->SetBool(kHandoffBool, true);
    if (const Ref<InteractableSensor> sensor = fox->GetComponentInChildren<InteractableSensor>()) sensor->SetTarget(interactionObject);
    if (girl)
        if (const Ref<InteractableSensor> sensor = girl->GetComponentInChildren<InteractableSensor>()) sensor->RemoveCandidate(gameObject());
    // This comes last, once the girl's sensor has been told to drop this object.
    gameObject()->SetActive(false);
}

// ---- CharacterControllerRefs ----

void CharacterControllerRefs::Resolve() {
    if (!foxController) foxController = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Fox);
    if (!girlController) girlController = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Girl);
}

void CharacterControllerRefs::Start() { Resolve(); }

}  // namespace game
