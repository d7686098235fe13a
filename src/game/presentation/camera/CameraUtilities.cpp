/*
 * Holds small camera components that run on their own, each from its own settings. Two of them are
 * linked: CharacterTargetBinder finds a character and sets it as the target that
 * PathTrackingCamera follows, now or when a spawn event arrives. That camera takes its goal from a
 * path, the target and, if asked, ScreenLeadFactor, and eases toward it every frame. The
 * components that depend on a camera, a path or a target do nothing while it is absent.
 */
#include "game/presentation/camera/CameraUtilities.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraOverrideTrigger.h"

namespace game {

// Answers the tangent of the angle between the camera's forward and the view ray through a screen
// column, with the ray's part along the camera's up removed. The centre column gives 0 and a ray
// 45 degrees off gives 1, meaning one unit sideways per unit of depth. Left and right give the
// same positive value, so the caller supplies the direction.
float ScreenLeadFactor(const Camera& camera, float screenX) {
    const Ref<Transform> t = camera.transform();
    const Ray ray = camera.ScreenPointToRay(Vector3(screenX, static_cast<float>(Screen::height()) * 0.5f, 0.0f));
    const Vector3 up = t->up();
    const Vector3 a = Vector3::Cross(up, ray.direction()).normalized();
    const Vector3 h = Vector3::Cross(a, up).normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return std::tan(std::acos(Mathf::Clamp(Vector3::Dot(t->forward(), h), -1.0f, 1.0f)));
}

// ---- FreeLookCamera ----

void FreeLookCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("primaryTurnSpeed", primaryTurnSpeed);
    r.Field("secondaryTurnSpeed", secondaryTurnSpeed);
    r.Field("moveSpeed", moveSpeed);
    r.Field("yaw", yaw);
    r.Field("pitch", pitch);
    r.Field("pitchSign", pitchSign);
    r.Field("primaryAxesEnabled", primaryAxesEnabled);
}

void FreeLookCamera::Update() {
    if (primaryAxesEnabled) {
        // The axis values are not scaled by frame time, so the turn and move speeds are amounts
        // per frame.
        yaw += Input::GetAxis(kPrimaryHorizontalAxis) * primaryTurnSpeed;
        pitch += Input::GetAxis(kPrimaryVerticalAxis) * primaryTurnSpeed;
    }
    yaw += Input::GetAxis(kSecondaryHorizontalAxis) * secondaryTurnSpeed;
    pitch += Input::GetAxis(kSecondaryVerticalAxis) * secondaryTurnSpeed * (pitchSign ? 1.0f : -1.0f);
    // The limit stops the view from tipping over backwards; yaw may grow freely, since it wraps by
    // itself as an angle.
    pitch = Mathf::Clamp(pitch, -90.0f, 90.0f);
    const Ref<Transform> t = transform();
    // Pitch is applied first and yaw second, about the upright axis, so turning sideways does not
    // roll the horizon.
    t->set_localRotation(Quaternion::AngleAxis(yaw, Vector3::up) * Quaternion::AngleAxis(pitch, Vector3(-1.0f, 0.0f, 0.0f)));
    t->set_position(t->position() + t->forward() * moveSpeed * Input::GetAxis(kForwardAxis));
    t->set_position(t->position() + t->right() * moveSpeed * Input::GetAxis(kSideAxis));
}

// ---- PathTrackingCamera ----

void PathTrackingCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("path", path);
    r.Field("target", target);
    r.Field("speed", speed);
    r.Field("useTargetX", useTargetX);
    r.Field("useTargetY", useTargetY);
    r.Field("useTargetZ", useTargetZ);
    r.Field("heightOffset", heightOffset);
    r.Field("lookAtTarget", lookAtTarget);
    r.Field("turnRate", turnRate);
    r.Field("screenPlacement", screenPlacement);
    r.Field("screenPercent", screenPercent);
    r.Field("lookHeight", lookHeight);
    r.Field("depth", depth);
}

void PathTrackingCamera::Awake() { camera = GetComponent<Camera>(); }

void PathTrackingCamera::SetNormalizedPosition(float t) {
    const Ref<BezierPath> p = path ? path->get_Path() : Ref<BezierPath>();
    if (p) transform()->set_position(p->EvaluateAtNormalized(t));
}

// Each call renews the time stamp, and Update drops the override once kOverrideLapse has passed
// since the last one. A caller that wants to keep it must go on calling.
void PathTrackingCamera::SetOverride(float percent, float look, float rate) {
    overrideTime = Time::time();
    overridePercent = percent;
    overrideLookHeight = look;
    overrideSpeed = rate;
    overrideActive = true;
}

