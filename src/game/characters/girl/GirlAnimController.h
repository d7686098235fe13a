#pragma once
// The girl's controller (character 5): her 58 state names and the registration of her 180 state
// objects over three animator layers, her command source (player 1, her companion AI or the
// queued source), her motion routines (the side points and the reach, the glide, the timed
// turn, the hand alignment), her carry flag and height, the flags her states and the level logic
// set, and her versions of the character base's hooks.
#include <array>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/core/CharacterId.h"
#include "game/core/GameTimer.h"

namespace game {

class AnimEventFxDispatcher;
class GirlAnimController;
class GirlCompanionAI;
class LiftCarryBehavior;
class PlayerBehavior;

using GirlTargetReachedHandler = Delegate<void(GirlAnimController*, GameEventArgs*)>;
using GirlStateEventHandler = Delegate<void(GirlAnimController*, GameEventArgs*)>;

class GirlAnimController : public HumanoidAnimController {
    ENGINE_COMPONENT(GirlAnimController, HumanoidAnimController)
public:
    static constexpr int kCharacterId = CharacterId::Girl;
    static constexpr int kPlayerId = 1;

    // ---- her state names (docs/CONTENT.md): Girl[0] .. Girl[57]; Girl[44] has no state ----
    static constexpr int kStateHashCount = 58;
    static constexpr int kUnusedState = 44;
    static const std::array<const char*, kStateHashCount>& StateNames();
    static int StateHash(int index);

    // ---- her animator's parameters ----
    static constexpr engine::AnimatorParameterId kCarryParameter{"Carry"};
    static constexpr engine::AnimatorParameterId kCarryHeightParameter{"CarryHeight"};
    // Starts her grip on a handle (the push and pull sets it).
    static constexpr engine::AnimatorParameterId kGripParameter{"Grip"};
    // 1 put down, 2 throw forward (she moves), 3 throw toward -z (she holds down).
    static constexpr engine::AnimatorParameterId kReleaseChoiceParameter{"ReleaseChoice"};
    // Holding on in the wind (the wind grab sets it) and her input along her facing meanwhile.
    static constexpr engine::AnimatorParameterId kWindHoldParameter{"WindHold"};
    static constexpr engine::AnimatorParameterId kWindInputParameter{"WindInput"};
    // The glide: airborne, the repeat request, the effort, a ground contact, the glide's end, the
    // lift (steered up) and the facing float.
    static constexpr engine::AnimatorParameterId kRepeatRequestParameter{"GlideRepeat"};
    static constexpr engine::AnimatorParameterId kGlideEffortParameter{"GlideEffort"};
    static constexpr engine::AnimatorParameterId kContactParameter{"GlideContact"};
    static constexpr engine::AnimatorParameterId kGlideEndParameter{"GlideEnd"};
    static constexpr engine::AnimatorParameterId kGlideLiftParameter{"GlideLift"};
    static constexpr engine::AnimatorParameterId kFacingParameter{"Facing"};
    // The landing: hard (1) or not, and the position probe while it is above 0.
    static constexpr engine::AnimatorParameterId kHardLandingParameter{"HardLanding"};
    static constexpr engine::AnimatorParameterId kLandingProbeParameter{"LandingProbe"};
    static constexpr engine::AnimatorParameterId kLandedParameter{"LandFromSlide"};
    static constexpr engine::AnimatorParameterId kVariantParameter{"Variant"};
    static constexpr engine::AnimatorParameterId kLightParameter{"Light"};
    static constexpr engine::AnimatorParameterId kTraversalEnterParameter{"SegmentEnter"};
    static constexpr engine::AnimatorParameterId kSpecialJumpParameter{"SpecialJump"};
    static constexpr engine::AnimatorParameterId kAlignObjectParameter{"AlignObject"};
    static constexpr engine::AnimatorParameterId kAlignedParameter{"Aligned"};
    static constexpr engine::AnimatorParameterId kRequest19Parameter{"Request19"};
    // Her horizontal command against and along her facing.
    static constexpr engine::AnimatorParameterId kAgainstFacingParameter{"InputAgainst"};
    static constexpr engine::AnimatorParameterId kAlongFacingParameter{"InputAlong"};
    // The absolute horizontal command, and the stick remapped past the dead zone.
    static constexpr engine::AnimatorParameterId kMoveInputParameter{"MoveInput"};
    // Set once she has stood on the ground with nothing asked of her for restDelay: her walk
    // gives way to her idle (where her rule actions play); anything asked of her clears it.
    static constexpr engine::AnimatorParameterId kRestedParameter{"Rested"};
    static constexpr engine::AnimatorParameterId kRemappedInputParameter{"InputRemapped"};
    static constexpr engine::AnimatorParameterId kActionProgressParameter{"ActionProgress"};
    static constexpr engine::AnimatorParameterId kIdleVariantParameter{"IdleVariant"};
    // The curve events of the take-off and of each repeat, and the landing's end.
    // Her own base-layer and action-layer states' parameters and events.
    static constexpr engine::AnimatorParameterId kSharedActionParameter{"SharedAction"};
    static constexpr const char* kHandContactEvent = "HandContact";
    static constexpr engine::AnimatorParameterId kTraversalBandParameter{"TraversalBandWeight"};
    static constexpr engine::AnimatorParameterId kUseRequestParameter{"UseRequest"};
    static constexpr const char* kUseEvent = "Use";
    // Sent to the interaction object at the use event.
    static constexpr const char* kUseMessage = "OnGirlUse";
    static constexpr const char* kGripOnEvent = "GripOn";
    static constexpr const char* kGripOffEvent = "GripOff";
    static constexpr engine::AnimatorParameterId kHumanoid11RequestParameter{"Request11"};
    static constexpr engine::AnimatorParameterId kRequest18Parameter{"Request18"};
    static constexpr engine::AnimatorParameterId kRequest32Parameter{"Request32"};
    static constexpr engine::AnimatorParameterId kRequest34Parameter{"Request34"};
    static constexpr engine::AnimatorParameterId kTraversalReleaseParameter{"TraversalRelease"};
    static constexpr engine::AnimatorParameterId kTraversalHoldParameter{"TraversalHold"};
    static constexpr engine::AnimatorParameterId kTraversalSpeedScaleParameter{"TraversalSpeedScale"};
    // The companion AIs' bools.
    static constexpr engine::AnimatorParameterId kCompanionParameter{"CompanionA"};
    static constexpr engine::AnimatorParameterId kCompanionBParameter{"CompanionB"};
    static constexpr engine::AnimatorParameterId kCompanionCParameter{"CompanionC"};
    static constexpr const char* kTakeOffEvent = "GlideLaunch";
    static constexpr const char* kRepeatEvent = "GlideFlap";
    static constexpr const char* kLandingEndEvent = "LandEnd";
    static constexpr const char* kNamedEffect = "girl_light";
    // Her 26 curve events, in registration order; two (kExtendedCurveEvents) only with the
    // character base's extended motion.
    static const std::array<const char*, 26>& CurveEventNames();
    static constexpr int kExtendedCurveFirst = 22;

