/*
 * Follows, switches, flips, drifts, consumes and feeds wind values for level objects, one small
 * component at a time. The components here do not call one another, except that a switch can turn
 * its partner switch off. Two of them react to character events: they look the character up, keep
 * the reference they subscribed on, and use that same reference to remove the handler on
 * destruction. The moving ones and the wind drivers work per frame and scale motion by the frame
 * time, while the others act when called. Missing references are mostly treated as a reason to
 * skip the step.
 */
#include "game/level/props/SmallProps.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Matrix4x4.h"
#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/level/wind/WindManager.h"
#include "game/triggers/HeightTargetZoneTrigger.h"

namespace game {

// ---- TransformFollower ----

void TransformFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("positionOffset", positionOffset);
    r.Field("rotationOffset", rotationOffset);
}

void TransformFollower::Awake() {
    own_ = transform();
    TakeOffsets();
}

// The target is assigned before the offsets are taken, because TakeOffsets reads it. With a null
// target the object's own world pose is stored and LateUpdate leaves the object alone.
void TransformFollower::SetTarget(const Ref<Transform>& t) {
    target = t;
    TakeOffsets();
}

void TransformFollower::TakeOffsets() {
    // SetTarget can be called before Awake, so the own transform is fetched here if it is still
    // missing.
    if (!own_) own_ = transform();
    if (target) {
        positionOffset = own_->position() - target->position();
        rotationOffset = (own_->rotation() * Quaternion::Inverse(target->rotation())).eulerAngles();
    } else {
        positionOffset = own_->position();
        rotationOffset = own_->rotation().eulerAngles();
    }
}

void TransformFollower::LateUpdate() {
    if (!target || !own_) return;
    Vector3 p = positionOffset;
    Quaternion q = Quaternion::Euler(rotationOffset);
    // Climbs from the target to its root. After each step p and q are expressed in the space of
    // that transform's parent, so after the root they are in world space. Example without rotation
    // or scaling: offset (0, 2, 0), target at local (1, 0, 0), parent at (10, 0, 0) gives (1, 2,
    // 0), then (11, 2, 0). Scale affects the position but not the rotation.
    for (Ref<Transform> t = target; t; t = t->parent()) {
        p = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()).MultiplyPoint3x4(p);
        q = t->localRotation() * q;
    }
    own_->set_position(p);
    own_->set_rotation(q);
}

void TransformFollower::OnDestroy() { own_ = nullptr; }

// ---- InteractionSwitch ----

void InteractionSwitch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("offObject", offObject);
    r.Field("onObject", onObject);
    r.Field("animatedObject", animatedObject);
    r.Field("partner", partner);
    r.Method("Subscribe", &InteractionSwitch::Subscribe);
    r.Method("SwitchOn", &InteractionSwitch::SwitchOn);
    r.Method("SwitchOff", &InteractionSwitch::SwitchOff);
}

// Can be called again for the same character: an unchanged reference returns early, so the handler
// is not added twice. If the lookup now gives another object, the handler moves from the old one
// to the new one. Other ids are ignored.
void InteractionSwitch::Subscribe(int characterId) {
    if (characterId == CharacterId::Fox) {
        const Ref<CharacterAnimBase> fox = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Fox);
        if (!fox || fox == fox_) return;
        if (fox_) fox_->OfferedActionChanged -= CharacterAnimHandler01::Bind(this, &InteractionSwitch::OnSpiritEvent);
        fox->OfferedActionChanged += CharacterAnimHandler01::Bind(this, &InteractionSwitch::OnSpiritEvent);
        fox_ = fox;
    } else if (characterId == CharacterId::Girl) {
        const Ref<CharacterAnimBase> girl = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Girl);
        if (!girl || girl == girl_) return;
        if (girl_) girl_->LedgeEvent -= CharacterAnimHandler02::Bind(this, &InteractionSwitch::OnGirlInteraction);
        girl->LedgeEvent += CharacterAnimHandler02::Bind(this, &InteractionSwitch::OnGirlInteraction);
        girl_ = girl;
    }
}

void InteractionSwitch::OnDestroy() {
    if (girl_) girl_->LedgeEvent -= CharacterAnimHandler02::Bind(this, &InteractionSwitch::OnGirlInteraction);
    if (fox_) fox_->OfferedActionChanged -= CharacterAnimHandler01::Bind(this, &InteractionSwitch::OnSpiritEvent);
    girl_ = fox_ = nullptr;
}

