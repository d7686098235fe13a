/*
 * Blends the camera between two keys along a curve, then gives it to the driver that suits the end
 * key. Play makes the previous destination the new start key, stops the other drivers from writing
 * and starts the timer. Update resolves both keys to poses, writes the blend and puts the shake on
 * top, and Finish releases a driver, removes the focus proxy and runs the callback. The
 * destination key to_ outlives its shot, because the next Play starts from it. Prepare, which also
 * runs on a zone event, drops all of this and resets both keys.
 */
#include "game/presentation/camera/CameraShot.h"

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/CharacterId.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/SmoothLookAt.h"

namespace game {

namespace {

// On false the output is left untouched, so a value the caller put there beforehand serves as the
// fallback.
bool TransformFocus(const Ref<Transform>& t, Vector3& out) {
    if (!t) return false;
    out = t->position();
    return true;
}

}  // namespace

// ---- preparation ----

bool CameraShot::TakeNeighbours() {
    // The result tells of the framing camera alone. The follower, the camera and the fitter may be
    // absent, and the code tests them where it uses them. The fitter is sought below the framing
    // camera, so without that camera there is none.
    framing_ = GetComponent<PairFramingCamera>();
    follower_ = GetComponent<SmoothLookAt>();
    camera_ = GetComponent<Camera>();
    cameraTransform_ = transform();
    fitter_ = framing_ ? framing_->GetComponentInChildren<ScreenAspectFitter>(true) : Ref<ScreenAspectFitter>();
    return bool(framing_);
}

// Both keys end up in mode 0, so the next Play is refused for another mode 0 key and leaves from
// the framing camera for any other mode. TakeNeighbours must run first, since the base values come
// from the framing camera and the fitter.
void CameraShot::PrepareKeys() {
    CameraShotKey key;
    if (framing_) {
        key.fieldOfView = AspectFieldOfView(framing_->get_BaseFieldOfView());
        key.focusDistance = framing_->get_BaseFocusDistance();
        key.dofValueA = framing_->get_BaseDofValueA();
        key.dofValueB = framing_->get_BaseDofValueB();
    }
    to_ = from_ = key;
}

void CameraShot::Prepare() {
    const bool prepared = TakeNeighbours();
    timer_.Stop();
    // A dropped shot does not complete: whoever waits on it went with the level.
    completed.Clear();
    if (focusProxy_) Object::Destroy(focusProxy_);
    focusProxy_ = Ref<GameObject>();
    paused_ = false;
    if (!prepared) {
        SetupFault::Report(*this, "CameraShot needs a PairFramingCamera on its object");
        to_ = from_ = CameraShotKey();
        return;
    }
    PrepareKeys();
}

void CameraShot::Start() {
    // A shot played before the first frame keeps going.
    if (timer_.IsRunning()) return;
    const bool prepared = TakeNeighbours();
    paused_ = false;
    if (!prepared) {
        SetupFault::Report(*this, "CameraShot needs a PairFramingCamera on its object");
        return;
    }
    PrepareKeys();
}

void CameraShot::OnEnable() {
    // The flag keeps a second enable from adding the handler twice.
    if (listening_ || !GameRoot::get_HasInstance()) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        zoneListener_ = GameEventHandler::Handler([self = Ref<CameraShot>(this)](GameEventId id, Ref<GameObject> sender,
                                                                                 GameEventArgs* args) {
            if (self) self->OnZoneSet(id, sender, args);
        });
        bus->AddListener(zoneListener_, GameEventId::ZoneSet);
        listening_ = true;
    }
}

void CameraShot::OnDisable() {
    if (!listening_) return;
    // Cleared before the bus is looked up, so that a later OnEnable subscribes again even if the
    // game root or the bus was gone by now.
    listening_ = false;
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>()) bus->RemoveListener(zoneListener_, GameEventId::ZoneSet);
}

// The event's arguments play no part: a change to whatever zone resets the shot.
void CameraShot::OnZoneSet(GameEventId, Ref<GameObject>, GameEventArgs*) { Prepare(); }

// ---- field of view ----

float CameraShot::AspectFieldOfView(float fieldOfView) {
    return fitter_ ? fitter_->GetAspectFieldOfView(fieldOfView) : fieldOfView;
}

