/*
 * Turns trigger messages into damage on an object's Health, and can hold bodies on joints while
 * they are inside. In the capture volumes, accepted enter and stay messages go to the virtual
 * DamageOnEnter and DamageOnStay, which derived classes override to swap or add records, and Hurt
 * delivers the result. Table records are looked up once in Awake and kept. Captures live in two
 * lists that have to change together, and a class-wide list of volume and object pairs drives the
 * crowd choice. The layered and kill volumes capture nothing and hurt on entry only.
 */
#include "game/triggers/HazardTriggers.h"

#include <algorithm>
#include <utility>

#include "engine/math/LayerMask.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GameRoot.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {

// Which accepted object is inside which crowd volume, for the class-wide count.
struct CrowdEntry {
    Ref<JointAttachByIdTrigger> volume;
    Ref<GameObject> object;
};

// A function-local static is built on first use, so the list exists whatever order the program's
// static objects are initialised in.
std::vector<CrowdEntry>& CrowdEntries() {
    static std::vector<CrowdEntry> entries;
    return entries;
}

// The value is not read; initialising it registers the hook that empties the pair list on the
// Reset phase, so no pairs carry over past it.
const bool crowdReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { CrowdEntries().clear(); });
    return true;
}();

}  // namespace

// ---- JointAttachTrigger ----

void JointAttachTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("captureBodies", captureBodies);
    r.Field("releaseDirection", releaseDirection);
    r.Field("capturedBodies", capturedBodies);
    r.Field("damageId", damageId);
}

// Also used by the other table-driven volumes here. A null result is a valid outcome: the damage
// steps check for it and then do nothing.
std::shared_ptr<DamageInfo> JointAttachTrigger::FindDamageInfo(int id) {
    if (id == RecordTable::InvalidId) return nullptr;
    const DamageInfoTableManager* table = GameRoot::Find<DamageInfoTableManager>();
    return table ? table->FindDamageInfo(id) : nullptr;
}

void JointAttachTrigger::Awake() {
    TriggerBase::Awake();
    primaryDamage = FindDamageInfo(damageId);
    // Starting from the current position limits the first Update's shift to the movement made
    // since Awake.
    lastPosition = transform()->position();
}

// Works in two passes: every held body is first shifted by the volume's own movement since the
// last frame, then the refused ones are tested against the volume's bounds.
void JointAttachTrigger::Update() {
    TriggerBase::Update();
    const Vector3 position = transform()->position();
    const Vector3 d = position - lastPosition;
    // Runs backwards so that erasing a dead body skips none: of three entries, erasing index 1
    // moves only index 2 down, and that one has already been shifted.
    for (int i = static_cast<int>(capturedBodies.size()) - 1; i >= 0; --i) {
        const Ref<Rigidbody> body = capturedBodies[i];
        if (!body) {
            capturedBodies.erase(capturedBodies.begin() + i);
            continue;
        }
        body->transform()->set_position(body->transform()->position() + d);
    }
    // Stored before the early return below, so a volume without a collider still carries its
    // bodies by one frame's movement at a time.
    lastPosition = position;
    // A refused body hears no exit: it is let go once it is out of the volume.
    Bounds own;
    if (!volumeCollider) return;
    own = volumeCollider->bounds();
    // A copy, because Release erases from captures_ and takes the body by reference. Looping over
    // the member would leave both the iterator and that reference pointing at an erased element.
    const std::vector<CapturedBody> watched = captures_;
    // Releasing a body can have effects outside this class, so the loop stops if the volume itself
    // has gone.
    const Ref<JointAttachTrigger> alive(this);
    for (const CapturedBody& c : watched) {
        if (!alive) return;
        // Accepted bodies are left to OnTriggerExit; only refused ones depend on this check.
        if (!c.refused || !c.body) continue;
        const Ref<Collider> collider = c.body->GetComponent<Collider>();
        // A refused body that no longer has a collider cannot be tested for overlap and is let go
        // as well.
        if (!collider || !collider->bounds().Intersects(own)) Release(c.body);
    }
}

void JointAttachTrigger::OnDisable() {
    TriggerBase::OnDisable();
    // The list is emptied before anything is destroyed, so code reached from Free finds no
    // captures left to free a second time.
    for (const CapturedBody& c : std::exchange(captures_, {})) Free(c);
    capturedBodies.clear();
}

