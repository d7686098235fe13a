/*
 * Carries out effects that place, re-parent, attach, show or hide, destroy and scale an object
 * when their graph node runs. Init turns the serialised references into resolved ones, kept in
 * members with a trailing underscore, and must run before Execute, which works on those and
 * completes the node with Fire(true). When the object to act on is missing, Execute returns
 * without firing, so the node does not complete there. Where an effect has value inputs,
 * RegisterCallbacks binds them and DispatchValues lets them change the fields just before these
 * are read. A fade and a timed scale outlast Execute: the first completes in the morpher's event
 * handler, the second in OnUpdate or Abort.
 */
#include "game/ces/effects/CES2PlacementEffects.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/ces/CES2References.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/SetupFault.h"
#include "game/core/Singleton.h"
#include "game/core/VelocityTracker.h"
#include "game/core/DebugLog.h"
#include "game/fx/timeofday/MaterialCurveAnimator.h"
#include "game/state/ZoneActivity.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

namespace {

// An empty object gives an empty transform, so a missing container ends up as an empty parent
// instead of a null access.
Ref<Transform> TransformOf(const Ref<GameObject>& go) { return go ? go->transform() : Ref<Transform>(); }

// One of the game manager's two containers (A holds objects, B characters); without a game
// manager, a set-up fault of the effect, and none.
Ref<GameObject> Container(const Component& effect, bool objects) {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    if (!manager) {
        SetupFault::Report(effect, "no game manager to hold the object");
        return Ref<GameObject>();
    }
    return objects ? manager->get_ContainerA() : manager->get_ContainerB();
}

// The game object of the node's character; nothing for index 0 or an absent character.
Ref<GameObject> CharacterOf(const CES2Object* node) {
    return node->CharacterId != 0 ? CharacterLookup::GetCharacter(node->CharacterId) : Ref<GameObject>();
}

// A null node counts as not active, so the fade handler and IsRunning need no null check of their
// own.
bool IsActiveNode(const CES2Effect* node) { return node && node->get_Fired() && !node->IsCompletedOrDelaying(); }

}  // namespace

// ---- 16 ----

void CES2PlaceCharacterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("destinationCharacter", destinationCharacter);
    r.Field("destination", destination);
    r.Field("rotate", rotate);
    r.Field("position", position);
    r.Field("eulerAngles", eulerAngles);
    r.Field("local", local);
}

// Lists the transforms alone: destinationCharacter is an id, not a reference, and is looked up in
// Init.
void CES2PlaceCharacterEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "destination", destination);
}

void CES2PlaceCharacterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, target_, target);
    // A character id takes precedence over the serialised destination. If that character is absent
    // at the first Init, destination_ stays empty and Execute falls back to `position`.
    if (destinationCharacter != 0) {
        // An absent character keeps the destination it had.
        if (Ref<GameObject> c = CharacterLookup::GetCharacter(destinationCharacter)) destination_ = c->transform();
    } else {
        destination_ = destination;
    }
    // Copies of the fields as they stand at Init. ApplyValue gets such a base beside the live
    // field, so an input has a fixed value to work from as well as the current one.
    positionBase_ = position;
    anglesBase_ = eulerAngles;
}

void CES2PlaceCharacterEffect::RegisterCallbacks() {
    // A callback carries a single float, so each vector is split into three inputs; the axis index
    // 0, 1 or 2 passed on to OnPosition and OnAngle is x, y or z.
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"PositionX", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnPositionX)});
    callbacks.push_back({"PositionY", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnPositionY)});
    callbacks.push_back({"PositionZ", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnPositionZ)});
    callbacks.push_back({"AngleX", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnAngleX)});
    callbacks.push_back({"AngleY", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnAngleY)});
    callbacks.push_back({"AngleZ", CES2CallbackHandler::Bind(this, &CES2PlaceCharacterEffect::OnAngleZ)});
}

