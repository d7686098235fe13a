/*
 * Measures how far `other` has got through a trigger's bounds along one axis and hands that
 * fraction to the virtual ApplyProgress on accepted enter, stay and exit. The volume last entered
 * is kept in one handle shared by the class; exit leaves it set, so SnapProgress still works on a
 * volume already left. The damage subclass reads a rate from its curve at that fraction, and
 * applies it from Update as well as from the trigger callbacks. Since hurting something can
 * destroy the volume, the subclass holds a handle to itself and tests it before using its members
 * again.
 */
#include "game/triggers/TriggerProgress.h"

#include <memory>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"

namespace game {

namespace {

Ref<TriggerProgress>& CurrentVolume() {
    static Ref<TriggerProgress> current;
    return current;
}

// Drops the handle in the Reset phase; being static, it would otherwise outlive the reset and
// still name an old volume.
const bool currentReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { CurrentVolume() = Ref<TriggerProgress>(); });
    return true;
}();

float Along(const Vector3& v, int axis) {
    switch (axis) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        default: return 0.0f;
    }
}

}  // namespace

// ---- TriggerProgress ----

void TriggerProgress::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("axis", axis);
    r.Field("invertProgress", invertProgress);
}

Ref<TriggerProgress> TriggerProgress::get_Current() { return CurrentVolume(); }

// fromFar is the distance left to the maximum over the whole extent. With bounds from 2 to 6 and
// `other` at 3 it is (4 - 1) / 4 = 0.75, so the result is 0.25, or 0.75 when inverted. At 7 the
// plain result is 1.25.
float TriggerProgress::GetOtherProgress() {
    if (!other) return 0.0f;
    const Ref<Collider> volume = GetComponent<Collider>();
    if (!volume) return 0.0f;
    const Bounds b = volume->bounds();
    const float min = Along(b.min(), axis);
    const float max = Along(b.max(), axis);
    const float p = Along(other->position(), axis);
    const float fromFar = (max - min - (p - min)) / (max - min);
    return invertProgress ? fromFar : 1.0f - fromFar;
}

void TriggerProgress::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    CurrentVolume() = Ref<TriggerProgress>(this);
    ApplyProgress(GetOtherProgress());
}

void TriggerProgress::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    ApplyProgress(GetOtherProgress());
}

void TriggerProgress::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    // Leaving at 0.97 applies 0.97, leaving at 0.5 applies 0. The fraction already includes
    // invertProgress, so on an inverted volume the far end is the side of the bounds minimum.
    const float p = GetOtherProgress();
    // Compared in double precision: the single-precision value nearest 0.95 lies below it.
    ApplyProgress(static_cast<double>(p) >= kFarEnd ? p : 0.0f);
}

void TriggerProgress::SnapProgress(const Ref<Transform>& t) {
    if (!CurrentVolume().SameHandle(Ref<TriggerProgress>(this)) || !t || !volumeCollider) return;
    // Along gives 0 for an axis outside 0 to 2, so the comparison below would be 0 < 0 and choose
    // 1; this branch applies 0 instead.
    if (axis < 0 || axis > 2) {
        ApplyProgress(0.0f);
        return;
    }
    ApplyProgress(Along(t->position(), axis) < Along(volumeCollider->bounds().min(), axis) ? 0.0f : 1.0f);
}

// ---- ProgressDamageTrigger ----

void ProgressDamageTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("damageCurve", damageCurve);
    r.Field("notifyCharacter", notifyCharacter);
}

void ProgressDamageTrigger::Start() {
    const Ref<Transform> parent = transform()->parent();
    if (!parent) return;
    if (const Ref<Collider> carrier = parent->GetComponent<Collider>()) OnTriggerEnter(carrier);
}

void ProgressDamageTrigger::Update() {
    TriggerBase::Update();
    if (OccupantCount() >= 1) ApplyProgress(GetOtherProgress());
}

void ProgressDamageTrigger::Hurt(const Ref<GameObject>& target, float amount) {
    if (!target) return;
    const Ref<Health> health = target->GetComponent<Health>();
    if (!health) return;
    // A new record each time: one record hits a receiver at most once a frame, and the volume
    // hurts on frames and on physics steps alike.
    auto record = std::make_shared<DamageInfo>(kDamageName);
    record->Type = kDamageType;
    // The record carries the rate per second, while ApplyDamage gets this frame's share: 20 per
    // second over 0.05 s is 1.
    record->SecondValue = amount;
    health->ApplyDamage(gameObject(), record, amount * Time::deltaTime());
}

// With tracking, each occupant is hurt at the same rate, read at the one fraction passed in,
// wherever it stands itself.
void ProgressDamageTrigger::ApplyProgress(float progress) {
    if (damageCurve.length() == 0) return;
    const float perSecond = damageCurve.Evaluate(progress);
    if (!trackOccupants) {
        if (other) Hurt(other->gameObject(), perSecond);
        return;
    }
    // Health code may destroy an occupant or end this volume: walk a copy.
    const Ref<ProgressDamageTrigger> alive(this);
    // The copy holds handles, so an occupant destroyed earlier in the walk tests false and is
    // skipped. `alive` is tested before each step because Hurt uses this object.
    for (const Ref<GameObject>& occupant : std::vector<Ref<GameObject>>(occupants)) {
        if (!alive) return;
        if (occupant) Hurt(occupant, perSecond);
    }
}

void ProgressDamageTrigger::NotifyCharacter(bool inside) {
    if (!notifyCharacter || !other) return;
    if (const Ref<CharacterAnimBase> character = other->GetComponent<CharacterAnimBase>())
        character->set_VolumeBusyFlag(inside);
}

void ProgressDamageTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    // The base call hurts through ApplyProgress and may end this volume; NotifyCharacter reads
    // members, so it runs only if the volume survived.
    const Ref<ProgressDamageTrigger> alive(this);
    TriggerProgress::OnAcceptedEnter(collider);
    if (alive) NotifyCharacter(true);
}

void ProgressDamageTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<ProgressDamageTrigger> alive(this);
    TriggerProgress::OnAcceptedExit(collider);
    if (alive) NotifyCharacter(false);
}

void ProgressDamageTrigger::AddDebugFields(DebugWatchFields& panel) {
    const float damage = damageCurve.length() == 0 ? 0.0f : damageCurve.Evaluate(GetOtherProgress());
    panel.AddFloat("Damage per second", damage, 2);
    panel.AddIntColored("Occupants", OccupantCount(), OccupantCount() > 0, Color(1.0f, 0.5f, 0.2f, 1.0f));
    // Names only occupants with Health, so the list can be shorter than the count above it.
    for (const Ref<GameObject>& occupant : occupants)
        if (occupant && occupant->GetComponent<Health>()) panel.AddLine(occupant->name());
}

}  // namespace game
