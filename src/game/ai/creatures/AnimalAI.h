#pragma once
// The animal AIs. AnimalAI: the base of the territorial four-legged creatures: it wanders
// between a home node and two nodes beside it, notices the characters near its territory and
// turns to watch them, chases and attacks (4) once the target reaches the territory's core, can
// be stunned, flees to a refuge node behind it, and steps to the body a hunted character leaves
// behind (the replacement-body event of each candidate's controller switches to 7). It hears
// the attach-point event (38) besides its base's events.
//
// AnimalAIVariant gives the states their ids (0 wander, 1 watch, 5 stunned, 3 chase, 4 attack,
// 6 flee, 7 align) and reacts to a wind-blown prop reaching it (watch from behind, stun from the
// front) and to a seize of its marker.
//
// AnimalCreatureAI adds a bite test between two points of its body with a cooldown, a head look
// toward the target, reactions to wind-blown props hitting it, wandering about a centre with a
// rest point, a locked carrying state that halts when the carried body is lost, and a reaction.
#include <vector>

#include "engine/object/Transform.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class IntObjectEventArgs;
class AnimalAnimController;
class AnimalCreatureAnimController;
class ReplacementBodyEventArgs;

class AnimalAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(AnimalAI, HumanoidNpcAIBase)
public:
    enum State : int { Wander = 0, Watch = 1, Chase = 3, Attack = 4, Stunned = 5, Flee = 6, Align = 7, Carry = 7 };
    static constexpr const char* kFollowBool = "Follow";
    static constexpr const char* kPauseBool = "Pause";
    static constexpr const char* kLookBool = "Look";
    static constexpr const char* kLookAgainBool = "LookAgain";
    static constexpr const char* kAlertBool = "Alert";
    static constexpr const char* kWatchBool = "Watch";
    static constexpr const char* kRecoverBool = "Recover";
    static constexpr const char* kStartleBool = "Startle";
    static constexpr const char* kCounterBool = "Counter";
    static constexpr const char* kStrikeBool = "Strike";
    // The animation event of the bite.
    static constexpr const char* kBiteMessage = "Bite";

    AnimalAI();
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    void BuildCandidates() override;
    void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) override;

    // ---- the overridable operations ----
    // The replacement-body event of a candidate's controller: the target's body is kept (none
    // for the fox) and, with a target, the animal goes to carry it.
    virtual void OnTargetEvent(CharacterAnimBase* sender, ReplacementBodyEventArgs* args);
    // One step toward the controller's waypoint; true once it is reached and the animal stops.
    virtual bool FollowWaypointStep();
    // The attack's hook: the idle signal.
    virtual void OnAttack() { SignalUnlessTriggered(); }

    bool ShouldAttack();
    // Between the territory centre and the animal, or within the box about the centre.
    bool InReach(const Vector3& point, float halfWidth, float halfHeight) const;
    // The target's marker position when it has one, else its position.
    Vector3 TargetPoint() const;
    // The damage record on the marker's object, when it has a Health.
    void Bite(const Ref<GameObject>& markerObject);
    Ref<GameObject> get_Body() const { return body_; }
    // The body the animal steps to (the same object).
    Ref<GameObject> get_AlignmentTarget() const { return body_; }
    Ref<AnimalAnimController> get_AnimalController() const { return animalController_; }

    // ---- the shared operations of the states ----
    void PickWanderTarget();
    void SetWanderSpeed();
    void StartIdle();
    bool IdleOver() const { return idleTimer_.HasElapsed(idleDuration_); }
    void StopIdle() { idleTimer_.Stop(); }
    void Pause();
    void Look();
    void EndLook();
    bool LookOver() const { return lookTimer_.HasElapsed(lookDuration_); }
    bool Looking() const { return lookTimer_.IsRunning(); }
    void CalmDown();
    bool FindNearestCharacter();
    bool NoCharacterNear() const;
    void SetWatching(bool on);
    void ClearTurn();
    bool CanStartWatch() const;
    void StartWatch() { watchTimer_.Start(); }
    bool IsWatchRunning() const { return watchTimer_.IsRunning(); }
    bool WatchOver() const { return watchTimer_.HasElapsed(watchTime); }
    void StopWatch() { watchTimer_.Stop(); }
    void StartStun() { stunTimer_.Start(); }
    bool IsStunned() const { return stunTimer_.IsRunning(); }
    bool StunOver() const { return stunTimer_.HasElapsed(stunTime); }
    void StopStun() { stunTimer_.Stop(); }
    void Recover();
    // The hold a stun puts on the animal: it makes no moves and no decisions.
    void SetHold(bool on);
    void StartAttack();
    bool FollowWaypoint() { return FollowWaypointStep(); }
    // To the nearest refuge node behind the animal; no destination when there is none.
    void FleeToNode();
    // The same, dropping the refuges on the side `ahead` points to.
    void FleeToNodeAwayFrom(const Vector3& ahead);
    void StepToAlignment();
    // The target lies in front (the focus point ahead).
    bool FocusAhead() const;
    // The animal's notice of a seize on the attach point (event 38); nothing here.
    virtual void OnSeizeNotice(CharacterAnimBase* /*sender*/, IntObjectEventArgs* /*args*/) {}
    void SetAnimalBool(const char* name, bool value);
    bool GetAnimalBool(const char* name) const;
    int get_LookFlag() const { return lookFlag_; }
    void set_LookFlag(int v) { lookFlag_ = v; }
    bool get_Turning() const { return turning_; }
    const Ref<NavNode>* get_WanderNodes() const { return wanderNodes_; }
    Ref<NavNode> get_CurrentWanderNode() const { return currentWanderNode_; }
    float get_IdleDuration() const { return idleDuration_; }

    float neighbourSpread = 5.0f;
    float neighbourSpreadVariation = 0.4f;
    float wanderSpeed = 0.2f;
    float wanderSpeedVariation = 0.5f;
    float idleTime = 5.0f;
    float idleTimeVariation = 0.5f;
    float lookChance = 0.5f;
    float lookTwiceChance = 0.3f;
    float lookTime = 4.0f;
    float lookTimeVariation = 0.5f;
    float awarenessRange = 14.0f;
    float reachHalfWidth = 0.5f;
    float reachHalfHeight = 0.75f;
    float stunTime = 2.0f;
    float watchTime = 2.0f;
    float hitBodySpeed = 0.4f;
    Ref<Transform> territoryCentre;
    float coreHalfWidth = 0.25f;
    float coreHalfHeight = 0.5f;
    bool biteOnEntering = false;
    float waypointArrivalX = 1.0f;
    float waypointArrivalHeight = 1.5f;
    float waypointLead = 1.0f;

