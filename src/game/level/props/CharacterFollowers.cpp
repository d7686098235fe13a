/*
 * Moves and turns level objects each frame from another object's transform. CharacterWatcher
 * records its starting pose in Start, and its Update relies on that pose for the offset, the
 * frozen axes and the cone. PrefabFollowerSet creates its copies in Start under a separate holder,
 * then places them in Update and passes its own enabling, disabling and destruction on to the
 * holder. FacingBillboard keeps no state and reads its reference's rotation afresh each time.
 */
#include "game/level/props/CharacterFollowers.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"

namespace game {

// ---- CharacterWatcher ----

CharacterWatcher::CharacterWatcher() : turnCurve{{0.0f, 0.05f}, {0.3f, 0.05f}, {0.8f, 0.3f}, {1.0f, 1.0f}} {}

void CharacterWatcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("mode", mode);
    r.Field("characterKind", characterKind);
    r.Field("freezeX", freezeX);
    r.Field("freezeY", freezeY);
    r.Field("freezeZ", freezeZ);
    r.Field("follow", follow);
    r.Field("look", look);
    r.Field("coneAngle", coneAngle);
    r.Field("turnCurve", turnCurve);
    r.Field("rollOnly", rollOnly);
    r.Field("rollRate", rollRate);
    r.Field("turnSpeed", turnSpeed);
}

void CharacterWatcher::Start() {
    startPosition = transform()->position();
    startRotation = transform()->rotation();
    // MoveTo subtracts this offset to keep the starting gap: with the target at x 5 and this
    // object at x 2 it is 3, so a target moving to 9 brings the object to 6.
    if (target) offset = target->transform()->position() - startPosition;
    // Computed once, so changing coneAngle later alters the ramp in LookRotationToward but not its
    // cut-off.
    coneCosine = std::cos(coneAngle * 0.017453292f);
}

void CharacterWatcher::MoveTo(const Vector3& p) {
    Vector3 goal = p - offset;
    if (freezeX) goal.x = startPosition.x;
    if (freezeY) goal.y = startPosition.y;
    if (freezeZ) goal.z = startPosition.z;
    transform()->set_position(goal);
}

// A target takes precedence over mode, and follow is not consulted for it. Avatar mode moves
// without turning; only the character-kind mode honours both follow and look.
void CharacterWatcher::Update() {
    if (target) {
        const Vector3 p = target->transform()->position();
        MoveTo(p);
        if (!look) transform()->set_rotation(startRotation);
        else TurnToward(p);
        return;
    }
    if (GameManager::get_ExistingInstance() == nullptr) return;
    if (mode == kFollowAvatar) {
        PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
        const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
        if (avatar) MoveTo(avatar->transform()->position());
        return;
    }
    if (mode != kFollowKind) return;
    const Ref<GameObject> character = CharacterLookup::GetCharacterObject(characterKind);
    if (!character) return;
    const Vector3 p = character->transform()->position();
    if (follow) MoveTo(p);
    if (look) TurnToward(p);
}

// The outputs are meaningful only when this returns true. The goal's z is replaced by the object's
// own, so the look direction stays in the x-y plane.
bool CharacterWatcher::LookRotationToward(const Vector3& p, Quaternion& q, float& factor) const {
    const Vector3 own = transform()->position();
    // With both differences this small there is no direction to look along.
    if (std::fabs(p.x - own.x) < 1e-5f && std::fabs(p.y - own.y) < 1e-5f) return false;
    q = Quaternion::LookRotation((Vector3(p.x, p.y, own.z) - own).normalized());
    if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w)) return false;
    const float h = Vector3::Dot(Vector3::down, q * Vector3::forward);
    if (h < coneCosine) return false;
    // Runs from 1 straight down to 0 at the cone's edge. With coneAngle 25 and a direction 5
    // degrees off, f is 0.8; the default curve gives 0.3 there, and turnSpeed 50 at a frame time
    // of 0.02 makes the factor 0.3.
    const float f = Mathf::Clamp01(1.0f - std::acos(Mathf::Clamp(h, -1.0f, 1.0f)) * Mathf::Rad2Deg / coneAngle);
    float k = turnCurve.Evaluate(f);
    if (std::isnan(k)) k = 0.0f;
    factor = turnSpeed * k * Time::deltaTime();
    return true;
}

