// The trigger types register themselves from their headers; this unit links them into the game
// and holds the base's filter and handlers.
#include "game/triggers/TriggerBase.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/math/LayerMask.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "game/ai/BaseAI.h"
#include "game/ai/PairedPropNpcAI.h"
#include "game/ai/PropNpcAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GeometryMath.h"
#include "game/core/DebugGraph.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/ZoneActivity.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/MotorSettingTrigger.h"

namespace game {

namespace {
constexpr const char* kFilterBlock = "TriggerBase.Filter";
}  // namespace

void TriggerBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shape", shape);
    r.Field("gizmoColor", gizmoColor);
    r.Field("trackOccupants", trackOccupants);
    r.Field("options", options);
    r.Field("target", target);
    r.Field("targetId", targetId);
    r.Field("linkedVolumes", linkedVolumes);
}

void TriggerBase::ResetDefaults() {
    // An unknown layer name gives a negative number; the object then keeps the layer it has.
    if (const int layer = LayerMask::NameToLayer(kTriggerLayerName); layer >= 0) gameObject()->set_layer(layer);
    shape = kBox;
    gameObject()->AddComponent<BoxCollider>()->set_isTrigger(true);
}

void TriggerBase::Awake() {
    ResolveCollider();
    occupants.clear();
}

void TriggerBase::ResolveCollider() {
    // A collider already on the object is used as it is, and its trigger flag is not touched. Only
    // one made below is switched to a trigger.
    if (!volumeCollider) volumeCollider = GetComponent<Collider>();
    if (volumeCollider) return;
    switch (shape) {
        case kBox: volumeCollider = gameObject()->AddComponent<BoxCollider>(); break;
        case kSphere: volumeCollider = gameObject()->AddComponent<SphereCollider>(); break;
        case kCapsule: volumeCollider = gameObject()->AddComponent<CapsuleCollider>(); break;
        default: return;
    }
    volumeCollider->set_isTrigger(true);
}

void TriggerBase::Update() {
    // The filter compares against cachedTarget, not target. AcceptTarget therefore matches nothing
    // until an Update has made this copy, and a later change of target does not reach the filter.
    if (!cachedTarget.IsSet() && (options & kAcceptTarget)) cachedTarget = target;
}

// ---- filtering -----------------------------------------------------------------------------

bool TriggerBase::TagCheck(const Ref<Collider>& collider) {
    if (!collider) {
        // Cleared so that Raise and AddOccupant, which read this member, cannot act on the object
        // of an earlier message.
        other = nullptr;
        return false;
    }
    other = collider->transform();
    return true;
}

// Sets the member `other` through TagCheck as a side effect, and the message handlers rely on it.
// Contains is false while trackOccupants is off, so such a volume puts every stay message through
// the full filter.
bool TriggerBase::Filter(const Ref<Collider>& collider, bool isStay) {
    DebugDraw::BeginProfileBlock(kFilterBlock);
    bool accepted = false;
    if (TagCheck(collider)) {
        // An object accepted on entry stays accepted while it stays, whatever the filter says now.
        accepted = (isStay && Contains(collider->gameObject())) || FilterTransform(other);
    }
    DebugDraw::EndProfileBlock();
    return accepted;
}

bool TriggerBase::CharacterFilter(const Ref<Transform>& t) const {
    if (!t) return false;
    const Ref<GameObject> object = t->gameObject();
    // Decides alone, ahead of the accept bits: with options 0x820 (ExcludeLayer and AcceptGirl)
    // the girl is refused if she is on the excluded layer, and any object off it passes.
    if (options & kExcludeLayer) return object->layer() != LayerMask::NameToLayer(kExcludedLayerName);
    // The collider must sit on the character's own object; one on a child object does not match.
    auto isCharacter = [&](int id) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        return character && character == object;
    };
    auto has = [&](int bit) { return (options & bit) != 0; };
    using O = TriggerOptions;
    // From here on a failed test falls through to the next, so the bits combine as alternatives
    // and their order does not change the result.
    if (has(O::AcceptTarget) && cachedTarget && cachedTarget == t) return true;
    if (has(O::AcceptGirl) && isCharacter(CharacterId::Girl)) return true;
    if (has(O::AcceptFox) && isCharacter(CharacterId::Fox)) return true;
    if (has(O::AcceptPropNpcAI) && object->GetComponent<PropNpcAI>()) return true;
    if (has(O::AcceptCharacterInteractionAI) && object->GetComponent<CharacterInteractionAI>()) return true;
    if (has(O::AcceptSixStateCreatureAI) && object->GetComponent<SixStateCreatureAI>()) return true;
    if (has(O::AcceptAnimalCreatureAI) && object->GetComponent<AnimalCreatureAI>()) return true;
    if (has(O::AcceptPairedPropNpcAI) && object->GetComponent<PairedPropNpcAI>()) return true;
    if (has(O::AcceptCompanionAI) && object->GetComponent<CompanionAI>()) return true;
    if (has(O::AcceptNodeSeekerAI) && object->GetComponent<NodeSeekerAI>()) return true;
    if (has(O::AcceptAnimalAI) && object->GetComponent<AnimalAI>()) return true;
    if (has(O::AcceptBaseAI) && object->GetComponent<BaseAI>()) return true;
    if (has(O::AcceptAudioListener) && object->GetComponent<AudioListener>()) return true;
    if (has(O::AcceptVolumeListener) && (object->GetComponent<VolumeDrivenMover>() || object->GetComponent<RopeBodyLink>()))
        return true;
    if (has(O::AcceptDragBody) && object->GetComponent<HeightDragBody>()) return true;
    return false;
}