// Searches the reflected list, not captures_, so a body that was set in the field counts as
// captured although it has no joint or anchor.
bool JointAttachTrigger::IsCaptured(const Ref<Rigidbody>& body) const {
    return std::find(capturedBodies.begin(), capturedBodies.end(), body) != capturedBodies.end();
}

// Skips colliders without a body, kinematic bodies and bodies already held, so a second enter
// message adds no second joint. Without a release direction the fault is reported, but the body is
// still jointed, with its velocity and gravity left as they were.
void JointAttachTrigger::CaptureBody(const Ref<Collider>& collider, bool refused) {
    const Ref<Rigidbody> body = collider->GetComponent<Rigidbody>();
    if (!body || body->isKinematic() || IsCaptured(body)) return;
    if (!releaseDirection) {
        SetupFault::Report(*this, "JointAttachTrigger without a release direction");
    } else {
        // The same small vector serves as velocity and as a one-time shift: with forward (0, 1, 0)
        // the body moves up 0.01 units at once and gets a speed of 0.01.
        const Vector3 v = releaseDirection->forward() * kCaptureNudge;
        body->set_velocity(v);
        body->set_useGravity(false);
        body->transform()->set_position(body->transform()->position() + v);
    }
    const Ref<GameObject> anchor = GameObject::Create(kAnchorName);
    anchor->transform()->SetParent(transform(), false);
    // Placed in world space after parenting and before the joint is connected, so the joint holds
    // the body where it now is and not at the volume's origin.
    anchor->transform()->set_position(body->transform()->position());
    anchor->transform()->set_localScale(Vector3::one);
    anchor->transform()->set_localRotation(Quaternion::identity);
    const Ref<Rigidbody> anchorBody = anchor->AddComponent<Rigidbody>();
    // Kinematic, so the anchor follows its parent volume and is not pulled away by the weight of
    // the body on the joint.
    anchorBody->set_isKinematic(true);
    anchorBody->set_useGravity(false);
    const Ref<FixedJoint> joint = body->gameObject()->AddComponent<FixedJoint>();
    joint->set_connectedBody(anchorBody);
    // Both lists get the body: this one is used for carrying and lookup, captures_ for what has to
    // be destroyed later.
    capturedBodies.push_back(body);
    captures_.push_back({body, joint, anchor, refused});
}

void JointAttachTrigger::Free(const CapturedBody& c) {
    if (c.joint) Object::Destroy(c.joint);
    if (c.anchor) Object::Destroy(c.anchor);
}

// Does nothing for a body that is not held, so a repeated release is harmless. A body with no
// entry in captures_ simply has no joint or anchor to remove.
void JointAttachTrigger::Release(const Ref<Rigidbody>& body) {
    const auto it = std::find(capturedBodies.begin(), capturedBodies.end(), body);
    if (it == capturedBodies.end()) return;
    capturedBodies.erase(it);
    const auto c = std::find_if(captures_.begin(), captures_.end(), [&](const CapturedBody& e) { return e.body == body; });
    if (c != captures_.end()) {
        Free(*c);
        captures_.erase(c);
    }
    // Cleared before the velocity and gravity are set, since neither moves a kinematic body.
    body->set_isKinematic(false);
    if (!releaseDirection) {
        // Gravity stays off: nothing says which way the body should fall.
        SetupFault::Report(*this, "JointAttachTrigger without a release direction");
        return;
    }
    // Sends the body against the direction it was nudged in on capture: with forward (0, 1, 0) it
    // leaves at (0, -0.6, 0).
    body->set_velocity(-releaseDirection->forward() * kReleaseSpeed);
    body->set_useGravity(true);
}

// The capture comes before the damage, so the body is already on its joint when Health reacts to
// the hit.
void JointAttachTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (captureBodies) CaptureBody(collider, false);
    DamageOnEnter(collider);
}

// Marks the capture as refused, which hands its release to Update, and deals no damage.
void JointAttachTrigger::OnRefusedEnter(const Ref<Collider>& collider) {
    if (captureBodies && collider) CaptureBody(collider, true);
}

