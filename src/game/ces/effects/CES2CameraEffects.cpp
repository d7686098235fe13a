/*
 * Drives the camera, its overlays and its framing from cause-and-effect nodes. Init looks up the
 * components on the active or main avatar or the active camera, Execute starts the work, and
 * OnUpdate or a shot's completion callback carries it to Node->Fire(true). Missing components are
 * mostly reported through SetupFault, with the node completed so that the graph moves on. The two
 * framing effects share CES2FramingBlend, which steers the camera with a temporary proxy object.
 * The shot effects share PlayShot, and the return shot also keeps static state so that one runs at
 * a time across all nodes.
 */
#include "game/ces/effects/CES2CameraEffects.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/core/SetupFault.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/state/GameStateVariables.h"

namespace game {

namespace {

// Empty when there is no avatar manager as well as when no avatar is active, so callers need a
// single test.
Ref<GameObject> ActiveAvatar() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    return avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
}

template <class T>
Ref<T> OnActiveAvatar() {
    const Ref<GameObject> avatar = ActiveAvatar();
    return avatar ? avatar->GetComponent<T>() : Ref<T>();
}

template <class T>
Ref<T> InActiveAvatarChildren() {
    const Ref<GameObject> avatar = ActiveAvatar();
    return avatar ? avatar->GetComponentInChildren<T>(true) : Ref<T>();
}

// Searches the camera's own object, not the avatar. The effects differ in where they look for
// PairFramingCamera: value curves and edge lock use the active avatar, the return shot and
// character framing the active camera, object framing the main avatar.
template <class T>
Ref<T> OnActiveCamera() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<Camera> camera = avatars != nullptr ? avatars->ActiveCamera() : Ref<Camera>();
    return camera ? camera->GetComponent<T>() : Ref<T>();
}

Ref<ScreenAspectFitter> FitterOfActiveCamera() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<Camera> camera = avatars != nullptr ? avatars->ActiveCamera() : Ref<Camera>();
    return camera ? camera->GetComponentInChildren<ScreenAspectFitter>(true) : Ref<ScreenAspectFitter>();
}

// The length of an effect is the time of its curve's last key: keys at 0, 0.5 and 2 give 2
// seconds. An empty curve gives 0, which callers treat as having no length.
float LastKeyTime(const AnimationCurve& curve) { return curve.length() > 0 ? curve.keys().back().time : 0.0f; }

// Without a fitter the field of view passes through unchanged.
float AspectFieldOfView(const Ref<ScreenAspectFitter>& fitter, float fieldOfView) {
    return fitter ? fitter->GetAspectFieldOfView(fieldOfView) : fieldOfView;
}

// Names the node and its system for messages; a node without a system gives an empty name instead
// of failing. The node itself must not be null.
std::string NodeAndSystem(const CES2Object* node) {
    const Ref<CauseAndEffectSystem> system = node->GetSystem();
    return "'" + node->Name + "' of '" + (system ? system->gameObject()->name() : std::string()) + "'";
}

}  // namespace

// ---- the framing blend of 72 and 88 ----

void CES2FramingBlend::Begin(CES2EffectBehaviour& owner, const Ref<PairFramingCamera>& camera,
                             const AnimationCurve& curve) {
    // Without a curve there is nothing to blend: the target joins or leaves the camera directly
    // and the node completes. The timer is not started, so Update stays idle.
    if (curve.length() == 0) {
        if (add) camera->AddTarget(target);
        else camera->RemoveTarget(target);
        owner.Node->Fire(true);
        return;
    }
    timer.Start();
    // The proxy is a bare object that stands in for the target while the blend runs. It is
    // parented under the object root when there is one, and Abandon destroys it.
    const Ref<GameObject> go = GameObject::Create(kProxyPrefix + owner.Node->Name + " " + NodeAndSystem(owner.Node));
    proxy = go->transform();
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>())
        if (const Ref<GameObject> root = manager->get_ContainerA()) proxy->SetParent(root->transform(), true);
    // Starting at the current look point lets the proxy join without pulling the view to one side.
    proxy->set_position(camera->get_LookPoint());
    // The proxy joins before the real target leaves, so the camera is not left without both in
    // between.
    camera->AddTarget(go);
    if (!add) camera->RemoveTarget(target);
}