void CES2PlaceCharacterEffect::OnPosition(int axis, float v, CES2ValueOperation op) {
    // The test is on the serialised destination, not the resolved one. `position` is in any case
    // read by Execute just when destination_ is empty.
    if (!destination) Node->ApplyValue(position[axis], op, positionBase_[axis], v);
}

void CES2PlaceCharacterEffect::OnAngle(int axis, float v, CES2ValueOperation op) {
    if (!destination && rotate) Node->ApplyValue(eulerAngles[axis], op, anglesBase_[axis], v);
}

void CES2PlaceCharacterEffect::Execute() {
    if (!target_) return;
    // Has to come before `position` and `eulerAngles` are read below, or the move would use the
    // values from before the inputs.
    Node->DispatchValues();
    const Vector3 p = destination_ ? destination_->position() : position;
    // With `local`, the same numbers count from the target's parent: (5, 0, 2) under an unrotated,
    // unscaled parent at (10, 0, 0) puts the target at (15, 0, 2) in the world.
    if (local) target_->set_localPosition(p);
    else target_->set_position(p);
    // The rotation is always a world rotation, with `local` too.
    if (rotate) {
        if (destination_) target_->set_rotation(destination_->rotation());
        else target_->set_eulerAngles(eulerAngles);
    }
    // These steps follow the move because they record where the character stands now; done
    // earlier, they would keep the old height and position. Either component may be missing, and
    // its step is then skipped.
    if (Node->CharacterId != 0) {
        // A placed character starts from rest at its new height, and its measured velocity
        // does not take the jump for speed.
        if (Ref<CharacterAnimBase> controller = target_->GetComponent<CharacterAnimBase>()) {
            controller->SetVerticalSpeed(0.0f);
            controller->SetHorizontalSpeed(0.0f);
            controller->CachePositionY2();
        }
        if (Ref<VelocityTracker> tracker = target_->GetComponent<VelocityTracker>()) tracker->Sample();
    }
    Node->Fire(true);
}

// ---- 32 ----

void CES2SetParentEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("parentKind", parentKind);
    r.Field("parent", parent);
}

void CES2SetParentEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "parent", parent);
}

void CES2SetParentEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, target_, target);
    ResolveParent();
}

// The two container kinds overwrite parent_ even with an empty result, so a missing game manager
// clears it, whereas an absent girl or fox leaves it untouched. Called from Init, and again from
// Execute while there is no parent.
void CES2SetParentEffect::ResolveParent() {
    switch (parentKind) {
        case CES2ParentKind::ObjectRoot:
            parent_ = TransformOf(Container(*this, true));
            break;
        case CES2ParentKind::CharacterRoot:
            parent_ = TransformOf(Container(*this, false));
            break;
        case CES2ParentKind::Girl:
        case CES2ParentKind::Fox: {
            // An absent character keeps the parent resolved before.
            const int id = parentKind == CES2ParentKind::Girl ? CharacterId::Girl : CharacterId::Fox;
            if (Ref<GameObject> c = CharacterLookup::GetCharacterObject(id)) parent_ = c->transform();
            break;
        }
        default: parent_ = parent; break;
    }
}

void CES2SetParentEffect::Execute() {
    if (!target_) return;
    // A second try for a character or container that was not there at Init. If it is still
    // missing, the target goes under no parent and becomes a root object.
    if (!parent_) ResolveParent();
    target_->SetParent(parent_, true);
    Node->Fire(true);
}

// ---- 33 ----

void CES2AttachObjectEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("holder", holder);
    r.Field("attachment", attachment);
    r.Field("attach", attach);
}

void CES2AttachObjectEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "holder", holder);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "attachment", attachment);
}

void CES2AttachObjectEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The holder alone goes through the node's target resolution; the attachment is used as
    // serialised.
    CES2ResolveTarget(node, holder_, holder);
}