    static constexpr const char* kPickUpState = "PickUp";
    static constexpr const char* kPushState = "Push";
    static constexpr const char* kWindHoldState = "WindHold";
    static constexpr const char* kGripState = "Grip";
    static constexpr const char* kCarryState = "Carry";
    static constexpr const char* kPutDownState = "PutDown";
    static constexpr const char* kThrowForwardState = "ThrowForward";
    static constexpr const char* kThrowBackState = "ThrowBack";

    // ---- her state classes (GirlStates.h) ----
    class StateGirlHash0; class StateGirlHash1; class StateGirlHash2; class StateGirlHash3;
    class StateGirlHash4; class StateGirlHash5; class StateGirlHash8; class StateGirlHash9;
    class StateGirlHash11; class StateGirlHash13; class StateGirlHash14; class StateGirlHash15;
    class StateGirlHash16; class StateGirlHash18; class StateGirlHash19; class StateGirlHash20;
    class StateGirlHash23; class StateGirlHash24; class StateGirlHash25; class StateGirlHash26;
    class StateGirlHash27; class StateGirlHash28; class StateGirlHash29; class StateGirlHash30;
    class StateGirlHash32; class StateGirlHash34; class StateGirlHash46; class StateGirlHash48;
    class StateGirlHash49; class StateGirlHash50; class StateGirlHash51; class StateGirlHash53;
    class StateGirlHash56; class StateTraversalHoldBase;
    class StateBaseHash0; class StateBaseHash1; class StateBaseHash4; class StateBaseHash5;
    class StateBaseHash7; class StateBaseHash9; class StateBaseHash10; class StateBaseHash11;
    class StateBaseHash12; class StateBaseHash14; class StateBaseHash16; class StateBaseHash17;
    class StateBaseHash18; class StateBaseHash19; class StateBaseHash21; class StateBaseHash22;
    class StateBaseHash23; class StateBaseHash28; class StateBaseHash39; class StateBaseHash40;
    class StateCurveMoveBase; class StateLightOutBase; class StateHumanoidInstanceHash;
    class StateHumanoidHash3; class StateHumanoidHash11;
    class StateSharedHash8; class StateSharedHash9; class StateSharedHash11; class StateSharedHash29;
    class StateSharedHash31; class StateSharedHash32; class StateSharedHash33; class StateSharedHash34;
    class StateSharedHash35;