void CES2FramingBlend::Update(CES2EffectBehaviour& owner, const Ref<PairFramingCamera>& camera,
                              const AnimationCurve& curve) {
    // The timer marks a blend in progress; before Begin and after the end this returns without
    // firing the node again.
    if (!timer.IsRunning()) return;
    // A target gone in the middle (or a proxy destroyed from outside) ends the blend where it is.
    if (!target || !proxy) {
        timer.Stop();
        Abandon(camera);
        owner.Node->Fire(true);
        return;
    }
    // Look point and target position are read anew each update, so the proxy follows both while
    // they move. With a curve value of 0.25, adding puts it a quarter of the way from look point
    // to target, and removing a quarter of the way from target to look point.
    const float elapsed = timer.get_Elapsed();
    const float a = curve.Evaluate(elapsed);
    const Vector3 look = camera->get_LookPoint();
    const Vector3 at = target->transform()->position();
    proxy->set_position(add ? Vector3::Lerp(look, at, a) : Vector3::Lerp(at, look, a));
    // The end is tested after the move, so the frame that reaches the last key still places the
    // proxy.
    if (elapsed < LastKeyTime(curve)) return;
    // The proxy is taken out before the real target is added, so the two do not count together.
    // When removing, the target already left in Begin and only the proxy has to go.
    timer.Stop();
    Abandon(camera);
    if (add) camera->AddTarget(target);
    owner.Node->Fire(true);
}

void CES2FramingBlend::Abandon(const Ref<PairFramingCamera>& camera) {
    // IsSet tells a reference that was assigned from one never made or already cleared, while the
    // plain test below also asks whether the object still exists. A proxy destroyed elsewhere
    // therefore only has its reference cleared, and repeated calls do nothing.
    if (!proxy.IsSet()) return;
    if (proxy) {
        // The proxy is destroyed even when the camera is gone; only its removal from the target
        // list needs the camera.
        if (camera) camera->RemoveTarget(proxy->gameObject());
        Object::Destroy(proxy->gameObject());
    }
    proxy = Ref<Transform>();
}

// ---- 49 ----

void CES2ScreenOverlayEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("alphaCurve", alphaCurve);
    r.Field("texture", texture);
    r.Field("waitForInput", waitForInput);
    r.Field("showPromptCard", showPromptCard);
    r.Field("fadeByItself", fadeByItself);
    r.Field("useSecondOverlay", useSecondOverlay);
}

void CES2ScreenOverlayEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The length is taken once here, so a curve changed after Init would not move the end of the
    // fade.
    duration_ = LastKeyTime(alphaCurve);
    // Cleared first, so a repeated Init without an OverlayController does not keep the earlier
    // overlay.
    overlay_ = Ref<OverlayQuad>();
    if (const Ref<OverlayController> overlays = InActiveAvatarChildren<OverlayController>())
        overlay_ = useSecondOverlay ? overlays->get_OverlayB() : overlays->get_OverlayA();
    ui_ = InterfacePort::Find();
}

void CES2ScreenOverlayEffect::Execute() {
    if (!overlay_) return;  // the next update reports it and completes
    overlay_->SetTexture(texture);
    overlay_->SetAlpha(1.0f);
    // With no curve the overlay stays at full alpha and the node completes at once.
    if (alphaCurve.length() == 0) {
        Node->Fire(true);
        return;
    }
    // Without waiting, the fade starts now. Otherwise the timer stays stopped and OnUpdate starts
    // it on a button press.
    if (!waitForInput) {
        timer_.Start();
    } else if (showPromptCard) {
        // The player has to be able to press a button to dismiss the card, so input is switched on
        // before it is shown.
        InputWrapper::SetInputEnabled(true);
        if (ui_) ui_->ShowCard(true, false);
    }
}

