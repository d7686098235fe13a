/*
 * Tests where scene objects are, how they face and move, and what the wind does, and gives each
 * answer to the owning node through Report. Reflect lists a condition's settings and
 * CollectReferences its scene references. Init then turns the node's character index or the set
 * fields into resolved targets, and Evaluate reads those targets live. Init has to run before
 * Evaluate wherever a class overrides it, because the resolved members start out null. No Evaluate
 * reports more than once per call, and an unknown operator or mode in two of the classes reports
 * nothing. The static constant at the end registers the classes.
 */
#include "game/ces/conditions/CES2WorldConditions.h"

#include <cmath>
#include <optional>

#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/physics/Physics.h"
#include "game/ces/CES2References.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GeometryMath.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneActivity.h"

namespace game {

namespace {

// Passed with each reference collected below, so that the list entry carries the kind of node it
// came from.
constexpr CES2NodeKind kKind = CES2NodeKind::Condition;

// Component `axis` (0 x, 1 y, 2 z) of v; 0 for any other axis.
float AxisOf(const Vector3& v, int axis) {
    // An unknown axis gives 0 instead of failing, so a comparison still runs, with 0 as the
    // coordinate.
    switch (axis) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        default: return 0.0f;
    }
}

// An object's own axis: 0 right, 1 up, 2 forward; zero for any other value.
Vector3 OwnAxis(const Ref<Transform>& t, int axis) {
    // These directions turn with the object, so they must be read at each evaluation and not
    // stored at Init.
    switch (axis) {
        case 0: return t->right();
        case 1: return t->up();
        case 2: return t->forward();
        default: return Vector3::zero;
    }
}

Vector3 WorldAxis(int axis) {
    switch (axis) {
        case 0: return Vector3::right;
        case 1: return Vector3::up;
        case 2: return Vector3::forward;
        default: return Vector3::zero;
    }
}

// a against b by the node's compareOp; a code other than Greater and Less compares equal.
bool CompareOrEqual(const CES2ConditionBehaviour& c, float a, float b) { return c.CompareByNode(a, b).value_or(a == b); }

// The character of a second index (1 the girl, 2 the fox), null for 0 or an absent one.
Ref<GameObject> CharacterOf(int index) { return index != 0 ? CharacterLookup::GetCharacter(index) : Ref<GameObject>(); }

// A second target by its own character index, as the node's index picks the first.
void ResolveByIndex(int index, Ref<Transform>& target, const Ref<Transform>& field) {
    // Index 0 takes the field, even a null one. With any other index the field is ignored, and an
    // absent character leaves the target untouched, so a second Init keeps the one found earlier.
    if (index == 0) target = field;
    else if (const Ref<GameObject> c = CharacterOf(index)) target = c->transform();
}

}  // namespace

// ---- 4: trigger volume ----

void CES2TriggerVolumeCondition::Reflect(Reflector& r) {
    // Only the settings are listed here, as in the other Reflect methods. Resolved targets are
    // left out because Init fills them again.
    Super::Reflect(r);
    r.Field("testedObject", testedObject);
    r.Field("volume", volume);
    r.Field("expected", expected);
}

void CES2TriggerVolumeCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "testedObject", testedObject);
    CES2CollectComponent(node, list, kKind, "volume", volume);
}

void CES2TriggerVolumeCondition::Init(CES2Condition* node) {
    Super::Init(node);
    // A nonzero character index replaces the field altogether; testedObject is not used as a
    // fallback.
    resolvedObject = node->CharacterId != 0 ? NodeCharacter() : testedObject;
}

void CES2TriggerVolumeCondition::Evaluate() {
    // One report per evaluation: a preliminary false would restart the node's delay each time.
    if (!resolvedObject || !volume) {
        Report(false);
        return;
    }
    // With expected false the condition holds while the object is outside the volume. A missing
    // object or volume has already reported false above, so absence never counts as being outside.
    Report(volume->IsOccupant(resolvedObject) == expected);
}

// ---- 13: line of sight ----

void CES2LineOfSightCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromTarget", fromTarget);
    r.Field("toCharacterIndex", toCharacterIndex);
    r.Field("toTarget", toTarget);
    r.Field("useDefaultMask", useDefaultMask);
    r.Field("fromOffset", fromOffset);
    r.Field("toOffset", toOffset);
}

void CES2LineOfSightCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "fromTarget", fromTarget);
    CES2CollectComponent(node, list, kKind, "toTarget", toTarget);
}

