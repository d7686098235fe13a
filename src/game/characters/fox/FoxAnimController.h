#pragma once
// The fox's controller (character 6): the four-legged controller with the fox's own mechanics.
// Who drives it (the player's input source or its companion AI), the leap up a wall onto a
// ledge (a wall contact in the air that qualifies starts a timed pull and lift), the timed hang
// on a character trigger's target, the alignment with a target object, the depth easing onto a
// traversal segment, backing away, a particle effect between two feet with the fox's event, and
// the flags through which trigger volumes, effect nodes and the AI steer it.
//
// The names it shares with its animator controller (assets/controllers/Fox.controller.json) are
// in one table, FoxNames (docs/CONTENT.md lists them). Its states: FoxStates.cpp, registered
// from one table (FoxStateRegistration.cpp); the leap, the hang and the alignment: FoxLeap.cpp.
#include <array>
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/GameEventArgs.h"
#include "game/core/CharacterId.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"

namespace game {

class BaseAI;
class FoxAnimController;

// What the fox's event carries: a kind (0 the effect began, 1 it stopped, 2 a timed hold or a
// curve drive ended, with its object) and an object.
class FoxEventArgs : public GameEventArgs {
public:
    FoxEventArgs(int kind, Ref<Object> object) : kind_(kind), object_(std::move(object)) {}
    int get_Kind() const { return kind_; }
    const Ref<Object>& get_Object() const { return object_; }

private:
    int kind_ = 0;
    Ref<Object> object_;
};

using FoxAnimControllerHandler = Delegate<void(FoxAnimController*, FoxEventArgs*)>;

// The names the fox's code and its animator controller share.
struct FoxNames {
    static constexpr int kFoxHashCount = 20;
    static const std::array<const char*, kFoxHashCount>& StateNames();
    // The fourteen curve events every fox registers, in registration order; the base's extended
    // motion adds its two after them.
    static const std::array<const char*, 14>& CurveEvents();
    // Curve events by role.
    static constexpr const char* kTurnEvent = "FoxTurn";
    static constexpr const char* kResolveEvent = "FoxResolve";
    static constexpr const char* kGripOnEvent = "FoxGripOn";
    static constexpr const char* kGripOffEvent = "FoxGripOff";
    static constexpr const char* kLevelEndEvent = "FoxLevelEnd";
    static constexpr const char* kArrivalEvent = "FoxArrive";
    // Floats.
    static constexpr const char* kFacingDirection = "FacingDirection";
    static constexpr const char* kInputMagnitude = "InputMagnitude";
    static constexpr const char* kLocomotionScale = "LocomotionScale";
    static constexpr const char* kSmoothSpeed = "SmoothSpeed";
    static constexpr const char* kLeapProgress = "LeapProgress";
    static constexpr const char* kSurfaceFacing = "SurfaceFacing";
    static constexpr const char* kSign = "Sign";
    static constexpr const char* kSignSource = "SignSource";
    static constexpr const char* kStateVariant = "StateVariant";
    static constexpr const char* kIdleCurve = "IdleCurve";
    // Bools.
    static constexpr const char* kLeap = "Leap";
    static constexpr const char* kFinish = "Finish";
    static constexpr const char* kScriptAction = "ScriptAction";
    static constexpr const char* kTraversalJump = "TraversalJump";
    static constexpr const char* kHold = "Hold";
    static constexpr const char* kTriggerHang = "TriggerHang";
    static constexpr const char* kFacingLock = "FacingLock";
    static constexpr const char* kPairedA = "PairedA";
    static constexpr const char* kPairedB = "PairedB";
    static constexpr const char* kPairedC = "PairedC";
    static constexpr const char* kPairedD = "PairedD";
    // One-shot bools, each cleared by its state.
    static constexpr const char* kActionA = "FoxActionA";
    static constexpr const char* kActionB = "FoxActionB";
    static constexpr const char* kLevelEnd = "FoxLevelEndRequest";
    static constexpr const char* kOneShot6 = "FoxOneShot6";
    static constexpr const char* kHoldFlag = "FoxHoldFlag";
    static constexpr const char* kHoldFlagExit = "FoxHoldFlagExit";
    static constexpr const char* kOneShot17 = "FoxOneShot17";
    // Every animator parameter the fox's code names, with its kind ("Float" or "Bool").
    struct Parameter {
        const char* name;
        const char* type;
    };
    static const std::vector<Parameter>& Parameters();
};

class FoxAnimController : public AnimalAnimController {
    ENGINE_COMPONENT(FoxAnimController, AnimalAnimController)
public:
    static constexpr int kCharacterId = CharacterId::Fox;
    // The request slot the fox's own action uses.
    static constexpr int kOwnSlot = 7;
    static int FoxHash(int index);

    FoxAnimController();
    void Reflect(Reflector& r) override;