void CES2ScreenOverlayEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!overlay_) {
        SetupFault::Report(*this, "Screen overlay " + NodeAndSystem(Node) + ": the camera has no overlay");
        Node->Fire(true);
        return;
    }
    // The stopped timer means the press is still awaited; once the fade runs, further presses are
    // ignored.
    if (waitForInput && !timer_.IsRunning()) {
        InputController* controller = InputWrapper::GetCurrentController();
        if (controller != nullptr && (controller->GetButtonDown(InputAction::Jump) || controller->GetButtonDown(InputAction::Action))) {
            if (showPromptCard && ui_) ui_->ShowCard(false, true);
            timer_.Start();
            // The overlay carries out the fade itself from here, and the node completes on the
            // press instead of at the end of the curve.
            if (fadeByItself) {
                overlay_->StartFade(alphaCurve, true);
                Node->Fire(true);
                return;
            }
        }
    }
    if (!timer_.IsRunning()) return;
    const float elapsed = timer_.get_Elapsed();
    // Alpha is written before the end test, so the last frame applies the curve's value at or past
    // its final key.
    overlay_->SetAlpha(alphaCurve.Evaluate(elapsed));
    if (elapsed < duration_) return;
    timer_.Stop();
    if (fadeByItself) return;
    if (waitForInput) InputWrapper::SetInputEnabled(false);
    Node->Fire(true);
}

// Fired but not yet completed, and with a curve that has a length; an overlay still waiting for
// input counts as running too.
bool CES2ScreenOverlayEffect::IsRunning() const {
    return Node != nullptr && Node->get_Fired() && !Node->IsCompletedOrDelaying() && duration_ > 0.0f;
}

// Zero until the timer runs, so a wait for input shows no progress. One second into a four-second
// curve gives 0.25; the result is not clamped.
float CES2ScreenOverlayEffect::GetProgress() const {
    return timer_.IsRunning() && duration_ > 0.0f ? timer_.get_Elapsed() / duration_ : 0.0f;
}

// ---- 52 ----

void CES2CameraShakeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("shakeCurve", shakeCurve);
}

void CES2CameraShakeEffect::Execute() {
    // No active avatar is passed over in silence, while an avatar without CameraShake is reported.
    // The node completes in both cases and does not wait for the shake to end.
    if (const Ref<GameObject> avatar = ActiveAvatar()) {
        if (const Ref<CameraShake> shake = avatar->GetComponent<CameraShake>()) shake->Play(shakeCurve);
        else SetupFault::Report(*avatar, "the active avatar has no CameraShake");
    }
    Node->Fire(true);
}

// ---- 54 ----

void CES2CameraValueCurveEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("positionCurveX", positionCurveX);
    r.Field("positionCurveY", positionCurveY);
    r.Field("positionCurveZ", positionCurveZ);
    r.Field("rotationCurveX", rotationCurveX);
    r.Field("rotationCurveY", rotationCurveY);
    r.Field("rotationCurveZ", rotationCurveZ);
    r.Field("lookCurveX", lookCurveX);
    r.Field("lookCurveY", lookCurveY);
    r.Field("lookCurveZ", lookCurveZ);
    r.Field("waitForEnd", waitForEnd);
    r.Field("keepScriptedFlag", keepScriptedFlag);
    r.Field("multiplier", multiplier);
    r.Field("multiplierVariable", multiplierVariable);
}

void CES2CameraValueCurveEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    camera_ = OnActiveAvatar<PairFramingCamera>();
}

void CES2CameraValueCurveEffect::Execute() {
    timer_.Start();
    // The longest of the nine curves sets the length: with ends at 1 and 2.5 seconds and the rest
    // empty it is 2.5. It is reset first so that a repeated run does not keep an older maximum.
    duration_ = 0.0f;
    for (const AnimationCurve* c : {&positionCurveX, &positionCurveY, &positionCurveZ, &rotationCurveX, &rotationCurveY,
                                    &rotationCurveZ, &lookCurveX, &lookCurveY, &lookCurveZ})
        duration_ = std::max(duration_, LastKeyTime(*c));
    // Completed at once, the node gets no updates, so no offset is written.
    if (!waitForEnd) Node->Fire(true);
}

