/*
 * Feeds a humanoid controller the rope, the target and the action settings, and starts or ends its
 * rope action from trigger messages. Entering prepares the controller, staying offers a request
 * slot and starts the action once that request comes out on top, and leaving clears the end
 * markers. Middle zones branch off early and only engage the catch. The state of the action lives
 * in the controller; the zone itself keeps just its settings and the hide timer.
 */
#include "game/triggers/HumanoidActionZone.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/AlignZoneTrigger.h"

namespace game {

namespace {
// The push has to exceed this: 0.6 counts at the lower end and -0.6 at the upper end, while
// exactly 0.5 does not.
constexpr float kPushThreshold = 0.5f;
}  // namespace

void HumanoidActionZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("actionTarget", actionTarget);
    r.Field("actionStage", actionStage);
    r.Field("actionKind", actionKind);
    r.Field("rope", rope);
    r.Field("hideAfterStart", hideAfterStart);
    r.Field("noInputNeeded", noInputNeeded);
    r.Field("animatorFlag", animatorFlag);
    r.Field("actionOption", actionOption);
    r.Field("ignoreFacing", ignoreFacing);
    r.Field("stayActionFlag", stayActionFlag);
}

void HumanoidActionZone::Awake() {
    Super::Awake();
    if (!actionTarget) ResetDefaults();
    // Started even when there is nothing to hide; Update checks the object when the delay ends.
    hideTimer.Start();
}

void HumanoidActionZone::ResetDefaults() {
    const Ref<GameObject> child = GameObject::Create(AlignZoneTrigger::kTargetName);
    child->transform()->SetParent(transform(), false);
    child->transform()->set_localPosition(Vector3::zero);
    actionTarget = child->transform();
}

void HumanoidActionZone::Update() {
    Super::Update();
    if (!hideTimer.IsRunning() || !hideTimer.HasElapsed(kHideDelay)) return;
    // Stopping the timer makes the hiding happen once, so an object shown again later is left
    // alone.
    hideTimer.Stop();
    if (hideAfterStart) hideAfterStart->SetActive(false);
}

Ref<HumanoidAnimController> HumanoidActionZone::Humanoid(const Ref<Collider>& collider) const {
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    return c ? c.As<HumanoidAnimController>() : nullptr;
}

const char* HumanoidActionZone::EndBool() const {
    return actionKind != kLowerEnd ? HumanoidAnimController::kZoneEntryCParameter
                                   : HumanoidAnimController::kZoneEntryBParameter;
}

// The anchor, target and flag are set first, so they are in place when the action is engaged.
void HumanoidActionZone::Engage(HumanoidAnimController& h) {
    h.set_ActionAnchor(rope);
    h.set_ActionTarget(actionTarget);
    h.SetActionAnimatorFlag(animatorFlag);
    h.EngageAction();
}

// Facing the filter's way raises the end's entry bool, unless ignoreFacing is set. In the other
// cases only the exit marker is set, A for the upper end and B for the lower.
void HumanoidActionZone::AtEndInAction(HumanoidAnimController& h, bool facing) {
    if (!ignoreFacing && facing) {
        h.SetBool(EndBool(), true);
        return;
    }
    if (actionKind == kUpperEnd)
        h.set_ActionExitA(true);
    else
        h.set_ActionExitB(true);
}