protected:
    // Wander nodes from the graph (home, right, left) once it is known.
    void FindWanderNodes();

    Ref<GameObject> body_;

private:
    void Unsubscribe();
    void OnSeizeEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<AnimalAnimController> animalController_;
    std::vector<Ref<CharacterAnimBase>> subscribed_;
    Ref<NavNode> wanderNodes_[3];
    Ref<NavNode> currentWanderNode_;
    GameTimer idleTimer_;
    GameTimer lookTimer_;
    GameTimer stunTimer_;
    GameTimer watchTimer_;
    float idleDuration_ = 0.0f;
    float lookDuration_ = 0.0f;
    bool turning_ = false;
    int lookFlag_ = 0;
    EventSubscription seizeEvents_;
};

// Shared AIs and volumes know this one by type too.
class AnimalAIVariant : public AnimalAI {
    ENGINE_COMPONENT(AnimalAIVariant, AnimalAI)
public:
    AnimalAIVariant();
    void Awake() override;
    std::vector<std::string> GetStateNames() const override;
    void HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) override;
    void OnSeizeNotice(CharacterAnimBase* sender, IntObjectEventArgs* args) override;

protected:
    void AddStates();
    // The state serving an id; a subclass may serve an id with another state.
    virtual std::unique_ptr<AIState> MakeState(int id);
};

// A shy animal: it watches a character that comes near (its watch time counted from the first
// sight) and, once its watch has run out, runs to
// the refuge node behind it instead of giving chase (its state 3 is the flight too); at the
// refuge it waits until no one is near, then wanders again. Nothing it does starts an attack
// but a character walking into its territory's core.
class ShyAnimalAI : public AnimalAIVariant {
    ENGINE_COMPONENT(ShyAnimalAI, AnimalAIVariant)
public:
    std::vector<std::string> GetStateNames() const override;

protected:
    std::unique_ptr<AIState> MakeState(int id) override;
};

