#include "game/triggers/AlignZoneTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"

namespace game {

namespace {
// The input's push that asks for the climb at an end.
constexpr float kPushThreshold = 0.5f;

float Vertical(HumanoidAnimController& h) {
    IPlayableCharacter* source = h.get_InputProvider();
    return source != nullptr ? source->GetMoveY() : 0.0f;
}
}  // namespace

void AlignZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alignTarget", alignTarget);
    r.Field("zoneRole", zoneRole);
    r.Field("alignOptionA", alignOptionA);
    r.Field("alignOptionB", alignOptionB);
    r.Field("alignOptionC", alignOptionC);
    r.Field("attachParent", attachParent);
    r.Field("attachWhileAligning", attachWhileAligning);
    r.Field("skipFacingCheck", skipFacingCheck);
}

void AlignZoneTrigger::Awake() {
    Super::Awake();
    if (!alignTarget) ResetDefaults();
}

void AlignZoneTrigger::ResetDefaults() {
    const Ref<GameObject> child = GameObject::Create(kTargetName);
    child->transform()->SetParent(transform(), false);
    child->transform()->set_localPosition(Vector3::zero);
    alignTarget = child->transform();
}

float AlignZoneTrigger::FacingDot(const Ref<Transform>& character) const {
    if (!alignTarget || !character) return 0.0f;
    const Vector3 to = (alignTarget->position() - character->position()).normalized();
    return Vector3::Dot(character->forward(), to);
}

bool AlignZoneTrigger::Facing(const HumanoidAnimController& h) const { return FacingDot(h.transform()) > 0.0f; }

float AlignZoneTrigger::Top() const {
    const Ref<Collider> volume = GetComponent<Collider>();
    return volume ? volume->bounds().max().y : transform()->position().y;
}

void AlignZoneTrigger::Update() {
    Super::Update();
    const Ref<Collider> volume = GetComponent<Collider>();
    if (!volume || !alignTarget || alignTarget->parent() != transform()) return;
    const bool was = targetOutside;
    targetOutside = !volume->bounds().Contains(alignTarget->position());
    // On only in the frame the target moves from outside the bounds to inside.
    enteredPulse = enteredPulse ? (!was && targetOutside) : (was && !targetOutside);
}

Ref<HumanoidAnimController> AlignZoneTrigger::Humanoid(const Ref<Collider>& collider) const {
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    return c ? c.As<HumanoidAnimController>() : nullptr;
}

void AlignZoneTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<AlignZoneTrigger> alive(this);
    Super::OnAcceptedEnter(collider);
    if (!alive) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h) return;
    h->set_AlignTrigger(alive);
    h->set_AlignOptionA(alignOptionA);
    h->set_AlignOptionB(alignOptionB);
    if (zoneRole == kLowerEnd) h->set_AlignLowerLimit(alignTarget);
    if (zoneRole == kUpperEnd) {
        h->set_AlignUpperLimit(alignTarget);
        enteredPulse = false;
    }
    const Ref<CharacterMotor> motor = h->get_Motor();
    if (zoneRole == kEngageZone) {
        // Climbing into it (down from a top she got on from): its target is the climb's line.
        if (h->IsAligning()) {
            h->SetAlignTargetUnlessLocked(alignTarget);
            return;
        }
        if (!h->airborneFlag || !Accepts(h.get()) || !(skipFacingCheck || Facing(*h))) return;
        h->SetAlignTargetUnlessLocked(alignTarget);
        h->EngageAlign(Top());
        if (attachParent && motor) motor->SetConnectedBody(attachParent);
        return;
    }
    const bool upper = zoneRole == kUpperEnd;
    if (h->IsAligning()) {
        if (!h->get_AlignReady()) return;
        if (!h->get_AlignTargetLocked()) h->SetAlignTargetUnlessLocked(alignTarget);
        if (targetOutside) {
            // The end goes on beyond the volume: climbing simply may not pass it.
            if (upper)
                h->set_AlignExitUp(true);
            else
                h->set_AlignExitDown(true);
            return;
        }
        GetOff(*h, upper);
        return;
    }
    // From above: a character standing on (or landing at) the top gets onto the structure.
    if (!upper || targetOutside) return;
    if (!Accepts(h.get()) || !Facing(*h) || !(h->airborneFlag || h->get_StateFlagB())) return;
    h->BeginAlign();
    h->SetAlignTargetUnlessLocked(alignTarget);
    h->set_AlignTargetLocked(true);
    if (motor) motor->set_GravityScaleOverride(-1.0f);
    h->SetBool(HumanoidAnimController::kAlignEnteredTopParameter, true);
}