// Answers 0 without a camera, which ApplyFieldOfView ignores when there is no fitter either.
float CameraShot::CameraFieldOfView() { return camera_ ? AspectFieldOfView(camera_->fieldOfView()) : 0.0f; }

void CameraShot::ApplyFieldOfView(float fieldOfView) {
    if (fitter_) {
        fitter_->ApplyFieldOfView(fieldOfView);
        return;
    }
    // Without a fitter the shot's own camera takes it.
    DebugLog::Log("Camera shot: no aspect fitter");
    if (camera_ && fieldOfView > 0.0f) camera_->set_fieldOfView(fieldOfView);
}

// ---- playing ----

void CameraShot::Play(const CameraShotKey& key, const AnimationCurve& curve) {
    // The test looks at where the last shot was heading, not at whether it has arrived. A mode 0
    // request during a blend back to the framing camera therefore runs the callback at once, and
    // that blend carries on.
    if (to_.mode == 0 && key.mode == 0) {
        DebugLog::Log("Camera shot: already with the framing camera");
        ReleaseCallback();
        return;
    }
    if (!cameraTransform_) TakeNeighbours();
    const Ref<CameraShot> self(this);
    // Leaving the framing camera: where it had the camera, for a rig without one.
    if (to_.mode == 0) {
        framingPosition_ = transform()->position();
        framingRotation_ = transform()->rotation();
    }
    // A copy, because the callback that Finish runs may itself change to_.
    const CameraShotKey heading = to_;
    // Interrupted: the old shot ends on its own key first, so that its callback runs.
    if (timer_.IsRunning()) {
        timer_.Stop();
        Finish(heading);
        // The callback may have destroyed this component, so the Ref is tested before another
        // member is touched.
        if (!self) return;
    }
    from_ = heading;
    to_ = key;
    curve_ = curve;
    // A last key at 2.5 gives 2.5 s. Without keys Update blends at 1 straight away and the shot
    // ends on its first unpaused run, before the 1.0 s is used up.
    duration_ = curve.length() > 0 ? curve.keys().back().time : 1.0f;
    dof_[0] = GetComponent<DepthOfFieldEffect>();
    dof_[1] = GetComponentInChildren<DepthOfFieldEffect>();
    cameraTransform_ = transform();
    timer_.Start();

    if (framing_) framing_->set_ComputeOnly(true);
    if (follower_) {
        // The follower has gone on smoothing since the last shot ended, so its present points
        // replace the key's old ones; otherwise the blend would start from where the camera was
        // back then.
        if (from_.mode == 1) {
            from_.smoothedLook = follower_->get_CurrentLookPoint();
            from_.smoothedPosition = follower_->get_CurrentPosition();
        }
        if (to_.mode == 2) follower_->set_PoseSource(to_.poseSource);
        follower_->set_Held(true);
    }
    // The look starts on the target itself and the position on the camera's present place, so
    // KeyPose eases the camera out from where it stands.
    if (to_.mode == 1) {
        if (to_.followTarget) to_.smoothedLook = to_.followTarget->position();
        to_.smoothedPosition = transform()->position();
    }

    const Ref<GameObject> girl = GameManager::get_HasInstance() && GameManager::get_Instance()
                                     ? GameManager::get_Instance()->GetCharacter(CharacterId::Girl)
                                     : Ref<GameObject>();
    girl_ = girl ? girl->transform() : Ref<Transform>();
    // With empty focuses filled in, FocusesElsewhere can compare handles, and a shot that names no
    // focus of its own needs no proxy.
    if (!from_.focusTransform) from_.focusTransform = girl_;
    if (!to_.focusTransform) to_.focusTransform = girl_;
    if (FocusesElsewhere() && !focusProxy_) {
        const Ref<DepthOfFieldEffect> first = dof_[0] ? dof_[0] : dof_[1];
        if (first) {
            focusProxy_ = GameObject::Create(kFocusProxyName);
            focusProxy_->transform()->SetParent(first->transform(), true);
            // The proxy starts on the effect's present focus so that the focus does not jump. If
            // there is none, the effect's own position stays in place as the start.
            Vector3 at = first->transform()->position();
            TransformFocus(first->objectFocus, at);
            focusProxy_->transform()->set_position(at);
            for (const Ref<DepthOfFieldEffect>& dof : dof_)
                if (dof) dof->objectFocus = focusProxy_->transform();
        }
    }
    // This is the start pose of a placed key without a pose source: the blend leaves from where
    // the camera is now. KeyPose prefers a live source when the key has one.
    from_.fixedPosition = transform()->position();
    from_.fixedRotation = transform()->rotation();
}

