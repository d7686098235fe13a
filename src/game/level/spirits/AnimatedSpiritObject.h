#pragma once
// Spirits that characters ride. A riding character is parented under the spirit by its
// platform, so the riders are the character controllers among the spirit's active children.
// With auto release a ridden spirit lets go 5 s after the first ride (it fades out and hides),
// and with auto return it comes back 5 s after hiding. The level drives it through six
// commands (OnActionA .. OnStop); SpiritVariantA travels along waypoints, wobbles and bobs,
// SpiritVariantB tips between two sides like a balance.
#include <array>

#include "engine/math/AnimationCurve.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

class AnimatedSpiritObject;
class AutoparentCharacter;
class AutoparentEventArgs;
class SpiritVariantB;

class AnimatedSpiritObject : public SpiritObject {
    ENGINE_COMPONENT(AnimatedSpiritObject, SpiritObject)
public:
    static constexpr const char* kIdleStateA = "SpiritIdle";
    static constexpr const char* kIdleStateB = "SpiritIdleRidden";
    static constexpr const char* kReleasedParameter = "SpiritReleased";
    static constexpr const char* kMoveForwardParameter = "SpiritMoveForward";
    static constexpr const char* kMoveBackwardParameter = "SpiritMoveBackward";
    static constexpr const char* kArrivedParameter = "SpiritArrived";

    AnimatedSpiritObject() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BuildStates() override;
    void OnUpdate() override;

    // Whether a move is under way (a subclass's).
    virtual bool IsMoving() { return false; }
    virtual bool HasRiders() { return riderCount_ > 0; }
    // The names the gameplay conditions use.
    bool GetVariantFlag() { return IsMoving(); }
    bool HasCharacterAboard() { return HasRiders(); }
    int get_CharacterCount() const { return riderCount_; }
    int get_RiderCount() const { return riderCount_; }

    // The level's commands to a ridden spirit, filled by the variants.
    virtual void OnActionA() {}
    virtual void OnActionB() {}
    virtual void OnActionC() {}
    virtual void OnForward() {}
    virtual void OnBackward() {}
    virtual void OnStop() {}
    // Counts the riders again; the first to arrive and the last to leave call the hooks.
    virtual void WatchRiders();
    void RecountCharacters() { WatchRiders(); }
    virtual void OnRidersArrived();
    virtual void OnRidersLeft();
    virtual void OnCharacterObjectEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    virtual void OnCharacterEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    void ForceDetach() override;
    void ForceAttach() override;
    bool ShouldAttach() override;
    void Hide() override;

    bool get_Released() const { return released; }
    const GameTimer& get_ReleaseTimer() const { return releaseTimer; }
    const GameTimer& get_ReturnTimer() const { return returnTimer; }
    // The number of riders among the active children of a holder (itself excluded).
    static int CountRiders(const Ref<GameObject>& holder);
    // Whether the object lies under this spirit's transform.
    bool IsUnderSpirit(const Ref<GameObject>& object) const;

    // ---- scene data ----
    int idleStateHashA;
    int idleStateHashB;
    bool autoRelease = false;
    bool autoReturn = false;
    float releaseDelay = 5.0f;
    float returnDelay = 5.0f;
    bool hasReleasedFlag = false;

    // ---- run-time state ----
    GameTimer releaseTimer;
    GameTimer returnTimer;
    bool released = false;

protected:
    void StartRelease();
    void OnPlatformEvent(AutoparentCharacter* platform, AutoparentEventArgs* args);
    void TimersStep();
    // Whether the Animator has at least one layer.
    bool HasLayer() { return get_Animator() && GetLayerCount() > 0; }
    int riderCount_ = 0;

private:
    void Unsubscribe();
    std::vector<Ref<AutoparentCharacter>> platforms_;
    EventSubscription events_;
};

// The spirits' states: each keeps its owning spirit, looked up when the state is built.
class SpiritIdleState : public AnimStateBase {
public:
    explicit SpiritIdleState(Ref<GameObject> owner);
    void Enter() override;
    Ref<AnimatedSpiritObject> Spirit;
};

// Travels along waypoints when riders arrive and back when they leave; wobbles when a
// character's object event names one of its trigger objects and bobs when a character lands
// on it.
class SpiritVariantA : public AnimatedSpiritObject {
    ENGINE_COMPONENT(SpiritVariantA, AnimatedSpiritObject)
public:
    static constexpr const char* kIdleStateC = "SpiritIdleC";
    static constexpr const char* kIdleStateD = "SpiritIdleD";