void CES2AttachObjectEffect::Execute() {
    if (!holder_ || !attachment) return;
    // Applies to detaching as much as to attaching. Unlike a missing reference, which returns
    // silently above, an inactive one is logged with the node's description.
    if (!ZoneActivity::IsComponentActiveInZone(holder_) || !ZoneActivity::IsComponentActiveInZone(attachment)) {
        DebugLog::Log("Attach effect " + Node->DescribeForErrors() + ": holder or attachment is not active in its zone");
        return;
    }
    if (attach) attachment->AttachTo(holder_);
    else attachment->Detach();
    Node->Fire(true);
}

// ---- 3 ----

void CES2SetActiveEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetObject", targetObject);
    r.Field("activate", activate);
    r.Field("fade", fade);
}

void CES2SetActiveEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "targetObject", targetObject);
}

void CES2SetActiveEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // For a character node the serialised object is no fallback: an absent character leaves
    // resolvedObject_ empty and Execute does nothing.
    resolvedObject_ = node->CharacterId != 0 ? CharacterOf(node) : targetObject;
    if (!targetObject) return;
    // The fade is the serialised object's, also for a character. Attaching replaces the
    // handler of the earlier Init, so a graph begun again hears each fade once.
    morpher_ = targetObject->GetComponent<TimedAlphaMorpher>();
    subscription_.Attach(morpher_, &TimedAlphaMorpher::Ended,
                         CES2LiveHandler<TimedAlphaMorpherHandler>(this, &CES2SetActiveEffect::OnFadeEvent));
    // A character that is not there has no motors or animator to look up.
    motors_.clear();
    curveAnimator_ = Ref<MaterialCurveAnimator>();
    if (!resolvedObject_) return;
    motors_ = resolvedObject_->GetComponentsInChildren<CharacterMotor>(false);
    curveAnimator_ = resolvedObject_->GetComponent<MaterialCurveAnimator>();
}

void CES2SetActiveEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    subscription_.Detach();
}

// Both callers raise this before their SetActive call takes the object away.
void CES2SetActiveEffect::AnnounceHidden() {
    EventManager::Raise(GameEventId::TriggerSender, targetObject);
}

void CES2SetActiveEffect::Execute() {
    if (!resolvedObject_) return;
    // Just the immediate hide gives the motors their parent back, and it does so before the object
    // is deactivated. A motor may have gone since Init, hence the check on each reference.
    if (!activate && !fade)
        for (const Ref<CharacterMotor>& motor : motors_)
            if (motor) motor->RestoreParent();
    if (curveAnimator_) curveAnimator_->Refresh();
    // Without a morpher a requested fade falls through to the immediate change below, which
    // completes the node at once.
    if (fade && morpher_) {
        if (activate) {
            // Activated before the fade starts, since a fade-in on an inactive object would show
            // nothing.
            if (!resolvedObject_->activeSelf()) resolvedObject_->SetActive(true);
            morpher_->FadeIn();
        } else {
            morpher_->FadeOut();
        }
        // Leaves the node unfired on purpose of the fade: OnFadeEvent completes it later.
        return;
    }
    // Tested ahead of SetActive, while the object still has its old state, and skipped when
    // showing.
    if (!activate && ZoneActivity::IsGameObjectActiveInZone(resolvedObject_)) AnnounceHidden();
    resolvedObject_->SetActive(activate);
    Node->Fire(true);
}

void CES2SetActiveEffect::OnFadeEvent(TimedAlphaMorpher* sender, const TimedAlphaMorpherEventArgs& args) {
    const bool ours = morpher_ && sender == morpher_.get();
    // Does not ask whether the node is still active, so a fade-out that ends late still hides the
    // object. The activeSelf test keeps an object that is already hidden from being announced
    // again. Hiding comes before the Fire below, so whatever the completed node sets off finds the
    // object inactive.
    if (ours && !activate && !args.WasFadingIn && args.Completed && targetObject && targetObject->activeSelf()) {
        AnnounceHidden();
        targetObject->SetActive(false);
    }
    if (!ours || !IsActiveNode(Node)) return;
    // A fade reversed the other way (the start report of the opposite direction) is not ours.
    if (activate == args.WasFadingIn) Node->Fire(true);
}

