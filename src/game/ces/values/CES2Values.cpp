/*
 * Computes the single floats that value nodes hand to the graph. Where a value depends on another
 * object, Init turns the authored reference or character index into a runtime one, and GetValue
 * then reads the live state through it at each call, so results are not cached. A source that
 * cannot be found reads as 0 and raises no error, which a reader cannot tell from a real 0.
 * Vectors are cut down to one number by axis, and the combining value reads other value nodes
 * through its node's system.
 */
#include "game/ces/values/CES2Values.h"

#include <cmath>

#include "engine/math/Random.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/RootMotionRelay.h"
#include "game/core/VelocityTracker.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/state/GameStateVariables.h"
#include "game/state/ZoneActivity.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

namespace {

constexpr CES2NodeKind kKind = CES2NodeKind::Value;

// A coordinate by axis number (0 x, 1 y, 2 z); 0 for any other number.
float Coordinate(const Vector3& v, int axis) { return axis >= 0 && axis <= 2 ? v[axis] : 0.0f; }

// A transform's direction by number (0 right, 1 up, 2 forward); zero for any other number.
Vector3 Direction(const Transform& t, int axis) {
    switch (axis) {
        case 0: return t.right();
        case 1: return t.up();
        case 2: return t.forward();
        default: return Vector3::zero;
    }
}

// The world-space counterpart of Direction, with the same numbering, so that an axis number keeps
// its meaning when the angle value switches between a transform and the world.
Vector3 WorldDirection(int axis) {
    switch (axis) {
        case 0: return Vector3::right;
        case 1: return Vector3::up;
        case 2: return Vector3::forward;
        default: return Vector3::zero;
    }
}

// A camera zone's centre, or its centre and the shared push.
Vector3 ZonePoint(const CameraZone& zone, bool withDefault) { return withDefault ? zone.GetOffset() : zone.get_Offset(); }

}  // namespace

// ---- 0: position ----

void CES2PositionValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("axis", axis);
    r.Field("useCameraZone", useCameraZone);
    r.Field("zoneWithDefault", zoneWithDefault);
}

void CES2PositionValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2PositionValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // GetValue reads resolved and not target, so a change to target takes effect at the next Init.
    CES2ResolveTarget(node, resolved, target);
}

float CES2PositionValue::GetValue() {
    if (!resolved) return 0.0f;
    Vector3 p = resolved->position();
    // The zone replaces the position only if the target carries one; otherwise the transform's
    // position stands. It is looked up at each reading, whereas the distance value keeps the zones
    // it found in Init.
    if (useCameraZone)
        if (const Ref<CameraZone> zone = resolved->gameObject()->GetComponent<CameraZone>()) p = ZonePoint(*zone, zoneWithDefault);
    // At (3, 5, 0), axis 1 gives 5; an axis of 7 gives 0.
    return Coordinate(p, axis);
}

// ---- 1: velocity ----

void CES2RigidbodyVelocityValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("useRootMotion", useRootMotion);
    r.Field("singleAxis", singleAxis);
    r.Field("axis", axis);
}

void CES2RigidbodyVelocityValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "target", target);
}

void CES2RigidbodyVelocityValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // The object itself is needed only during Init; what GetValue uses are the two components
    // taken from it.
    Ref<GameObject> resolved;
    CES2ResolveTarget(node, resolved, target);
    // Everything is cleared before the early return, so an Init that finds no object does not
    // leave the components of an earlier one readable.
    usable = false;
    tracker = {};
    body = {};
    if (!resolved) return;
    // A tracker takes precedence over the body. With one present the kinematic test is skipped, so
    // a kinematic object that has a tracker can still be read. The test is made here, not at each
    // reading.
    tracker = resolved->GetComponent<VelocityTracker>();
    body = resolved->GetComponent<Rigidbody>();
    // A kinematic body has no velocity of its own to read.
    if (tracker) usable = true;
    else if (body) usable = !body->isKinematic();
}

