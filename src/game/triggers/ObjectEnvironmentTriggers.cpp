/*
 * Turns trigger messages into changes on level objects, on the render settings and on a
 * character's health. An accepted enter, stay or exit, or a progress value, reaches the volume's
 * handler, which works on the references filled in through Reflect. The cloth volumes share one
 * list of counts, local to this code and emptied at the Reset phase; the other volumes keep their
 * state in their own fields. Object lists are copied before they are walked, because switching an
 * object can run code that changes the list. Overrides of the trigger base's Awake, Update and
 * ResetDefaults call the base first and then add their own work.
 */
#include "game/triggers/ObjectEnvironmentTriggers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/Health.h"
#include "game/core/DestroyAfterTime.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/SetupFault.h"
#include "game/core/Singleton.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/fx/EffectHelpers.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/level/water/ShaderWaveFollower.h"
#include "game/level/water/TraversalSegment.h"

namespace game {

namespace {

// How many cloth volumes hold each object awake, over all of them.
std::vector<std::pair<Ref<GameObject>, int>>& ClothCounts() {
    // Built on the first call, so the reset hook and the volumes find it constructed whatever the
    // order of static initialisation.
    static std::vector<std::pair<Ref<GameObject>, int>> counts;
    return counts;
}

// The constant exists to run its initialiser once at program start, which registers the hook.
// Without the clearing, a count left above 0 would survive a reset, and the next first entry would
// take it to 2 or more and wake nothing.
const bool clothReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { ClothCounts().clear(); });
    return true;
}();

// The pointer leads into the vector, so it is good only until the next FindCount or SetCount,
// either of which may erase or append entries. Null means that no volume has counted the object.
std::pair<Ref<GameObject>, int>* FindCount(const Ref<GameObject>& object) {
    auto& counts = ClothCounts();
    // Entries of destroyed objects go: their slot could be reused.
    std::erase_if(counts, [](const auto& e) { return !e.first; });
    const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == object; });
    return it == counts.end() ? nullptr : &*it;
}

void SetCount(const Ref<GameObject>& object, int n) {
    if (auto* entry = FindCount(object))
        entry->second = n;
    else
        ClothCounts().emplace_back(object, n);
}

// Switching components may run their enable and disable messages, which may destroy anything:
// each step works on a list taken first and skips what is gone.
template <class T, class F>
void ForEachIn(const Ref<GameObject>& object, F&& action) {
    if (!object) return;
    for (const Ref<T>& c : object->GetComponentsInChildren<T>())
        if (c) action(c);
}

}  // namespace

// ---- ClothActivationTrigger ----

void ClothActivationTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("objects", objects);
    r.Field("deactivateOnExit", deactivateOnExit);
    r.Field("deactivateAtStart", deactivateAtStart);
}

bool ClothActivationTrigger::IsActive(const Ref<GameObject>& object) {
    const auto* entry = FindCount(object);
    return !entry || entry->second > 0;
}

int ClothActivationTrigger::GetCount(const Ref<GameObject>& object) {
    const auto* entry = FindCount(object);
    return entry ? entry->second : -1;
}

// Entering two overlapping volumes takes a count of 0 to 1 and then to 2. The first step returns
// true, so the object is switched on once. A missing entry becomes 1, so an object that was never
// put to sleep is activated on its first entry as well.
bool ClothActivationTrigger::Increment(const Ref<GameObject>& object) {
    const auto* entry = FindCount(object);
    const int n = entry ? entry->second + 1 : 1;
    SetCount(object, n);
    return n == 1;
}

// Leaving two overlapping volumes takes 2 to 1, which returns false, and then 1 to 0, which
// returns true and lets the caller switch the object off. No entry is made here, so an exit for an
// uncounted object leaves it alone.
bool ClothActivationTrigger::Decrement(const Ref<GameObject>& object) {
    auto* entry = FindCount(object);
    if (!entry) return false;
    const int old = entry->second;
    entry->second = old - 1;
    return old < 2;
}