// ---- 57 ----

void CES2DestroyObjectEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetObject", targetObject);
}

void CES2DestroyObjectEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "targetObject", targetObject);
}

void CES2DestroyObjectEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The same choice as in the set-active effect: a character node destroys the character's
    // object, and one absent at Init leaves nothing to destroy and the node unfired.
    resolvedObject_ = node->CharacterId != 0 ? CharacterOf(node) : targetObject;
}

void CES2DestroyObjectEffect::Execute() {
    if (!resolvedObject_) return;
    // The object lives on until the end of the frame, so the node can still fire after this call.
    Object::Destroy(resolvedObject_);
    Node->Fire(true);
}

// ---- 60 ----

void CES2ScaleToBoundsEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("targetScale", targetScale);
    r.Field("curve", curve);
    r.Field("duration", duration);
    r.Field("endMode", endMode);
    r.Field("anchor", anchor);
}

void CES2ScaleToBoundsEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2ScaleToBoundsEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    run_.Reset();
    CES2ResolveTarget(node, target_, target);
    if (target_) {
        // The start scale is taken here, not when the run starts: a scale change made between Init
        // and Execute is not the one the run begins from.
        startScale_ = target_->localScale();
        boundsSize_ = Vector3::zero;
        // The collider's bounds win over the renderer's. With neither, both sizes stay zero, and
        // Correct then moves the object by nothing.
        if (Ref<Collider> collider = target_->GetComponent<Collider>()) boundsSize_ = collider->bounds().size();
        else if (Ref<Renderer> renderer = target_->GetComponent<Renderer>()) boundsSize_ = renderer->bounds().size();
        targetBoundsSize_ = Vector3::zero;
        for (int a = 0; a < 3; ++a)
            if (targetScale[a] == 0.0f || startScale_[a] == 0.0f) return;
        // Bounds grow in proportion to the scale on each axis: 4 units wide at scale 2, with a
        // target scale of 3, gives 4 * 3 / 2 = 6.
        for (int a = 0; a < 3; ++a) targetBoundsSize_[a] = boundsSize_[a] * targetScale[a] / startScale_[a];
    }
    scaleBase_ = targetScale;
    durationBase_ = duration;
}

void CES2ScaleToBoundsEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"ScaleX", CES2CallbackHandler::Bind(this, &CES2ScaleToBoundsEffect::OnScaleX)});
    callbacks.push_back({"ScaleY", CES2CallbackHandler::Bind(this, &CES2ScaleToBoundsEffect::OnScaleY)});
    callbacks.push_back({"ScaleZ", CES2CallbackHandler::Bind(this, &CES2ScaleToBoundsEffect::OnScaleZ)});
    callbacks.push_back({kDurationInput, CES2CallbackHandler::Bind(this, &CES2ScaleToBoundsEffect::OnDuration)});
    callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2ScaleToBoundsEffect::OnProgress)});
}

void CES2ScaleToBoundsEffect::OnProgress(float v, CES2ValueOperation op) {
    Node->ApplyValueMapped(ProgressValue, op, v);
    run_.timer.Stop();
}

void CES2ScaleToBoundsEffect::Execute() {
    Node->DispatchValues();
    // Read after DispatchValues, because the duration input may just have changed it. A positive
    // duration starts the timer and leaves the rest to OnUpdate; zero or less sets the scale and
    // completes here.
    if (duration > 0.0f) {
        run_.timer.Start();
        return;
    }
    if (!target_) return;
    target_->set_localScale(targetScale);
    Node->Fire(true);
}