float CharacterWatcher::TurnFactor(const Vector3& p) const {
    Quaternion q;
    float factor = 0.0f;
    return LookRotationToward(p, q, factor) ? factor : 0.0f;
}

void CharacterWatcher::TurnToward(const Vector3& p) {
    const Ref<Transform> self = transform();
    if (rollOnly) {
        const Vector3 d = (p - self->position()).normalized();
        float a = Vector3::Angle(Vector3::up, d);
        // Angle has no sign, and a positive roll about z tips up toward negative x, so a point on
        // the positive x side needs a negative angle. The cone and the curve play no part in this
        // mode.
        if (p.x > self->position().x) a = -a;
        const float z = Mathf::LerpAngle(self->eulerAngles().z, a, Time::deltaTime() * rollRate);
        self->set_eulerAngles(Vector3(0.0f, 0.0f, z));
        return;
    }
    Quaternion q;
    float factor = 0.0f;
    if (LookRotationToward(p, q, factor)) self->set_rotation(Quaternion::Lerp(self->rotation(), q, factor));
}

// ---- PrefabFollowerSet ----

void PrefabFollowerEntry::Reflect(Reflector& r) {
    r.Field("prefab", prefab);
    r.Field("anchor", anchor);
    r.Field("offset", offset);
    r.Field("modeA", modeA);
    r.Field("modeB", modeB);
}

void PrefabFollowerSet::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("entries", entries);
    r.Field("copyRotation", copyRotation);
}

void PrefabFollowerSet::Start() {
    const Ref<GameObject> go = GameObject::Create(gameObject()->name() + kHolderSuffix);
    holder = go->transform();
    // Things made at run time go under the game manager's object when there is one.
    if (GameManager* manager = GameManager::get_ExistingInstance(); manager != nullptr && manager->get_ContainerA())
        holder->SetParent(manager->get_ContainerA()->transform(), false);
    // Taken by reference because set_Instance must write into the stored entry. An entry without a
    // prefab or a copy keeps no instance, and Update passes over it.
    for (PrefabFollowerEntry& entry : entries) {
        if (!entry.prefab) continue;
        const Ref<GameObject> copy = Object::Instantiate(entry.prefab).As<GameObject>();
        if (!copy) continue;
        entry.set_Instance(copy);
        copy->transform()->SetParent(holder, true);
    }
}

void PrefabFollowerSet::Update() {
    for (const PrefabFollowerEntry& entry : entries) {
        if (!entry.instance || !entry.anchor) continue;
        const Ref<Transform> t = entry.instance->transform();
        // The offset is added along world axes, so turning the anchor does not swing the copy
        // around it. The rotation comes from this object, not from the anchor.
        t->set_position(entry.anchor->position() + entry.offset);
        if (copyRotation) t->set_rotation(transform()->rotation());
    }
}

// The copies are not children of this object, so its active state has to be passed on by hand. The
// holder is still empty if this runs before Start.
void PrefabFollowerSet::OnEnable() {
    if (holder) holder->gameObject()->SetActive(true);
}

void PrefabFollowerSet::OnDisable() {
    if (holder) holder->gameObject()->SetActive(false);
}

void PrefabFollowerSet::OnDestroy() {
    if (holder) Object::Destroy(holder->gameObject());
}

// ---- FacingBillboard ----

void FacingBillboard::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("useAvatar", useAvatar);
    r.Field("reference", reference);
}

void FacingBillboard::Update() {
    Ref<Transform> ref;
    // While useAvatar is set, reference is ignored, even when there is no active avatar.
    if (useAvatar) {
        PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
        const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
        if (!avatar) return;
        ref = avatar->transform();
    } else if (reference) {
        ref = reference->transform();
    }
    if (!ref) return;
    const Quaternion rotation = ref->rotation();
    // Only the reference's rotation matters, not its position: if it faces +z, this object faces
    // -z with the same up direction.
    transform()->LookAt(transform()->position() + rotation * Vector3::back, rotation * Vector3::up);
}

}  // namespace game