void HumanoidActionZone::OnAcceptedEnter(const Ref<Collider>& collider) {
    // The base handler may lead to this zone being destroyed, so no member is touched until the
    // handle has been checked.
    const Ref<HumanoidActionZone> alive(this);
    Super::OnAcceptedEnter(collider);
    if (!alive) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h) return;
    h->set_ActionBody(alive);
    const bool facing = Accepts(h.get());
    if (actionKind == kMiddle) {
        if (actionStage == 1 && facing && !h->IsInAction()) Engage(*h);
        return;
    }
    h->set_ActionAnchor(rope);
    h->set_ActionTarget(actionTarget);
    h->set_ActionParamA(facingMode);
    h->set_ActionParamB(actionKind);
    h->set_ActionParamC(actionStage);
    // Only a character who is already on the rope and marked ready is sent off here; one who is on
    // it but not ready gets the settings and nothing more.
    if (h->IsInAction() && h->get_ActionReady()) {
        if (actionStage == 0)
            h->SetBool(HumanoidAnimController::kZoneEntryAParameter, true);
        else
            AtEndInAction(*h, facing);
        return;
    }
    if (!h->IsInAction()) h->set_ActionOption(actionOption);
}

void HumanoidActionZone::OnAcceptedStay(const Ref<Collider>& collider) {
    const Ref<HumanoidActionZone> alive(this);
    Super::OnAcceptedStay(collider);
    if (!alive) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h) return;
    h->set_ActionFlagE(stayActionFlag);
    const bool facing = Accepts(h.get());
    if (actionKind == kMiddle) {
        // Stricter than on entry: a catch during the stay also needs FlagM set and ActionFlagD
        // clear.
        if (actionStage == 1 && facing && !h->IsInAction() && h->get_FlagM() && !h->get_ActionFlagD()) Engage(*h);
        return;
    }
    // May be null; then only noInputNeeded can start the action or have the slot offered.
    IPlayableCharacter* source = h->get_InputProvider();
    if (!h->IsInAction()) {
        h->set_ActionOption(actionOption);
        if (noInputNeeded || (source != nullptr && source->IsTopAction(kRopeSlot))) {
            // The request is used up here, so the same one does not start the action again on the
            // next step.
            h->SetActionSlot(kRopeSlot, false);
            if (actionStage == 0) {
                if (facing) h->StartAction(true, false, noInputNeeded);
                return;
            }
            if (actionStage != 1) return;
            if (actionKind != kLowerEnd) {
                // At the upper end a facing character is passed over unless facingMode is 2. The
                // lower end does not ask about facing.
                if (facingMode != 2 && facing) return;
                h->StartAction(false, false, noInputNeeded);
            } else {
                h->StartAction(false, true, noInputNeeded);
            }
            return;
        }
    } else if (actionStage == 1 && h->get_ActionReady()) {
        AtEndInAction(*h, facing);
    }
    // Withdrawn on each step that gets this far and offered again below only if the conditions
    // still hold. The offer made in one step is what IsTopAction can find in a later one.
    h->SetActionSlot(kRopeSlot, false);
    h->set_ActionTarget(actionTarget);
    h->set_ActionAnchor(rope);
    h->SetActionAnimatorFlag(animatorFlag);
    const float v = source != nullptr ? source->GetMoveY() : 0.0f;
    const bool wish = (source != nullptr && source->IsInteractHeld()) || (actionKind == kLowerEnd && v > kPushThreshold) ||
                      (actionKind == kUpperEnd && v < -kPushThreshold);
    if (h->IsInAction() || !(wish || noInputNeeded) || !actionTarget) return;
    const Ref<Transform> self = h->transform();
    const Vector3 to = (actionTarget->position() - self->position()).normalized();
    // Offered only with the target in the front half: straight ahead gives 1, exactly to the side
    // gives 0 and no offer.
    if (Vector3::Dot(self->forward(), to) > 0.0f) h->SetActionSlot(kRopeSlot, true);
}

void HumanoidActionZone::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<HumanoidActionZone> alive(this);
    Super::OnAcceptedExit(collider);
    if (!alive) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h || actionKind == kMiddle) return;
    h->SetBool(EndBool(), false);
    h->set_ActionOption(false);
    h->set_ActionExitA(false);
    h->set_ActionExitB(false);
    // Leaving an end zone while on the rope marks her ready, which is what lets the next end she
    // reaches send her off.
    if (h->IsInAction()) h->SetActionReady(true);
}

}  // namespace game
