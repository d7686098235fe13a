/*
 * Switches off or quiets what lies too far from the camera's view and brings it back when it comes
 * near. A scan sorts the collected transforms into three lists: whole objects to deactivate, rigid
 * bodies to make kinematic and character entries whose components are disabled one by one. Each
 * list has a parallel list of radii measured at the scan. CullAround then compares planar distance
 * less radius with the view's reach. The scan waits until the girl character exists and is
 * repeated when she is replaced. Handlers run by a switch may call back in or destroy the culler,
 * hence the busy mark and the self handles.
 */
#include "game/level/culling/DistanceActivationCuller.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Joint.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/level/culling/ActivationVolume.h"
#include "game/core/DebugLog.h"
#include "game/level/LookAtController.h"
#include "game/presentation/camera/CameraFrustumHelper.h"
#include "game/state/ZoneActivity.h"

namespace game {

namespace {

template <class T>
bool Has(const GameObject& go) {
    return go.GetComponent<T>().IsSet();
}

// Depth is left out: the points (0, 0, 0) and (3, 4, 50) are 5 apart here.
float PlanarDistance(const Vector3& p, const Vector3& centre) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Two empty handles do not count as the same object, so a character that was not found matches
// nothing.
bool Is(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a && b && a.get() == b.get(); }

// Depth first, m's descendants (not m).
template <class F>
void ForEachDescendant(const Transform& t, F& visit) {
    for (Transform* child : t.children_()) {
        visit(*child);
        ForEachDescendant(*child, visit);
    }
}

void SetEnabledIfSet(const Ref<Behaviour>& slot, bool on) {
    if (slot) slot->set_enabled(on);
}

}  // namespace

// Marks the culler busy for one pass; the culler may die during it, so the mark is cleared
// through a handle.
struct DistanceActivationCuller::PassGuard {
    Ref<DistanceActivationCuller> self;
    explicit PassGuard(DistanceActivationCuller* culler) : self(culler) { culler->inPass_ = true; }
    ~PassGuard() {
        if (self) self.get()->inPass_ = false;
    }
    // Not copyable, because the destructor of a copy would clear the busy mark while the pass is
    // still running.
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;
};

void DistanceActivationCuller::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("margin", margin);
    r.Field("verbose", verbose);
    r.Method("DeactivateStep", &DistanceActivationCuller::DeactivateStep);
}

void DistanceActivationCuller::Awake() {
    scanModeVariable_ = std::make_unique<ConsoleVariable>(kScanModeVariable, 0, 0);
    rangeVariable_ = std::make_unique<ConsoleVariable>(kRangeVariable, 0, 0);
}

void DistanceActivationCuller::Start() { ApplyConsoleRange(); }

void DistanceActivationCuller::ApplyConsoleRange() {
    if (!rangeVariable_) return;
    const int range = rangeVariable_->get_IntValue();
    // Values below 1 keep the margin set on the component: 25 makes it 25, 0 changes nothing.
    if (range >= 1) margin = static_cast<float>(range);
}

// --- collection ---

std::vector<Ref<Transform>> DistanceActivationCuller::CollectObjects() {
    std::vector<Ref<Transform>> roots;
    // Many transforms share a root. The set lets each root through once, while the vector keeps
    // them in the order they were first met, so no hierarchy is listed twice.
    std::unordered_set<Ref<Transform>> seen;
    for (const Ref<Transform>& t : Object::FindObjectsOfType<Transform>()) {
        const Ref<Transform> root = t->root();
        if (seen.insert(root).second) roots.push_back(root);
    }
    std::vector<Ref<Transform>> list;
    for (const Ref<Transform>& root : roots) CollectHierarchy(root, list);
    return list;
}

std::vector<Ref<Transform>> HierarchyActivationCuller::CollectObjects() {
    std::vector<Ref<Transform>> list;
    CollectHierarchy(transform(), list);
    return list;
}

