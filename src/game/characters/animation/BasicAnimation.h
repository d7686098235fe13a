#pragma once
// The component every animated object carries next to its Animator, and the base of the
// character controllers: the one place through which game code reads and writes animator
// parameters. It keeps one state map per animator layer (ticked by the controller's frame),
// the build-states hook in which a controller registers its state objects, the receiver of
// animation events and curve events, the side-view facing, the input axes with their
// dead-zone events, a copy of layer 0's state records with time queries on it, the
// locomotion parameters, layer weights and an animator speed override.
//
// The base Update only refreshes the state records; a controller's Update runs it, then
// UpdateAnimation, then PushLocomotion (with its own work in between where it needs it).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/animation/Animator.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/animation/StateRegistration.h"
#include "game/core/Prelude.h"
#include "game/core/DebugInspectable.h"

namespace game {

class AnimatorParameterWatcher;
class IPlayableCharacter;
class PathConstraint;
class BasicAnimation;

struct BasicAnimationEventArgs {
    std::string Name;
};

struct InputDirectionEventArgs {
    bool IsHorizontal = false;  // false: the vertical axis
    bool IsPositive = false;    // the axis value is above 0
};

using BasicAnimationEventHandler = Delegate<void(BasicAnimation*, BasicAnimationEventArgs*)>;
using AnimStateChangeHandler = Delegate<void(BasicAnimation*, AnimStateChangeEventArgs*)>;
using InputDirectionHandler = Delegate<void(BasicAnimation*, InputDirectionEventArgs*)>;

class BasicAnimation : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(BasicAnimation, MonoBehaviour)
public:
    BasicAnimation();
    ~BasicAnimation() override;
    void Reflect(Reflector& r) override;

    // The animator parameters this component writes; every controller asset declares them
    // (float, float, float, bool).
    static constexpr engine::AnimatorParameterId kNormalizedTimeParameter{"NormalizedTime"};
    static constexpr engine::AnimatorParameterId kMoveParameter{"Move"};
    static constexpr engine::AnimatorParameterId kMoveMagnitudeParameter{"MoveMagnitude"};
    static constexpr engine::AnimatorParameterId kFacingRightParameter{"FacingRight"};
    static constexpr const char* kNoLayerName = "(no layer)";
    // A curve crossing zero in the first part of a loop is not an event.
    static constexpr float kCurveEventMinLoopTime = 0.05f;
    static constexpr float kHorizontalDeadZone = 0.1f;
    static constexpr float kVerticalDeadZone = 0.5f;

    // ---- Overridable operations, in slot order ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override {}
    // Controllers create their state objects here and register them with RegisterState.
    virtual void BuildStates() {}
    virtual std::vector<std::string> GetDebugLines() { return {}; }
    // The lines of the debug inspector panel: layer 0's state, times, root motion, facing and
    // the locomotion values (nothing without an animator).
    virtual void DebugInfo(DebugWatchFields& panel);
    void Update() override;
    virtual void UpdateAnimation();
    virtual void PushLocomotion();
    void LateUpdate() override;
    virtual void UpdateInputDirection();
    virtual float GetMoveInputScale() { return 1.0f; }
    // Two per-frame hooks that the simple animations and creatures run after their refresh,
    // in this order (nothing in the base).
    virtual void FrameHookA() {}
    virtual void FrameHookB() {}
    // The receiver of animation events (clips call it by name) and of curve events.
    virtual void RaiseEvent(const std::string& name);
    // The panel asks its inspectables; a controller answers with DebugInfo.
    void AddDebugFields(DebugWatchFields& panel) override { DebugInfo(panel); }

    // ---- Animator access ----
    // Looks the animator up once it is needed; a failed lookup is final.
    bool EnsureAnimator();
    Ref<engine::Animator> get_Animator() const { return animator_; }
    // Without an animator the setters throw NullReferenceException naming the object. By name
    // or by an id named in code (hashed at compile time), with the same results and warnings.
    void SetBool(const std::string& name, bool value);
    void SetBool(engine::AnimatorParameterId parameter, bool value);
    void SetFloat(const std::string& name, float value);
    void SetFloat(engine::AnimatorParameterId parameter, float value);
    void SetInteger(const std::string& name, int value);
    void SetInteger(engine::AnimatorParameterId parameter, int value);
    void SetTrigger(const std::string& name);
    void SetTrigger(engine::AnimatorParameterId parameter);
    bool GetBool(const std::string& name);
    bool GetBool(engine::AnimatorParameterId parameter);
    float GetFloat(const std::string& name);
    float GetFloat(engine::AnimatorParameterId parameter);
    int GetInteger(const std::string& name);
    int GetInteger(engine::AnimatorParameterId parameter);
    bool IsParameterControlledByCurve(const std::string& name);
    bool IsParameterControlledByCurve(engine::AnimatorParameterId parameter);
    // The speed, unless the override (when not exactly 1) replaces it.
    void SetAnimatorSpeed(float speed);
    void SetAnimatorSpeedOverride(float value);
    float GetAnimatorSpeedOverride() const { return AnimatorSpeedOverride; }
    float GetAnimatorSpeed();
    // Moves layer 0's current state to the normalized time.
    void Play(float normalizedTime);
    bool IsInTransition(int layer);

