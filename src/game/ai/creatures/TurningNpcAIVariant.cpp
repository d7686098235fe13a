/*
 * Adds a pull on touched characters and a turn float to the base creature's update. OnTouch hurts
 * a character and may start a pull by setting pulling_ and pulled_, and PullStep then moves that
 * character a little after each base update. The pair is cleared as soon as the character's hit
 * reaction no longer holds it. TurnTarget works out a signed share that SetTurnFloat eases the
 * animator toward.
 */
#include "game/ai/creatures/TurningNpcAIVariant.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/ai/NpcReactions.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterHitReaction.h"

namespace game {

void TurningNpcAIVariant::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pullRate", pullRate);
    r.Field("holder", holder);
    r.Field("turnRange", turnRange);
}

std::vector<std::string> TurningNpcAIVariant::GetStateNames() const {
    return {"Still", "Posing", "Observing", "Chasing", "Returning"};
}

void TurningNpcAIVariant::Update() {
    // The base update may end with this creature destroyed, so the handle is tested before
    // PullStep touches any member.
    const Ref<TurningNpcAIVariant> alive(this);
    TurningNpcAI::Update();
    if (alive) PullStep();
}

bool TurningNpcAIVariant::IsOverridden(const Ref<GameObject>& object) {
    const Ref<CharacterAnimBase> c = object ? object->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    return c && c->get_IsMotorOverridden();
}

void TurningNpcAIVariant::OnTouch(const Ref<GameObject>& object, bool mayPull) {
    const Ref<CharacterAnimBase> c = object ? object->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    if (!c || !c->get_IsMotorOverridden()) return;
    const Ref<CharacterHitReaction> reaction = CharacterHitReaction::For(object);
    const Ref<TurningNpcAIVariant> alive(this);
    if (reaction && !reaction->get_IsHit()) HurtWithDamageRecord(object);
    // Hurting can destroy either side, so both handles are tested again before the reaction and
    // the pull start.
    if (!alive || !c) return;
    if (reaction) reaction->StartReaction();
    if (mayPull && mode < 2) {
        pulling_ = true;
        pulled_ = c;
    }
    if (IsInState(Chasing) && mode == kGuardMode) GiveUpTarget();
}

void TurningNpcAIVariant::PullStep() {
    if (!pulling_ || !pulled_) return;
    const Ref<CharacterHitReaction> reaction = pulled_->GetComponent<CharacterHitReaction>();
    if (reaction && reaction->get_IsHit() && !reaction->IsHitTimerRunning()) {
        Vector3 c = pulled_->GetMotorPosition();
        Vector3 h = (holder ? holder : transform())->position();
        // Depth is taken out of both points, so the offset moves the character in x and y alone.
        c.z = h.z = 0.0f;
        // Covers a share of the remaining gap: a pullRate of 5 at 0.02 s per frame closes a tenth
        // of it, so the motion slows toward the holder.
        const Vector3 target = Vector3::Lerp(c, h, pullRate * Time::deltaTime());
        pulled_->AddExternalOffset(target - c);
        return;
    }
    pulling_ = false;
    pulled_ = Ref<CharacterAnimBase>();
}

void TurningNpcAIVariant::SetBusyBool(bool value) {
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, kBusyBool, value);
}

// Headings 10 and 4 with a range of 15 give 6 / 15 = 0.4, negative because b is below a: -0.4.
float TurningNpcAIVariant::TurnTarget(float a, float b, float range) {
    const float a2 = a < 0.0f ? a + 360.0f : a;
    const float b2 = b < 0.0f ? b + 360.0f : b;
    const float s = Mathf::Clamp01(std::fabs(b2 - a2) / range);
    const float direction = std::fabs(b - a) > 180.0f || a < b ? 1.0f : -1.0f;
    return s * direction;
}

void TurningNpcAIVariant::SetTurnFloat(float a, float b) {
    const Ref<CharacterAnimBase> c = get_Controller();
    if (!c || !c->get_Animator()) return;
    const float current = c->GetFloat(kTurnFloat);
    c->SetFloat(kTurnFloat, Mathf::Lerp(current, TurnTarget(a, b, turnRange), Time::deltaTime() * turnRate));
}

}  // namespace game