void CES2CameraValueCurveEffect::OnUpdate() {
    if (!timer_.IsRunning()) return;
    const float t = timer_.get_Elapsed();
    // A triple without any curve keeps its offset.
    auto follow = [t](Vector3& offset, const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z) {
        if (x.length() == 0 && y.length() == 0 && z.length() == 0) return;
        // One filled curve in a triple is enough for all three components to be overwritten.
        offset = Vector3(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t));
    };
    follow(positionOffset_, positionCurveX, positionCurveY, positionCurveZ);
    follow(rotationOffset_, rotationCurveX, rotationCurveY, rotationCurveZ);
    follow(lookOffset_, lookCurveX, lookCurveY, lookCurveZ);

    // A multiplier of zero or less counts as 1. A named game variable replaces it entirely and is
    // taken as it is, so a variable at 0 does flatten the offsets. It is read each update, so a
    // change takes effect in the middle of the motion.
    float m = multiplier > 0.0f ? multiplier : 1.0f;
    if (!multiplierVariable.empty()) {
        GameStateVariables* variables = GameStateVariables::FindInRoot();
        if (variables == nullptr) {
            DebugLog::Log("Camera value curve: no game variables for " + multiplierVariable);
            return;
        }
        m = variables->GetFloat(multiplierVariable);
    }
    if (!camera_) {
        SetupFault::Report(*this, "Camera value curve " + NodeAndSystem(Node) + ": no framing camera");
        Node->Fire(true);
        return;
    }
    // The scale is applied to copies; the stored offsets stay unscaled, so it does not build up
    // from update to update.
    camera_->SetScriptedOffsets(positionOffset_ * m, rotationOffset_ * m, lookOffset_ * m);
    // The offsets of the final frame are already written when the end is tested, and they are not
    // reset here. With curves ending at 2.5, an update at 2.4 goes on and one at 2.6 completes.
    if (!waitForEnd || t < duration_) return;
    timer_.Stop();
    Node->Fire(true);
    if (!keepScriptedFlag) camera_->set_AuxFlag(false);
}

// A node that does not wait for its end is never reported as running, since it completes inside
// Execute.
bool CES2CameraValueCurveEffect::IsRunning() const {
    return waitForEnd && Node != nullptr && Node->get_Fired() && !Node->IsCompletedOrDelaying() && duration_ > 0.0f;
}

float CES2CameraValueCurveEffect::GetProgress() const {
    return timer_.IsRunning() && duration_ > 0.0f ? timer_.get_Elapsed() / duration_ : 0.0f;
}

// ---- 68 ----

void CES2FullScreenOverlayEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("visible", visible);
}

void CES2FullScreenOverlayEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    if (PlayerAvatarManager::Get() == nullptr) return;
    // Without an avatar the node completes when it runs, not while the graph begins: a
    // completion here would run the nodes after it before anything asked for the overlay.
    const Ref<GameObject> avatar = ActiveAvatar();
    if (!avatar) {
        DebugLog::Log("Full-screen overlay: no active avatar");
        return;
    }
    overlay_ = avatar->GetComponentInChildren<FullScreenOverlay>(true);
    if (!overlay_) SetupFault::Report(*avatar, "no FullScreenOverlay under the active avatar");
}

void CES2FullScreenOverlayEffect::Execute() {
    // Execute only marks the request; the visibility itself is applied in the next OnUpdate.
    pending_ = true;
    if (overlay_) return;
    DebugLog::Log("Full-screen overlay: nothing to show");
    Node->Fire(true);
}

void CES2FullScreenOverlayEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // An update without a request from Execute changes nothing.
    if (!pending_) return;
    if (!overlay_) {
        DebugLog::Log("Full-screen overlay: nothing to show");
        Node->Fire(true);
        return;
    }
    overlay_->SetVisible(visible);
    Node->Fire(true);
    pending_ = false;
    // Hiding the overlay also hides the HUD element, but only when an interface is found and its
    // HUD is showing.
    if (!visible)
        if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find(); ui && ui->IsHudShowing())
            ui->HideHudElement();
}

// ---- the shots: 69, 70, 71 ----

void CES2CameraShotEffectBase::PlayShot(const Ref<CameraShot>& shot, const CameraShotRequest& request,
                                        const AnimationCurve& curve) {
    // The handler is attached before Play, so a shot that completes inside Play is still heard.
    subscription_.Attach(shot, &CameraShot::completed,
                         CES2LiveHandler<CameraShot::CompletionCallback>(this, &CES2CameraShotEffectBase::OnShotFinished));
    shot->Play(request, curve);
}

void CES2CameraShotEffectBase::OnShotFinished() {
    // Detached before Fire, because a completed node may lead straight to another shot, and this
    // handler must not answer for that one.
    subscription_.Detach();
    if (Node != nullptr) Node->Fire(true);
}