float CES2RigidbodyVelocityValue::GetValue() {
    if (!usable) return 0.0f;
    Vector3 v;
    if (!tracker) {
        // usable may have been earned by the tracker alone, so the body needs its own test before
        // it is read.
        if (!body) return 0.0f;
        v = body->velocity();
    } else if (useRootMotion) {
        // Root motion needs the tracker to be a RootMotionRelay; any other tracker gives zero here
        // and not its ordinary velocity. On an object without a tracker useRootMotion has no
        // effect.
        const Ref<RootMotionRelay> relay = tracker.As<RootMotionRelay>();
        v = relay ? relay->get_StoredDelta() : Vector3::zero;
    } else {
        v = tracker->get_Velocity();
    }
    if (singleAxis) return Coordinate(v, axis);
    // The speed over all three axes, signed by the x direction alone: (-3, 4, 0) gives -5, while
    // (0, -4, 0) gives 4 because an x of zero counts as positive. The sign tells left from right,
    // not up from down.
    return v.magnitude() * (v.x >= 0.0f ? 1.0f : -1.0f);
}

// ---- 2: health ----

void CES2HealthValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("normalized", normalized);
}

void CES2HealthValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2HealthValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    CES2ResolveTarget(node, resolved, target);
}

float CES2HealthValue::GetValue() {
    if (!resolved) return 0.0f;
    // The same health read as a share of the pool or as the raw amount; anything compared with
    // this value has to use the matching scale.
    return normalized ? resolved->GetRatio() : resolved->get_Current();
}

// ---- 3: input direction ----

void CES2InputDirectionValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("horizontal", horizontal);
}

void CES2InputDirectionValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // Cleared first, so that an Init with no character, or with one that is not found, reads 0 and
    // not the input of the previous one.
    controller = {};
    // Index 0 stands for no character. There is no authored target to fall back on, so such a node
    // stays at 0.
    if (node->CharacterId == 0) return;
    if (const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId))
        controller = character->GetComponent<CharacterAnimBase>();
}

float CES2InputDirectionValue::GetValue() {
    if (!controller) return 0.0f;
    return horizontal ? controller->get_InputX() : controller->get_InputY();
}

// ---- 4: distance ----

void CES2DistanceValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("otherCharacterIndex", otherCharacterIndex);
    r.Field("otherTarget", otherTarget);
    r.Field("ignoreZ", ignoreZ);
    r.Field("singleAxis", singleAxis);
    r.Field("axis", axis);
    r.Field("useCameraZone", useCameraZone);
    r.Field("zoneWithDefault", zoneWithDefault);
}

void CES2DistanceValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    CES2CollectComponent(node, list, kKind, "otherTarget", otherTarget);
}

void CES2DistanceValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    CES2ResolveTarget(node, first, target);
    // A nonzero index rules out otherTarget altogether, even when that character is not found.
    if (otherCharacterIndex == 0) second = otherTarget;
    else if (const Ref<GameObject> other = CharacterLookup::GetCharacter(otherCharacterIndex)) second = other->transform();
    // Each end gets its zone separately. An end without one keeps a null zone, and GetValue then
    // uses that end's position.
    firstZone = {};
    secondZone = {};
    if (!useCameraZone) return;
    if (first) firstZone = first->gameObject()->GetComponent<CameraZone>();
    if (second) secondZone = second->gameObject()->GetComponent<CameraZone>();
}

float CES2DistanceValue::GetValue() {
    if (!first || !second) return 0.0f;
    // Both ends have to be active in their zone. If either is not, the result is 0, the same
    // number as two ends in one place, so a "closer than" comparison holds in that case too.
    if (!ZoneActivity::IsComponentActiveInZone(first) || !ZoneActivity::IsComponentActiveInZone(second)) return 0.0f;
    if (singleAxis) {
        Vector3 a = first->position();
        Vector3 b = second->position();
        if (useCameraZone) {
            if (firstZone) a = ZonePoint(*firstZone, zoneWithDefault);
            if (secondZone) b = ZonePoint(*secondZone, zoneWithDefault);
        }
        // The result is signed, from first to second: with x at 2 and 5 it is 3, and with the ends
        // swapped it is -3. ignoreZ plays no part here, so axis 2 still gives the z difference.
        return Coordinate(b - a, axis);
    }
    // The full distance is measured between the transforms; camera zones count in the single-axis
    // branch alone.
    Vector3 d = second->position() - first->position();
    // Flattening has to come before the magnitude: a difference of (3, 4, 12) gives 5 with ignoreZ
    // and 13 without.
    if (ignoreZ) d.z = 0.0f;
    return d.magnitude();
}

