#pragma once
// The creature AIs other subsystems know by type (the animal, turning and look-at AIs have their
// own files). NodeSeekerAI: a shy creature that runs, when threatened, to the nearest reachable
// refuge node no character stands in front of, and can be caught (a prop reaching its marker,
// event 31, or a seize of its marker, event 38), which suspends it and, for a seize, puts it back
// in its home local pose. SixStateCreatureAI on it: 0 rest, 1 idle, 2 wary, 3 wander, 4 flee,
// 5 caught.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/ai/BaseAI.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/ai/LookAtNpcAI.h"
#include "game/ai/creatures/AnimalAI.h"
#include "game/ai/TurningNpcAI.h"

namespace game {

class IntObjectEventArgs;
class SixStateCreatureAnimController;

class NodeSeekerAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(NodeSeekerAI, HumanoidNpcAIBase)
public:
    enum SixState : int { Rest = 0, Idle = 1, Wary = 2, Wander = 3, Flee = 4, Caught = 5 };

    NodeSeekerAI();
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    void Despawn() override;
    std::vector<std::string> GetStateNames() const override;
    void HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) override;

    void StartSeekTimer() { seekTimer_.Start(); }
    // The seek interval has passed (the timer restarts).
    bool SeekDue();
    // Toward the nearest reachable refuge no character stands in front of; sets the no-node flag
    // when none is left (a failed route query for every one keeps the old destination).
    void SeekNode();
    bool NoNode() const { return noNode_; }
    void set_NoNode(bool v) { noNode_ = v; }
    bool get_CaughtByEvent() const { return caughtByEvent_; }
    // The catch: the AI makes no further decisions.
    virtual void Suspend();
    // A seize of the creature's own marker (event 38 of kind 2) catches it in its home pose.
    void OnSeize(IntObjectEventArgs* args);

    float nodeApproachOffset = 0.5f;
    // The home local pose (a seized creature is held in it).
    Vector3 CarriedLocalPosition;
    Vector3 CarriedLocalEuler;
    float seekInterval = 1.0f;

protected:
    bool caughtByEvent_ = false;

private:
    GameTimer seekTimer_;
    bool noNode_ = false;
    EventSubscription seizeEvents_;
};

class TargetCreatureAnimation;

// The AI of a creature that notices an approaching character, engages once awake and then
// travels along its path, faster by degrees, until the path's end switches it off.
class CharacterInteractionAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(CharacterInteractionAI, HumanoidNpcAIBase)
public:
    enum InteractionState : int { Watch = 0, Engage = 1 };
    static constexpr const char* kNoticeBool = "Notice";
    static constexpr const char* kEngageBool = "Engage";
    static constexpr const char* kReadyBool = "Ready";
    static constexpr const char* kReleaseBool = "Release";

    CharacterInteractionAI();
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDrawGizmos() override;
    std::vector<std::string> GetStateNames() const override { return {"Watch", "Engage"}; }
    // The one candidate (stored), or the nearer of two (the second on a tie).
    Ref<GameObject> GetTargetObject() const override;

    float get_MaxRange() const { return DetectionDistance; }
    float get_EngageRange() const { return engageRange; }
    bool IsTurnFlagSet() const;
    bool IsAwake() const;
    bool IsFlagA() const;
    bool IsFlagB() const;
    bool IsBelowCachedPosition() const;
    bool IsRisen() const { return IsBelowCachedPosition() && transform()->position().y > startPosition_.y; }
    void SignalNotice();
    void SignalEngage();
    void SignalReady();
    void SignalRelease();
    void AdvanceAlongPath();
    bool IsPathComplete() const;
    void Remove();
    float get_PathSpeed() const { return pathSpeed_; }
    float get_Yaw() const { return yaw_; }
    Ref<TargetCreatureAnimation> get_Creature() const { return creature_; }

    float engageRange = 2.0f;
    Color farRangeColor = Color(0.2f, 1.0f, 0.2f, 1.0f);
    Color engageRangeColor = Color(0.2f, 0.2f, 1.0f, 1.0f);
    float pathSpeedTarget = 0.15f;
    float turnAngle = 80.0f;
    float turnRate = 4.0f;

private:
    Ref<TargetCreatureAnimation> creature_;
    Vector3 startPosition_;
    float pathSpeed_ = 0.0f;
    float yaw_ = 0.0f;
};

class SixStateCreatureAI : public NodeSeekerAI {
    ENGINE_COMPONENT(SixStateCreatureAI, NodeSeekerAI)
public:
    static constexpr const char* kIdleBool = "Idle";
    static constexpr const char* kWaryBool = "Wary";
    static constexpr const char* kFleeBool = "Flee";
    static constexpr const char* kCaughtBool = "Caught";
    static constexpr const char* kCaughtByEventBool = "CaughtSeized";

    SixStateCreatureAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void Suspend() override;

    // A wander step: to a random node of the graph, or a random step along x without one.
    void Wander();
    // Near (with near on) makes the creature wary, within the flee range it flees.
    void ScanCharacters(bool near);
    // While the controller's flag is set: a lit or switched character sends it fleeing.
    void CheckThreat();
    void SetCreatureBool(const char* name, bool value);
    bool GetCreatureBool(const char* name) const;

    void StartRest();
    bool RestOver() const { return restTimer_.HasElapsed(restDuration_); }
    void StartIdle();
    bool IdleOver() const { return idleTimer_.HasElapsed(idleDuration_); }
    void StartWary();
    bool WaryOver() const { return waryTimer_.HasElapsed(waryDuration_); }
    float get_RestDuration() const { return restDuration_; }

    float restTime = 8.0f;
    float restTimeVariation = 0.25f;
    float idleTime = 4.0f;
    float idleTimeVariation = 0.25f;
    float waryTime = 4.0f;
    float waryTimeVariation = 0.25f;
    float wanderStepMin = 1.0f;
    float wanderStepMax = 4.0f;
    float facingWanderChance = 0.8f;
    float wanderAfterIdleChance = 0.7f;
    float randomLinkChance = 0.8f;
    float frontRangeFactor = 2.0f;
    int setting = 0;

private:
    Ref<SixStateCreatureAnimController> sixController_;
    Ref<GameObject> hiddenMarker_;
    bool markerSearched_ = false;
    GameTimer restTimer_;
    GameTimer idleTimer_;
    GameTimer waryTimer_;
    float restDuration_ = 0.0f;
    float idleDuration_ = 0.0f;
    float waryDuration_ = 0.0f;
};

}  // namespace game