    // ---- start-up and frame ----
    void Start() override;
    void BuildStates() override;
    // The per-frame input step (nothing while an insight is open), then the four-legged step.
    void UpdateAnimation() override;
    // The base's push, then the fox's parameters.
    void PushLocomotion() override;
    void Update() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;

    // ---- who drives the fox ----
    // The player of that number: the base's source, then the idle interval.
    void SetInputSource(int player) override;
    // The player's source is installed: the companion AI is switched off.
    void OnInputSourceChanged() override;
    // Without a source: the AI when shared control is on and it exists, else player 2.
    void EnsureInputSource();
    void SetCompanionControl(bool on);
    // Released from a player (1), the fox goes to its AI; 0 switches the AI off.
    void OnControlReleased(int reason) override { SetCompanionControl(reason != 0); }
    // False installs a neutral (queued) source; the AI's set-active follows the value.
    void SetInputEnabled(bool enabled);
    void ResetInteractionInput() override;
    void ResetActionState() override;
    void EmptyNotifyHook();
    void SetSignalBool(bool on);
    Ref<BaseAI> get_CompanionAI() const { return companionAI; }

    // ---- set from outside ----
    void set_ScriptFlag(bool v) { ScriptFlag = v; }
    bool get_ScriptFlag() const { return ScriptFlag; }
    void set_TriggerFlag(bool v) { TriggerFlag = v; }
    bool get_TriggerFlag() const { return TriggerFlag; }
    // The fox hides while a fox-flag volume holds it: an animal overlooks it at middle range.
    bool IsConcealed() override { return TriggerFlag; }
    bool IsStandingReady() override { return IsReadyInLocomotion(); }
    // In the water the fox swims where it likes, up, down and along: its AI then moves it in
    // both axes over routes of the navigation graph.
    bool IsFreeMoving() const override { return IsMotorOverridden; }
    void SmoothSpeedParameter(float target);
    Ref<Transform> get_TargetObject() const { return TargetObject; }
    void set_TargetObject(const Ref<Transform>& t) { TargetObject = t; }
    // Raised only when it has subscribers.
    void RaiseFoxEvent(int kind, const Ref<Object>& object);
    FoxAnimControllerHandler FoxEvent;

    // ---- while its companion AI reports it carried, its motor is in active mode ----
    void UpdateCarried();
    bool get_Carried() const { return carried_; }

    // ---- the base queries the fox answers ----
    bool CastForward(const Ray& ray, float lengthScale) override;
    bool IsInStateH5() override;
    bool IsInActionState() const;
    bool IsShelteredFromWind() override;
    bool IsIdleReady();
    bool IsNearlyStillFox() const;
    float GetMoveValue() const;
    float GetSecondMoveValue() const;
    bool UpdateMovePermission();
    void SetCurrentTrigger(const Ref<CharacterTrigger>& trigger, bool take, float value, bool clear) override;
    void set_CallForCompanion(bool on);
    bool get_CallForCompanion() const { return callForCompanion; }
    Vector3 get_FootPairCenter() const override;
    std::vector<std::string> GetDebugLines() override;
    // The base's state variant: its animator float follows (1 or 0).
    void SetStateVariant(int value);
    int get_StateVariant() const { return stateVariant; }

    // ---- operations of the fox's states ----
    void DispatchFoxGameEvent(int value);
    void SpawnEffect();
    void StopEffect();
    Ref<GameObject> get_EffectInstance() const { return effectInstance; }
    Vector3 GetContactPointOffset() const;
    void StartShortTimer() { AuxTimer.Start(); }
    void StopShortTimer() { AuxTimer.Stop(); }
    bool ShortTimerElapsed() const { return AuxTimer.HasElapsed(AuxTimerDuration); }

    // ---- the leap, the hang and the alignment (FoxLeap.cpp) ----
    // The ledge test on one motor contact; true when it started a leap.
    bool TryLeapFromContact(const MotorCollisionInfo& c);
    void StartLeapTimer();
    void LeapPullStep();
    void LeapLiftStep();
    void UpdateLeapAnimSpeed();
    void ProbeCeilingAtMotor();
    void UpdateLeapEnd();
    void StopLeap();
    void EndLeap();
    void StopRiseUnderCeiling();
    void StartHangIfTimed();
    void UpdateHang();
    void StopHang() { hangTimer.Stop(); }
    bool IsHangRunning() const { return hangTimer.IsRunning(); }
    bool IsLeapRunning() const { return leapTimer.IsRunning(); }
    float get_LeapDuration() const { return leapDuration; }
    float GetLeapProgress() const;
    void AlignWithTarget();
    void EaseToTraversalDepth();
    void BackOff();