    GirlAnimController() = default;
    void Reflect(Reflector& r) override;

    void Start() override;
    void BuildStates() override;
    void Update() override;
    void PushLocomotion() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    void OnAnimatorIK(int layerIndex) override;
    // Her running interaction behaviour shelters her from the wind.
    bool IsShelteredFromWind() override;
    bool IsStandingReady() override { return IsReadyInLocomotion(); }
    // How long she has stood on the ground with nothing asked of her.
    float get_StillTime() const { return stillTime_; }
    // Seconds of standing still before she rests in her idle; 0 or less: never.
    float restDelay = 3.0f;
    void OnInputSourceChanged() override;
    void ResetActionState() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
    std::vector<std::string> GetDebugLines() override;

    // ---- the operations she adds, overridable by her variant ----
    virtual void RegisterCurveEvents();
    virtual void UsePlayerControl();
    virtual void RegisterLeadStates();
    virtual void RegisterBaseStates();
    virtual int GetPlayerId() { return kPlayerId; }
    // Gives her a command source when she has none: her AI under companion mode, else player 1.
    virtual void EnsureInputSource();

    // ---- command source switches ----
    // on: her AI drives her (when there is one); off: the AI stops. Without an AI her source stays.
    virtual void SetCompanionControl(bool on);
    // Released from a player (1), she goes to her AI; 0 stops the AI.
    void OnControlReleased(int reason) override { SetCompanionControl(reason != 0); }
    // false: the queued source relays the requests stored on her controller.
    virtual void SetInputEnabled(bool enabled);
    Ref<GirlCompanionAI> get_CompanionAI() const { return companionAI; }

    // ---- the carry flag and height ----
    bool GetAnimatorFlag();
    void SetAnimatorFlag(bool value);
    float GetAnimatorFloat();

    bool get_ScriptFlag() const { return scriptFlag; }
    void set_ScriptFlag(bool value) { scriptFlag = value; }
    // The release kind of her release states: 1 put down, 2 throw forward, 3 throw toward -z.
    int get_ScriptValue() const { return scriptValue; }
    void set_ScriptValue(int value) { scriptValue = value; }
    int get_ReleaseKind() const { return scriptValue; }
    void set_ReleaseKind(int kind) { scriptValue = kind; }
    bool get_OptionFlag() const { return optionFlag; }
    void set_OptionFlag(bool value) { optionFlag = value; }

    // ---- the glide ----
    bool get_GlideMode() const { return glideMode; }
    void SetGlideMode(bool on);
    int get_GlideRepeatCount() const { return glideRepeatCount; }
    void set_GlideRepeatCount(int value) { glideRepeatCount = value; }
    float get_GlideSteer() const { return glideSteer; }
    void set_GlideSteer(float value) { glideSteer = value; }
    float get_GlideTilt() const { return glideTilt; }
    void set_GlideTilt(float value) { glideTilt = value; }
    float get_GlideGravityFactor() const { return glideGravityFactor; }
    Vector3 get_GlideLookPoint() const { return glideLookPoint; }
    bool HasReachedGlideTireCount() const { return glideRepeatCount >= glideTireCount; }
    bool CanRepeatGlide() const { return glideRepeatCount < glideTireCount + glideExtraCount; }
    float GetGlideEffort() const;
    void GlideStep(bool lift);
    void UpdateGlideLook();
    void TurnStep();
    // The motor reports no ground contact while her grounding is off (the glide switched it
    // off): a glide that reaches the ground sets the contact bool from a probe below her feet.
    void CheckGlideGround();
    bool IsTurning() const { return turnTimer.IsRunning(); }

    // ---- the side points and the reach ----
    Ref<Transform> get_PassTarget() const { return reachTarget; }
    void set_PassTarget(const Ref<Transform>& target) { reachTarget = target; }
    bool get_SidePointsActive() const { return sidePointsActive; }
    bool get_SidePointsInactive() const { return !sidePointsActive; }
    void set_SidePointsActive(bool value) { sidePointsActive = value; }
    Vector3 get_SidePointA() const { return sidePointA; }
    void set_SidePointA(const Vector3& p) { sidePointA = p; }
    Vector3 get_SidePointB() const { return sidePointB; }
    void set_SidePointB(const Vector3& p) { sidePointB = p; }
    float get_SideValueA() const { return sideWeightA; }
    void set_SideValueA(float w) { sideWeightA = w; }
    float get_SideValueB() const { return sideWeightB; }
    void set_SideValueB(float w) { sideWeightB = w; }
    bool IsSideBlendFree() const { return !sideBlendOwner.IsSet(); }
    // While set the fades leave the weights alone and a fade-out does not end.
    void set_SideBlendOwner(const Ref<Object>& owner) { sideBlendOwner = owner; }
    bool IsSideFadeInRunning() const { return sideFadeInTimer.IsRunning(); }
    // Shown: fading in (or in).
    bool get_SidePointsShown() const { return IsSideFadeInRunning(); }
    bool IsSideFadeOutRunning() const { return sideFadeOutTimer.IsRunning(); }
    bool IsReachRunning() const { return reachTimer.IsRunning(); }
    // Recomputes both side points and starts the fade in (show) or the fade out.
    void SetSidePoints(bool show);
    void TryStartReach();
    // The last step of her locomotion update: the reach blend and the side-point fades.
    void UpdateHandTargets();

