/*
 * Maps colliders to character controllers and runs the volumes that act on a character's facing,
 * slide or stance. CharacterTrigger supplies the facing test and the notices to four-legged
 * characters. The slide zone overrides the raw engine callbacks and splits characters by facing
 * between ProbeEnter and ProbeStay. The stance volume works in two stages: contacts record the
 * character and start a delay, and Update later compares stances and raises the switch bool. Exits
 * undo what the volume set on the controller, because the controller goes on holding it otherwise.
 */
#include "game/triggers/CharacterTrigger.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/fox/FoxAnimController.h"

namespace game {

Ref<CharacterAnimBase> FindCharacterController(const Ref<Collider>& collider) {
    if (!collider) return Ref<CharacterAnimBase>();
    if (Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>()) return c;
    // Covers a collider on a child object when the controller sits on the object with the
    // rigidbody.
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
    // Tested before the null check, so that mode 2 lets through objects without a controller.
    if (facingMode == 2) return true;
    if (character == nullptr) return false;
    return character->IsFacingRight() ? facingMode == 0 : facingMode == 1;
}

bool CharacterTrigger::Accepts(const Ref<CharacterAnimBase>& character) const {
    return Accepts(character ? character.get() : nullptr);
}

// ---- the four-legged character's target -------------------------------------------------

namespace {
// Empty for a character of another kind too, so NotifyFourLegged passes over it in silence.
Ref<AnimalAnimController> FourLeggedIn(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    return c ? Ref<AnimalAnimController>(dynamic_cast<AnimalAnimController*>(c.get())) : Ref<AnimalAnimController>();
}
}  // namespace

// Stay calls come here with inside true as well, so EnterCharacterTrigger is called again and
// again during one visit and has to bear repeats.
void CharacterTrigger::NotifyFourLegged(const Ref<Collider>& other, bool inside) {
    const Ref<AnimalAnimController> animal = FourLeggedIn(other);
    if (!animal) return;
    if (inside) animal->EnterCharacterTrigger(Ref<CharacterTrigger>(this));
    else animal->ExitCharacterTrigger(Ref<CharacterTrigger>(this));
}

// Looks on the `other` object alone, without the rigidbody fallback of FindCharacterController.
// When nothing is found, only mode 2 accepts.
bool CharacterTrigger::AcceptsOther() const {
    return Accepts(other ? other->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>());
}

// ---- the fox flag volume -----------------------------------------------------------------

void FoxFlagTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    // Set again on each stay call, so leaving one of two overlapping volumes clears the flag only
    // until the other's next stay.
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (FoxAnimController* fox = c ? dynamic_cast<FoxAnimController*>(c.get()) : nullptr) fox->set_TriggerFlag(true);
}

void FoxFlagTrigger::OnAcceptedExit(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (FoxAnimController* fox = c ? dynamic_cast<FoxAnimController*>(c.get()) : nullptr) fox->set_TriggerFlag(false);
}

// ---- the slide zone ----------------------------------------------------------------------

void CharacterProbeTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("probeMode", probeMode);
    r.Field("probeRange", probeRange);
    r.Field("probeCurve", probeCurve);
    r.Field("motorProbeScale", motorProbeScale);
    r.Field("probeValue", probeValue);
    r.Field("probeFlag", probeFlag);
}

// probeMode chooses which of the two handlers may act, not which engine callback. OnTriggerStay
// calls this one too, so with kEnterOnly a character facing the zone's way is still taken up again
// on each stay.
void CharacterProbeTrigger::ProbeEnter(const Ref<Collider>& other) {
    if (probeMode != kEnterOnly && probeMode != kEnterAndStay) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    // A character turning about takes the zone up once it faces its new way.
    if (!c || c->GetBool(CharacterAnimBase::kTurnParameter)) return;
    c->SetSlideZone(Ref<CharacterProbeTrigger>(this));
    c->SetBool(CharacterAnimBase::kSlidePermitParameter, true);
    // Facing the zone's way the character has permission but does not slide yet, so a slide left
    // over from the other direction ends here.
    if (c->SlideDrive().slideCapable) c->SetBool(CharacterAnimBase::kSlidingParameter, false);
    c->set_ProbeFlag(false);
    if (const Ref<CharacterMotor> motor = c->get_Motor()) motor->set_ProbeScale(motorProbeScale);
}

// Reached only by characters that the facing filter refused, from stay calls. Both branches
// withdraw the permission given by ProbeEnter; they differ in whether a slide is begun or ended.
void CharacterProbeTrigger::ProbeStay(const Ref<Collider>& other) {
    if (probeMode != kStayOnly && probeMode != kEnterAndStay) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c || !c->SlideDrive().slideCapable) return;
    c->SetSlideZone(Ref<CharacterProbeTrigger>(this));
    if (c->ShouldSlide()) {
        // The test is strict: -1 takes the controller's default speed, while 0 is handed over as a
        // real speed of 0.
        c->set_SlideSpeed(probeValue < 0.0f ? c->SlideDrive().slideDefaultSpeed : probeValue);
        if (!c->IsInStateH7OrH8()) {
            // With interaction blocked the slide starts at once. Otherwise the slide timer is
            // started, unless the climb flag is set.
            if (c->get_BlocksInteraction()) {
                c->SetBool(CharacterAnimBase::kSlidingParameter, true);
                c->set_ProbeFlag(true);
            } else if (!c->get_ClimbFlag()) {
                c->StartSlideTimer();
            }
        }
        c->SetBool(CharacterAnimBase::kSlidePermitParameter, false);
    } else {
        c->SetBool(CharacterAnimBase::kSlidePermitParameter, false);
        c->SetBool(CharacterAnimBase::kSlidingParameter, false);
    }
}