bool TriggerBase::FilterGameObject(const Ref<GameObject>& object) const {
    return object && CharacterFilter(object->transform());
}

void TriggerBase::IgnoreRejected(const Ref<Collider>& collider) {
    const Ref<Collider> own = GetComponent<Collider>();
    if (!own || !collider) return;
    // While either side is inactive in its zone the pair is left alone, so a later message can
    // still put the collider through the filter.
    if (!ZoneActivity::IsGameObjectActiveInZone(gameObject()) || !ZoneActivity::IsComponentActiveInZone(collider)) return;
    Physics::IgnoreCollision(collider, own);
}

// ---- trigger messages ----------------------------------------------------------------------

void TriggerBase::Raise(int entered) {
    // Leaves early without listeners, which also spares the animation lookup.
    if (!Triggered.IsSet() || !other) return;
    int facing = 0;
    if (const Ref<BasicAnimation> animation = other->GetComponent<BasicAnimation>()) facing = animation->get_FacingLeft();
    // Lives on the stack for this one call; handlers must copy what they want to keep.
    TriggerEventArgs args(other, entered, facing);
    Triggered(this, &args);
}

bool TriggerBase::Admit(const Ref<Collider>& collider, bool isStay) {
    // Rewritten by every message, so get_Rejected tells only about the latest one.
    rejected = !Filter(collider, isStay);
    if (rejected) IgnoreRejected(collider);
    return !rejected;
}

void TriggerBase::OnTriggerEnter(Ref<Collider> collider) {
    if (!Admit(collider, false)) {
        OnRefusedEnter(collider);
        return;
    }
    // A handle to this volume that tests false once a Triggered listener has destroyed it; without
    // it the hook call below could run on a dead object.
    const Ref<TriggerBase> self(this);
    // Listed before the event, so a listener that asks for the occupants already finds the new
    // one.
    AddOccupant();
    Raise(1);
    if (self) OnAcceptedEnter(collider);
}

void TriggerBase::OnTriggerStay(Ref<Collider> collider) {
    if (!Admit(collider, true)) {
        OnRefusedStay(collider);
        return;
    }
    // Catches objects whose entry was not recorded, for example because tracking was switched on
    // while they were inside. Repeats add nothing, and Triggered is not raised for a stay.
    AddOccupant();
    OnAcceptedStay(collider);
}

void TriggerBase::OnTriggerExit(Ref<Collider> collider) {
    // A refused exit leaves the object listed and reports nothing.
    if (!Admit(collider, false)) {
        OnRefusedExit(collider);
        return;
    }
    // Needed from here because RemoveOccupant is virtual and Raise runs listeners; either may end
    // this volume.
    const Ref<TriggerBase> self(this);
    // Taken off the list before the event, so listeners see the count without the leaving object.
    if (trackOccupants && other) RemoveOccupant(other->gameObject());
    if (self) Raise(0);
    if (self) OnAcceptedExit(collider);
}

void TriggerBase::OnDisable() {
    // A listener's fault must not keep the occupants inside.
    try {
        EventManager::Raise(GameEventId::TriggerSender, gameObject());
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    // Without the bus the occupants still leave: a volume switched off must not keep them.
    if (trackOccupants) {
        // Exit handlers may destroy, move or switch off anything, this volume included.
        const Ref<TriggerBase> self(this);
        // A copy is required because each exit erases from occupants, which would invalidate
        // iterators into it.
        const std::vector<Ref<GameObject>> leaving = occupants;
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
            if (!self) return;
            if (!*it) continue;
            const Ref<Collider> collider = (*it)->GetComponent<Collider>();
            // The virtual handler runs in full, filter included. An object it refuses, or one
            // without a collider, gets no exit report and is dropped only by the clear below.
            if (collider) OnTriggerExit(collider);
        }
    }
    occupants.clear();
}

// ---- occupants -----------------------------------------------------------------------------