void AlignZoneTrigger::GetOff(HumanoidAnimController& h, bool upper) {
    h.SetBool(upper ? HumanoidAnimController::kAlignEnteredTopParameter : HumanoidAnimController::kAlignEnteredBottomParameter,
              true);
    h.Ground().DetachFromPlatform();
    // A climb taken from something she rode (a raft) kept her under it past its volume.
    const Ref<CharacterMotor> motor = h.get_Motor();
    if (motor && !motor->get_StartParent().SameHandle(h.transform()->parent())) motor->AttachToParent(nullptr);
}

void AlignZoneTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    const Ref<AlignZoneTrigger> alive(this);
    Super::OnAcceptedStay(collider);
    if (!alive) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h) return;
    const Ref<CharacterMotor> motor = h->get_Motor();
    if (attachWhileAligning && zoneRole == kEngageZone && h->IsAligning() && attachParent && motor &&
        !motor->get_IsParented())
        motor->SetConnectedBody(attachParent);
    h->set_AlignOptionB(alignOptionB);
    if (zoneRole == kEngageZone) {
        if (h->IsAligning() || h->get_AlignFlagC() || !Accepts(h.get())) return;
        if (!h->airborneFlag && !h->get_StateFlagB()) return;
        if (!skipFacingCheck && !Facing(*h)) return;
        h->SetAlignTargetUnlessLocked(alignTarget);
        h->EngageAlign(Top());
        return;
    }
    StayAtEnd(*h);
}

void AlignZoneTrigger::StayAtEnd(HumanoidAnimController& h) {
    const bool lower = zoneRole == kLowerEnd;
    // An end she meets riding something that carries her any way round (a raft's deck) may
    // take her whichever way she faces.
    const bool facing = skipFacingCheck || Facing(h);
    // The way onto the structure from this end is the way its filter accepts at the bottom and
    // the other way at the top.
    const bool towardStructure = lower == Accepts(&h);
    const float v = Vertical(h);
    IPlayableCharacter* source = h.get_InputProvider();
    const bool inTransition = h.IsInTransition(0);
    if (!inTransition && facing && source != nullptr && source->IsTopAction(kClimbSlot)) {
        h.SetActionSlot(kClimbSlot, false);
        if (towardStructure) {
            h.SetAlignDirection(lower);
            const Ref<CharacterMotor> motor = h.get_Motor();
            if (attachParent && motor) motor->SetConnectedBody(attachParent);
            return;
        }
    }
    h.SetActionSlot(kClimbSlot, false);
    // While she climbs, the zone she entered last holds her to its target: an upper end she got
    // on from stays behind the engage zone she climbed down into.
    const Ref<AlignZoneTrigger> current = h.get_AlignTrigger();
    if (!h.IsAligning() || !current || current.get() == this) h.SetAlignTargetUnlessLocked(alignTarget);
    if (!inTransition && !h.IsAligning() && !h.IsAlignTimerRunning()) {
        GirlAnimController* girl = dynamic_cast<GirlAnimController*>(&h);
        if (!facing) {
            if (girl != nullptr) girl->SetSidePoints(false);
            return;
        }
        // On a segment interact holds the segment (a raft's push), not the climb.
        const bool alternative = source != nullptr && source->IsInteractHeld() && !h.get_CurrentTraversal();
        if (alternative || (lower && v > kPushThreshold) || (!lower && v < -kPushThreshold)) {
            h.SetActionSlot(kClimbSlot, true);
            if (girl != nullptr) girl->SetSidePoints(false);
            return;
        }
        if (towardStructure && girl != nullptr) girl->SetSidePoints(true);
        return;
    }
    if (!h.IsAligning()) return;
    if (lower) {
        h.set_AlignExitDown(true);
        return;
    }
    h.set_AlignExitUp(!enteredPulse);
    if (v > kPushThreshold && enteredPulse) {
        h.SetBool(HumanoidAnimController::kAlignUpParameter, true);
        return;
    }
    // Got on from above and climbed back up without ever leaving this end: no entering (nor the
    // readiness leaving it gives) will take her off here, and the exit holds her, so pushing up
    // takes her off as climbing in does.
    if (v > kPushThreshold && !targetOutside && !inTransition) {
        if (!h.get_AlignTargetLocked()) h.SetAlignTargetUnlessLocked(alignTarget);
        GetOff(h, true);
    }
}

void AlignZoneTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<AlignZoneTrigger> alive(this);
    Super::OnAcceptedExit(collider);
    if (!alive || zoneRole == kEngageZone) return;
    const Ref<HumanoidAnimController> h = Humanoid(collider);
    if (!h || !h->IsAligning()) return;
    h->SetAlignReady(true);
    h->set_AlignExitUp(false);
    h->set_AlignExitDown(false);
}

}  // namespace game