// Lists parents before their children. Each early return comes before the recursion, so an object
// that is inactive in its zone, excluded by a marker or owned by another hierarchy culler takes
// its whole subtree out of the list.
void DistanceActivationCuller::CollectHierarchy(const Ref<Transform>& t, std::vector<Ref<Transform>>& list) {
    const Ref<GameObject> go = t->gameObject();
    if (!ZoneActivity::IsActiveInZone(go)) return;
    const Ref<HierarchyActivationCuller> owner = go->GetComponent<HierarchyActivationCuller>();
    if (owner && owner.get() != this) return;  // that subtree is another culler's
    if (Has<CullingExclusionMarker>(*go)) return;
    list.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) CollectHierarchy(t->GetChild(i), list);
}

// --- the scan ---

bool DistanceActivationCuller::EnsureScanned() {
    if (inPass_) return scanned_ && girl_;  // asked from inside a pass: no scan now
    PassGuard guard(this);
    return EnsureScannedInPass();
}

// The caller must already hold the busy mark. Returns true when the lists can be used, and false
// when there is no girl yet or the culler died on the way.
bool DistanceActivationCuller::EnsureScannedInPass() {
    const Ref<DistanceActivationCuller> self(this);
    if (!girl_) {
        girl_ = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        if (!girl_) return false;
        // A girl found anew, at first or after the old one was destroyed, makes an earlier scan
        // stale.
        scanned_ = false;
    } else if (scanned_) {
        return true;
    }
    scanned_ = true;
    Scan();
    if (!self) return false;
    // Every whole object starts switched off after a scan; the passes that follow switch on those
    // within reach, a slice at a time.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Ref<Transform> t = objects_[i];
        if (!t || !t->gameObject()->activeSelf()) continue;
        t->gameObject()->SetActive(false);
        if (!self) return false;
    }
    return true;
}

void DistanceActivationCuller::Scan() {
    const Ref<DistanceActivationCuller> self(this);
    // The collection finds active objects only: what the last scan switched off comes back first.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Ref<Transform> t = objects_[i];
        if (!t || t->gameObject()->activeSelf()) continue;
        t->gameObject()->SetActive(true);
        if (!self) return;
    }
    layerA_ = LayerMask::NameToLayer(kLayerA);
    layerB_ = LayerMask::NameToLayer(kLayerB);
    girl_ = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    fox_ = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    // A type that is not registered leaves a null here, which HasNamedKind reads as not present.
    for (int k = 0; k < 7; ++k) namedKinds_[k] = TypeRegistry::Find(kNamedKinds[k]);

    // The new lists are built aside and moved in together, so that index i in a list and in its
    // radii list keep meaning the same object.
    std::vector<Ref<Transform>> objects;
    std::vector<float> objectRadii;
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<float> bodyRadii;
    std::vector<std::shared_ptr<CullingEntry>> entries;
    std::vector<float> entryRadii;
    for (const Ref<Transform>& m : CollectObjects()) {
        if (!m) continue;
        const bool byName = scanModeVariable_ && scanModeVariable_->get_IntValue() >= 1;
        switch (Classify(m, byName)) {
            case Outcome::Entry:
                entries.push_back(MakeEntry(m));
                entryRadii.push_back(MeasureRadius(m));
                break;
            case Outcome::WholeObject:
                objects.push_back(m);
                objectRadii.push_back(MeasureRadius(m));
                break;
            case Outcome::Body:
                bodies.push_back(m->gameObject()->GetComponent<Rigidbody>());
                bodyRadii.push_back(MeasureRadius(m));
                break;
            case Outcome::None: break;
        }
    }
    objects_ = std::move(objects);
    objectRadii_ = std::move(objectRadii);
    bodies_ = std::move(bodies);
    bodyRadii_ = std::move(bodyRadii);
    entries_ = std::move(entries);
    entryRadii_ = std::move(entryRadii);
    nextIndex_ = 0;
}

