// CharacterAnimBase: the mechanisms that hand the character over to something else for a
// while. The replacement body: a physics body spawned in the character's exact pose, falling
// with its velocity, while the character is hidden (traversal: CharacterTraversal).
// Carried objects: what the character pushes through character-controller hits moves it along.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameManager.h"
#include "game/core/PoseSnapshot.h"

namespace game {

namespace {
// A body spawned at rest still gets this small push, so that it settles by itself.
constexpr Vector3 kRestPush{0.1f, 0.1f, 0.1f};
}  // namespace

// ---- the replacement body ----------------------------------------------------------------

Ref<GameObject> CharacterAnimBase::SpawnReplacementBody(float force, const Vector3& direction) {
    if (!CanSpawnReplacementBody() || !replacementPrefab || ReplacementBody) return Ref<GameObject>();
    GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr) return Ref<GameObject>();
    const Ref<Transform> own = transform();
    const Ref<GameObject> body =
        manager->SpawnPrefabUnder(replacementPrefab, true, Ref<GameObject>(), own->position(), own->rotation()).As<GameObject>();
    if (!body) return Ref<GameObject>();
    ReplacementBody = body;
    DeferredBuildBehaviour::CopyHierarchyPose(gameObject(), body);
    // The velocity as it was while the character moved.
    const Vector3 velocity = GetTrackedVelocity() * replacementVelocityScale;
    const Ref<CharacterAnimBase> alive(this);
    gameObject()->SetActive(false);
    if (!alive || !body) return body;
    for (const Ref<Rigidbody>& part : body->GetComponentsInChildren<Rigidbody>(true)) {
        part->set_velocity(velocity);
        if (force > 0.0f) part->AddForce(direction * force, ForceMode::Impulse);
        else part->AddForce(kRestPush);
    }
    RaiseCharacterEvent(ReplacementBodySpawned, this, [&] { return ReplacementBodyEventArgs(body); });
    return body;
}

void CharacterAnimBase::DestroyReplacementBody() {
    const Ref<GameObject> body = ReplacementBody;
    ReplacementBody = nullptr;
    if (!body) return;
    body->SetActive(false);
    Object::Destroy(body);
}

// ---- carried objects ---------------------------------------------------------------------

void CharacterAnimBase::TrackCarriedObject(const ControllerColliderHit& hit) {
    if (!hit.gameObject || !hit.gameObject->GetComponent<Rigidbody>() || !hit.transform) return;
    const Vector3 position = hit.transform->position();
    if (carriedLastPosition == Vector3::zero) carriedLastPosition = position;
    if (!hit.gameObject.SameHandle(carriedObject)) {
        carriedLastPosition = position;
        carriedObject = hit.gameObject;
        carriedDisplacement = Vector3::zero;
    }
    if (position == carriedLastPosition) return;
    const Vector3 moved = position - carriedLastPosition;
    carriedLastPosition = position;
    if (moved.x != 0.0f) {
        carriedPending = true;
        carriedDisplacement += moved;
    }
}

void CharacterAnimBase::ApplyCarriedDisplacement() {
    // A displacement without x stays pending, however large the rest of it.
    if (!carriedPending || carriedDisplacement.x == 0.0f) return;
    externalOffset += carriedDisplacement;
    carriedPending = false;
    carriedDisplacement = Vector3::zero;
}

void CharacterAnimBase::PushBodyParts(const ControllerColliderHit& hit) {
    if (!replacementPrefab) return;
    for (const Ref<BoxCollider>& box : replacementPrefab->GetComponentsInChildren<BoxCollider>(true))
        if (const Ref<Rigidbody> body = box->attachedRigidbody()) body->AddForceAtPosition(hit.moveDirection * hit.moveLength, hit.point);
}

}  // namespace game
