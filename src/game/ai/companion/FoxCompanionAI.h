#pragma once
// The fox's companion AI: it follows the girl (its leader) with the companion states and adds
// its own: hunting what the AI spawners release (8), going behind the girl while she holds
// something (9) and in front of her when she calls (10); its scripted move is state 11. Each
// frame it drives the fox controller's catch-up parameter (the leader behind the fox and far
// enough: the farther the higher), alternates a calm and an active phase on a traversal
// segment, and has the fox look at the girl's focus point when it lies ahead of the fox's front.
// It keeps the flags the girl's lift and carry uses when she carries the fox. Unlike other AIs
// it is active from its awake.
#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPathLink;
class FoxAnimController;
class GirlAnimController;

class FoxCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(FoxCompanionAI, CompanionAI)
public:
    static constexpr int kHuntState = 8;
    static constexpr int kBehindLeaderState = 9;
    static constexpr int kAheadOfLeaderState = 10;
    static constexpr int kFoxScriptedMoveState = 11;
    // The animation event of the strike, and the fox controller's bools the AI sets.
    static constexpr const char* kStrikeEventName = "FoxStrike";
    static constexpr const char* kCompanionActiveBool = "CompanionActive";
    static constexpr const char* kCueBool = "FoxCue";
    static constexpr const char* kBehindLeaderBool = "BehindLeader";
    static constexpr const char* kAheadBool = "AheadOfLeader";
    static constexpr const char* kAheadArrivedBool = "AheadArrived";

    FoxCompanionAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> GetStateNames() const override;

    void set_IsActive(bool active) override;
    Vector3 GetFacingDirection() const override;
    // The companion's leader is the girl (character 5).
    void AcquireLeader() override;
    bool IsWithinTolerance(float dx, float dy) const override;
    void OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) override;
    void OnPlatformVolumeEntered(Ref<GameObject> sender, GameEventArgs* args) override;
    void EnterScriptedMove() override { ChangeState(kFoxScriptedMoveState); }
    bool IsInScriptedMove() const override { return IsInState(kFoxScriptedMoveState); }
    bool IsLeaderHoldingItem() const;
    bool get_ControllerFlagA() const;

    // The level logic's move requests: remembered, so that a later resume repeats the move.
    void MoveToFor(const Ref<GameObject>& object, const Vector3& position);
    void PrepareMoveFor(const Ref<GameObject>& object, const Vector3& position);
    void ResumeMoveFor(const Ref<GameObject>& object);

    // The girl's controller: she called the fox (to state 10); her cue began and ended.
    void OnLeaderCalled(CharacterAnimBase* sender, GameEventArgs* args);
    void OnLeaderCue(CharacterAnimBase* sender, bool flag);
    void OnLeaderCueEnded(CharacterAnimBase* sender);
    // Her two cue events as she raises them (the flag rides in a behaviour event's value).
    void OnGirlCue(GirlAnimController* sender, GameEventArgs* args);
    void OnGirlCueEnded(GirlAnimController* sender, GameEventArgs* args);

    bool get_CarryBlocked() const { return carryBlocked; }
    void set_CarryBlocked(bool value) { carryBlocked = value; }
    // The girl's lift and carry refuses the fox unless this answers true.
    bool CanBeCarried() const { return !carryBlocked; }
    bool get_IsCarried() const { return isCarried; }
    // Carried, the fox looks where the girl looks; put down, it looks where it did before.
    void SetCarried(bool value);
    // The fox gets down: the girl's lift and carry lets go at once.
    void EndCarry();

    // The prey: the horizontally nearest spawned creature within preyRange (a live prey stays).
    bool FindPrey();
    void KillPrey();
    Ref<GameObject> get_Prey() const { return prey; }
    void set_Prey(const Ref<GameObject>& value) { prey = value; }

    // The catch-up target: with the leader behind the fox and farther than start, the share of
    // the way from start to full (beyond 1 past full); 0 otherwise.
    float ComputeCatchUp(float start, float full) const;
    void SetCatchUp(float start, float full);
    bool ShouldTrackLeader() const;
    Ref<FoxAnimController> get_FoxController() const { return foxController; }
    // The leader's focus point (its position without one).
    Vector3 GetLeaderFocusPoint() const;

    float preyRange = 5.0f;
    float preyDamage = 1000.0f;
    float behindOffset = 0.25f;
    float aheadOffset = 0.5f;
    float followTimedValue = 5.0f;
    float catchUpStart = 0.75f;
    float catchUpFull = 1.5f;
    float traversalCatchUpStart = 0.2f;
    float traversalCatchUpFull = 0.5f;
    float calmPhaseTime = 5.0f;
    float phaseVariation = 0.25f;
    float activePhaseTime = 2.0f;
    float trackDistance = 3.0f;
    float trackMargin = 0.4f;
    bool carryBlocked = false;
    // Where the level logic hangs objects on the fox.
    Ref<Transform> AttachPoint;
    GameTimer calmTimer;
    GameTimer activeTimer;
    float calmDuration = 0.0f;
    float activeDuration = 0.0f;

protected:
    void BuildStates() override;

private:
    void ListenToGirl(bool on);

    Ref<FoxAnimController> foxController;
    bool isCarried = false;
    Ref<GameObject> pendingMoveObject;
    Vector3 pendingMovePosition;
    Ref<BezierPathLink> savedLookTarget;
    Ref<GameObject> prey;
    Ref<GirlAnimController> listenedGirl_;
};

}  // namespace game