bool DistanceActivationCuller::HasNamedKind(const GameObject& go, int kind) const {
    // Kinds are counted from 1: kind 1 is namedKinds_[0] and kind 7 is namedKinds_[6].
    const TypeInfo* type = namedKinds_[kind - 1];
    return type != nullptr && go.GetComponent(*type).IsSet();
}

// The order of the tests decides: a character entry first, then a whole object, then a body. An
// object refused as a whole object, for example because of a joint, can still be listed as a body.
DistanceActivationCuller::Outcome DistanceActivationCuller::Classify(const Ref<Transform>& m, bool byName) const {
    const GameObject& go = *m->gameObject();
    const bool isCharacter = Is(m->gameObject(), girl_) || Is(m->gameObject(), fox_);
    if (!byName && (Has<CharacterMotor>(go) || Has<BaseAI>(go)) && !isCharacter) return Outcome::Entry;

    // The test for a non-negative index keeps a layer name that was not found from matching.
    bool whole = go.layer() == layerA_ && layerA_ >= 0;
    if (byName) {
        // In this mode the marker does not count on layer B unless the object also has kind 1.
        whole = whole || (Has<DistanceCullingMarker>(go) && (go.layer() != layerB_ || HasNamedKind(go, 1)));
        for (int k = 2; k <= 6 && !whole; ++k) whole = HasNamedKind(go, k);
        whole = whole || go.name() == kCulledName;
    } else {
        whole = whole || Has<DistanceCullingMarker>(go) || Has<ParticleSystem>(go) || Has<Animation>(go);
    }
    if (whole) {
        for (const char* veto : kVetoNames) whole = whole && go.name() != veto;
    }
    if (whole) {
        // Things that run the level or hold it together stay on: node graphs, cameras, volumes,
        // the registry, jointed bodies, and characters with everything they carry.
        bool excluded = Has<CauseAndEffectSystem>(go) || Has<Camera>(go) || Has<ActivationVolume>(go) ||
                        Has<CullingRegistry>(go) || Has<Joint>(go);
        if (byName) {
            excluded = excluded || Has<CharacterMotor>(go);
        } else {
            // This walk starts at the object itself, whereas the group walk below starts at its
            // parent: a group's own object can still be culled whole, but nothing beneath it can.
            for (Transform* t = m.get(); t != nullptr && !excluded; t = t->parentPtr_())
                excluded = Has<CharacterMotor>(*t->owner_());
        }
        bool grouped = false;
        for (Transform* t = m->parentPtr_(); t != nullptr && !grouped; t = t->parentPtr_())
            grouped = Has<DistanceCullingGroup>(*t->owner_());
        if (!excluded && !grouped) return Outcome::WholeObject;
    }
    const bool bodyMarked = byName ? HasNamedKind(go, 7) : Has<DistanceCullingBodyMarker>(go);
    if (bodyMarked && go.GetComponent<Rigidbody>()) return Outcome::Body;
    return Outcome::None;
}

std::shared_ptr<CullingEntry> DistanceActivationCuller::MakeEntry(const Ref<Transform>& m) const {
    const Ref<GameObject> go = m->gameObject();
    const Ref<CullingOptions> options = go->GetComponent<CullingOptions>();
    auto entry = std::make_shared<CullingEntry>();
    entry->transform = m;
    entry->a = GetComponentUnlessExcluded<Animator>(go, options);
    entry->b = GetComponentUnlessExcluded<CharacterMotor>(go, options);
    entry->c = GetComponentUnlessExcluded<VelocityTracker>(go, options);
    entry->d = GetComponentUnlessExcluded<LookAtController>(go, options);
    entry->e = GetComponentUnlessExcluded<BasicAnimation>(go, options);
    entry->f = GetComponentUnlessExcluded<AudioSource>(go, options);
    entry->g = GetComponentUnlessExcluded<Animation>(go, options);
    // Without options the renderers are managed. With options they are left alone unless
    // cullRenderers is set, which is off by default.
    if (!options || options->CullRenderers()) go->GetComponentsInChildren<Renderer>(true, entry->renderers);
    entry->ai = GetComponentUnlessExcluded<BaseAI>(go, options);
    return entry;
}

