/*
 * Polls for an active activation that targets the lever and turns its start and end into calls on
 * the animated prop of the same object. Update keeps the activation it follows in operator_ and
 * searches for another only when it has none. LateUpdate just reads the animator's parameter and
 * poses the handle, so the angle shown comes from the animator and not from the operator.
 */
#include "demo/DemoLeverHandle.h"

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/core/DebugLog.h"
#include "game/level/props/AnimatedPropBehaviour.h"

namespace game {

void DemoLeverHandle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lever", lever);
    r.Field("turnParameter", turnParameter);
    r.Field("fromEuler", fromEuler);
    r.Field("toEuler", toEuler);
    r.Method(AnimatedPropBehaviour::kCompletedMessage, &DemoLeverHandle::OnPropCompleted);
}

void DemoLeverHandle::Start() {
    prop_ = GetComponent<AnimatedPropBehaviour>();
    animator_ = GetComponent<engine::Animator>();
    if (!prop_) Debug::LogWarning(gameObject()->name() + ": DemoLeverHandle has no AnimatedPropBehaviour to work");
}

Ref<ActivateBehavior> DemoLeverHandle::FindOperator() const {
    // Copied first: an activation may end (and its character go) while the list is looked at.
    const auto behaviours = Object::FindObjectsOfType<ActivateBehavior>();
    for (const Ref<ActivateBehavior>& behaviour : behaviours)
        if (behaviour && behaviour->get_IsActive() && behaviour->get_Target() == lever) return behaviour;
    return {};
}

void DemoLeverHandle::Update() {
    if (!prop_ || !lever) return;
    // This reference tests false if the component is destroyed during Attach; no member may be
    // touched after that.
    const Ref<DemoLeverHandle> alive(this);
    if (operator_) {
        if (operator_->get_IsActive() && operator_->get_Target() == lever) {
            prop_->set_Moving(true);
            return;
        }
        // Let go (or the character gone): an early release runs the handle back.
        operator_ = nullptr;
        prop_->set_Moving(false);
        // operator_ is set without asking whether Attach took the character, so the prop may hold
        // no actor to release.
        if (prop_->get_Actor()) prop_->Release();
        return;
    }
    // No new operator is taken while the prop's timer runs; the search is tried again next frame.
    if (prop_->IsTimerRunning()) return;
    const Ref<ActivateBehavior> found = FindOperator();
    if (!found) return;
    operator_ = found;
    prop_->Attach(found->gameObject());
    if (!alive) return;
    prop_->set_Moving(true);
}

void DemoLeverHandle::LateUpdate() {
    if (!animator_ || turnParameter.empty()) return;
    // A value of 0.5 gives the angles halfway between, each Euler component blended on its own.
    const float turn = Mathf::Clamp01(animator_->GetFloat(turnParameter));
    transform()->set_localEulerAngles(Vector3::Lerp(fromEuler, toEuler, turn));
}

void DemoLeverHandle::OnPropCompleted(Ref<GameObject> actor) {
    ++completions_;
    DebugLog::Log(gameObject()->name() + ": pulled all the way by " + (actor ? actor->name() : std::string("nobody")));
}

}  // namespace game