// ---- 5: combine ----

void CES2CombineValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("multiply", multiply);
}

void CES2CombineValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // The inputs are kept as ids and looked up again at each reading, so no pointers to other
    // nodes are held between calls.
    inputIds = node->LinkedIds;
    initialised = true;
}

float CES2CombineValue::GetValue() {
    // A combination that reaches itself again through its inputs would never end: the inner
    // reading counts nothing.
    if (!initialised || reading || !Node || !Node->System) return 0.0f;
    // Placed after the guard above, which would otherwise see this call's own flag and return 0
    // every time. As a scope object it ends with the call, whichever return is taken.
    const CES2FlagScope scope(reading);
    // A CompoundId of -1 marks a node outside any compound, whose inputs are looked up in the
    // system itself.
    const CES2CompoundValue* compound =
        Node->CompoundId != -1 ? Node->System->FindCompoundValueById(Node->CompoundId) : nullptr;
    // The start is the neutral element of the operation. Inputs 2, 3 and 4 give 24 multiplied or 9
    // added; with no inputs at all a product reads 1 and a sum 0.
    float acc = multiply ? 1.0f : 0.0f;
    for (int id : inputIds) {
        // A member reads only its compound's members: an absent compound leaves nothing to read.
        CES2Value* input = Node->CompoundId == -1 ? Node->System->FindValueNodeById(id)
                           : compound                ? compound->FindValueNodeById(id)
                                                     : nullptr;
        // A missing input is left out and not counted as 0, so a product of 2, a missing node and
        // 4 is 8.
        if (!input) continue;
        // The input may itself be a combination, and this is where a loop comes back round. The
        // inner reading returns 0, which adds nothing to a sum but turns a product into 0.
        const float v = input->GetValue();
        acc = multiply ? acc * v : acc + v;
    }
    return acc;
}

// ---- 6, 7: random, wind ----

float CES2RandomValue::GetValue() { return Random::value(); }

// Just the horizontal part of the wind is reported, with its sign; y and z are dropped.
float CES2WindVectorValue::GetValue() { return WindManager::GetWindVector().x; }

// ---- 8: animation time ----

void CES2AnimationTimeValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("animation", animation);
    r.Field("legacyAnimation", legacyAnimation);
    r.Field("useLegacy", useLegacy);
}

void CES2AnimationTimeValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "animation", animation);
    CES2CollectComponent(node, list, kKind, "legacyAnimation", legacyAnimation);
}

void CES2AnimationTimeValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // A character index comes before both authored animations, so resolvedLegacy is not filled in
    // for such a node even with useLegacy set.
    if (node->CharacterId != 0) {
        if (const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId))
            resolved = character->GetComponent<BasicAnimation>();
    } else if (!useLegacy) {
        resolved = animation;
    } else {
        resolvedLegacy = legacyAnimation;
        // The list of states is taken once, here. GetValue walks this list, so states that the
        // animation gains later are not seen until the next Init.
        states = resolvedLegacy ? resolvedLegacy->states() : std::vector<Ref<AnimationState>>();
    }
}

float CES2AnimationTimeValue::GetValue() {
    // With useLegacy set, the authored legacyAnimation has to exist even if the node names a
    // character. If it exists but Init did not resolve it, because a character index was given,
    // control falls through to the character's BasicAnimation at the end.
    if (useLegacy) {
        if (!legacyAnimation) return 0.0f;
        if (resolvedLegacy) {
            if (!resolvedLegacy->isPlaying()) return 0.0f;
            // The first enabled state in list order decides. When several are enabled at once the
            // others are ignored, and when none is the result is 0.
            for (const Ref<AnimationState>& state : states)
                if (state && state->enabled()) return state->normalizedTime();
            return 0.0f;
        }
    }
    return resolved ? resolved->GetNormalizedTimeLoop() : 0.0f;
}