// Gives the distance from the object's position to the farther of the box's min and max corners.
// With the position at the origin, min (-1, -1, 0) and max (3, 4, 0) the radius is 5. No renderer,
// or a box with extents of 0.1 or less, gives 0, and the object is then treated as a point.
float DistanceActivationCuller::MeasureRadius(const Ref<Transform>& m) {
    const Ref<Renderer> first = m->gameObject()->GetComponentInChildren<Renderer>(true);
    if (!first) return 0.0f;
    Bounds bounds = first->bounds();
    auto grow = [&bounds](const Transform& t) {
        const Ref<Renderer> renderer = t.owner_()->GetComponent<Renderer>();
        if (!renderer) return;
        const Bounds added = renderer->bounds();
        // An empty box still has a centre, and taking it in could stretch the result towards a
        // place where nothing is drawn.
        if (added.extents.sqrMagnitude() <= 0.0f) return;
        bounds.Encapsulate(added.min());
        bounds.Encapsulate(added.max());
    };
    ForEachDescendant(*m, grow);
    if (bounds.extents.magnitude() <= 0.1f) return 0.0f;
    const Vector3 position = m->position();
    return std::max((bounds.min() - position).magnitude(), (bounds.max() - position).magnitude());
}

// --- the passes ---

float DistanceActivationCuller::ReachOf(const Bounds& viewBox) const {
    const Vector3 size = viewBox.size();
    // Half the diagonal of the view box in the plane, plus the margin: a view 16 wide and 12 high
    // with a margin of 5 reaches sqrt(36 + 64) + 5 = 15.
    return std::sqrt(size.y * 0.5f * size.y * 0.5f + size.x * 0.5f * size.x * 0.5f) + margin;
}

void DistanceActivationCuller::UpdateCulling() {
    const Ref<DistanceActivationCuller> self(this);
    // The guard inside EnsureScanned is gone once it returns, so CullAround below can start a pass
    // of its own.
    if (!EnsureScanned() || !self) return;
    // Without a main camera there is no view to measure from: the objects stay as they are.
    const Ref<Camera> camera = Camera::main();
    if (!camera || !girl_) return;
    CullAround(CameraFrustumHelper::ComputeViewBounds(camera, girl_->transform(), kViewDepth));
}

void DistanceActivationCuller::CullAround(const Bounds& viewBox) {
    if (inPass_) return;
    PassGuard guard(this);
    const Ref<DistanceActivationCuller>& self = guard.self;
    if (!EnsureScannedInPass() || !self) return;
    const float reach = ReachOf(viewBox);
    const Vector3 centre = viewBox.center;
    const int n = static_cast<int>(objects_.size());
    // Rounded up to a quarter, so four passes cover the list: 10 objects go as 3, 3, 3 and 1.
    // Bodies and entries are gone through in full on every pass.
    if (!PassObjects((n + 3) / 4, centre, reach, false)) return;

    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const Ref<Rigidbody> body = bodies_[i];
        if (!body) continue;
        const bool near = PlanarDistance(body->transform()->position(), centre) - bodyRadii_[i] < reach;
        // A near body should be dynamic and a far one kinematic, so differing values mean the body
        // is already right.
        if (body->isKinematic() != near) continue;
        body->set_isKinematic(!near);
        Report(near ? "dynamic" : "kinematic", body);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Held here, so the entry outlives a culler that a handler destroys.
        const std::shared_ptr<CullingEntry> entry = entries_[i];
        if (!entry->transform) continue;
        SetEntryEnabled(*entry, PlanarDistance(entry->transform->position(), centre) - entryRadii_[i] < reach);
        if (!self) return;
    }
}