void InteractionSwitch::OnGirlInteraction(CharacterAnimBase* girl, LedgeEventArgs* args) {
    // Only an interaction with this switch's own off object, of the switch kind.
    if (!args || !offObject || !args->Ledge.SameHandle(offObject) || args->Kind != kSwitchKind) return;
    // The animator and target steps are skipped without a girl, but the switch still turns on.
    if (girl) {
        if (const Ref<Animator> animator = girl->GetComponent<Animator>()) {
            animator->SetBool(kGirlReachBool, false);
            animator->SetBool(kGirlSwitchBool, true);
        }
        // The switch is used up as her target: she does not reach for it again.
        girl->set_TargetZone(Ref<LedgeTrigger>());
    }
    SwitchOn();
}

void InteractionSwitch::OnSpiritEvent(CharacterAnimBase*, BehaviorEventArgs* args) {
    // The event may concern any target, so it counts only when that target is this very object.
    if (args && args->Target.SameHandle(gameObject())) SwitchOn();
}

void InteractionSwitch::Show(bool on) {
    if (offObject) offObject->SetActive(!on);
    if (onObject) onObject->SetActive(on);
    if (!animatedObject) return;
    if (const Ref<Animator> animator = animatedObject->GetComponent<Animator>()) {
        animator->SetBool(kOnBool, on);
        animator->SetBool(kOffBool, !on);
    }
}

void InteractionSwitch::SwitchOn() {
    Show(true);
    // Turning on releases a partner that is on, so the pair behaves like radio buttons. SwitchOff
    // does not touch the partner, which ends the chain there, and the self test stops a switch
    // that names itself as partner from turning itself straight off.
    if (partner && partner.get() != this && partner->IsOn()) partner->SwitchOff();
}

void InteractionSwitch::SwitchOff() { Show(false); }

// The state is not stored but read from the on object's own active flag. Without an on object the
// answer is false, so a partner would not switch this one off.
bool InteractionSwitch::IsOn() const { return onObject && onObject->activeSelf(); }

// ---- CharacterHoldRelease ----

void CharacterHoldRelease::Release(const Ref<GameObject>& character) {
    if (!character) return;
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    if (!controller) return;
    controller->inputLocked = false;
    controller->StepBack();
}

// ---- ConstantRotator ----

void ConstantRotator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("axis", axis);
    r.Field("speed", speed);
}

// Scaled by the frame time: a speed of 90 and a frame of 0.02 s turn it by 1.8 degrees.
void ConstantRotator::Update() { transform()->Rotate(axis, speed * Time::deltaTime(), Space::Self); }

// ---- SideFlipper ----

void SideFlipper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("boxCollider", boxCollider);
    r.Field("flippedPart", flippedPart);
    r.Field("sideA", sideA);
    r.Field("sideB", sideB);
    r.Field("secondFlippedPart", secondFlippedPart);
    r.Method("FlipTowardA", &SideFlipper::FlipTowardA);
    r.Method("FlipTowardB", &SideFlipper::FlipTowardB);
}

void SideFlipper::Flip(bool towardB) {
    if (!boxCollider || !flippedPart || !sideA || !sideB) return;
    // The side positions are read before anything is mirrored, since sides placed under the moved
    // parts would shift with them.
    const float a = sideB->position().x;
    const float b = sideA->position().x;
    const float c = towardB ? a : b;
    const Ref<Transform> own = transform();
    const Vector3 position = own->position();
    const float d = position.x;
    const Ref<Rigidbody> body = boxCollider->attachedRigidbody();
    // The body is kinematic while the collider centre, the parts and the position change, so
    // physics forces do not drive it halfway through the flip.
    if (body) body->set_isKinematic(true);
    Vector3 centre = boxCollider->center();
    centre.x = -centre.x;
    boxCollider->set_center(centre);
    auto mirror = [](const Ref<Transform>& t) {
        Vector3 p = t->localPosition();
        p.x = -p.x;
        t->set_localPosition(p);
    };
    mirror(flippedPart);
    if (secondFlippedPart) mirror(secondFlippedPart);
    const float s = towardB ? -1.0f : 1.0f;
    // With sideA at the smaller x and the object between the sides, this mirrors its x about their
    // midpoint. Example toward B: sides at 0 and 4, object at 3, so 3 - (4 - 2 * 1) = 1. Toward A
    // from 1 it is 1 + (4 - 2 * 1) = 3, back where it began.
    own->set_position(Vector3(d + s * (std::fabs(a - b) - 2.0f * std::fabs(d - c)), position.y, position.z));
    if (body) body->set_isKinematic(false);
}

