// The trigger types register themselves from their headers; this unit links them into the game
// and holds the base's filter and handlers.
#include "game/triggers/TriggerBase.h"

#include <algorithm>

#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/MotorSettingTrigger.h"

namespace game {

void TriggerBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shape", shape);
    r.Field("gizmoColor", gizmoColor);
    r.Field("trackOccupants", trackOccupants);
    r.Field("options", options);
}

void TriggerBase::Awake() {
    ResolveCollider();
    occupants.clear();
}

void TriggerBase::ResolveCollider() {
    if (volumeCollider) return;
    volumeCollider = GetComponent<Collider>();
    if (volumeCollider) return;
    switch (shape) {
        case kBox: volumeCollider = gameObject()->AddComponent<BoxCollider>(); break;
        case kSphere: volumeCollider = gameObject()->AddComponent<SphereCollider>(); break;
        case kCapsule: volumeCollider = gameObject()->AddComponent<CapsuleCollider>(); break;
        default: return;
    }
    volumeCollider->set_isTrigger(true);
}

bool TriggerBase::CharacterFilter(const Ref<Transform>& t) const {
    if (!t) return false;
    const Ref<GameObject> object = t->gameObject();
    if (options & kExcludeLayer) return object->layer() != LayerMask::NameToLayer(kExcludedLayerName);
    auto isCharacter = [&](int id) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        return character && character == object;
    };
    if ((options & kAcceptGirl) && isCharacter(CharacterLookup::kGirl)) return true;
    if ((options & kAcceptFox) && isCharacter(CharacterLookup::kFox)) return true;
    if ((options & kAcceptCompanionAI) && object->GetComponent<CompanionAI>()) return true;
    if ((options & kAcceptBaseAI) && object->GetComponent<BaseAI>()) return true;
    return false;
}

bool TriggerBase::FilterGameObject(const Ref<GameObject>& object) const {
    return object && CharacterFilter(object->transform());
}

bool TriggerBase::Filter(const Ref<Collider>& collider) {
    if (!collider) {
        other = nullptr;
        return false;
    }
    other = collider->transform();
    return CharacterFilter(other);
}

bool TriggerBase::HandleMessage(const Ref<Collider>& collider) {
    rejected = false;
    if (!Filter(collider)) rejected = true;
    return !rejected;
}

void TriggerBase::Raise(int entered) {
    if (!Triggered.IsSet() || !other) return;
    int facing = 0;
    if (const Ref<BasicAnimation> animation = other->GetComponent<BasicAnimation>()) facing = animation->get_FacingLeft();
    TriggerEventArgs args(other, entered, facing);
    Triggered(this, &args);
}

void TriggerBase::OnTriggerEnter(Ref<Collider> collider) {
    if (!HandleMessage(collider)) return;
    AddOccupant();
    Raise(1);
}

void TriggerBase::OnTriggerStay(Ref<Collider> collider) {
    if (HandleMessage(collider)) AddOccupant();
}

void TriggerBase::OnTriggerExit(Ref<Collider> collider) {
    if (!HandleMessage(collider)) return;
    if (trackOccupants && other) RemoveOccupant(other->gameObject());
    Raise(0);
}

void TriggerBase::AddOccupant() {
    if (!trackOccupants || !other) return;
    const Ref<GameObject> object = other->gameObject();
    if (std::find(occupants.begin(), occupants.end(), object) == occupants.end()) occupants.push_back(object);
}

bool TriggerBase::IsOccupant(const Ref<GameObject>& object) const {
    return trackOccupants && std::find(occupants.begin(), occupants.end(), object) != occupants.end();
}

void TriggerBase::RemoveOccupant(const Ref<GameObject>& object) {
    if (!trackOccupants) return;
    const auto it = std::find(occupants.begin(), occupants.end(), object);
    if (it != occupants.end()) occupants.erase(it);
}

void TriggerBase::RemoveDestroyedOccupants() {
    std::erase_if(occupants, [](const Ref<GameObject>& o) { return !o; });
}

Vector3 TriggerBase::GetBoundsMin() const { return volumeCollider ? volumeCollider->bounds().min() : Vector3::zero; }

float TriggerBase::GetProgress(float x) const {
    const Ref<Collider> volume = volumeCollider ? volumeCollider : GetComponent<Collider>();
    if (!volume) return 0.0f;
    const Bounds b = volume->bounds();
    const float width = b.size().x;
    return width > 0.0f ? (x - b.min().x) / width : 0.0f;
}

}  // namespace game