void CES2ScaleToBoundsEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!target_) return;
    // A bound progress drives the run; the timer has no say then.
    if (!HasProgressLink) ProgressValue = run_.Share(duration);
    // Comes after the timer's share is written, so a bound progress can replace it, and before the
    // curve and targetScale are read, so inputs can steer the scale while the run goes on.
    Node->DispatchValues();
    const float c = curve.Evaluate(ProgressValue);
    // Taken before the new scale is set, since Correct needs the difference that this step alone
    // makes.
    const Vector3 oldScale = target_->localScale();
    // A run back swaps the ends instead of turning the share round: from 1 to 3 with c = 0.25, the
    // forward run gives 1.5 and the run back 2.5.
    const Vector3 newScale =
        run_.reversing ? Vector3::Lerp(targetScale, startScale_, c) : Vector3::Lerp(startScale_, targetScale, c);
    target_->set_localScale(newScale);
    Correct(oldScale, newScale);
    // Advanced last, so the step that ends the run has its scale and position applied before the
    // node fires.
    switch (run_.Advance(duration, endMode)) {
        case CES2TimedRun::Step::Finished: Node->Fire(true); break;
        // Back to the start scale where it stands: the position is not put back.
        case CES2TimedRun::Step::Restarted: target_->set_localScale(startScale_); break;
        default: break;
    }
}

void CES2ScaleToBoundsEffect::Correct(const Vector3& oldScale, const Vector3& newScale) {
    // The share of the whole change along x that this step made, signed toward the target
    // scale: it adds up to 1 over a run toward the target and to -1 over a run back, so the
    // anchored corner stays for shrinking objects and reversed runs too. Equal start and
    // target x scales give no share: the position stays.
    const float span = targetScale.x - startScale_.x;
    if (span == 0.0f) return;
    // The x share serves the other axes too, because Lerp moves them all by the same c. With a
    // start of 1, a target of 3 and bounds growing from 2 to 6, a step from 1 to 1.5 gives f =
    // 0.25 and a shift of 4 * 0.25 * 0.5 = 0.5. The width has grown by 1, half of it on each side
    // of the centre, so moving by 0.5 holds one edge still.
    const float f = (newScale.x - oldScale.x) / span;
    const Vector3 shift = (targetBoundsSize_ - boundsSize_) * f * 0.5f;
    Vector3 p = target_->position();
    // The object moves away from the corner that stays: right and up for the lower left, left and
    // down for the upper right. When shrinking, the shift is negative and the directions turn
    // round by themselves. Depth is not corrected, and Centre sets no position.
    switch (anchor) {
        case CES2ScaleAnchor::LowerLeft: p += Vector3(shift.x, shift.y, 0.0f); break;
        case CES2ScaleAnchor::LowerRight: p += Vector3(-shift.x, shift.y, 0.0f); break;
        case CES2ScaleAnchor::UpperLeft: p += Vector3(shift.x, -shift.y, 0.0f); break;
        case CES2ScaleAnchor::UpperRight: p -= Vector3(shift.x, shift.y, 0.0f); break;
        default: return;
    }
    target_->set_position(p);
}

// The scale stays at the step reached; firing completes the node so the graph can go on.
void CES2ScaleToBoundsEffect::Abort() {
    run_.timer.Stop();
    Node->Fire(true);
}

// Without a positive duration this is false even while the node is active, as there is no timed
// run to report.
bool CES2ScaleToBoundsEffect::IsRunning() const { return IsActiveNode(Node) && duration > 0.0f; }

float CES2ScaleToBoundsEffect::GetProgress() const { return run_.Progress(duration); }

namespace {
// The constant exists for its initialiser, which registers the classes during static
// initialisation. A new effect class in these sources has to be added to the list.
const bool registered = CES2RegisterClasses<CES2PlaceCharacterEffect, CES2SetParentEffect, CES2AttachObjectEffect,
                                             CES2SetActiveEffect, CES2DestroyObjectEffect, CES2ScaleToBoundsEffect>(
    CES2Family::Effect);
}  // namespace

}  // namespace game