// The slide zone takes every entry (no base filter): a refused character would get no more stay
// messages, and the levels' slide zones filter by facing alone.
void CharacterProbeTrigger::OnTriggerEnter(Ref<Collider> other) {
    if (Accepts(FindCharacterController(other))) ProbeEnter(other);
}

// In mode 2 the filter takes every character, so ProbeStay is not reached in that mode. An object
// without a controller gets past the filter too, and ProbeEnter drops it.
void CharacterProbeTrigger::OnTriggerStay(Ref<Collider> other) {
    if (Accepts(FindCharacterController(other))) ProbeEnter(other);
    else ProbeStay(other);
}

// No facing test here, since a character may turn round inside and must still be let go.
void CharacterProbeTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<CharacterProbeTrigger> alive(this);
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    // The timer and probe scale are reset by whichever zone is left, even one that does not hold
    // the character. A zone still holding it sets its own scale again at its next ProbeEnter.
    c->StopSlideTimer();
    if (const Ref<CharacterMotor> motor = c->get_Motor()) motor->set_ProbeScale(1.0f);
    // Only the zone that holds the character lets it go (zones may overlap).
    if (!c->get_SlideZone() || !c->get_SlideZone().SameHandle(alive)) return;
    c->SetSlideZone(Ref<CharacterProbeTrigger>());
    c->SetBool(CharacterAnimBase::kSlidePermitParameter, false);
    if (c->SlideDrive().slideCapable) c->SetBool(CharacterAnimBase::kSlidingParameter, false);
}

// ---- the stance volume -------------------------------------------------------------------

void CharacterTimedFlagTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insideStance", insideStance);
    r.Field("outsideStance", outsideStance);
    r.Field("switchDelay", switchDelay);
    r.Field("exitBlend", exitBlend);
    r.Field("exitBlendDuration", exitBlendDuration);
    r.Field("exitBlendCurve", exitBlendCurve);
}

void CharacterTimedFlagTrigger::Awake() {
    CharacterTrigger::Awake();
    enteredCharacters.clear();
    delayTimer = GameTimer();
}

// Runs on entry and on each stay. While the delay runs for one character, another with the wrong
// stance is not queued; its later stay calls can start the delay once the timer has stopped.
void CharacterTimedFlagTrigger::MarkInside(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c || !Accepts(c)) return;
    c->set_InStanceVolume(1);
    c->set_StanceVolume(Ref<CharacterTimedFlagTrigger>(this));
    if (!delayTimer.IsRunning() && c->get_StanceValue() != insideStance) {
        pendingCharacter = c;
        delayTimer.Start();
    }
}

// Listing does not ask for the facing, unlike MarkInside. The handle comparison keeps a character
// with several colliders, or one that comes back, from being listed twice.
void CharacterTimedFlagTrigger::OnAcceptedEnter(const Ref<Collider>& other) {
    MarkInside(other);
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    for (const Ref<CharacterAnimBase>& listed : enteredCharacters)
        if (listed.SameHandle(c)) return;
    enteredCharacters.push_back(c);
}

void CharacterTimedFlagTrigger::Update() {
    const Ref<CharacterTimedFlagTrigger> alive(this);
    CharacterTrigger::Update();
    if (!alive) return;
    if (delayTimer.HasElapsed(switchDelay)) {
        // The stance is compared again because it may have changed during the delay.
        if (pendingCharacter && pendingCharacter->get_StanceValue() != insideStance)
            pendingCharacter->SetBool(CharacterAnimBase::kStanceSwitchParameter, true);
        // Stopping the timer lets MarkInside start another delay if the stance is still wrong at a
        // later stay.
        delayTimer.Stop();
    }
    // A character that left asks for the outside stance until it has it. Index by index: the
    // stance bool may reach code that changes the list.
    for (size_t i = 0; i < enteredCharacters.size();) {
        const Ref<CharacterAnimBase> c = enteredCharacters[i];
        // Entries that need nothing now stay in the list and are looked at again next frame.
        if (!c || IsOccupant(c->gameObject()) || c->get_StanceValue() == outsideStance) {
            ++i;
            continue;
        }
        // Erased before the bool is raised, so code reached through SetBool sees the updated list.
        // The index stays put because the next entry has moved into this place.
        enteredCharacters.erase(enteredCharacters.begin() + static_cast<long>(i));
        c->SetBool(CharacterAnimBase::kStanceSwitchParameter, true);
        if (!alive) return;
    }
}

void CharacterTimedFlagTrigger::OnAcceptedExit(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    c->set_InStanceVolume(0);
    c->set_StanceVolume(Ref<Component>());
    if (c->get_StanceValue() != outsideStance) c->SetBool(CharacterAnimBase::kStanceSwitchParameter, true);
    // A duration of 0 still starts the blend; only a negative one suppresses it.
    if (exitBlend && exitBlendDuration >= 0.0f) c->StartStanceExitBlend(exitBlendCurve, exitBlendDuration);
}

void CharacterTimedFlagTrigger::OnDisable() {
    // A snapshot: the base's disable makes every occupant leave.
    const std::vector<Ref<GameObject>> inside = get_Occupants();
    // The marks are cleared directly on each occupant's controller, before the base's disable
    // empties the volume.
    for (const Ref<GameObject>& object : inside) {
        if (!object) continue;
        if (const Ref<CharacterAnimBase> c = object->GetComponent<CharacterAnimBase>()) {
            c->set_InStanceVolume(0);
            c->set_StanceVolume(Ref<Component>());
        }
    }
    CharacterTrigger::OnDisable();
}

}  // namespace game