void CES2PlayCameraShotEffect::Reflect(Reflector& r) {
    CES2CameraShotEffectBase::Reflect(r);
    r.Field("shotCamera", shotCamera);
    r.Field("moveCurve", moveCurve);
}

void CES2PlayCameraShotEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, kShotCameraKey, shotCamera);
}

void CES2PlayCameraShotEffect::Init(CES2Effect* node) {
    CES2CameraShotEffectBase::Init(node);
    // Depth of field is optional: without the component the request keeps its default focus
    // values.
    dof_ = shotCamera ? shotCamera->GetComponent<DepthOfFieldEffect>() : Ref<DepthOfFieldEffect>();
    shot_ = OnActiveCamera<CameraShot>();
    fitter_ = FitterOfActiveCamera();
}

void CES2PlayCameraShotEffect::Execute() {
    // Both the authored shot camera and the CameraShot on the active camera are required; either
    // one missing is reported and completes the node without a shot.
    if (!shotCamera) {
        SetupFault::Report(*this, "Camera shot " + NodeAndSystem(Node) + ": no shot camera");
        Node->Fire(true);
        return;
    }
    if (!shot_) {
        SetupFault::Report(*this, "Camera shot " + NodeAndSystem(Node) + ": the camera has no CameraShot");
        Node->Fire(true);
        return;
    }
    // The shot camera serves as the pose to reach, passed as a transform. Its field of view goes
    // through the aspect fitter first, so the shot matches the framing used on the current screen.
    CameraShotRequest request;
    request.mode = 2;
    request.poseSource = shotCamera->transform();
    request.fieldOfView = AspectFieldOfView(fitter_, shotCamera->fieldOfView());
    if (dof_) {
        request.focusDistance = DepthOfFieldEffect::ScaleUp(dof_->smoothness);
        request.dofValueA = dof_->focalSize;
        request.dofValueB = dof_->focalZDistance;
        request.focusTransform = dof_->objectFocus;
    }
    PlayShot(shot_, request, moveCurve);
}

void CES2FollowCameraShotEffect::Reflect(Reflector& r) {
    CES2CameraShotEffectBase::Reflect(r);
    r.Field("followObject", followObject);
    r.Field("moveCurve", moveCurve);
    r.Field("cameraOffset", cameraOffset);
    r.Field("lookOffset", lookOffset);
    r.Field("followRate", followRate);
}

void CES2FollowCameraShotEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, kFollowObjectKey, followObject);
}

void CES2FollowCameraShotEffect::Init(CES2Effect* node) {
    CES2CameraShotEffectBase::Init(node);
    CES2ResolveTarget(Node, target_, followObject);
    shot_ = OnActiveCamera<CameraShot>();
}

void CES2FollowCameraShotEffect::Execute() {
    if (!shot_) {
        SetupFault::Report(*this, "Follow shot " + NodeAndSystem(Node) + ": the camera has no CameraShot");
        Node->Fire(true);
        return;
    }
    // The target may not have existed at Init, so it is looked up again when the shot starts:
    // first by the stored reference, then, if that finds nothing, as the node's own character. A
    // target found here is kept for later runs.
    if (!target_) {
        target_ = Node->ResolveReference(kFollowObjectKey, followObject);
        if (!target_ && Node->HasCharacter()) target_ = CharacterLookup::GetCharacter(Node->CharacterId);
    }
    if (!target_) {
        SetupFault::Report(*this, "Follow shot " + NodeAndSystem(Node) + ": nothing to follow");
        return;
    }
    // This request carries the followed transform, offsets and rate; field of view and focus are
    // left at their defaults.
    CameraShotRequest request;
    request.mode = 1;
    request.followTarget = target_->transform();
    request.positionOffset = cameraOffset;
    request.lookOffset = lookOffset;
    request.followRate = followRate;
    PlayShot(shot_, request, moveCurve);
}

bool CES2ReturnCameraShotEffect::shotInProgress_ = false;
Ref<CameraShot> CES2ReturnCameraShotEffect::shotInProgressOn_;

bool CES2ReturnCameraShotEffect::get_ShotInProgress() {
    // Set from the Play to the completion; a shot no longer playing will not complete it.
    if (shotInProgress_ && !(shotInProgressOn_ && shotInProgressOn_->get_IsPlaying())) ResetShotInProgress();
    return shotInProgress_;
}