    // ---- accessors of the states' flags ----
    bool get_TriggerOptionFlag() const { return triggerOptionFlag; }
    void set_TriggerOptionFlag(bool v) { triggerOptionFlag = v; }
    bool get_JumpTurning() const { return jumpTurning; }
    void set_JumpTurning(bool v) { jumpTurning = v; }
    bool get_JumpTurned() const { return jumpTurned; }
    void set_JumpTurned(bool v) { jumpTurned = v; }
    float get_ContactX() const { return contactX; }
    void set_ContactX(float v) { contactX = v; }
    bool get_LeapPulling() const { return leapPulling; }
    void set_LeapPulling(bool v) { leapPulling = v; }
    bool get_LeapActive() const { return leapActive; }
    void set_LeapActive(bool v) { leapActive = v; }
    bool get_CeilingHit() const { return ceilingHit; }
    void set_CeilingHit(bool v) { ceilingHit = v; }
    bool get_TargetReached() const { return targetReached; }
    void set_TargetReached(bool v) { targetReached = v; }
    // The base flags of the climb-up, the leap and the hang (docs/GAME.md).
    bool get_ClimbingFlag() const { return climbingFlag; }
    void set_ClimbingFlag(bool v) {
        climbingFlag = v;
        IsBusy = v;
    }

    // ---- tuning (serialised, in declared order) ----
    Ref<Transform> contactPoint;
    float targetApproachRate = 6.0f;
    float jumpTurnFraction = 0.3f;
    float jumpVerticalFactor = 10.0f;
    float ceilingProbeLength = 1.0f;
    float lowFallHeight = 1.0f;
    float altModeValue = 8.0f;
    float slowMoveThreshold = 0.7f;
    float speedSmoothingRate = 5.0f;
    float traversalDepthRate = 5.0f;
    Ref<GameObject> effectPrefab;
    float leapPullRate = 10.0f;
    float leapLiftSpeed = 2.0f;
    float leapBaseDuration = 2.0f;
    float leapExtraDuration = 0.5f;
    float leapLiftFraction = 0.8f;
    float ledgeMaxAngle = 7.5f;
    float leapStartAnimSpeed = 0.7f;
    float leapEndAnimSpeed = 2.0f;
    float leapVerticalSpeedLimit = -0.2f;
    float ledgeMinHeight = 0.5f;
    float leapCancelThreshold = -0.75f;
    float leapingValue = 5.0f;
    float hangDuration = 2.0f;
    float backOffSpeed = 6.0f;
    // The base settings the fox reads: the high-fall height of the landing, the velocity factor
    // of the hang's launch.
    float highFallHeight = 3.0f;
    float hangVelocityFactor = 2.0f;

    // ---- run-time state ----
    GameTimer leapTimer;
    float leapDuration = 0.0f;
    Ref<GameObject> effectInstance;
    Ref<BaseAI> companionAI;
    float smoothedSpeed = 0.0f;
    GameTimer hangTimer;
    InterfaceRef<InterfacePort> uiManager;
    bool ScriptFlag = false;
    bool triggerOptionFlag = false;
    bool jumpTurning = false;
    bool jumpTurned = false;
    float contactX = 0.0f;
    bool TriggerFlag = false;
    bool leapPulling = false;
    bool leapActive = false;
    bool ceilingHit = false;
    Ref<Transform> TargetObject;
    bool targetReached = false;
    bool callForCompanion = false;
    bool climbingFlag = false;
    bool climbHoldFlag = false;
    bool rootMotionFlag = false;
    bool alternateMode = false;
    int stateVariant = 0;

    // ---- the fox's states (FoxStates.h) ----
    class StateFoxHash0;
    class StateFoxHash1;
    class StateFoxHash2;
    class StateFoxHash3;
    class StateFoxHash4;
    class StateFoxHash5;
    class StateFoxHash6;
    class StateFoxHash7;
    class StateFoxHash8;
    class StateFoxHash9;
    class StateFoxHash10;
    class StateFoxHash11;
    class StateFoxHash12;
    class StateFoxHash16;
    class StateFoxHash17;
    class StateFoxHash18;
    class StateSharedHash5;
    class StateSharedHash6;
    class StateSharedHash7;
    class StateSharedHash29;
    class StateSharedHash31;
    class StateSharedHash32;
    class StateSharedHash36;
    class StateBaseHash0;
    class StateBaseHash1;
    class StateBaseHash4;
    class StateBaseHash5;
    class StateBaseHash6;
    class StateBaseHash10;
    class StateBaseHash11;
    class StateBaseHash15;
    class StateBaseHash16;
    class StateBaseHash17;
    class StateBaseHash18;
    class StateVariantBase;
    class StateBaseHash39;
    class StateBaseHash40;
    class StateBaseHash22;
    class StateBaseHash23;
    class StateBaseHash28;
    class StateBaseHash29;

private:
    bool carried_ = false;
};

}  // namespace game