void CES2LineOfSightCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, from, fromTarget);
    // The node's own index picks only the first end of the line; the second end has its separate
    // index, so one node can test the view between two characters.
    ResolveByIndex(toCharacterIndex, to, toTarget);
}

void CES2LineOfSightCondition::Evaluate() {
    if (!to || !from) {
        Report(false);
        return;
    }
    // The offsets are added in world space and do not turn with the objects. An offset of (0, 1,
    // 0) raises the point by one unit even when the object is tilted.
    const Vector3 p = from->position() + fromOffset;
    const Vector3 d = to->position() + toOffset - p;
    const int mask = useDefaultMask ? PhysicsLayerMasks::get_DefaultCollisionMask() : PhysicsLayerMasks::get_PushPullMask();
    // The ray is exactly as long as the gap between the two points, so a collider behind the
    // target cannot block it. The mask alone decides which colliders count, and no hit means a
    // clear view.
    Report(!Physics::Raycast(p, Vector3::Normalize(d), d.magnitude(), mask));
}

// ---- 19: proximity ----

void CES2ProximityCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromTarget", fromTarget);
    r.Field("toCharacterIndex", toCharacterIndex);
    r.Field("toTarget", toTarget);
    r.Field("distance", distance);
    r.Field("ignoreDepth", ignoreDepth);
    r.Field("singleAxis", singleAxis);
    r.Field("axis", axis);
}

void CES2ProximityCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "fromTarget", fromTarget);
    CES2CollectComponent(node, list, kKind, "toTarget", toTarget);
}

void CES2ProximityCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, from, fromTarget);
    ResolveByIndex(toCharacterIndex, to, toTarget);
}

void CES2ProximityCondition::Evaluate() {
    // Both objects must be active in their zones as well as present. Otherwise the answer is false
    // whatever the operator, so a "farther than" test does not hold for an inactive object either.
    if (!to || !from || !ZoneActivity::IsComponentActiveInZone(from) || !ZoneActivity::IsComponentActiveInZone(to)) {
        Report(false);
        return;
    }
    Vector3 d = to->position() - from->position();
    float s;
    // A single axis takes priority over ignoreDepth, so axis 2 still measures depth with that flag
    // set. For a difference of (3, 4, 12), axis 1 gives 16, ignoring depth gives 9 + 16 = 25, and
    // all axes give 169.
    if (singleAxis) {
        s = GeometryMath::Square(AxisOf(d, axis));
    } else {
        if (ignoreDepth) d.z = 0.0f;
        s = d.sqrMagnitude();
    }
    // Both sides are squared, which keeps their order without a square root: the 25 above equals a
    // distance of 5. Squaring also drops the sign, so a distance of -5 acts like 5.
    Report(CompareOrEqual(*this, s, GeometryMath::Square(distance)));
}

// ---- 20: facing ----

void CES2FacingCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromTarget", fromTarget);
    r.Field("toCharacterIndex", toCharacterIndex);
    r.Field("toTarget", toTarget);
    r.Field("angle", angle);
}

void CES2FacingCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "fromTarget", fromTarget);
    CES2CollectComponent(node, list, kKind, "toTarget", toTarget);
}

void CES2FacingCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, from, fromTarget);
    ResolveByIndex(toCharacterIndex, to, toTarget);
}

void CES2FacingCondition::Evaluate() {
    if (!from || !to) {
        Report(false);
        return;
    }
    const Vector3 dir = Vector3::Normalize(to->position() - from->position());
    // Half the angle is taken off 90 degrees and the rest converted to radians. Angle 0 gives cos
    // 90 = 0, the front half-space; angle 90 gives cos 45, about 0.707. A larger angle therefore
    // makes the test stricter.
    const float limit = std::cos((angle * -0.5f + 90.0f) * 0.017453292f);
    // Both vectors have unit length, so the dot is the cosine of the angle between them, and a
    // larger dot means a smaller angle. An object exactly on the limit does not count.
    Report(Vector3::Dot(from->forward(), dir) > limit);
}

// ---- 23: position axis ----

void CES2PositionAxisCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromTarget", fromTarget);
    r.Field("axis", axis);
    r.Field("value", value);
    r.Field("toCharacterIndex", toCharacterIndex);
    r.Field("toTarget", toTarget);
    r.Field("offset", offset);
}

void CES2PositionAxisCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "fromTarget", fromTarget);
    CES2CollectComponent(node, list, kKind, "toTarget", toTarget);
}

