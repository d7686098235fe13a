/*
 * Connects characters and loose bodies to a body of water and works out its surface height. An
 * accepted entry passes the still level to a drag body and enters the character into the water;
 * stays retry that entry when needed and refresh the height, and an exit is forwarded to the
 * character's water state. Refused colliders take a separate path through SplashBody.
 * SurfaceHeight includes the waves, whereas SetDragHeight uses the still level alone.
 */
#include "game/triggers/WaterEntryTrigger.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/level/water/ShaderWaveFollower.h"

namespace game {

void WaterEntryTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("surface", surface);
    r.Field("useWaves", useWaves);
    r.Field("waveRenderer", waveRenderer);
    r.Field("waveOffset", waveOffset);
    r.Field("swimFlag", swimFlag);
    r.Field("secondaryWater", secondaryWater);
    r.Field("surfaceHeight", surfaceHeight);
}

void WaterEntryTrigger::ResetDefaults() {
    // The base defaults come first, so that the values set below replace them.
    TriggerBase::ResetDefaults();
    shape = kBox;
    gizmoColor = Color(0.3f, 0.15f, 0.65f, 0.4f);
    trackOccupants = true;
    const Ref<GameObject> point = GameObject::Create(kSurfaceName);
    point->transform()->SetParent(transform(), false);
    point->transform()->set_localPosition(Vector3::zero);
    surface = point->transform();
}

// Waves count only with both useWaves and a renderer; they are sampled at the x and z of `other`,
// or of the volume itself without one. The offset applies to waves alone: a wave height of 2 with
// the default -0.45 gives 1.55.
float WaterEntryTrigger::SurfaceHeight() const {
    const float still = surface ? surface->position().y : surfaceHeight;
    if (!useWaves || !waveRenderer) return still;
    const Vector3 at = other ? other->position() : transform()->position();
    return ShaderWaveFollower::WaveHeightAt(waveRenderer, Vector3(at.x, still, at.z)).y + waveOffset;
}

void WaterEntryTrigger::SplashBody(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<GameObject> object = collider->gameObject();
    const Ref<Rigidbody> main = object->GetComponent<Rigidbody>();
    const Ref<WindBlownProp> prop = object->GetComponent<WindBlownProp>();
    // Both components must sit on the collider's own object; otherwise nothing is changed.
    if (!main || !prop) return;
    prop->SetSwitch(false);
    main->set_useGravity(false);
    // Made dynamic before the velocity is written, since a kinematic body is not driven by its
    // velocity.
    if (main->isKinematic()) main->set_isKinematic(false);
    main->set_velocity(main->velocity() / 3.0f);
    // The search starts with the object's own body, which is thus slowed twice (a ninth of its
    // entry speed); every further body gets a third of that.
    for (const Ref<Rigidbody>& body : object->GetComponentsInChildren<Rigidbody>()) {
        if (!body) continue;
        if (body->isKinematic()) body->set_isKinematic(false);
        // Reads the main body's current velocity on each pass. Entering at 9, the main body drops
        // to 3 above and to 1 on its own pass, and each body after it gets a third of 1.
        body->set_velocity(main->velocity() / 3.0f);
        body->set_useGravity(false);
    }
}

void WaterEntryTrigger::SetDragHeight(const Ref<GameObject>& object) {
    if (!object) return;
    if (const Ref<HeightDragBody> drag = object->GetComponent<HeightDragBody>())
        drag->set_ReferenceHeight(surface ? surface->position().y : surfaceHeight);
}

void WaterEntryTrigger::EnterWater(const Ref<GameObject>& object, bool first) {
    if (!object) return;
    if (const Ref<CharacterAnimBase> c = object->GetComponent<CharacterAnimBase>())
        c->Water().Enter({Ref<WaterEntryTrigger>(this), first});
}

void WaterEntryTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (!collider) return;
    SetDragHeight(collider->gameObject());
    EnterWater(collider->gameObject(), true);
}

void WaterEntryTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>();
    if (!c) return;
    // Catches a character that is inside but not yet in the water state, for instance once its
    // motor override or blocking state has ended. It passes first as false, unlike a real entry.
    if (!c->get_IsInWater() && !c->IsMotorOverridden && !c->IsInBlockingState()) EnterWater(collider->gameObject(), false);
    // The level follows the waves while the character stays.
    if (c) c->SetSurfaceHeight(SurfaceHeight());
}

void WaterEntryTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>();
    if (c) c->Water().Exit();
}

}  // namespace game