bool CameraShot::FocusesElsewhere() const {
    return !from_.focusTransform.SameHandle(girl_) || !to_.focusTransform.SameHandle(girl_);
}

// The placed pose is filled in first and modes 0 and 1 overwrite it, so any other mode number acts
// as a placed pose. Mode 1 also advances the smoothing kept in the key, so a second call in the
// same frame would move it twice.
bool CameraShot::KeyPose(CameraShotKey& key, Vector3& position, Quaternion& rotation) {
    if (key.poseSource) {
        position = key.poseSource->position();
        rotation = key.poseSource->rotation();
    } else {
        position = key.fixedPosition;
        rotation = key.fixedRotation;
    }
    if (key.mode == 0) {
        if (framing_) {
            position = framing_->get_CameraPosition();
            rotation = framing_->get_CameraRotation();
        } else {
            position = framingPosition_;
            rotation = framingRotation_;
        }
    } else if (key.mode == 1) {
        if (!key.followTarget) return false;
        // A rate of 5 and a frame of 0.02 s give 0.1, so the smoothed points cover a tenth of
        // their remaining distance this frame.
        const float t = Time::deltaTime() * key.followRate;
        // For a target at the origin, a look offset of (0, 1.5, 0) and a position offset of (0, 1,
        // -6) draw the camera to (0, 2.5, -6), looking at (0, 1.5, 0).
        const Vector3 raw = key.followTarget->position() + key.lookOffset;
        key.smoothedLook = Vector3::Lerp(key.smoothedLook, raw, t);
        key.smoothedPosition = Vector3::Lerp(key.smoothedPosition, raw + key.positionOffset, t);
        position = key.smoothedPosition;
        rotation = Quaternion::LookRotation(key.smoothedLook - position, Vector3::up);
    }
    return true;
}

void CameraShot::Update() {
    // The timer runs on through a pause, so a pause that outlasts the duration lets the next
    // unpaused Update end the shot.
    if (paused_ || !timer_.IsRunning()) return;
    const float elapsed = timer_.get_Elapsed();
    // The clamp cuts off an overshooting curve: a value of 1.2 counts as 1 and ends the shot
    // below.
    const float b = curve_.length() > 0 ? Mathf::Clamp01(curve_.Evaluate(elapsed)) : 1.0f;

    Vector3 fromPosition, toPosition;
    Quaternion fromRotation, toRotation;
    const bool fromLives = KeyPose(from_, fromPosition, fromRotation);
    const bool toLives = KeyPose(to_, toPosition, toRotation);
    if (!fromLives || !toLives) {
        // A followed target has gone: the shot ends where it stands, on its to key, or on the
        // framing camera when that key has nothing left to follow.
        timer_.Stop();
        if (!toLives) to_.mode = 0;
        Finish(to_);
        return;
    }
    // Taken once: the camera's own field of view moves with the blend.
    if (from_.fieldOfView == 0.0f) from_.fieldOfView = CameraFieldOfView();
    // BlendDepthOfField leaves a value alone unless both keys have it above 0, so a zero start is
    // raised a little to let this one blend.
    if (from_.dofValueA == 0.0f) from_.dofValueA = 0.01f;
    // Read anew every frame, so the end of the blend follows a base field of view that changes
    // during the shot.
    if (to_.mode == 0 && framing_ && framing_->get_BaseFieldOfView() > 0.0f)
        to_.fieldOfView = AspectFieldOfView(framing_->get_BaseFieldOfView());
    if (to_.fieldOfView == 0.0f) to_.fieldOfView = CameraFieldOfView();
    const float fromFieldOfView = from_.fieldOfView, toFieldOfView = to_.fieldOfView;

    const Ref<CameraShot> self(this);
    const Ref<Transform> t = transform();
    t->set_position(Vector3::Lerp(fromPosition, toPosition, b));
    t->set_rotation(Quaternion::Lerp(fromRotation, toRotation, b));
    ApplyFieldOfView(Mathf::Lerp(fromFieldOfView, toFieldOfView, b));
    BlendDepthOfField(b);

    // The frame a shot ends on shows its end pose as it is.
    if (b >= 1.0f || elapsed >= duration_) {
        // Stopped before Finish, so that a Play from inside the callback finds no running shot and
        // does not finish this one again. Nothing snaps to the end key: a curve that ends at 0.8
        // leaves the camera 80 percent of the way there for the next driver to pick up.
        timer_.Stop();
        Finish(to_);
        return;
    }
    if (self) ApplyShake();
}