void ClothActivationTrigger::Awake() {
    TriggerBase::Awake();
    if (!Application::isPlaying() || !deactivateAtStart) return;
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(objects)) {
        if (!object) continue;
        Deactivate(object);
        // The explicit 0 differs from having no entry: IsActive now answers false, and the first
        // accepted entry takes the count to 1 and wakes the object.
        SetCount(object, 0);
    }
}

void ClothActivationTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(objects)) {
        if (!object.IsSet()) continue;
        // The object is tested again after counting, since Activate dereferences it at once and a
        // reference can be set while its object is gone.
        if (Increment(object) && object) Activate(object);
    }
}

void ClothActivationTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    // This skips the decrement too, so the count added on entry stays. If another volume also
    // holds the object, its exit takes 2 to 1 and the object remains awake.
    if (!deactivateOnExit) return;
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(objects)) {
        if (!object.IsSet()) continue;
        if (Decrement(object) && object) Deactivate(object);
    }
}

// Works past the counts: an object whose count is 0 is switched on, yet IsActive still answers
// false for it and the next first entry activates it again.
void ClothActivationTrigger::ActivateAll() {
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(objects))
        if (object) Activate(object);
}

void ClothActivationTrigger::LogCloth(const Ref<GameObject>& object, bool on) const {
    Debug::LogError("[frame " + std::to_string(Time::frameCount()) + "] ClothActivationTrigger " + gameObject()->name() +
                    (on ? ": cloth on " : ": cloth off ") + object->name());
}

// Needs a live object, as the first loop dereferences it unchecked. The object's own behaviours
// are enabled before the walk through the children. Resync follows the blanket enabling, so what
// the switch reactions set is not overwritten by it.
void ClothActivationTrigger::Activate(const Ref<GameObject>& object) {
    for (const Ref<MonoBehaviour>& b : object->GetComponents<MonoBehaviour>())
        if (b) b->set_enabled(true);
    ForEachIn<MonoBehaviour>(object, [](const Ref<MonoBehaviour>& b) { b->set_enabled(true); });
    ForEachIn<Renderer>(object, [](const Ref<Renderer>& r) { r->set_enabled(true); });
    ForEachIn<ParticleSystem>(object, [](const Ref<ParticleSystem>& s) { s->Play(true); });
    ForEachIn<ObjectSwitchReaction>(object, [](const Ref<ObjectSwitchReaction>& s) { s->Resync(); });
    // The enable messages above may have destroyed the object, so it is tested again before its
    // cloth is fetched.
    if (!object) return;
    if (const Ref<Cloth> cloth = object->GetComponent<Cloth>()) {
        cloth->set_enabled(true);
        LogCloth(object, true);
    }
}

// Mirrors Activate without the Resync. Particle systems are paused rather than stopped, so their
// live particles are still there when Play runs again.
void ClothActivationTrigger::Deactivate(const Ref<GameObject>& object) {
    ForEachIn<MonoBehaviour>(object, [](const Ref<MonoBehaviour>& b) { b->set_enabled(false); });
    ForEachIn<Renderer>(object, [](const Ref<Renderer>& r) { r->set_enabled(false); });
    ForEachIn<ParticleSystem>(object, [](const Ref<ParticleSystem>& s) { s->Pause(true); });
    if (!object) return;
    if (const Ref<Cloth> cloth = object->GetComponent<Cloth>()) {
        cloth->set_enabled(false);
        LogCloth(object, false);
    }
}

// ---- EnvironmentBlendTrigger ----

void EnvironmentBlendTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fadeOutObjects", fadeOutObjects);
    r.Field("fadeInObjects", fadeInObjects);
    r.Field("light", light);
    r.Field("rotationFrom", rotationFrom);
    r.Field("rotationTo", rotationTo);
    r.Field("lightColorFrom", lightColorFrom);
    r.Field("lightColorTo", lightColorTo);
    r.Field("intensityFrom", intensityFrom);
    r.Field("intensityTo", intensityTo);
    r.Field("fogColorFrom", fogColorFrom);
    r.Field("fogDensityFrom", fogDensityFrom);
    r.Field("fogColorTo", fogColorTo);
    r.Field("fogDensityTo", fogDensityTo);
    r.Field("damageCurve", damageCurve);
    r.Field("applyDamage", applyDamage);
    r.Field("blendAmbient", blendAmbient);
    r.Field("ambientFrom", ambientFrom);
    r.Field("ambientTo", ambientTo);
}