    // ---- queries of her state and input ----
    bool IsInStateGirl0() const { return GetCurrentStateHash() == StateHash(0); }
    bool IsInStateGirl1() const { return GetCurrentStateHash() == StateHash(1); }
    bool IsInStateGirl27Or28() const;
    bool IsInStateGirl24Or25OrShared5Or6() const;
    bool IsInStateBase38() const;
    bool IsInputAgainstFacing() const;
    bool IsInputAlongFacing() const;
    bool HasHorizontalInput() const { return IsInputAgainstFacing() || IsInputAlongFacing(); }
    void UpdateFacingAnimatorBools();
    Ref<GameObject> GetInteractionCandidate();

    void PlayNamedEffect();
    // While she carries: the frame's offsets and the motor's queued move dropped, root motion
    // off; otherwise root motion is on.
    void UpdateRootMotion();
    void AlignHandWithObjectA();
    void AlignHandWithObjectB();
    // Ends the character's running interaction behaviour (when it is enabled).
    void EndCurrentBehaviour();
    // Refused while she glides.
    bool TryStartJump();
    Color GetGizmoColour() const { return Color::cyan; }
    void DrawGizmos();

    // ---- events ----
    GirlTargetReachedHandler TargetReached;
    GirlStateEventHandler SharedState33Entered;
    GirlStateEventHandler SharedState29Exited;
    GirlStateEventHandler SharedState32Changed;
    GirlStateEventHandler SharedState34Current;

    // ---- serialised tuning, in declared order ----
    Ref<Transform> handTransform;
    float handSnapSpeed = 15.0f;
    float remapDeadZone = 0.25f;
    float reachDuration = 1.5f;
    AnimationCurve reachCurve;
    float stateTuningA = 8.0f;
    float alignTolerance = 0.125f;
    bool holdVariantFlag = false;
    float glideLiftScale = -0.2f;
    float glideGravityMin = 0.2f;
    float glideGravityRate = 8.0f;
    float glideForwardSpeed = 2.0f;
    float glideTiltAngle = 25.0f;
    float turnDuration = 0.5f;
    int glideTireCount = 7;
    int glideExtraCount = 3;
    float glideSmoothing = 0.7f;
    float glideWindFactor = 0.4f;
    float launchImpulse = 5.0f;
    float sidePointHeight = 0.25f;
    float sideFadeDuration = 0.5f;

protected:
    Ref<PlayerBehavior> behaviourComponent;
    Ref<LiftCarryBehavior> liftCarryBehaviour;
    Ref<AnimEventFxDispatcher> fxDispatcher;
    bool glideMode = false;
    float glideSteer = 0.0f;
    float glideTilt = 0.0f;
    float glideLift = 0.0f;
    float glideGravityFactor = 0.0f;
    GameTimer turnTimer;
    Vector3 glideLookPoint;
    GameTimer reachTimer;
    Ref<Object> sideBlendOwner;
    GameTimer sideFadeInTimer;
    GameTimer sideFadeOutTimer;
    Ref<GirlCompanionAI> companionAI;
    bool scriptFlag = false;
    int scriptValue = 0;
    bool optionFlag = false;
    int glideRepeatCount = 0;
    Ref<Transform> reachTarget;
    bool sidePointsActive = false;
    float sideWeightA = 0.0f;
    float sideWeightB = 0.0f;
    Vector3 sidePointA;
    Vector3 sidePointB;

private:
    // Whether her command source asks anything of her this frame (a stick, a button).
    bool IsAskedToAct();
    void UpdateRest();
    float stillTime_ = 0.0f;
    bool rested_ = false;
    bool IsOtherGirlPlaced();
    void ActivateCompanion(bool on);
    void AlignHandWith(const Ref<GameObject>& object);
    void RaiseInteractionRequests();
};

}  // namespace game