void JointAttachTrigger::OnTriggerExit(Ref<Collider> collider) {
    // Exits are not filtered: whatever was captured is let go. A refused body's pair is ended
    // by the refusal itself, which reports an exit while the body is still inside: that one is
    // watched from Update instead.
    if (!captureBodies || !collider) return;
    const Ref<Rigidbody> body = collider->GetComponent<Rigidbody>();
    if (!body || !IsCaptured(body)) return;
    const auto c = std::find_if(captures_.begin(), captures_.end(), [&](const CapturedBody& e) { return e.body == body; });
    if (c != captures_.end() && c->refused) return;
    Release(body);
}

// The amount travels beside the record, so a per-step share can be dealt without changing the
// record, which is kept for later hits. Objects without a Health are passed over.
void JointAttachTrigger::Hurt(const Ref<Collider>& collider, const std::shared_ptr<DamageInfo>& record, float amount) {
    if (!record || !collider) return;
    if (const Ref<Health> health = collider->GetComponent<Health>()) health->TakeDamage(gameObject(), record, amount);
}

void JointAttachTrigger::DamageOnEnter(const Ref<Collider>& collider) {
    if (primaryDamage) Hurt(collider, primaryDamage, primaryDamage->get_Amount());
}

void JointAttachTrigger::DamageOnStay(const Ref<Collider>& collider) {
    // SecondValue is a rate per second: a value of 50 with a step of 0.02 seconds deals 1 per
    // step.
    if (primaryDamage) Hurt(collider, primaryDamage, primaryDamage->SecondValue * Time::fixedDeltaTime());
}

void JointAttachTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    if (!captureBodies || !releaseDirection) return;
    Gizmos::set_color(Color::red);
    // Shows the direction of the capture nudge; a released body goes the opposite way.
    Gizmos::DrawRay(releaseDirection->position(), releaseDirection->forward() * 5.0f);
}

// ---- JointAttachByIdTrigger ----

void JointAttachByIdTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("crowdDamageId", crowdDamageId);
}

void JointAttachByIdTrigger::Awake() {
    JointAttachTrigger::Awake();
    crowdDamage = FindDamageInfo(crowdDamageId);
}

// Dead entries are dropped first, so the count can dereference both handles. Entries of a disabled
// volume or an inactive object stay listed and are merely not counted. Pairs are counted, so one
// object inside two volumes adds two.
int JointAttachByIdTrigger::get_InsideCount() {
    auto& entries = CrowdEntries();
    std::erase_if(entries, [](const CrowdEntry& e) { return !e.volume || !e.object; });
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const CrowdEntry& e) {
        return e.volume->isActiveAndEnabled() && e.object->activeInHierarchy();
    }));
}

std::shared_ptr<DamageInfo> JointAttachByIdTrigger::ChooseDamage(const std::shared_ptr<DamageInfo>& primary,
                                                                 const std::shared_ptr<DamageInfo>& crowd) {
    // There is no fallback: with two or more inside and no crowd record the result is null and
    // nothing is dealt.
    return get_InsideCount() < 2 ? primary : crowd;
}

void JointAttachByIdTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<JointAttachByIdTrigger> self(this);
    // Damage is dealt before the object is listed, so it does not count itself. With one volume,
    // the second object to enter sees a count of 1 and takes the primary record, the third sees 2
    // and takes the crowd record. The hit may also remove this volume, hence the check that
    // follows.
    JointAttachTrigger::OnAcceptedEnter(collider);
    if (!self) return;
    const Ref<GameObject> object = collider->gameObject();
    auto& entries = CrowdEntries();
    // One entry per pair, because the exit removes only one and a duplicate would keep the count
    // too high.
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const CrowdEntry& e) { return e.volume.SameHandle(self) && e.object == object; });
    if (!listed) entries.push_back({self, object});
}

void JointAttachByIdTrigger::OnTriggerExit(Ref<Collider> collider) {
    const Ref<JointAttachByIdTrigger> self(this);
    JointAttachTrigger::OnTriggerExit(collider);
    if (!self || !collider) return;
    // Only an object that was counted in comes off, whatever the last filter result says.
    const Ref<GameObject> object = collider->gameObject();
    auto& entries = CrowdEntries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const CrowdEntry& e) { return e.volume.SameHandle(self) && e.object == object; });
    if (it != entries.end()) entries.erase(it);
}