// Flag and shot are cleared together, since get_ShotInProgress reads them as a pair.
void CES2ReturnCameraShotEffect::ResetShotInProgress() {
    shotInProgress_ = false;
    shotInProgressOn_ = Ref<CameraShot>();
}

void CES2ReturnCameraShotEffect::Reflect(Reflector& r) {
    CES2CameraShotEffectBase::Reflect(r);
    r.Field("moveCurve", moveCurve);
}

void CES2ReturnCameraShotEffect::Init(CES2Effect* node) {
    CES2CameraShotEffectBase::Init(node);
    framing_ = OnActiveCamera<PairFramingCamera>();
    shot_ = OnActiveCamera<CameraShot>();
    fitter_ = FitterOfActiveCamera();
}

void CES2ReturnCameraShotEffect::Execute() {
    // The flag is shared by all return nodes. A second one would save the locks already switched
    // off by the first and later restore those, so it completes without playing.
    if (get_ShotInProgress()) {
        DebugLog::Log("Return shot: one is under way");
        Node->Fire(true);
        return;
    }
    if (!framing_ || !shot_) {
        SetupFault::Report(*this, "Return shot " + NodeAndSystem(Node) + ": no framing camera or CameraShot");
        Node->Fire(true);
        return;
    }
    // Set before PlayShot, so a completion that comes during Play clears it again instead of
    // leaving it behind.
    shotInProgress_ = true;
    shotInProgressOn_ = shot_;
    CameraShotRequest request;
    // The goal is the framing camera's own base values, not those of an authored camera, with the
    // field of view fitted to the screen.
    request.mode = 0;
    request.fieldOfView = AspectFieldOfView(fitter_, framing_->get_BaseFieldOfView());
    request.focusDistance = framing_->get_BaseFocusDistance();
    request.dofValueA = framing_->get_BaseDofValueA();
    request.dofValueB = framing_->get_BaseDofValueB();
    // The locks are read before they are switched off and put back by OnShotFinished. If
    // horizontal was on and vertical off, both are off during the shot, and afterwards horizontal
    // is on again.
    savedLockA_ = framing_->get_HorizontalEdgeLock();
    savedLockB_ = framing_->get_VerticalEdgeLock();
    framing_->DisableHorizontalEdgeLock();
    framing_->SetVerticalEdgeLock(false);
    PlayShot(shot_, request, moveCurve);
}

void CES2ReturnCameraShotEffect::OnShotFinished() {
    subscription_.Detach();
    // The framing camera may have gone during the shot; the shared flag is cleared regardless, so
    // later return shots are not held up by it.
    if (framing_) {
        framing_->set_HorizontalEdgeLock(savedLockA_);
        framing_->set_VerticalEdgeLock(savedLockB_);
    }
    // Cleared before Fire, so a return shot started by this completion is not refused as already
    // under way.
    ResetShotInProgress();
    if (Node != nullptr) Node->Fire(true);
}

// ---- 72 ----

void CES2FrameObjectEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("framedObject", framedObject);
    r.Field("blendCurve", blendCurve);
    r.Field("add", add);
}

void CES2FrameObjectEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, kFramedObjectKey, framedObject);
}

void CES2FrameObjectEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(Node, blend_.target, framedObject);
    // The framing camera comes from the main avatar here, not the active one.
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<PlayerAvatar> main = avatars != nullptr ? avatars->MainAvatar() : Ref<PlayerAvatar>();
    camera_ = main ? main->GetComponent<PairFramingCamera>() : Ref<PairFramingCamera>();
}

void CES2FrameObjectEffect::Execute() {
    // A missing object completes quietly, before the camera is checked, so it produces no camera
    // report.
    if (!blend_.target) {
        Node->Fire(true);
        return;
    }
    if (!camera_) {
        SetupFault::Report(*this, "Frame object " + NodeAndSystem(Node) + ": no framing camera");
        Node->Fire(true);
        return;
    }
    // The authored direction is copied on each run, because the blend reads its own add in Begin
    // and Update.
    blend_.add = add;
    blend_.Begin(*this, camera_, blendCurve);
}