// ---- 9: constant ----

void CES2ConstantValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("value", value);
}

// ---- 10: attachment slot ----

void CES2AttachmentSlotValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("slots", slots);
    r.Field("slotIndex", slotIndex);
    r.Field("axis", axis);
}

void CES2AttachmentSlotValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "slots", slots);
}

void CES2AttachmentSlotValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    CES2ResolveTarget(node, resolved, slots);
}

float CES2AttachmentSlotValue::GetValue() {
    if (!resolved) return 0.0f;
    // The slot is asked for at each reading, so the value follows whatever transform the index
    // leads to at that moment, and an index with no slot reads 0.
    const Ref<Transform> slot = resolved->GetSlot(slotIndex);
    return slot ? Coordinate(slot->position(), axis) : 0.0f;
}

// ---- 11: animator float ----

void CES2AnimatorFloatValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("animation", animation);
    r.Field("parameterName", parameterName);
}

void CES2AnimatorFloatValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "animation", animation);
}

void CES2AnimatorFloatValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    CES2ResolveTarget(node, resolved, animation);
}

float CES2AnimatorFloatValue::GetValue() { return resolved ? resolved->GetFloat(parameterName) : 0.0f; }

// ---- 12: axis angle ----

void CES2AxisAngleValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("axis", axis);
    r.Field("otherTarget", otherTarget);
    r.Field("otherAxis", otherAxis);
    r.Field("worldAxis", worldAxis);
    r.Field("radians", radians);
}

void CES2AxisAngleValue::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    CES2CollectComponent(node, list, kKind, "otherTarget", otherTarget);
}

void CES2AxisAngleValue::Init(CES2Value* node) {
    CES2ValueBehaviour::Init(node);
    // Only the first side goes through the node; otherTarget is used as authored.
    CES2ResolveTarget(node, resolved, target);
}

float CES2AxisAngleValue::GetValue() {
    // otherTarget is required only when the second side is not a world axis, and this test is what
    // makes dereferencing it below valid.
    if (!resolved || (!worldAxis && !otherTarget)) return 0.0f;
    const Vector3 a = Direction(*resolved, axis);
    const Vector3 b = worldAxis ? WorldDirection(otherAxis) : Direction(*otherTarget, otherAxis);
    // Angle normalises both sides; a zero side gives 90 degrees.
    const float degrees = std::fabs(Vector3::Angle(a, b));
    // The factor is pi / 180, so 90 degrees becomes about 1.5708. The angle has no sign: it tells
    // how far apart the directions are, not which way to turn.
    return radians ? degrees * 0.017453292f : degrees;
}

// ---- 13: game variable ----

void CES2GameVariableValue::Reflect(Reflector& r) {
    CES2ValueBehaviour::Reflect(r);
    r.Field("variableName", variableName);
}

float CES2GameVariableValue::GetValue() {
    // The variables are looked up at each reading and nothing is kept, so this value needs no Init
    // of its own and works whenever they become available.
    const GameStateVariables* variables = GameStateVariables::FindInRoot();
    return variables ? variables->GetFloat(variableName) : 0.0f;
}

namespace {
// Runs during static initialisation, before any graph asks for these classes by way of main. A
// value class added above has to be listed here too.
const bool registered =
    CES2RegisterClasses<CES2PositionValue, CES2RigidbodyVelocityValue, CES2HealthValue, CES2InputDirectionValue,
                        CES2DistanceValue, CES2CombineValue, CES2RandomValue, CES2WindVectorValue,
                        CES2AnimationTimeValue, CES2ConstantValue, CES2AttachmentSlotValue, CES2AnimatorFloatValue,
                        CES2AxisAngleValue, CES2GameVariableValue>(CES2Family::Value);
}  // namespace

}  // namespace game