// Switches things off whatever their distance, without scanning first. Objects go a tenth at a
// time, rounded up, so the call has to be repeated to reach them all: 25 objects go 3 per call and
// need 9 calls. Bodies and entries are all handled in each call.
void DistanceActivationCuller::DeactivateStep() {
    if (inPass_) return;
    PassGuard guard(this);
    const Ref<DistanceActivationCuller>& self = guard.self;
    const int n = static_cast<int>(objects_.size());
    if (!PassObjects((n + 9) / 10, Vector3::zero, 0.0f, true)) return;
    for (const Ref<Rigidbody>& body : bodies_)
        if (body && !body->isKinematic()) body->set_isKinematic(true);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::shared_ptr<CullingEntry> entry = entries_[i];
        SetEntryEnabled(*entry, false);
        if (!self) return;
    }
}

// Handles one slice of the objects and remembers where the next begins; CullAround and
// DeactivateStep share that position. Returns false when a handler destroyed the culler, after
// which the caller must not touch its members.
bool DistanceActivationCuller::PassObjects(int step, const Vector3& centre, float reach, bool switchOffOnly) {
    const Ref<DistanceActivationCuller> self(this);
    const int n = static_cast<int>(objects_.size());
    const int start = nextIndex_ < n ? nextIndex_ : 0;
    const int end = std::min(start + step, n);
    // A slice stops at the end of the list instead of wrapping. With 10 objects and a step of 3
    // the slices start at 0, 3, 6 and 9; the last holds one object and the next start is 0.
    nextIndex_ = start + step < n ? start + step : 0;
    for (int i = start; i < end; ++i) {
        const Ref<Transform> t = objects_[static_cast<std::size_t>(i)];
        if (!t) continue;
        const Ref<GameObject> go = t->gameObject();
        const bool on =
            !switchOffOnly && PlanarDistance(t->position(), centre) - objectRadii_[static_cast<std::size_t>(i)] < reach;
        if (go->activeSelf() == on) continue;
        go->SetActive(on);
        if (!self) return false;
        Report(on ? "activated" : "deactivated", go);
    }
    return true;
}

void DistanceActivationCuller::SetEntryEnabled(CullingEntry& entry, bool on) {
    if (!entry.transform) return;
    SetEnabledIfSet(entry.b, on);
    SetEnabledIfSet(entry.d, on);
    // Switching off has two ways. With no AI, or one in its free state, the BasicAnimation is
    // disabled and the AI is left alone. In another state the AI is disabled and the
    // BasicAnimation keeps running.
    if (on || !entry.ai || entry.ai->IsInState(kNpcFreeState)) {
        SetEnabledIfSet(entry.e, on);
        // The AI a switch-off disabled comes back with its character.
        if (on && entry.aiDisabledByCuller) {
            entry.aiDisabledByCuller = false;
            if (entry.ai && !entry.ai->enabled()) entry.ai->set_enabled(true);
        }
    } else {
        // The AI stops instead, so the controller can finish what it is doing.
        if (entry.ai->enabled()) {
            entry.ai->set_enabled(false);
            entry.aiDisabledByCuller = true;
        }
    }
    SetEnabledIfSet(entry.c, on);
    SetEnabledIfSet(entry.a, on);
    SetEnabledIfSet(entry.f, on);
    SetEnabledIfSet(entry.g, on);
    for (const Ref<Renderer>& renderer : entry.renderers)
        if (renderer) renderer->set_enabled(on);
}

void DistanceActivationCuller::Report(const char* change, const Ref<Object>& subject) const {
    if (!verbose) return;
    // The subject may have been destroyed by the handlers of the change being reported, in which
    // case a question mark stands for its name.
    DebugLog::Log(std::string("DistanceActivationCuller: ") + change + " " + (subject ? subject->name() : "?"));
}

}  // namespace game