void TriggerBase::AddOccupant() {
    if (!trackOccupants || !other) return;
    const Ref<GameObject> object = other->gameObject();
    // The search keeps each object listed once and in order of arrival, which OnDisable relies on
    // when it walks backwards. Its cost grows with the number of occupants.
    if (std::find(occupants.begin(), occupants.end(), object) == occupants.end()) occupants.push_back(object);
}

bool TriggerBase::IsOccupant(const Ref<GameObject>& object) const {
    return trackOccupants && std::find(occupants.begin(), occupants.end(), object) != occupants.end();
}

bool TriggerBase::Contains(const Ref<GameObject>& object) const { return IsOccupant(object); }

bool TriggerBase::ContainsWithLinked(const Ref<GameObject>& object) const {
    if (!trackOccupants) return false;
    if (Contains(object)) return true;
    // Asks each linked volume for its own list only, not for its links, so two volumes linked to
    // each other do not recurse. A linked volume that is not tracking answers false.
    for (const Ref<TriggerBase>& linked : linkedVolumes)
        if (linked && linked->Contains(object)) return true;
    return false;
}

int TriggerBase::GetOccupantCountWithLinked() const {
    int count = OccupantCount();
    if (!trackOccupants) return count;
    // A plain sum: an object inside both volumes counts twice, so lists of 2 and 3 give 5 even
    // when they share one object.
    for (const Ref<TriggerBase>& linked : linkedVolumes)
        if (linked) count += linked->OccupantCount();
    return count;
}

void TriggerBase::RemoveOccupant(const Ref<GameObject>& object) {
    if (!trackOccupants) return;
    const auto it = std::find(occupants.begin(), occupants.end(), object);
    // An object that is not listed is ignored, so removing it twice does no harm.
    if (it != occupants.end()) occupants.erase(it);
}

void TriggerBase::RemoveDestroyedOccupants() {
    // A handle whose object has been destroyed tests false, and that is what is erased here. No
    // exit is raised for these entries.
    std::erase_if(occupants, [](const Ref<GameObject>& o) { return !o; });
}

// ---- bounds --------------------------------------------------------------------------------

bool TriggerBase::VolumeBounds(Bounds& bounds) const {
    // The fallback serves queries made before Awake has resolved the collider. It only looks one
    // up and never creates one.
    const Ref<Collider> volume = volumeCollider ? volumeCollider : GetComponent<Collider>();
    if (!volume) return false;
    bounds = volume->bounds();
    return true;
}

namespace {
// (value - low) / extent; 0 across a flat extent rather than a non-finite value.
float Across(float value, float low, float extent) { return extent > 0.0f ? (value - low) / extent : 0.0f; }
}  // namespace

// Not clamped: for bounds from 2 to 6, x = 3 gives 0.25 and x = 7 gives 1.25. Callers that need 0
// to 1 must limit it themselves.
float TriggerBase::GetProgress(float x) const {
    Bounds b;
    return VolumeBounds(b) ? Across(x, b.min().x, b.size().x) : 0.0f;
}

float TriggerBase::GetProgressY(float y) const {
    Bounds b;
    return VolumeBounds(b) ? Across(y, b.min().y, b.size().y) : 0.0f;
}

// Uses the object of the latest message, at its current position, so with several objects inside
// the answer may switch between them.
float TriggerBase::GetOtherProgress() const { return other ? GetProgress(other->position().x) : 0.0f; }

float TriggerBase::GetXAtProgress(float t) const {
    Bounds b;
    return VolumeBounds(b) ? b.center.x + (t - 0.5f) * b.size().x : 0.0f;
}

Vector2 TriggerBase::GetSize2D() const {
    Bounds b;
    return VolumeBounds(b) ? Vector2(b.size().x, b.size().y) : Vector2::zero;
}

Vector3 TriggerBase::GetBoundsMin() const {
    Bounds b;
    return VolumeBounds(b) ? b.min() : Vector3::zero;
}

Vector3 TriggerBase::GetBoundsMax() const {
    Bounds b;
    return VolumeBounds(b) ? b.max() : Vector3::zero;
}