void EnvironmentBlendTrigger::Awake() {
    TriggerProgress::Awake();
    // The two rotations are read once, so moving the marker transforms later has no effect on the
    // blend. Without rotationFrom, rotationTo is not read either and both ends keep the values
    // they had, identity by default.
    if (!rotationFrom) return;
    lightRotationFrom = rotationFrom->rotation();
    if (rotationTo) lightRotationTo = rotationTo->rotation();
}

namespace {
// The object's alpha range: its curve holder's values at 0 and 1, else 0 to 1.
float AlphaRange(const Ref<GameObject>& object) {
    const Ref<CurveHolder> holder = object->GetComponent<CurveHolder>();
    if (!holder) return 1.0f;
    // Only the difference between the ends counts: a curve running from 0.2 to 0.8 gives 0.6, and
    // the object then fades between 0 and 0.6.
    return holder->curve.Evaluate(1.0f) - holder->curve.Evaluate(0.0f);
}
}  // namespace

void EnvironmentBlendTrigger::ApplyProgress(float progress) {
    // Clamped once here, so every blend below stays between its two ends. With a fog density from
    // 0 to 0.04, a progress of 0.25 gives 0.01, and a progress of 1.5 gives 0.04.
    const float p = Mathf::Clamp01(progress);
    RenderSettings::set_fogDensity(Mathf::Lerp(fogDensityFrom, fogDensityTo, p));
    RenderSettings::set_fogColor(Color::Lerp(fogColorFrom, fogColorTo, p));
    if (blendAmbient) RenderSettings::set_ambientLight(Color::Lerp(ambientFrom, ambientTo, p));
    if (light) {
        light->set_intensity(Mathf::Lerp(intensityFrom, intensityTo, p));
        light->set_color(Color::Lerp(lightColorFrom, lightColorTo, p));
        light->transform()->set_rotation(Quaternion::Lerp(lightRotationFrom, lightRotationTo, p));
    }
    // The two lists run against each other: at p = 0.25 an object without a curve holder gets
    // alpha 0.75 in the fade-out list and 0.25 in the fade-in list.
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(fadeOutObjects))
        if (object) SetAlpha(object, (1.0f - p) * AlphaRange(object));
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(fadeInObjects))
        if (object) SetAlpha(object, p * AlphaRange(object));
    // The curve gives damage per second. A value of 10 with a frame of 0.02 s takes 0.2 health,
    // while the record carries the rate of 10 itself. An empty curve does no damage.
    if (applyDamage && damageCurve.length() > 0 && other) {
        const float d = damageCurve.Evaluate(p);
        if (const Ref<Health> health = other->GetComponent<Health>()) {
            auto record = std::make_shared<DamageInfo>(kRecordName);
            record->Type = kDamageType;
            record->SecondValue = d;
            health->TakeDamage(gameObject(), record, d * Time::deltaTime());
        }
    }
}

void EnvironmentBlendTrigger::SetAlpha(const Ref<GameObject>& object, float alpha) {
    // The object switch reaction's fade: the same two colour properties.
    ObjectSwitchReaction::SetObjectActive(object, alpha);
}

// ---- TimedToggleTrigger ----

void TimedToggleTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("offColor", offColor);
    r.Field("onColor", onColor);
    r.Field("toggledObject", toggledObject);
    r.Field("initialState", initialState);
    r.Field("resetDelay", resetDelay);
}

void TimedToggleTrigger::Awake() {
    TriggerBase::Awake();
    state = initialState;
    timer = GameTimer();
}

void TimedToggleTrigger::Update() {
    TriggerBase::Update();
    // Only the state falls back here. The object and the gizmo colour follow at the next accepted
    // stay, which the stopped timer no longer holds off and which may set the state true again at
    // once.
    if (timer.HasElapsed(resetDelay)) {
        state = false;
        timer.Stop();
    }
}

void TimedToggleTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    // While the delay runs the state is frozen: a load that drops back below the threshold is not
    // looked at until Update has stopped the timer.
    if (timer.IsRunning()) return;
    const bool previous = state;
    UpdateState();
    // Just the change from false to true starts the delay. With an initial state of true that
    // UpdateState confirms, no timer starts and the state is worked out afresh on each stay.
    if (!previous && state) timer.Start();
    if (toggledObject) toggledObject->gameObject()->SetActive(!state);
    gizmoColor = state ? onColor : offColor;
}

void TraversalToggleTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("segment", segment);
    r.Field("threshold", threshold);
    r.Field("comparison", comparison);
}

void TraversalToggleTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    shape = kBox;
    gizmoColor = offColor;
}

// A load of 2 against a threshold of 2 satisfies all three comparisons, while 2.5 satisfies
// kAtLeast alone. kEqual compares floats exactly. An unknown comparison value leaves the state as
// it was.
void TraversalToggleTrigger::UpdateState() {
    if (!segment) return;
    const float load = segment->get_Load();
    switch (comparison) {
        case kEqual: state = load == threshold; break;
        case kAtLeast: state = load >= threshold; break;
        case kAtMost: state = load <= threshold; break;
        default: break;
    }
}

// ---- ObjectToggleTrigger ----

void ObjectToggleTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("toggleObjects", toggleObjects);
    r.Field("deactivate", deactivate);
    r.Field("revertOnExit", revertOnExit);
}

void ObjectToggleTrigger::SetAll(bool active) {
    for (const Ref<GameObject>& object : std::vector<Ref<GameObject>>(toggleObjects))
        if (object) object->SetActive(active);
}

void ObjectToggleTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    SetAll(!deactivate);
}

void ObjectToggleTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    // The revert sets the opposite of the entry value on the whole list and does not restore
    // earlier states: an object that was already active before an activating entry is inactive
    // after the exit.
    if (revertOnExit) SetAll(deactivate);
}

// ---- OverlapSphereTrigger ----

void OverlapSphereTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("moverObject", moverObject);
    r.Field("forwardOffset", forwardOffset);
    r.Field("upOffset", upOffset);
    r.Field("moveSpeed", moveSpeed);
}

void OverlapSphereTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    shape = kBox;
    gizmoColor = Color(0.6f, 0.3f, 0.9f, 0.2f);
}

// Called again on each frame or physics stay with the target inside, so the timed move is renewed
// for as long as the target remains. A mover object without the mover component is ignored.
void OverlapSphereTrigger::StartMove() {
    if (!moverObject) return;
    if (const Ref<CharacterBoundMover> mover = moverObject->GetComponent<CharacterBoundMover>())
        mover->StartTimedMove(forwardOffset, upOffset, moveSpeed);
}

bool OverlapSphereTrigger::Measure(Box& box) const {
    const Ref<BoxCollider> collider = GetComponent<Collider>().As<BoxCollider>();
    if (!collider) return false;
    box.position = transform()->position();
    box.half = Vector3::Scale(collider->size(), transform()->localScale()) * 0.5f;
    box.centre = box.position + collider->center();
    // The sphere reaches from the transform's position to the box's lowest corner. A size of (2,
    // 4, 4) at scale 1 with no centre offset gives half extents (1, 2, 2) and a radius of 3.
    box.radius = Vector3::Distance(box.centre - box.half, box.position);
    return true;
}

void OverlapSphereTrigger::Update() {
    TriggerBase::Update();
    if (!cachedTarget || !moverObject) return;
    Box box;
    if (!Measure(box)) return;
    const Vector3 position = box.position;
    const Vector3 h = box.half;
    // Compares along the world axes, so the volume's rotation plays no part. It narrows the sphere
    // search: with half extents (1, 2, 2), a target 2 away along x lies within the radius of 3 but
    // outside the box.
    const auto inBox = [&](const Vector3& p) {
        return std::fabs(p.x - position.x) <= h.x && std::fabs(p.y - position.y) <= h.y && std::fabs(p.z - position.z) <= h.z;
    };
    ColliderBuffer found;
    Physics::OverlapSphereNonAlloc(position, box.radius, found.items());
    for (const Ref<Collider>& hit : found) {
        if (hit && hit->transform() == cachedTarget && inBox(hit->transform()->position())) {
            StartMove();
            return;
        }
    }
    // Reached when the search did not find the target's collider inside the box, so a target
    // without a collider on its own transform still counts by its position. The return above keeps
    // this to one start per Update.
    if (inBox(cachedTarget->position())) StartMove();
}

