#pragma once
// The effects of the camera menu. They act on the camera components of the player's camera
// rig (the active avatar, or the main one where a class says so): they take a character or an
// object into the framing camera or out of it through a travelling proxy, play camera shots,
// feed the framing camera scripted offsets along curves, shake it, switch its screen-edge
// locks, and show the rig's overlays. One class only completes its node.
#include <array>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Texture.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"
#include "game/presentation/camera/CameraShot.h"

namespace game {

class PairFramingCamera;
class ScreenAspectFitter;
class OverlayQuad;
class CinematicBars;
using FullScreenOverlay = CinematicBars;

// The framing blend of types 72 and 88: the target joins (or leaves) the framing camera at
// once, or through a proxy object that travels between the camera's look point and the target
// along the curve, so that the framing widens or narrows smoothly.
struct CES2FramingBlend {
    // Completes the node at once without keys; otherwise starts the proxy and leaves the node
    // running.
    void Begin(CES2EffectBehaviour& owner, const Ref<PairFramingCamera>& camera, const AnimationCurve& curve);
    // Moves the proxy; at the curve's end the proxy leaves, the target joins when added, and
    // the node completes.
    void Update(CES2EffectBehaviour& owner, const Ref<PairFramingCamera>& camera, const AnimationCurve& curve);
    // Takes a proxy still travelling out of the framing and destroys it.
    void Abandon(const Ref<PairFramingCamera>& camera);

    static constexpr const char* kProxyPrefix = "Framing proxy ";

    Ref<GameObject> target;
    bool add = false;
    Ref<Transform> proxy;
    GameTimer timer;
};

// Type 49: shows an image over the screen and fades it along the curve, optionally waiting for
// button 1 or 2 first (with the prompt card shown when asked).
class CES2ScreenOverlayEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ScreenOverlayEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(49, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    AnimationCurve alphaCurve;
    Ref<Texture> texture;
    bool waitForInput = false;
    bool showPromptCard = false;
    bool fadeByItself = false;
    bool useSecondOverlay = false;

    const Ref<OverlayQuad>& get_Overlay() const { return overlay_; }

private:
    float duration_ = 0.0f;
    GameTimer timer_;
    Ref<OverlayQuad> overlay_;
    InterfaceRef<InterfacePort> ui_;
};

// Type 52: shakes the active avatar's camera along the curve (its own default without keys);
// completes at once.
class CES2CameraShakeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CameraShakeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(52, 3)
    void Reflect(Reflector& r) override;
    void Execute() override;

    AnimationCurve shakeCurve;
};

// Type 54: the framing camera's scripted position, rotation and look offsets follow curves
// over the elapsed seconds, scaled by the multiplier (or a float game variable).
class CES2CameraValueCurveEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CameraValueCurveEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(54, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    AnimationCurve positionCurveX, positionCurveY, positionCurveZ;
    AnimationCurve rotationCurveX, rotationCurveY, rotationCurveZ;
    AnimationCurve lookCurveX, lookCurveY, lookCurveZ;
    bool waitForEnd = true;
    bool keepScriptedFlag = true;
    float multiplier = 0.0f;
    std::string multiplierVariable;

    float get_Duration() const { return duration_; }

private:
    GameTimer timer_;
    float duration_ = 0.0f;
    Vector3 positionOffset_, rotationOffset_, lookOffset_;
    Ref<PairFramingCamera> camera_;
};

// Type 68: shows or hides the full-screen overlay on the first update after it activates.
class CES2FullScreenOverlayEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2FullScreenOverlayEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(68, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;

    bool visible = false;

private:
    bool pending_ = false;
    Ref<FullScreenOverlay> overlay_;
};

// The shot effects complete when the shot they started ends. The handler holds the component
// by Ref and stays on the shot through a teardown.
class CES2CameraShotEffectBase : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CameraShotEffectBase, CES2EffectBehaviour)
protected:
    // Adds the handler and plays; a refused request completes within the call.
    void PlayShot(const Ref<CameraShot>& shot, const CameraShotRequest& request, const AnimationCurve& curve);
    virtual void OnShotFinished();
    CES2EventSubscription<CameraShot, CameraShot::CompletionCallback> subscription_;
};