void CES2PositionAxisCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, from, fromTarget);
    ResolveByIndex(toCharacterIndex, to, toTarget);
}

void CES2PositionAxisCondition::Evaluate() {
    // The helper has already reported false when it returns true, so the method must leave here
    // without a second report.
    if (ReportFalseIfMissing(from)) return;
    const float a = AxisOf(from->position(), axis);
    // A missing second object falls back to the value; an unknown axis makes both 0.
    float b = to ? AxisOf(to->position(), axis) + offset : value;
    // The first coordinate is already 0 for an unknown axis. Without this line the second side
    // would still hold the value or the offset; with it, an equality test is true and Greater or
    // Less is false.
    if (axis < 0 || axis > 2) b = 0.0f;
    Report(CompareOrEqual(*this, a, b));
}

// ---- 24: axis angle ----

void CES2AxisAngleCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromTarget", fromTarget);
    r.Field("fromAxis", fromAxis);
    r.Field("angle", angle);
    r.Field("toTarget", toTarget);
    r.Field("toAxis", toAxis);
    r.Field("worldAxis", worldAxis);
}

void CES2AxisAngleCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "fromTarget", fromTarget);
    CES2CollectComponent(node, list, kKind, "toTarget", toTarget);
}

void CES2AxisAngleCondition::Init(CES2Condition* node) {
    Super::Init(node);
    // Only the first object goes through the node's character index. The second is read straight
    // from toTarget, as this condition has no second index.
    CES2ResolveTarget(node, from, fromTarget);
}

void CES2AxisAngleCondition::Evaluate() {
    // toTarget is needed only when the comparison is with another object's axis; with a world axis
    // it may stay empty.
    if (!from || (!worldAxis && !toTarget)) {
        Report(false);
        return;
    }
    const Vector3 u = Vector3::Normalize(OwnAxis(from, fromAxis));
    const Vector3 v = Vector3::Normalize(worldAxis ? WorldAxis(toAxis) : OwnAxis(toTarget, toAxis));
    // Either vector zero: the dot is 0, so 90 degrees.
    Report(CompareOrEqual(*this, std::fabs(Vector3::Angle(u, v)), angle));
}

// ---- 28: active in zone ----

void CES2ActiveInZoneCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetObject", targetObject);
    r.Field("expected", expected);
}

void CES2ActiveInZoneCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "targetObject", targetObject);
}

void CES2ActiveInZoneCondition::Evaluate() {
    // The field is read directly, with no Init here to resolve it, so this class does not put the
    // node's character in its place.
    if (ReportFalseIfMissing(targetObject)) return;
    Report(ZoneActivity::IsGameObjectActiveInZone(targetObject) == expected);
}

// ---- 32: rigidbody velocity ----

void CES2RigidbodyVelocityCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetObject", targetObject);
    r.Field("speedOnly", speedOnly);
    r.Field("threshold", threshold);
    r.Field("compareWithOther", compareWithOther);
    r.Field("otherCharacterIndex", otherCharacterIndex);
    r.Field("otherObject", otherObject);
}

void CES2RigidbodyVelocityCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "targetObject", targetObject);
    // The other object is listed only while it is compared with, so one left in the field after
    // the option is switched off is not collected.
    if (compareWithOther) CES2CollectObject(node, list, kKind, "otherObject", otherObject);
}

void CES2RigidbodyVelocityCondition::Init(CES2Condition* node) {
    Super::Init(node);
    resolvedObject = node->CharacterId != 0 ? NodeCharacter() : targetObject;
    if (compareWithOther) otherResolved = otherCharacterIndex != 0 ? CharacterOf(otherCharacterIndex) : otherObject;

    // Whether each object can answer a velocity is decided here, not at each evaluation.
    valid = false;
    // A tracker is enough even on a kinematic body, so it is tested first. The body is fetched as
    // well, because ReadVelocity falls back to it if the tracker is gone later. With no object,
    // valid stays false and Evaluate does not use a tracker or body kept from an earlier Init.
    if (resolvedObject) {
        tracker = resolvedObject->GetComponent<VelocityTracker>();
        body = resolvedObject->GetComponent<Rigidbody>();
        if (tracker) valid = true;
        else if (body) {
            valid = !body->isKinematic();
            if (!valid) Debug::Log("Velocity condition " + node->DescribeForErrors() + ": a kinematic body without a velocity tracker");
        } else {
            Debug::Log("Velocity condition " + node->DescribeForErrors() + ": no velocity tracker and no rigidbody");
        }
    }
    otherValid = false;
    if (otherResolved) {
        otherTracker = otherResolved->GetComponent<VelocityTracker>();
        otherBody = otherResolved->GetComponent<Rigidbody>();
        otherValid = otherTracker ? true : (otherBody && !otherBody->isKinematic());
    }
    if (compareWithOther && !otherValid)
        Debug::Log("Velocity condition " + node->DescribeForErrors() + ": the other object gives no velocity");
}