void OverlapSphereTrigger::OnTriggerStay(Ref<Collider> collider) {
    if (cachedTarget && moverObject && collider && collider->transform() == cachedTarget) StartMove();
}

void OverlapSphereTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    Box box;
    if (!Measure(box)) return;
    Gizmos::set_color(Color::green);
    // The line runs to the corner that defines the radius, so its length equals that of the wire
    // sphere drawn next.
    Gizmos::DrawLine(box.position, box.centre - box.half);
    Gizmos::set_color(Color(1.0f, 0.0f, 0.0f, 0.1f));
    Gizmos::DrawWireSphere(box.position, box.radius);
    Gizmos::set_color(Color::blue);
    Gizmos::DrawSphere(box.position, 0.1f);
}

// ---- SplashSpawnTrigger ----

void SplashSpawnTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("splashPrefabs", splashPrefabs);
    r.Field("addDestroyTimer", addDestroyTimer);
    r.Field("useClosestPoint", useClosestPoint);
    r.Field("fixedHeight", fixedHeight);
    r.Field("height", height);
    r.Field("waterSurface", waterSurface);
    r.Field("surfaceOffset", surfaceOffset);
}

// Each later step overrides y alone, while x and z stay those of the first line.
Vector3 SplashSpawnTrigger::SplashPoint(const Ref<Collider>& collider) const {
    Vector3 q = useClosestPoint ? collider->bounds().ClosestPoint(transform()->position()) : collider->transform()->position();
    if (fixedHeight) q.y = height;
    // The water wins over a fixed height.
    if (waterSurface) {
        const float still = waterSurface->transform()->position().y;
        // The wave is sampled at the splash's x and z, starting from the surface's resting height.
        // A wave at 1.2 with the default offset of -0.5 puts the splash at 0.7.
        q.y = ShaderWaveFollower::WaveHeightAt(waterSurface, Vector3(q.x, still, q.z)).y + surfaceOffset;
    }
    return q;
}

void SplashSpawnTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (!collider) return;
    // Worked out once before spawning, so all the prefabs appear at the same point even if a spawn
    // moves or destroys the collider.
    const Vector3 q = SplashPoint(collider);
    // Spawning can run code that destroys this trigger. The reference lets the loop notice that
    // before it touches a member again.
    const Ref<SplashSpawnTrigger> alive(this);
    for (const Ref<Object>& prefab : std::vector<Ref<Object>>(splashPrefabs)) {
        if (!alive) return;
        if (!prefab) continue;
        const Ref<GameManager> manager = GameRoot::Find<GameManager>();
        if (!manager) {
            SetupFault::Report(*this, "no game manager to spawn the splash with");
            return;
        }
        const Ref<Object> spawned = manager->SpawnPrefabUnder(prefab, false, Ref<GameObject>(), q, Quaternion::identity);
        // A particle-system prefab comes back as a component, which gets no timer.
        const Ref<GameObject> object = spawned.As<GameObject>();
        if (addDestroyTimer && object) object->AddComponent<DestroyAfterDelay>()->lifetime = kSplashLifetime;
    }
}

// ---- OffsetFollower ----

void OffsetFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("followed", followed);
    r.Field("offset", offset);
}

// The offset is in world space and does not turn with the followed transform. At (5, 2, 0) with
// the followed at (3, 2, 0) it becomes (2, 0, 0), so a followed that moves to (10, 2, 0) brings
// this object to (12, 2, 0).
void OffsetFollower::CaptureOffset() {
    if (followed) offset = transform()->position() - followed->position();
}

void OffsetFollower::Update() {
    if (followed) transform()->set_position(followed->position() + offset);
}

}  // namespace game
