/*
 * Gives an NPC a timed look at the girl and sets up an animal that waits for orders. The look runs
 * on a timer plus the looked_ flag: coming within triggerDistance starts the timer and sets the
 * flag, and only moving out of range after the look has ended clears it again.
 */
#include "game/ai/LookAtNpcAI.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/characters/fox/AnimalVariantAnimController.h"
#include "game/characters/girl/HumanoidNpcAnimController.h"
#include "game/core/SetupFault.h"

namespace game {

void LookAtNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lookEnabled", lookEnabled);
    r.Field("triggerDistance", triggerDistance);
    r.Field("lookTime", lookTime);
    r.Field("weightCurve", weightCurve);
}

void LookAtNpcAI::Awake() {
    HumanoidNpcAIBase::Awake();
    set_IsActive(true);
    controller_ = get_Controller().As<HumanoidNpcAnimController>();
}

Ref<GameObject> LookAtNpcAI::GetTargetObject() const { return girl_ ? girl_->gameObject() : nullptr; }

void LookAtNpcAI::Update() {
    const Ref<LookAtNpcAI> alive(this);
    HumanoidNpcAIBase::Update();
    if (!alive) return;
    // Taken once from the first candidate and then kept; the list must be tested first, as it is
    // empty until both characters exist.
    if (!girl_.IsSet() && HasCandidates() && Candidates[0]) girl_ = Candidates[0]->GetComponent<CharacterAnimBase>();
    if (!lookEnabled || (controller_ && controller_->get_IsBusy())) return;
    const Ref<GameObject> girl = GetTargetObject();
    if (!girl) return;
    if (lookTimer_.IsRunning()) {
        // Elapsed 2.5 of 5 seconds gives 0.5. A lookTime of zero or less goes straight to the
        // curve's end instead of dividing by it.
        const float t = lookTime > 0.0f ? lookTimer_.get_Elapsed() / lookTime : 1.0f;
        const float w = Mathf::Clamp(weightCurve.Evaluate(t), 0.0f, 1.0f);
        lastWeight_ = w;
        if (controller_) {
            const Vector3 p = girl_->GetFocusPointPosition();
            controller_->UpdateLookAt(p.x, p.y, p.z, w);
        }
        // Checked after the step, so the weight for the final time is still applied before the
        // timer stops.
        if (lookTimer_.HasElapsed(lookTime)) lookTimer_.Stop();
        return;
    }
    const float dSq = (girl->transform()->position() - transform()->position()).sqrMagnitude();
    // With a distance of 2 the limit is 4: at 2.5 away, 6.25 re-arms the look.
    if (dSq >= triggerDistance * triggerDistance) {
        looked_ = false;
        return;
    }
    if (looked_) return;
    lookTimer_.Start();
    looked_ = true;
}

void AnimalVariantNpcAI::Awake() {
    HumanoidNpcAIBase::Awake();
    set_IsActive(true);
    controller_ = get_Controller().As<AnimalVariantAnimController>();
    if (!controller_) SetupFault::Report(*this, "AnimalVariantNpcAI: the controller is no AnimalVariantAnimController");
    AddState(0, std::make_unique<DirectedMoveState>(0, gameObject()));
    ChangeState(0);
}

}  // namespace game