// ---- ActionDrifter ----

void ActionDrifter::Start() {
    girl_ = CharacterLookup::GetCharacterComponent<HumanoidAnimController>(CharacterId::Girl);
    if (girl_) girl_->ActionChanged += HumanoidAnimController::ActionEvent::Bind(this, &ActionDrifter::OnGirlAction);
}

void ActionDrifter::OnDestroy() {
    if (girl_) girl_->ActionChanged -= HumanoidAnimController::ActionEvent::Bind(this, &ActionDrifter::OnGirlAction);
    girl_ = nullptr;
}

void ActionDrifter::OnGirlAction(HumanoidAnimController*, HumanoidActionEventArgs* args) {
    // Null arguments also end the drift.
    drifting = args && args->Kind == 0;
}

void ActionDrifter::Update() {
    if (!drifting) return;
    const Ref<Transform> own = transform();
    Vector3 p = own->position();
    p.x -= kDriftSpeed * Time::deltaTime();
    own->set_position(p);
}

// ---- ConsumableProp ----

void ConsumableProp::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("partA", partA);
    r.Field("partB", partB);
    r.Field("interactablePart", interactablePart);
    r.Method("Consume", &ConsumableProp::Consume);
}

void ConsumableProp::Consume(const Ref<GameObject>& character) {
    if (partA) partA->SetActive(false);
    if (partB) partB->SetActive(false);
    if (interactablePart) {
        // The sensor drops the prop, not the interactable part, as a candidate before that part is
        // deactivated. Without a character the parts are still hidden.
        if (character)
            if (const Ref<InteractableSensor> sensor = character->GetComponentInChildren<InteractableSensor>())
                sensor->RemoveCandidate(gameObject());
        interactablePart->SetActive(false);
    }
    if (!character) return;
    if (const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>()) controller->inputLocked = false;
}

// ---- WindShaderParameter ----

void WindShaderParameter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("factor", factor);
}

void WindShaderParameter::Update() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    // The factor is applied after the absolute value: wind 0.5 with factor 100 gives 150, wind -1
    // gives 0, and a negative factor gives a negative result.
    renderer->material()->SetFloat(kParameter, std::fabs(WindManager::get_GlobalWindScalar() + 1.0f) * factor);
}

// ---- WindTextureScroller ----

void WindTextureScroller::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("speedX", speedX);
    r.Field("speedY", speedY);
    r.Field("updateInterval", updateInterval);
}

void WindTextureScroller::Start() {
    renderer = GetComponent<Renderer>();
    // The material is null when the renderer has none to share; Update then still advances the
    // offsets but writes nothing.
    material = renderer && renderer->sharedMaterial() ? renderer->material() : Ref<Material>();
    shaderVector = Vector4(0.0f, 0.0f, -1.22f, 0.0f);
    updateTimer = GameTimer();
    updateTimer.Start();
}

void WindTextureScroller::Update() {
    // An unseen renderer stops the scroll itself, not just the writing, so it resumes from the
    // same offset.
    if (!renderer || !renderer->isVisible()) return;
    const float w = WindManager::GetWindStrength() + 1.0f;
    // The offsets grow per visible frame, whereas the material gets them at the interval below.
    // Wind strength 1 gives w = 2, so speedY 0.3 and a frame of 0.02 s add 0.012 to y. Strength -1
    // halts the scroll and anything lower reverses it.
    shaderVector.x += w * Time::deltaTime() * speedX;
    shaderVector.y += w * Time::deltaTime() * speedY;
    if (material && updateTimer.HasElapsed(updateInterval)) {
        material->SetVector(kParameter, shaderVector);
        updateTimer.Start();
    }
}

void WindTextureScroller::OnDestroy() {
    // This component owns the material it took from the renderer in Start and must destroy it
    // here.
    if (material) Object::Destroy(material);
    material = nullptr;
    renderer = nullptr;
}

}  // namespace game