void CES2FrameObjectEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // A camera lost after the start is reported here and ends the node, as the blend needs it for
    // every step.
    if (!camera_) {
        SetupFault::Report(*this, "Frame object " + NodeAndSystem(Node) + ": no framing camera");
        Node->Fire(true);
        return;
    }
    blend_.Update(*this, camera_, blendCurve);
}

void CES2FrameObjectEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    // Teardown stops the blend without firing the node. Abandon takes the proxy off the camera and
    // destroys it, so no stray object stays behind as a framing target.
    blend_.timer.Stop();
    blend_.Abandon(camera_);
}

// ---- 88 ----

void CES2FrameCharacterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("girlFramed", girlFramed);
    r.Field("foxFramed", foxFramed);
    r.Field("blendCurve", blendCurve);
}

void CES2FrameCharacterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    camera_ = OnActiveCamera<PairFramingCamera>();
}

void CES2FrameCharacterEffect::Execute() {
    if (!camera_) {
        SetupFault::Report(*this, "Frame character " + NodeAndSystem(Node) + ": no framing camera");
        Node->Fire(true);
        return;
    }
    // Exactly one character has to change. If the camera frames only the girl, asking for both
    // changes the fox alone and blends it in; asking for the fox alone changes both, which is
    // logged and skipped. When nothing differs, the node completes without a message.
    const bool girlDiffers = girlFramed != camera_->get_FrameGirl();
    const bool foxDiffers = foxFramed != camera_->get_FrameFox();
    if (girlDiffers == foxDiffers) {
        if (girlDiffers) DebugLog::Log("Frame character: one character per use");
        Node->Fire(true);
        return;
    }
    // Index 1 is the girl and 2 the fox. The wanted flag of the one that differs also gives the
    // direction: true adds the character, false removes it.
    blend_.target = CharacterLookup::GetCharacter(girlDiffers ? 1 : 2);
    blend_.add = girlDiffers ? girlFramed : foxFramed;
    // An absent character has nothing to travel to.
    if (!blend_.target) {
        Node->Fire(true);
        return;
    }
    blend_.Begin(*this, camera_, blendCurve);
}

void CES2FrameCharacterEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!camera_) {
        SetupFault::Report(*this, "Frame character " + NodeAndSystem(Node) + ": no framing camera");
        Node->Fire(true);
        return;
    }
    blend_.Update(*this, camera_, blendCurve);
}

void CES2FrameCharacterEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    // As with object framing, the proxy is removed and the node is not fired.
    blend_.timer.Stop();
    blend_.Abandon(camera_);
}

// ---- 107 ----

void CES2ScreenEdgeLockEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("edgeLockA", edgeLockA);
    r.Field("edgeLockB", edgeLockB);
}

void CES2ScreenEdgeLockEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    camera_ = OnActiveAvatar<PairFramingCamera>();
}

void CES2ScreenEdgeLockEffect::Execute() {
    if (!camera_) {
        SetupFault::Report(*this, "Screen edge lock " + NodeAndSystem(Node) + ": no framing camera");

        Node->Fire(true);
        return;
    }
    camera_->set_HorizontalEdgeLock(edgeLockA);
    camera_->set_VerticalEdgeLock(edgeLockB);
    // Only releasing both locks raises the event, once for each of the two characters, with both
    // flags false and zero vectors. The arguments live on the stack for one pass of the loop, so a
    // handler must not keep the pointer.
    if (!edgeLockA && !edgeLockB)
        for (int index : {1, 2}) {
            ScreenEdgeEventArgs args(CharacterLookup::GetCharacter(index), false, false, Vector2(), Vector2());
            EventManager::Raise(GameEventId::ScreenEdgeLockChanged, camera_->gameObject(), &args);
        }
    Node->Fire(true);
}

// ---- 110 ----

void CES2PassThroughEffect::Execute() { Node->Fire(true); }

namespace {
// Registration happens as a side effect of initialising this constant, so a new effect class here
// has to be added to the list as well.
const bool registered =
    CES2RegisterClasses<CES2ScreenOverlayEffect, CES2CameraShakeEffect, CES2CameraValueCurveEffect,
                        CES2FullScreenOverlayEffect, CES2PlayCameraShotEffect, CES2FollowCameraShotEffect,
                        CES2ReturnCameraShotEffect, CES2FrameObjectEffect, CES2FrameCharacterEffect,
                        CES2ScreenEdgeLockEffect, CES2PassThroughEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