    SpiritVariantA();
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void BuildStates() override;
    void OnUpdate() override;
    bool IsMoving() override { return moveDelta != Vector3::zero; }
    void OnRidersArrived() override;
    void OnRidersLeft() override;
    void OnForward() override;
    void OnBackward() override;
    void OnStop() override;
    void OnActionA() override;
    void OnActionB() override;
    void OnActionC() override;
    void OnCharacterObjectEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    void OnCharacterEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;

    int get_WaypointIndex() const { return waypointIndex; }
    Ref<Transform> get_MoveTarget() const { return waypointTarget; }

    // ---- scene data ----
    int idleStateHashC;
    int idleStateHashD;
    bool wobbleEnabled = true;
    Ref<Transform> triggerObjectA;
    Ref<Transform> triggerObjectB;
    AnimationCurve wobbleCurveA;
    AnimationCurve wobbleCurveB;
    float wobbleDuration = 0.5f;
    float wobbleAngle = 3.0f;
    bool bobEnabled = true;
    AnimationCurve bobCurve;
    float bobDuration = 0.5f;
    float bobHeight = 0.25f;
    bool waypointsEnabled = false;
    std::vector<Ref<Transform>> waypoints;
    bool animateMoves = false;
    float waypointSpeed = 1.0f;
    float waypointArriveDistance = 0.01f;

    // ---- run-time state ----
    GameTimer wobbleTimer;
    GameTimer bobTimer;
    const AnimationCurve* currentWobbleCurve = nullptr;
    float bobBaseHeight = 0.0f;
    Vector3 segmentStart;
    Ref<Transform> waypointTarget;
    Vector3 moveDelta;
    int waypointIndex = 0;
    bool movingForward = true;

private:
    void BeginSegment(bool forward);
    void StartWobble(const AnimationCurve& curve);
    void MoveStep();
    void WobbleStep();
    void BobStep();
    void SetMoveBools(bool forward, bool backward);
    Ref<Transform> Visual() const;
};

// Tips between two sides: riders arriving on the raised side or leaving while the other side
// is loaded switch it over its switch duration; a switch turns back from where it stands when
// the rider situation turns back.
class SpiritVariantB : public AnimatedSpiritObject {
    ENGINE_COMPONENT(SpiritVariantB, AnimatedSpiritObject)
public:
    static constexpr const char* kRestStateA = "SpiritRestA";
    static constexpr const char* kRestStateB = "SpiritRestB";
    static constexpr const char* kSwitchStateA = "SpiritSwitchA";
    static constexpr const char* kSwitchStateB = "SpiritSwitchB";
    static constexpr const char* kSideAParameter = "SpiritSideA";
    static constexpr const char* kSideBParameter = "SpiritSideB";
    static constexpr const char* kDirectionParameter = "SpiritDirection";

    SpiritVariantB();
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;
    bool HasRiders() override { return ridersOnA > 0 || ridersOnB > 0; }
    void WatchRiders() override;
    void OnRidersArrived() override {}
    void OnRidersLeft() override {}
    void SetDirection(bool d);
    void StartSwitch(int owner, bool targetSide);
    // For direction true: the current state's wrapped normalised time is below 0.5; for
    // false: above it.
    bool IsBeforeMiddle() const;

    int get_SwitchOwner() const { return switchOwner; }
    void set_SwitchOwner(int v) { switchOwner = v; }
    bool get_SettledSide() const { return settledSide; }
    void set_SettledSide(bool v) { settledSide = v; }
    bool get_Switching() const { return switching; }
    void set_Switching(bool v) { switching = v; }
    bool get_TargetSide() const { return targetSide; }
    void set_TargetSide(bool v) { targetSide = v; }
    bool get_Direction() const { return direction; }
    GameTimer& get_SwitchTimer() { return switchTimer; }

    // ---- scene data ----
    int restHashA, restHashB, switchHashA, switchHashB;
    Ref<GameObject> sideAHolder;
    Ref<GameObject> sideBHolder;
    float switchDuration = 2.0f;
    int keepSide = 2;

    // ---- run-time state ----
    int ridersOnA = 0;
    int ridersOnB = 0;
    GameTimer switchTimer;
    bool direction = true;
    int switchOwner = 0;
    bool settledSide = false;
    bool switching = false;
    bool targetSide = false;

private:
    void ArrivedOnA();
    void ArrivedOnB();
    void LeftA();
    void LeftB();
};

class SpiritRestState : public AnimStateBase {
public:
    explicit SpiritRestState(Ref<GameObject> owner);
    void EnterComplete() override;
    Ref<SpiritVariantB> Spirit;
};

class SpiritSwitchState : public AnimStateBase {
public:
    explicit SpiritSwitchState(Ref<GameObject> owner);
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    Ref<SpiritVariantB> Spirit;
};

}  // namespace game
