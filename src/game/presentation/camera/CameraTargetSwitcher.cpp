/*
 * Pulls the camera toward a damage source or a hurt character, with one timer for x and y and
 * another for depth. Begin silences the other drivers, picks the target and fixes the start point.
 * UpdateSwitch then writes x and y while keeping z, and after that z while keeping x and y, so
 * either move can run alone. Reaching the end of a curve stops neither timer: the camera is held
 * there until End, though losing the target also stops the x and y move.
 */
#include "game/presentation/camera/CameraTargetSwitcher.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/SmoothLookAt.h"

namespace game {

namespace {

// Where to look on the target: the middle of its renderer (its own, else its first child's),
// else its position.
Vector3 AimPoint(const Ref<Transform>& target) {
    Ref<Renderer> renderer = target->GetComponent<Renderer>();
    if (!renderer) renderer = target->GetComponentInChildren<Renderer>();
    return renderer ? renderer->bounds().center : target->position();
}

// The body spawned in a character's place, when it has one.
Ref<GameObject> Stand_in(const Ref<GameObject>& object) {
    if (!object) return object;
    const Ref<CharacterAnimBase> controller = object->GetComponent<CharacterAnimBase>();
    if (!controller) return object;
    const Ref<GameObject> body = controller->get_ReplacementBody();
    return body ? body : object;
}

// An empty curve counts as finished, so the move goes to its end point at once. The clamp holds a
// curve value of 1.3 at 1, which keeps the camera from passing its goal.
float CurveAt(const AnimationCurve& curve, float time) {
    return curve.length() == 0 ? 1.0f : Mathf::Clamp01(curve.Evaluate(time));
}

}  // namespace

void CameraTargetSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ApproachCurve", ApproachCurve);
    r.Field("DepthCurve", DepthCurve);
    r.Field("TargetDepth", TargetDepth);
    r.Field("BlendFactor", BlendFactor);
}

Vector3 CameraTargetSwitcher::Begin(const Ref<GameObject>& source, const Ref<GameObject>& character,
                                    const std::shared_ptr<const DamageInfo>& record, bool refreshOnly) {
    // From now on none of the other drivers moves the camera; a rig may lack any of them.
    const Ref<SmoothLookAt> follower = GetComponent<SmoothLookAt>();
    FramingCamera = GetComponent<PairFramingCamera>();
    const Ref<CameraShot> shot = GetComponent<CameraShot>();
    if (shot) shot->set_Paused(true);
    if (FramingCamera) FramingCamera->set_ComputeOnly(true);
    if (follower) follower->set_Held(true);

    const Ref<GameObject> hurt = Stand_in(character);
    const Ref<GameObject> from = Stand_in(source);
    const Vector3 here = transform()->position();
    // A refresh leaves target and timers alone; it silences the drivers again and works out the
    // start point anew.
    if (!refreshOnly) {
        UseSavedStart = false;
        // Without a record there is no depth to go to: toward the source in x and y.
        const int mode = record ? record->IntA : kModeSourcePlanar;
        switch (mode) {
            case kModeSource:
            case kModeSourcePlanar:
                Target = from ? from->transform() : Ref<Transform>();
                ApproachTimer.Start();
                if (mode == kModeSource) DepthTimer.Start();
                break;
            case kModeCharacter:
            case kModeCharacterPlanar:
                Target = hurt ? hurt->transform() : Ref<Transform>();
                // The saved start lets a refresh return to the same origin. If the move began at x
                // 2 and the camera is now at x 5, a refresh starts from 2 here, but from 5 in the
                // source modes.
                UseSavedStart = true;
                SavedPosition = here;
                ApproachTimer.Start();
                if (mode == kModeCharacter) DepthTimer.Start();
                break;
            // An unknown mode starts no timer, yet the other drivers have already been silenced
            // above.
            default:
                break;
        }
    }
    StartPosition = UseSavedStart ? SavedPosition : here;
    StartDepth = StartPosition.z;
    return StartPosition;
}

void CameraTargetSwitcher::End() {
    ApproachTimer.Stop();
    DepthTimer.Stop();
    // The camera goes back to the framing camera even when no damage took it.
    if (!FramingCamera) FramingCamera = GetComponent<PairFramingCamera>();
    if (FramingCamera) FramingCamera->set_ComputeOnly(false);
    // The follower stays held because the framing camera is the one that writes from here on. The
    // shot's pause is not lifted here; CameraShot::Prepare clears it.
    if (const Ref<SmoothLookAt> follower = GetComponent<SmoothLookAt>()) follower->set_Held(true);
}

bool CameraTargetSwitcher::FloorAt(float x, float& y) const {
    if (!FramingCamera || !FramingCamera->floorPath) return false;
    const Ref<BezierPath> path = FramingCamera->floorPath->get_Path();
    if (!path) return false;
    const FramingOffsets& offsets = FramingCamera->get_CurrentOffsets();
    // The framing camera's height offsets count as part of the floor: a path height of 1.0 with
    // offsets of 0.5 and 0.3 gives 1.8. On false, y keeps its old value.
    y = path->EvaluateAtX(false, x).y + offsets.positionA.y + offsets.positionB.y;
    return true;
}

void CameraTargetSwitcher::UpdateSwitch() {
    const Ref<Transform> t = transform();
    if (ApproachTimer.IsRunning()) {
        if (!Target) {
            ApproachTimer.Stop();
            return;
        }
        Vector3 aim = AimPoint(Target);
        float floor = 0.0f;
        if (FloorAt(aim.x, floor) && aim.y < floor) aim.y = floor;
        const Vector3 goal = Vector3::Lerp(StartPosition, aim, CurveAt(ApproachCurve, ApproachTimer.get_Elapsed()));
        const Vector3 here = t->position();
        // The default factor is clamped to 1 and lands on the goal. A factor of 0.25 covers a
        // quarter of the remaining gap per frame, so that pace depends on the frame rate.
        Vector3 next = Vector3::Lerp(here, goal, BlendFactor);
        // Tested a second time because the blended point has a different x from the aim, and the
        // floor may be higher there.
        if (FloorAt(next.x, floor) && next.y < floor) next.y = floor;
        t->set_position(Vector3(next.x, next.y, here.z));
    }
    if (DepthTimer.IsRunning()) {
        const float z = Mathf::Lerp(StartDepth, TargetDepth, CurveAt(DepthCurve, DepthTimer.get_Elapsed()));
        const Vector3 here = t->position();
        // This blend starts from the start depth, not the present one. From -10 toward -6 with the
        // curve at 1, a factor of 0.5 gives -8 and stays there.
        t->set_position(Vector3(here.x, here.y, Mathf::Lerp(StartDepth, z, BlendFactor)));
    }
}

}  // namespace game