    // ---- Layers ----
    int GetLayerCount();
    std::string GetLayerName(int index);
    int GetLayerIndex(const std::string& name);
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer);
    // Stores the target; applies it at once when it lies within 0..1 (-1 means none).
    void SetLayerWeightTarget(int layer, float weight);
    float GetLayerWeightTarget(int layer) const;

    // ---- State objects and events ----
    // Ignored for a layer the animator does not have; needs the maps (BuildStates or later).
    // Returns the registered state, or null when ignored.
    AnimStateBase* RegisterState(int layer, int hash, std::unique_ptr<AnimStateBase> state);
    // Registers a state table's rows in their order; a row whose layer has no map makes no state.
    void RegisterStates(std::span<const StateRow> rows);
    // Watches a float parameter for sign changes; call after the base Start.
    void AddCurveEvent(const std::string& parameterName);
    void TickLayerMaps();
    void LateTickLayerMaps();
    const std::vector<std::unique_ptr<AnimatorLayerStateMap>>& get_LayerMaps() const { return LayerMaps; }
    size_t get_CurveEventCount() const { return CurveWatchers.size(); }
    const std::vector<std::unique_ptr<AnimatorParameterWatcher>>& get_CurveWatchers() const { return CurveWatchers; }

    // ---- Facing (0 faces +x, 1 faces -x) ----
    bool IsFacingRight() const { return FacingLeft == 0; }
    // Change the flag only, not the rotation.
    void SetFacingRight(bool right) { FacingLeft = right ? 0 : 1; }
    void ToggleFacing() { FacingLeft = FacingLeft == 0 ? 1 : 0; }
    int get_FacingLeft() const { return FacingLeft; }
    void set_FacingLeft(int value) { FacingLeft = value; }
    int get_PreviousFacingLeft() const { return PreviousFacingLeft; }
    // Sets the flag (and the previous one) and turns the transform to face that way.
    void SetFacing(int facingLeft);
    // Half a turn about the transform's up axis; the flag stays.
    void Turn180();

    // ---- Input and locomotion ----
    IPlayableCharacter* get_InputProvider() const { return InputProvider.get(); }
    // Sets the input source directly (the AIs' sources, tests).
    void SetInputProvider(std::unique_ptr<IPlayableCharacter> source);
    float get_InputX() const { return InputX; }
    void set_InputX(float v) { InputX = v; }
    float get_InputY() const { return InputY; }
    void set_InputY(float v) { InputY = v; }
    float get_MoveValue() const { return MoveValue; }
    void set_MoveValue(float v) { MoveValue = v; }
    float get_MoveMagnitude() const { return MoveMagnitude; }
    void set_MoveMagnitude(float v) { MoveMagnitude = v; }
    Vector3 get_LastPosition() const { return LastPosition; }
    Vector3 Position() const;

    // ---- Look-at pass-through (nothing without the character's path constraint) ----
    void SetLookEnabled(bool enabled);
    void SetLookActive(bool active);
    Ref<PathConstraint> get_LookAt() const { return lookAt_; }

    // ---- Layer 0's state records of the last Update ----
    int GetCurrentStateHash() const { return CurrentStateInfo.nameHash; }
    // 0 outside a transition (asked of the animator), whatever the record holds.
    int GetNextStateHash();
    float GetNormalizedTimeLoop() const;
    float GetNextNormalizedTimeLoop() const;
    float GetCurrentStateLength() const { return CurrentStateInfo.length; }
    float GetLoopTime() const { return GetNormalizedTimeLoop() * CurrentStateInfo.length; }
    float GetStateTime() const { return CurrentStateInfo.normalizedTime * CurrentStateInfo.length; }
    float GetNextStateTime() const { return NextStateInfo.normalizedTime * NextStateInfo.length; }
    const AnimatorStateInfo& get_CurrentStateInfo() const { return CurrentStateInfo; }
    const AnimatorStateInfo& get_NextStateInfo() const { return NextStateInfo; }

    // Raised by RaiseEvent, before the state objects hear it.
    BasicAnimationEventHandler AnimationEvent;
    AnimStateChangeHandler StateChanged;
    InputDirectionHandler InputDirectionChanged;

    // Serialised settings.
    bool UseLayerMaps = true;
    bool WriteNormalizedTime = true;
    // Smoothing time of MoveValue toward InputX (the character controller smooths it).
    float MoveSmoothTime = 0.2f;

protected:
    // Set by the controllers; may be absent.
    std::unique_ptr<IPlayableCharacter> InputProvider;
    std::vector<std::unique_ptr<AnimatorLayerStateMap>> LayerMaps;
    std::vector<std::unique_ptr<AnimatorParameterWatcher>> CurveWatchers;
    bool curveWatchersMade_ = false;
    bool AnimatorMissing = false;
    AnimatorStateInfo CurrentStateInfo;
    AnimatorStateInfo NextStateInfo;
    int FacingLeft = 0;
    int PreviousFacingLeft = 0;
    Vector3 LastPosition;
    float InputX = 0.0f;
    float InputY = 0.0f;
    float MoveValue = 0.0f;
    float MoveMagnitude = 0.0f;
    float AnimatorSpeedOverride = 1.0f;
    float MoveSmoothVelocity = 0.0f;
    std::vector<float> LayerWeightTargets;

private:
    // Throws the null-reference fault of the parameter setters.
    [[noreturn]] void NoAnimator() const;
    bool IsParameterControlledByCurveHash(int hash);
    void PublishStartState();

    Ref<engine::Animator> animator_;
    Ref<PathConstraint> lookAt_;
};

}  // namespace game