// The tracker comes first here as in Init. v is written only when the method returns true, so
// callers must check the result before using it.
bool CES2RigidbodyVelocityCondition::ReadVelocity(const Ref<VelocityTracker>& t, const Ref<Rigidbody>& b, Vector3& v) {
    if (t) v = t->get_Velocity();
    else if (b) v = b->velocity();
    else return false;
    return true;
}

// Squaring loses the direction, so the sign of the x motion is put back. A velocity of (-3, 4, 0)
// gives -25, or 25 with speedOnly. The square covers all axes; x supplies only the sign.
float CES2RigidbodyVelocityCondition::SignedSquare(const Vector3& v) const {
    const float s = v.sqrMagnitude();
    return speedOnly ? s : s * Mathf::Sign(v.x);
}

void CES2RigidbodyVelocityCondition::Evaluate() {
    Vector3 vA;
    // valid was fixed at Init, so a body that turns kinematic afterwards is still read, and one
    // that was kinematic then stays refused until the next Init.
    if (!valid || !ReadVelocity(tracker, body, vA)) {
        Report(false);
        return;
    }
    const float a = SignedSquare(vA);
    float b;
    if (compareWithOther) {
        // A kinematic other body is still read: otherValid only tells the log.
        Vector3 vB;
        if (!ReadVelocity(otherTracker, otherBody, vB)) {
            Report(false);
            return;
        }
        b = SignedSquare(vB);
    } else {
        // The threshold is squared with its sign kept, to match SignedSquare: -4 becomes -16, so
        // the -25 above is less than it. Under speedOnly the other side cannot be negative, so
        // Greater holds at any speed against a negative threshold.
        b = GeometryMath::Square(threshold) * Mathf::Sign(threshold);
    }
    // Other operator codes leave the node's state as it was.
    if (const std::optional<bool> r = CompareByNode(a, b)) Report(*r);
}

// Gives the plain speed, with the square root and no sign, unlike the values Evaluate compares. It
// does not look at valid, and the text is empty when there is neither a tracker nor a body.
std::string CES2RigidbodyVelocityCondition::Describe() const {
    Vector3 v;
    if (!ReadVelocity(tracker, body, v)) return {};
    return FormatFloat(v.magnitude(), "F2");
}

// ---- 37: motor state ----

void CES2MotorStateCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("motor", motor);
}

void CES2MotorStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "motor", motor);
}

void CES2MotorStateCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, resolvedMotor, motor);
}

// False means either that the motor is free to move or that there is no motor; the null test comes
// first so that an empty reference is not called.
void CES2MotorStateCondition::Evaluate() { Report(resolvedMotor && resolvedMotor->get_MovementLocked()); }

// ---- 39: wind ----

void CES2WindCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("threshold", threshold);
    r.Field("directional", directional);
    r.Field("positive", positive);
}

void CES2WindCondition::Evaluate() {
    if (!directional) {
        Report(WindManager::GetWindStrength() >= threshold);
        return;
    }
    const float x = WindManager::GetWindVector().x;
    // The threshold is mirrored for the negative side. With a threshold of 2, the positive side
    // needs x of 2 or more and the negative side x of -2 or less; anything between satisfies
    // neither.
    Report(positive ? x >= threshold : x <= -threshold);
}

// Shows the overall strength even when directional is set, so the number can differ from the x
// component being tested.
std::string CES2WindCondition::Describe() const { return FormatFloat(WindManager::GetWindStrength(), "F2"); }

// ---- 45: distance timer ----

void CES2DistanceTimerCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("distance", distance);
    r.Field("time", time);
}

void CES2DistanceTimerCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2DistanceTimerCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, resolved, target);
    // A fresh timer discards any earlier wait. The anchor is not set here but by the first
    // Evaluate that finds the timer not running.
    timer = GameTimer();
}

// Timer and anchor must change together, so that the elapsed time always belongs to the current
// anchor. The caller must have checked resolved, which is used here without a test.
void CES2DistanceTimerCondition::Restart() {
    timer.Start();
    anchor = resolved->position();
}