// Type 69: flies the camera to the pose, field of view and depth of field of a placed camera.
class CES2PlayCameraShotEffect : public CES2CameraShotEffectBase {
    ENGINE_COMPONENT(CES2PlayCameraShotEffect, CES2CameraShotEffectBase)
    CES2_EFFECT_MEMBERS(69, 3)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    static constexpr const char* kShotCameraKey = "shotCamera";
    Ref<Camera> shotCamera;
    AnimationCurve moveCurve;

private:
    Ref<DepthOfFieldEffect> dof_;
    Ref<CameraShot> shot_;
    Ref<ScreenAspectFitter> fitter_;
};

// Type 70: makes the camera follow a target (the node's character, else the object).
class CES2FollowCameraShotEffect : public CES2CameraShotEffectBase {
    ENGINE_COMPONENT(CES2FollowCameraShotEffect, CES2CameraShotEffectBase)
    CES2_EFFECT_MEMBERS(70, 3)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    static constexpr const char* kFollowObjectKey = "followObject";
    Ref<GameObject> followObject;
    AnimationCurve moveCurve;
    Vector3 cameraOffset;
    Vector3 lookOffset;
    float followRate = 3.0f;

private:
    Ref<GameObject> target_;
    Ref<CameraShot> shot_;
};

// Type 71: brings the camera back to the framing camera. One return shot runs at a time, for
// every node of the class; a node asking meanwhile completes at once.
class CES2ReturnCameraShotEffect : public CES2CameraShotEffectBase {
    ENGINE_COMPONENT(CES2ReturnCameraShotEffect, CES2CameraShotEffectBase)
    CES2_EFFECT_MEMBERS(71, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    AnimationCurve moveCurve;

    // Whether a return shot is under way. A shot that ended without telling (it went with its
    // camera or its level, or its node went first) no longer counts.
    static bool get_ShotInProgress();
    static void ResetShotInProgress();

private:
    void OnShotFinished() override;

    Ref<PairFramingCamera> framing_;
    Ref<CameraShot> shot_;
    Ref<ScreenAspectFitter> fitter_;
    bool savedLockA_ = true;
    bool savedLockB_ = true;
    static bool shotInProgress_;
    static Ref<CameraShot> shotInProgressOn_;
};

// Type 72: takes an object (or the node's character) into the main avatar's framing or out of
// it, through the blend.
class CES2FrameObjectEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2FrameObjectEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(72, 3)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void OnTeardown() override;

    static constexpr const char* kFramedObjectKey = "framedObject";
    Ref<GameObject> framedObject;
    AnimationCurve blendCurve;
    bool add = false;

    const CES2FramingBlend& get_Blend() const { return blend_; }

private:
    CES2FramingBlend blend_;
    Ref<PairFramingCamera> camera_;
};

// Type 88: takes the girl or the fox into the framing or out of it, one character per use.
class CES2FrameCharacterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2FrameCharacterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(88, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void OnTeardown() override;

    bool girlFramed = true;
    bool foxFramed = true;
    AnimationCurve blendCurve;

    const CES2FramingBlend& get_Blend() const { return blend_; }

private:
    CES2FramingBlend blend_;
    Ref<PairFramingCamera> camera_;
};

// Type 107: sets the framing camera's two screen-edge locks; both off releases the girl and
// then the fox from the screen edges (event 39).
class CES2ScreenEdgeLockEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ScreenEdgeLockEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(107, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    bool edgeLockA = true;
    bool edgeLockB = true;

private:
    Ref<PairFramingCamera> camera_;
};

// Type 110: completes its node, nothing more.
class CES2PassThroughEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PassThroughEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(110, 3)
    void Execute() override;
};

}  // namespace game