void PathTrackingCamera::Update() {
    if (!target || !path || !camera) return;
    const Ref<BezierPath> p = path->get_Path();
    if (!p) return;
    // The frame it lapses in still uses it.
    const float percent = get_CurrentPercent();
    const float look = get_CurrentLookHeight();
    const float rate = get_CurrentSpeed();
    if (overrideActive && Time::time() > overrideTime + kOverrideLapse) overrideActive = false;

    const Ref<Transform> t = transform();
    const Vector3 aim = target->position();
    // The path is read at the camera's own x, so with no target axis switched on the camera
    // settles onto the path where it stands.
    Vector3 goal = p->EvaluateAtX(false, t->position().x);
    if (useTargetX) goal.x = aim.x;
    if (useTargetY) goal.y = aim.y;
    if (useTargetZ) goal.z = aim.z;
    // Added after the axis choices, so it raises the path's height and the target's height alike.
    goal.y += heightOffset;
    if (screenPlacement) {
        // 40 percent of a screen 1920 wide is column 768.
        const float lead = ScreenLeadFactor(*camera, percent * 0.01f * static_cast<float>(Screen::width()));
        // This replaces whichever x was chosen above. With a depth gap of 10 and a lead of 0.2, a
        // target facing along +x puts the goal 2 units ahead of it, and one facing -x puts it 2
        // units to the other side.
        goal.x = (aim + target->forward() * std::fabs(aim.z - t->position().z) * lead).x;
    }
    t->set_position(Vector3::Lerp(t->position(), goal, rate * Time::deltaTime()));
    if (lookAtTarget) {
        const Vector3 right(1.0f, 0.0f, 0.0f);
        const Vector3 d = (aim + Vector3::up * look - t->position()).normalized();
        const Vector3 side = Vector3::Cross(d, right).normalized();
        // The two cross products remove the x part of the view direction, so the camera tilts
        // toward the target but does not turn sideways to it. A direction of (0.6, 0, 0.8) gives a
        // side of (0, 1, 0), used as up, and a forward of (0, 0, 1).
        const Quaternion goalRotation = Quaternion::LookRotation(Vector3::Cross(right, side), side);
        t->set_rotation(Quaternion::Slerp(t->rotation(), goalRotation, Time::deltaTime() * turnRate));
    }
}

// ---- FieldOfViewMirror ----

void FieldOfViewMirror::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("source", source);
}

void FieldOfViewMirror::Start() {
    ownCamera = GetComponent<Camera>();
    // The main camera stands in only for an empty source, so one set in the data is kept.
    if (!source) source = Camera::main();
}

void FieldOfViewMirror::Update() {
    if (!source || !ownCamera) return;
    if (ownCamera->fieldOfView() != source->fieldOfView()) ownCamera->set_fieldOfView(source->fieldOfView());
}

// ---- AspectScaler ----

void AspectScaler::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("camera", camera);
}

void AspectScaler::Start() {
    // Set once at the start: a 16:9 camera gives an x scale of about 1.78, and a later change of
    // aspect is not followed.
    if (camera) transform()->set_localScale(Vector3(camera->aspect(), 1.0f, 1.0f));
}

// ---- ScreenPointPlacer ----

namespace {
// One slot serves all placers, so the one that woke last supplies the camera; while it is empty,
// GetCamera falls back to the main camera.
Ref<Camera>& PlacerCamera() {
    static Ref<Camera> camera;
    return camera;
}
}  // namespace

void ScreenPointPlacer::Awake() { PlacerCamera() = GetComponent<Camera>(); }

void ScreenPointPlacer::OnDestroy() { PlacerCamera() = Ref<Camera>(); }

Ref<Camera> ScreenPointPlacer::GetCamera() {
    if (const Ref<Camera> camera = PlacerCamera()) return camera;
    return Camera::main();
}

Vector3 ScreenPointPlacer::ScreenToWorldAtDepth(const Ref<Transform>& t, const Vector2& screen) {
    const Ref<Camera> camera = GetCamera();
    if (!camera || !t) return Vector3::zero;
    // Depth is measured along the camera's own z axis, so the answer lies in the plane through the
    // object that is parallel to the screen.
    const float d = camera->transform()->InverseTransformPoint(t->position()).z;
    return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, d));
}

// ---- CharacterTargetBinder ----

void CharacterTargetBinder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("characterId", characterId);
}

void CharacterTargetBinder::Awake() {
    tracking_ = GetComponent<PathTrackingCamera>();
    volume_ = GetComponent<CameraOverrideTrigger>();
}

bool CharacterTargetBinder::TryBind() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<GameObject> character = manager ? manager->GetCharacter(characterId) : Ref<GameObject>();
    if (!character) return false;
    if (tracking_) tracking_->target = character->transform();
    if (volume_) volume_->Watched = character->transform();
    return true;
}

void CharacterTargetBinder::OnEnable() {
    // Listening starts only if the character is not there yet. The subscription outlasts a
    // successful bind, so a later spawn binds again to whatever object then has the id.
    if (TryBind() || events_.get_Subscribed()) return;
    events_.Subscribe({{GameEventId::CharacterSpawned,
                        GameEventHandler::Handler([self = Ref<CharacterTargetBinder>(this)](GameEventId, Ref<GameObject>, GameEventArgs*) {
                            // The event does not say here who spawned; TryBind looks the character
                            // up by id, so another character's spawn changes nothing for an absent
                            // one.
                            if (self) self->TryBind();
                        })}});
}

void CharacterTargetBinder::StopListening() { events_.Unsubscribe(); }

void CharacterTargetBinder::OnDisable() { StopListening(); }

// ---- FlagMarker ----

void FlagMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("flag", flag);
}

}  // namespace game