void CES2DistanceTimerCondition::Evaluate() {
    // One report per evaluation: a preliminary false would restart the node's delay each time.
    if (ReportFalseIfMissing(resolved)) return;
    if (!timer.IsRunning()) Restart();
    // Movement is measured from the anchor and not from the last evaluation, so slow drift adds
    // up. With a distance of 2, being 1.5 away gives 2.25 against 4 and the wait goes on; 2.1 away
    // gives 4.41 and restarts it. A trip out and back between two evaluations goes unnoticed.
    if ((resolved->position() - anchor).sqrMagnitude() > GeometryMath::Square(distance)) Restart();
    Report(timer.get_Elapsed() >= time);
}

// ---- 48: transform compare ----

void CES2TransformCompareCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("property", property);
    r.Field("axis", axis);
    r.Field("value", value);
    r.Field("secondValue", secondValue);
    r.Field("useSecond", useSecond);
    r.Field("secondOp", secondOp);
    r.Field("combineMode", combineMode);
    r.Field("worldSpace", worldSpace);
}

void CES2TransformCompareCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2TransformCompareCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, resolved, target);
}

void CES2TransformCompareCondition::Evaluate() {
    if (ReportFalseIfMissing(resolved)) return;
    Vector3 v;
    // An unknown property compares as 0 and does not report false, just as an unknown axis does
    // below.
    switch (property) {
        case 0: v = worldSpace ? resolved->position() : resolved->localPosition(); break;
        case 1: v = worldSpace ? resolved->eulerAngles() : resolved->localEulerAngles(); break;
        case 2: v = worldSpace ? resolved->lossyScale() : resolved->localScale(); break;
        default: v = Vector3::zero; break;
    }
    float c = AxisOf(v, axis);
    // Moves a negative angle up by one turn, so -30 becomes 330. The values it is compared with
    // are not changed, so they must be given in the 0 to 360 form: -30 would never match.
    if (property == 1 && c < 0.0f) c += 360.0f;
    bool result = CompareOrEqual(*this, c, value);
    if (useSecond) {
        // The second test has its own operator but the same fallback to equality, and it uses the
        // same component c as the first.
        const bool second = Compare(static_cast<CES2CompareOp>(secondOp), c, secondValue).value_or(c == secondValue);
        // Mode 0 requires both tests and any other mode accepts either. For a rotation, "greater
        // than 340 or less than 20" covers the range across zero, which "and" could not, since no
        // single angle passes both.
        result = combineMode == 0 ? (result && second) : (result || second);
    }
    Report(result);
}

// ---- 51: rigidbody sleeping ----

void CES2RigidbodySleepingCondition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("body", body);
    r.Field("mode", mode);
}

void CES2RigidbodySleepingCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "body", body);
}

void CES2RigidbodySleepingCondition::Init(CES2Condition* node) {
    Super::Init(node);
    CES2ResolveTarget(node, resolvedBody, body);
}

void CES2RigidbodySleepingCondition::Evaluate() {
    if (ReportFalseIfMissing(resolvedBody)) return;
    // Read at each evaluation, so a body switched between kinematic and dynamic during play is
    // followed without another Init.
    const bool kinematic = resolvedBody->isKinematic();
    switch (mode) {
        case 0: Report(kinematic); break;
        case 1: Report(!kinematic); break;
        // The kinematic test guards this mode and the next, so a kinematic body is neither awake
        // nor sleeping and both report false for it.
        case 2: Report(!kinematic && !resolvedBody->IsSleeping()); break;
        case 3: Report(!kinematic && resolvedBody->IsSleeping()); break;
        default: break;  // other modes leave the node's state as it was
    }
}

namespace {
// The constant exists for its initializer, which registers the classes during static
// initialization. A new condition class in this file has to be added to the list as well, or this
// call will not register it.
const bool registered = CES2RegisterClasses<
    CES2TriggerVolumeCondition, CES2LineOfSightCondition, CES2ProximityCondition, CES2FacingCondition,
    CES2PositionAxisCondition, CES2AxisAngleCondition, CES2ActiveInZoneCondition, CES2RigidbodyVelocityCondition,
    CES2MotorStateCondition, CES2WindCondition, CES2DistanceTimerCondition, CES2TransformCompareCondition,
    CES2RigidbodySleepingCondition>(CES2Family::Condition);
}  // namespace

}  // namespace game
