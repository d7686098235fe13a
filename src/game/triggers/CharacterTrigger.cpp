#include "game/triggers/CharacterTrigger.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/fox/FoxAnimController.h"

namespace game {

Ref<CharacterAnimBase> FindCharacterController(const Ref<Collider>& collider) {
    if (!collider) return Ref<CharacterAnimBase>();
    if (Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>()) return c;
    if (const Ref<Rigidbody> body = collider->attachedRigidbody()) return body->GetComponent<CharacterAnimBase>();
    return Ref<CharacterAnimBase>();
}

// ---- the facing filter -------------------------------------------------------------------

void CharacterTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("facingMode", facingMode);
    r.Field("targetFlag", targetFlag);
    r.Field("foxOption", foxOption);
    r.Field("timedHold", timedHold);
}

bool CharacterTrigger::Accepts(const CharacterAnimBase* character) const {
    if (facingMode == 2) return true;
    if (character == nullptr) return false;
    return character->IsFacingRight() ? facingMode == 0 : facingMode == 1;
}

bool CharacterTrigger::Accepts(const Ref<CharacterAnimBase>& character) const {
    return Accepts(character ? character.get() : nullptr);
}

// ---- the four-legged character's target -------------------------------------------------

namespace {
Ref<AnimalAnimController> FourLeggedIn(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    return c ? Ref<AnimalAnimController>(dynamic_cast<AnimalAnimController*>(c.get())) : Ref<AnimalAnimController>();
}
}  // namespace

void CharacterTrigger::OnTriggerEnter(Ref<Collider> other) {
    const Ref<CharacterTrigger> alive(this);
    TriggerBase::OnTriggerEnter(other);
    if (!alive) return;
    if (const Ref<AnimalAnimController> animal = FourLeggedIn(other)) animal->EnterCharacterTrigger(alive);
}

void CharacterTrigger::OnTriggerStay(Ref<Collider> other) {
    const Ref<CharacterTrigger> alive(this);
    TriggerBase::OnTriggerStay(other);
    if (!alive) return;
    if (const Ref<AnimalAnimController> animal = FourLeggedIn(other)) animal->EnterCharacterTrigger(alive);
}

void CharacterTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<CharacterTrigger> alive(this);
    TriggerBase::OnTriggerExit(other);
    if (!alive) return;
    if (const Ref<AnimalAnimController> animal = FourLeggedIn(other)) animal->ExitCharacterTrigger(alive);
}

bool CharacterTrigger::AcceptsOther() const {
    return Accepts(other ? other->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>());
}

// ---- the fox flag volume -----------------------------------------------------------------

void FoxFlagTrigger::OnTriggerStay(Ref<Collider> other) {
    const Ref<FoxFlagTrigger> alive(this);
    TriggerBase::OnTriggerStay(other);
    if (!alive || rejected) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (FoxAnimController* fox = c ? dynamic_cast<FoxAnimController*>(c.get()) : nullptr) fox->set_TriggerFlag(true);
}

void FoxFlagTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<FoxFlagTrigger> alive(this);
    TriggerBase::OnTriggerExit(other);
    if (!alive || rejected) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (FoxAnimController* fox = c ? dynamic_cast<FoxAnimController*>(c.get()) : nullptr) fox->set_TriggerFlag(false);
}

// ---- the slide zone ----------------------------------------------------------------------

void CharacterProbeTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("probeRange", probeRange);
    r.Field("probeCurve", probeCurve);
    r.Field("probeValue", probeValue);
    r.Field("probeFlag", probeFlag);
}

void CharacterTimedFlagTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insideStance", insideStance);
    r.Field("outsideStance", outsideStance);
    r.Field("switchDelay", switchDelay);
    r.Field("exitBlend", exitBlend);
    r.Field("exitBlendDuration", exitBlendDuration);
    r.Field("exitBlendCurve", exitBlendCurve);
}

void CharacterProbeTrigger::Hold(const Ref<CharacterAnimBase>& character) {
    const Ref<CharacterProbeTrigger> alive(this);
    character->SetSlideZone(alive);
    character->SetBool(CharacterAnimBase::kSlidePermitParameter, Accepts(character));
}

void CharacterProbeTrigger::OnTriggerEnter(Ref<Collider> other) {
    if (const Ref<CharacterAnimBase> c = FindCharacterController(other)) Hold(c);
}

void CharacterProbeTrigger::OnTriggerStay(Ref<Collider> other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    Hold(c);
    if (c->ShouldSlide()) c->set_SlideSpeed(probeValue < 0.0f ? c->slideDefaultSpeed : probeValue);
}

void CharacterProbeTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    // Only the zone that holds the character lets it go (zones may overlap).
    if (c->get_SlideZone() && !c->get_SlideZone().SameHandle(Ref<CharacterProbeTrigger>(this))) return;
    c->SetSlideZone(Ref<CharacterProbeTrigger>());
    c->SetBool(CharacterAnimBase::kSlidePermitParameter, false);
}

}  // namespace game