// Replaces the base damage instead of adding to it, so one record at most is dealt per message.
void JointAttachByIdTrigger::DamageOnEnter(const Ref<Collider>& collider) {
    if (const auto record = ChooseDamage(primaryDamage, crowdDamage)) Hurt(collider, record, record->get_Amount());
}

void JointAttachByIdTrigger::DamageOnStay(const Ref<Collider>& collider) {
    if (const auto record = ChooseDamage(primaryDamage, crowdDamage))
        Hurt(collider, record, record->SecondValue * Time::fixedDeltaTime());
}

// ---- JointAttachTimedTrigger ----

void JointAttachTimedTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("extraDamageId", extraDamageId);
}

void JointAttachTimedTrigger::Awake() {
    JointAttachTrigger::Awake();
    extraDamage = FindDamageInfo(extraDamageId);
}

// The two records are independent: amounts of 10 and 5 reach Health as two separate calls, and
// either one is still dealt when the other is missing.
void JointAttachTimedTrigger::DamageOnEnter(const Ref<Collider>& collider) {
    JointAttachTrigger::DamageOnEnter(collider);
    if (extraDamage) Hurt(collider, extraDamage, extraDamage->get_Amount());
}

void JointAttachTimedTrigger::DamageOnStay(const Ref<Collider>& collider) {
    JointAttachTrigger::DamageOnStay(collider);
    if (extraDamage) Hurt(collider, extraDamage, extraDamage->SecondValue * Time::fixedDeltaTime());
}

// ---- LayeredChildTrigger ----

void LayeredChildTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("partner", partner);
    r.Field("damageId", damageId);
}

void LayeredChildTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    trackOccupants = true;
    gizmoColor = Color(0.8f, 0.2f, 0.0f, 0.7f);
    gameObject()->set_name(kVolumeName);
    const Ref<GameObject> child = GameObject::Create(kPartnerName);
    // NameToLayer gives -1 for an unknown name; the child then keeps its default layer.
    if (const int layer = LayerMask::NameToLayer(kTriggerLayerName); layer >= 0) child->set_layer(layer);
    // The partner becomes a sibling, not a child, so moving this volume afterwards does not move
    // it.
    child->transform()->SetParent(transform()->parent(), false);
    child->transform()->set_localPosition(transform()->position() + Vector3(0.0f, 2.0f, 0.0f));
    const Ref<LayeredChildTrigger> upper = child->AddComponent<LayeredChildTrigger>();
    upper->shape = kBox;
    upper->trackOccupants = true;
    upper->gizmoColor = gizmoColor;
    // Linked both ways so that either volume can be the second one entered and still find the
    // other.
    upper->partner = Ref<LayeredChildTrigger>(this);
    partner = upper;
}

void LayeredChildTrigger::Awake() {
    TriggerBase::Awake();
    // Only logged; the volume goes on to load its record as usual.
    if (partner.SameHandle(Ref<LayeredChildTrigger>(this)))
        DebugLog::Log("LayeredChildTrigger " + gameObject()->name() + " is its own partner");
    damage = JointAttachTrigger::FindDamageInfo(damageId);
}

// Reads the base class's `other`, not the unnamed parameter. The first of the two volumes entered
// finds its partner without the object and deals nothing; the second deals its own record.
void LayeredChildTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!other || !partner) return;
    const Ref<GameObject> object = other->gameObject();
    if (!partner->Contains(object) || !damage) return;
    if (const Ref<Health> health = object->GetComponent<Health>()) health->TakeDamage(gameObject(), damage, damage->get_Amount());
}

// ---- DamageTrigger ----

void DamageTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!other) return;
    const Ref<Health> health = other->GetComponent<Health>();
    if (!health) return;
    // A new record for each hit, so this volume needs no damage table and shares no record between
    // the objects it hits.
    auto record = std::make_shared<DamageInfo>(kRecordName);
    record->UsesFullAmount = true;
    record->Type = kDamageType;
    record->set_Amount(DamageInfo::kFullAmount);
    health->TakeDamage(gameObject(), record, DamageInfo::kFullAmount);
}

}  // namespace game