class AnimalCreatureAI : public AnimalAI {
    ENGINE_COMPONENT(AnimalCreatureAI, AnimalAI)
public:
    enum CreatureState : int { Reaction = 8, Directed = 9, Wander = 10 };
    static constexpr const char* kHitBool = "Hit";
    static constexpr const char* kFrontHitBool = "FrontHit";
    static constexpr const char* kReactionBool = "Reaction";
    static constexpr const char* kRestingBool = "Resting";
    static constexpr const char* kFlourishBool = "Flourish";
    static constexpr const char* kAltIdleBool = "AltIdle";
    // The bools the target's controller plays its hit reaction with.
    static constexpr const char* kTargetFrontHitBool = "HitFront";
    static constexpr const char* kTargetBackHitBool = "HitBack";

    AnimalCreatureAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDrawGizmos() override;
    std::vector<std::string> GetStateNames() const override;
    // The creature's controller hands it back: counted (the controller's tests read it).
    void ResumeDefaultState() override { ++resumeCount_; }
    int get_ResumeCount() const { return resumeCount_; }

    void HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) override;
    void SignalUnlessTriggered() override;
    void OnTargetEvent(CharacterAnimBase* sender, ReplacementBodyEventArgs* args) override;
    bool FollowWaypointStep() override;

    void CheckBite();
    bool get_BitesEnabled() const { return bitesEnabled_; }
    void set_BitesEnabled(bool on) { bitesEnabled_ = on; }
    void ToggleBites() { bitesEnabled_ = !bitesEnabled_; }
    bool get_BodyLost() const { return bodyLost_; }
    void set_BodyLost(bool v) { bodyLost_ = v; }
    bool get_Halted() const { return halted_; }
    void set_Halted(bool v) { halted_ = v; }
    void RaiseReaction() { SetCreatureBool(kReactionBool, true); }
    void SetCreatureBool(const char* name, bool value);
    bool GetCreatureBool(const char* name) const;

    // ---- wandering ----
    void StartWander();
    void PickWanderPoint(bool fixedSpeed);
    void WanderUpdate();
    void OnWanderArrived();
    bool get_SecondSide() const { return secondSide_; }
    bool get_HeadingToRest() const { return headingToRest_; }
    GameTimer& get_BiteCooldownTimer() { return biteCooldownTimer_; }

    float biteCooldown = 4.0f;
    Ref<Transform> bitePointA;
    Ref<Transform> bitePointB;
    Ref<Transform> wanderCentre;
    float wanderRadius = 3.0f;
    float wanderRadiusVariation = 0.25f;
    float flourishChance = 0.35f;
    float pauseTime = 1.5f;
    float pauseTimeVariation = 0.4f;
    float idleCueInterval = 4.0f;
    float idleCueIntervalVariation = 0.5f;
    float altIdleChance = 0.3f;
    float pauseChance = 0.35f;
    float wanderSpeedMin = 0.1f;
    float wanderSpeedMax = 0.5f;
    Ref<Transform> restPoint;
    float restPointChance = 0.25f;
    float restTime = 5.0f;
    float restTimeVariation = 0.3f;

private:
    // Whether the creature faces -x (its controller's facing, the transform's without one).
    bool FacesMinusX() const;
    void WalkOn();

    Ref<AnimalCreatureAnimController> controller_;
    GameTimer biteCooldownTimer_;
    GameTimer pauseTimer_;
    GameTimer idleCueTimer_;
    GameTimer restTimer_;
    float drawnRadius_ = 0.0f;
    float drawnPause_ = 0.0f;
    float drawnIdleCue_ = 0.0f;
    float drawnRest_ = 0.0f;
    bool secondSide_ = false;
    bool headingToRest_ = false;
    bool bitesEnabled_ = true;
    bool bodyLost_ = false;
    bool halted_ = false;
    int resumeCount_ = 0;
};

}  // namespace game