bool TriggerBase::ContainsPoint(const Vector3& point) const {
    if (!volumeCollider) return false;
    const Vector3 origin = transform()->position();
    switch (shape) {
        case kBox: {
            // The cast depends on shape agreeing with the real collider; on a mismatch it yields
            // nothing and the point counts as outside. The same holds for the other two shapes.
            const Ref<BoxCollider> box = volumeCollider.As<BoxCollider>();
            return box && GeometryMath::IsPointInBox(point, origin + box->center(), box->size() * 0.5f);
        }
        case kSphere: {
            const Ref<SphereCollider> sphere = volumeCollider.As<SphereCollider>();
            // Compares squared lengths to avoid a root; a point exactly on the surface is outside.
            return sphere && (point - (origin + sphere->center())).sqrMagnitude() < sphere->radius() * sphere->radius();
        }
        case kCapsule: {
            const Ref<CapsuleCollider> capsule = volumeCollider.As<CapsuleCollider>();
            if (!capsule) return false;
            // Indexed by the capsule's direction, 0 for x, 1 for y and 2 for z; the clamp below
            // keeps a stray value from reading past the table.
            static const Vector3 kAxes[3] = {Vector3::right, Vector3::up, Vector3::forward};
            const Vector3 base = origin + capsule->center();
            // Half the length of the segment between the centres of the two end caps: height 2 and
            // radius 0.5 give 0.5. Every point within the radius of that segment is in the
            // capsule.
            const float d = capsule->height() * 0.5f - capsule->radius();
            const Vector3 axis = transform()->InverseTransformDirection(kAxes[std::clamp(capsule->direction(), 0, 2)]);
            return GeometryMath::IsPointNearSegment(point, base + axis * d, base - axis * d, capsule->radius());
        }
        default: return false;
    }
}

// ---- gizmos --------------------------------------------------------------------------------

void TriggerBase::DrawShape(const Color& color) const {
    const Ref<Collider> collider = GetComponent<Collider>();
    if (!collider) return;
    // Centres and sizes below are in the object's local space, so this matrix gives the drawing
    // the object's position, rotation and scale.
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(color);
    if (shape == kBox) {
        if (const Ref<BoxCollider> box = collider.As<BoxCollider>()) Gizmos::DrawCube(box->center(), box->size());
    } else if (shape == kSphere) {
        if (const Ref<SphereCollider> sphere = collider.As<SphereCollider>()) Gizmos::DrawSphere(sphere->center(), sphere->radius());
    } else if (shape == kCapsule) {
        if (const Ref<CapsuleCollider> capsule = collider.As<CapsuleCollider>()) {
            const float r = capsule->radius();
            const float h = capsule->height();
            const int direction = std::clamp(capsule->direction(), 0, 2);
            Vector3 along = Vector3::zero;
            along[direction] = 1.0f;
            // The capsule is built from two end spheres and a box between them. With height 2 and
            // radius 0.5 the spheres sit 0.5 either side of the centre, and the box is 1 long and
            // 1 wide.
            Gizmos::DrawSphere(capsule->center() + along * (h * 0.5f - r), r);
            Gizmos::DrawSphere(capsule->center() - along * (h * 0.5f - r), r);
            Vector3 size(2.0f * r, 2.0f * r, 2.0f * r);
            size[direction] = h - 2.0f * r;
            Gizmos::DrawCube(capsule->center(), size);
        }
    }
    // The matrix is shared drawing state. Subclasses such as the push volume draw in world
    // coordinates after calling the base and depend on this reset.
    Gizmos::set_matrix(Matrix4x4::identity);
}

void TriggerBase::OnDrawGizmos() { DrawShape(gizmoColor); }

void TriggerBase::OnDrawGizmosSelected() { DrawShape(Color(1.0f, 1.0f, 1.0f, 0.6f)); }

// ---- the target by its unique id -----------------------------------------------------------

void TriggerBase::StoreTargetId() {
    if (!target) return;
    Ref<UniqueObjectId> id = target->GetComponent<UniqueObjectId>();
    if (!id) id = target->gameObject()->AddComponent<UniqueObjectId>();
    // An id that exists is kept, since other references may already hold it; only an empty one is
    // filled.
    if (id->get_Id().empty()) id->EnsureId();
    targetId = id->get_Id();
}

void TriggerBase::ResolveTargetFromId(bool force) {
    // Gives a set target its id first, so that a forced search has something to look for.
    if (target && targetId.empty()) StoreTargetId();
    if (target && !force) return;
    if (targetId.empty()) return;
    const Ref<GameObject> found = CheckpointRestoreClone::FindById(targetId);
    if (!found) {
        SetupFault::Report(*this, "TriggerBase: no object has the target id " + targetId);
        return;
    }
    if (const Ref<UniqueObjectId> id = found->GetComponent<UniqueObjectId>()) {
        // A discarded object still carries the id but is on its way out, so the current target
        // stays and a later call can find the replacement.
        if (id->get_IsDiscarded()) {
            DebugLog::Log("TriggerBase: the target of " + gameObject()->name() + " is being replaced");
            return;
        }
        if (id->get_IsTemplateCopy()) {
            DebugLog::Log("TriggerBase: the target of " + gameObject()->name() + " is a hidden template copy");
            return;
        }
    }
    // Reached only by an object that passed both checks above, or by one without a UniqueObjectId
    // component.
    target = found->transform();
}

}  // namespace game