void CameraShot::BlendDepthOfField(float b) {
    const bool elsewhere = FocusesElsewhere();
    bool focusMoved = false;
    for (const Ref<DepthOfFieldEffect>& dof : dof_) {
        if (!dof) continue;
        // Both effects share the one proxy, so it is moved once per frame, for the first effect
        // present.
        if (focusProxy_ && elsewhere && !focusMoved) {
            Vector3 from, to;
            // Without a starting point there is nothing to blend from, and the return also leaves
            // the remaining values as they are for this frame.
            if (!TransformFocus(from_.focusTransform, from)) {
                DebugLog::Log("Camera shot: the focus it starts from has gone");
                return;
            }
            // When the destination has gone the focus stays on the starting point.
            if (!TransformFocus(to_.focusTransform, to)) to = from;
            focusProxy_->transform()->set_position(Vector3::Lerp(from, to, b));
            focusMoved = true;
        }
        // Each of the three values blends by itself: a start of 6 and an end of 0 leave that value
        // as the effect has it, while the other two may still move.
        if (from_.focusDistance > 0.0f && to_.focusDistance > 0.0f)
            dof->smoothness = DepthOfFieldEffect::ScaleDown(Mathf::Lerp(from_.focusDistance, to_.focusDistance, b));
        if (from_.dofValueA > 0.0f && to_.dofValueA > 0.0f) dof->focalSize = Mathf::Lerp(from_.dofValueA, to_.dofValueA, b);
        if (from_.dofValueB > 0.0f && to_.dofValueB > 0.0f)
            dof->focalZDistance = Mathf::Lerp(from_.dofValueB, to_.dofValueB, b);
    }
}

// CameraShake gives the same offsets to the framing camera, so they are added here only while that
// camera is computing without writing; otherwise the shake would count twice.
void CameraShot::ApplyShake() {
    // The blend has just written the pose afresh, so the offsets go on top of it as they are.
    if (!framing_ || !framing_->get_ComputeOnly()) return;
    const Ref<Transform> t = transform();
    t->set_position(t->position() + shakePositionOffset_);
    t->Rotate(shakeRotationOffset_, Space::Self);
    appliedShakePosition_ = shakePositionOffset_;
    appliedShakeRotation_ = shakeRotationOffset_;
}

void CameraShot::Finish(const CameraShotKey& key) {
    const Ref<CameraShot> self(this);
    if (key.mode != 0) {
        if (follower_) {
            follower_->SetTarget(key.followTarget ? key.followTarget->gameObject() : Ref<GameObject>());
            follower_->set_LookOffset(key.lookOffset);
            follower_->set_PositionOffset(key.positionOffset);
            follower_->set_Rate(key.followRate);
            // Released last, so the follower takes over with its new target, offsets and rate
            // already set. The framing camera stays in compute-only mode on this branch, which
            // leaves one driver writing the pose.
            follower_->set_Held(false);
        }
    } else if (framing_) {
        framing_->set_ComputeOnly(false);
    }
    if (focusProxy_) {
        const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
        const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
        Ref<DepthOfFieldEffect> dof = avatar ? avatar->GetComponent<DepthOfFieldEffect>() : Ref<DepthOfFieldEffect>();
        // The active avatar's own effect is preferred, and the ones Play found are the fallback.
        if (!dof) dof = dof_[0] ? dof_[0] : dof_[1];
        if (dof) dof->objectFocus = key.focusTransform;
        Object::Destroy(focusProxy_);
        focusProxy_ = Ref<GameObject>();
    }
    if (self) ReleaseCallback();
}

void CameraShot::ReleaseCallback() {
    // Handlers that play a new shot from inside add to a fresh callback.
    const CompletionCallback done = completed;
    completed.Clear();
    done.Invoke();
}

}  // namespace game
