/*
 * Turns progress along a volume into offset and depth-of-field targets, then eases the active
 * avatar's framing camera toward them. ApplyProgress samples the curves into target fields and
 * clears settled; Update then reads the camera's present offsets, moves them one step and writes
 * them back until every target is matched. The enter and exit handlers choose the followed object
 * and make this volume the class-wide current one, without which Update leaves the camera alone.
 * Depth-of-field values are compared here but not written.
 */
#include "game/triggers/CurveMoveTrigger.h"

#include <array>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GeometryMath.h"
#include "game/core/Singleton.h"
#include "game/core/DebugLog.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

namespace {

// A function-local static is built on first use, so the holder is ready whatever the order of
// static initialisation.
Ref<CurveMoveTrigger>& CurrentCurve() {
    static Ref<CurveMoveTrigger> current;
    return current;
}

// The bool exists only so that its initialiser runs and registers the hook. At the Reset phase the
// hook empties the reference, so a volume made current earlier does not stay current.
const bool currentReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { CurrentCurve() = Ref<CurveMoveTrigger>(); });
    return true;
}();

bool HasKeys(const AnimationCurve& c) { return c.length() > 0; }

Vector3 EvaluateTriple(const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z, float t) {
    if (!HasKeys(x) && !HasKeys(y) && !HasKeys(z)) return Vector3::zero;
    // An axis without keys gives 0 and its curve is not evaluated: with only y keyed, at a value
    // of 2, the result is (0, 2, 0).
    auto at = [t](const AnimationCurve& c) { return HasKeys(c) ? c.Evaluate(t) : 0.0f; };
    return Vector3(at(x), at(y), at(z));
}

// A depth-of-field curve of fewer than two keys gives no target.
float DofTarget(const AnimationCurve& c, float t) { return c.length() < 2 ? CurveMoveTrigger::kNoTarget : c.Evaluate(t); }

// Equal at two decimals (both x 100, rounded half to even); an unset target always matches.
bool DofReached(float value, float target) {
    if (target == CurveMoveTrigger::kNoTarget) return true;
    // Rounding, not distance, decides: 0.496 and 0.504 both become 50 and match, while 0.504 and
    // 0.506 become 50 and 51 and do not.
    return Mathf::RoundToInt(value * 100.0f) == Mathf::RoundToInt(target * 100.0f);
}

// Every axis but 0 reads as y, so the caller has to rule out the depth axis first.
float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void CurveMoveTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("dofCurveA", dofCurveA);
    r.Field("focusCurve", focusCurve);
    r.Field("dofCurveB", dofCurveB);
    r.Field("offsetCurveAX", offsetCurveAX);
    r.Field("offsetCurveAY", offsetCurveAY);
    r.Field("offsetCurveAZ", offsetCurveAZ);
    r.Field("offsetCurveBX", offsetCurveBX);
    r.Field("offsetCurveBY", offsetCurveBY);
    r.Field("offsetCurveBZ", offsetCurveBZ);
    r.Field("offsetCurveCX", offsetCurveCX);
    r.Field("offsetCurveCY", offsetCurveCY);
    r.Field("offsetCurveCZ", offsetCurveCZ);
    r.Field("activeCharacterOnly", activeCharacterOnly);
    r.Field("blendTime", blendTime);
    r.Field("respectCameraOverride", respectCameraOverride);
    r.Field("gizmoCurveSet", gizmoCurveSet);
}

Ref<CurveMoveTrigger> CurveMoveTrigger::get_Current() { return CurrentCurve(); }

Ref<CurveMoveTrigger> CurveMoveTrigger::Create() {
    return GameObject::Create("CurveMoveTrigger")->AddComponent<CurveMoveTrigger>();
}

Vector3 CurveMoveTrigger::EvaluateOffsetA(float t) const { return EvaluateTriple(offsetCurveAX, offsetCurveAY, offsetCurveAZ, t); }
Vector3 CurveMoveTrigger::EvaluateOffsetB(float t) const { return EvaluateTriple(offsetCurveBX, offsetCurveBY, offsetCurveBZ, t); }
Vector3 CurveMoveTrigger::EvaluateOffsetC(float t) const { return EvaluateTriple(offsetCurveCX, offsetCurveCY, offsetCurveCZ, t); }

void CurveMoveTrigger::ApplyProgress(float progress) {
    // Progress of an object that is not followed is dropped. With no other object at all the
    // progress is applied, whoever is followed.
    if (other && followed != other->gameObject()) return;
    const float t = Mathf::Clamp01(progress);
    dofTargetA = DofTarget(dofCurveA, t);
    focusTarget = DofTarget(focusCurve, t);
    dofTargetB = DofTarget(dofCurveB, t);
    offsetTargetA = EvaluateOffsetA(t);
    offsetTargetB = EvaluateOffsetB(t);
    offsetTargetC = EvaluateOffsetC(t);
    // New targets wake Update again, even if the previous ones had been reached.
    settled = false;
}

void CurveMoveTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    // The handle is taken before the base handler runs and tested after it, so that no member is
    // touched if the volume is gone by then.
    const Ref<CurveMoveTrigger> self(this);
    TriggerProgress::OnAcceptedEnter(collider);
    // The first followed object keeps its place: while it is set, a second one entering neither
    // replaces it nor makes this volume current again.
    if (!self || !other || followed) return;
    const Ref<GameObject> entering = other->gameObject();
    if (!activeCharacterOnly) {
        followed = entering;
    } else if (Singleton<GameManager>::get_HasInstance()) {
        const Ref<GameObject> active = Singleton<GameManager>::get_Instance()->GetActiveCharacter();
        // The object is compared with the active character at the moment of entering; a later
        // change of character does not alter followed here.
        if (active && active == entering) followed = entering;
    }
    CurrentCurve() = self;
}

void CurveMoveTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<CurveMoveTrigger> self(this);
    TriggerProgress::OnAcceptedExit(collider);
    // Only the followed object's leaving counts; others pass out without touching the targets.
    if (!self || !other || !collider || !followed || other->gameObject() != followed) return;
    if (axis == 0 || axis == 1) {
        const Ref<Collider> volume = volumeCollider ? volumeCollider : GetComponent<Collider>();
        // The lower bounds are compared: a collider starting at 9.6 against a volume starting at
        // 10 left by the low side. Without a volume collider the answer is false.
        const bool lowSide = volume && Along(collider->bounds().min(), axis) < Along(volume->bounds().min(), axis);
        ApplyProgress(lowSide && !invertProgress ? 0.0f : 1.0f);
    } else {
        DebugLog::Log("CurveMoveTrigger " + gameObject()->name() + ": no exit side along the depth axis");
    }
    // The volume stays current after the exit, so Update goes on easing toward the last targets
    // until they are reached or another volume takes over.
    CurrentCurve() = self;
    // Cleared last, because ApplyProgress above compares followed with the leaving object and
    // would return early if it were already empty.
    followed = nullptr;
}

void CurveMoveTrigger::Update() {
    TriggerBase::Update();
    // A volume that lost its place as current keeps its targets but stops writing, so two volumes
    // do not pull at the camera in the same frame.
    if (settled || !CurrentCurve().SameHandle(Ref<CurveMoveTrigger>(this))) return;
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars ? avatars->ActiveAvatar() : Ref<GameObject>();
    if (!avatar) return;
    const Ref<PairFramingCamera> camera = avatar->GetComponent<PairFramingCamera>();
    if (!camera) return;
    // While the override lasts nothing is written and settled stays false, so the easing resumes
    // once it ends.
    if (respectCameraOverride && camera->HasOverride()) return;

    // Starting from the camera's own values rather than stored ones lets a newly current volume
    // continue from where the previous one left them.
    std::array<Vector3, 3> vectors = {camera->get_ScriptedPositionOffset(), camera->get_ScriptedRotationOffset(),
                                      camera->get_ScriptedLookOffset()};
    const std::array<Vector3, 3> targets = {offsetTargetA, offsetTargetB, offsetTargetC};
    // A blend time of 0 or less snaps rather than dividing by it.
    const float step = blendTime > 0.0f ? Time::deltaTime() / blendTime : 1.0f;
    int reached = 0;
    for (size_t i = 0; i < vectors.size(); ++i) {
        if (GeometryMath::IsSameGridCell(vectors[i], targets[i], kGrid)) {
            // The snap is what ends the easing: a step below 1 covers only part of the remaining
            // distance and would not land on the target exactly.
            vectors[i] = targets[i];
            ++reached;
        } else {
            // The step is a share of what remains, so the motion slows near the target: with a
            // blend time of 1 and a frame of 0.02, going from 0 to 10 gives 0.2, then 0.396.
            vectors[i] = Vector3::Lerp(vectors[i], targets[i], step);
        }
    }
    camera->SetScriptedOffsets(vectors[0], vectors[1], vectors[2]);

    const Ref<DepthOfFieldEffect> dof = avatar->GetComponent<DepthOfFieldEffect>();
    // Without the effect component all three depth-of-field checks count as reached, so the
    // offsets alone decide when the volume settles.
    if (!dof || DofReached(DepthOfFieldEffect::ScaleUp(dof->smoothness), focusTarget)) ++reached;
    if (!dof || DofReached(dof->focalSize, dofTargetA)) ++reached;
    if (!dof || DofReached(dof->focalZDistance, dofTargetB)) ++reached;
    // Six is three offset vectors plus three depth-of-field values. The count restarts each frame,
    // so all of them have to match in the same one.
    if (reached == 6) settled = true;
}

void CurveMoveTrigger::DrawCurve(const AnimationCurve& curve, int kind) const {
    const Vector3 origin = transform()->position();
    Vector3 previous;
    bool first = true;
    for (const Keyframe& key : curve.keys()) {
        // Key times are read as progress, which places each key at its point along the volume.
        const float x = GetXAtProgress(key.time);
        Vector3 point;
        switch (kind) {
            case 0:
                point = Vector3(x, origin.y + 0.5f, origin.z);
                // This kind shows the value as a shade of grey at a fixed height; the other two
                // show it as a shift in height or in depth.
                Gizmos::set_color(Color(key.value, key.value, key.value, 1.0f));
                break;
            case 1:
                point = Vector3(x, origin.y + key.value, origin.z);
                Gizmos::set_color(Color::green);
                break;
            default:
                point = Vector3(x, origin.y + 0.5f, origin.z + key.value);
                Gizmos::set_color(Color::red);
                break;
        }
        Gizmos::DrawSphere(point, 0.15f);
        // The first key has no predecessor, so it gets a sphere and no line; an empty curve draws
        // nothing.
        if (!first) Gizmos::DrawLine(previous, point);
        previous = point;
        first = false;
    }
}

void CurveMoveTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    switch (gizmoCurveSet) {
        case 1: DrawCurve(offsetCurveAX, 0); DrawCurve(offsetCurveAY, 1); DrawCurve(offsetCurveAZ, 2); break;
        case 2: DrawCurve(offsetCurveBX, 0); DrawCurve(offsetCurveBY, 1); DrawCurve(offsetCurveBZ, 2); break;
        case 3: DrawCurve(offsetCurveCX, 0); DrawCurve(offsetCurveCY, 1); DrawCurve(offsetCurveCZ, 2); break;
        case 4: DrawCurve(dofCurveA, 1); break;
        case 5: DrawCurve(focusCurve, 1); break;
        default: break;
    }
}

}  // namespace game
