#pragma once
// The AI each playable character carries: it drives the character the player does not
// control. So far what the character services set and ask: the request that a spawn in water
// leaves for the next update, and the suspension. Its awake gives it the companion's states
// 0 to 8 (so far without behaviour of their own, but the locked state 2 locks the state machine
// while it is current) and enters state 0.
#include <memory>
#include <string>
#include <vector>

#include "game/ai/BaseAI.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class CompanionAI : public BaseAI {
    ENGINE_COMPONENT(CompanionAI, BaseAI)
public:
    CompanionAI() = default;
    void Awake() override;
    std::vector<std::string> GetStateNames() const override;
    static constexpr int kStateCount = 9;

    // Asks the next update to enter the route state after the spawn delay.
    void SetRequestFlag(bool value) { delayedCallRequested_ = value; }
    bool get_RequestFlag() const { return delayedCallRequested_; }
    // Keeps whether it was in control, stores the suspension, dispatches event 80, enters the
    // locked state (2, locked on entry) and leaves the state lock at `lock`.
    void Suspend(bool value, bool lock);
    bool get_Suspended() const { return suspended_; }
    bool get_SuspendedB() const { return wasInControlAtSuspend_; }
    // The follow decision: yes when forced; no while waiting (state 6); yes in state 7. The
    // leader's situation joins with the follow states.
    static constexpr int kWaitState = 6;
    static constexpr int kFollowState = 7;
    void SetForceFollow(bool value) { forceFollow_ = value; }
    bool get_ForceFollow() const { return forceFollow_; }
    virtual bool ShouldFollow();
    // The climb test: would the AI climb that height (a ledge's grab point above its feet)?
    virtual bool WouldClimb(float heightDifference) { return heightDifference <= maxClimbHeight; }

    // The character this AI follows, and one step of following it (the following itself comes
    // with the follow states).
    Ref<GameObject> get_LeaderObject() const { return LeaderObject; }
    virtual void FollowStep() {}

    float maxClimbHeight = 2.0f;
    Ref<GameObject> LeaderObject;
    void SetOtherCharacter(const Ref<GameObject>& other) { LeaderObject = other; }
    // Takes up the leader again after a checkpoint jump re-created the characters (the leader's
    // events it follows come with the follow states).
    virtual void BindLeader() {}
    // The leader's controller (none without a leader or a controller on it).
    Ref<CharacterAnimBase> get_OtherCharacter() const;

    // ---- the reference position: where the character stood when it last took its bearings ----
    // (The moving platforms' relative reference comes with the follow states.)
    void StoreReferencePosition();
    bool IsPastReferencePosition() const;
    // Moved off the reference: the platform under the character moves faster than
    // kPlatformMoveSpeed, or its x lies more than referenceTolerance from the stored one.
    bool HasLeftReferencePosition() const;
    static constexpr float kPlatformMoveSpeed = 0.1f;
    float referenceTolerance = 0.5f;
    float get_ReferenceX() const { return referenceX_; }
    float get_ReferenceY() const { return referenceY_; }

    // ---- modes: the girl's mode 4 is the one the fox calls her into ----
    static constexpr int kFoxCallMode = 4;
    int get_ModeValue() const { return modeValue_; }
    void EnterMode(int mode) { modeValue_ = mode; }
    void LeaveMode() { modeValue_ = 0; }

    void Reflect(Reflector& r) override;

    // ---- what the level logic orders ----
    static constexpr int kFreeState = 0;
    static constexpr int kAnimatedWaitState = 1;
    static constexpr int kLockedState = 2;
    static constexpr int kOverriddenMotorState = 3;
    static constexpr int kSideOffsetState = 5;
    // The animator integer the animated wait writes (its value) on every update.
    static constexpr const char* kWaitAnimationParameter = "WaitAnimation";
    // Unless the character is missing or its motor is overridden: stops, enters the animated
    // wait (state 1) with the value and locks the state.
    void ForceState(int value) override;
    int get_AnimatedWaitValue() const { return animatedWaitValue_; }
    // With the character present: unlocks the state and enters state 0 (3 with the motor
    // overridden).
    void ResumeDefaultState() override;
    // Stores the side (true: positive x) and enters the side-offset state (5): the AI walks to
    // sideDistance beside the leader along world x.
    void SetModeAndEnterState5(bool positiveSide);
    bool get_SideFlag() const { return sideFlag_; }
    // The point beside the leader the side-offset state walks to (its own position without one).
    Vector3 GetSideOffsetPoint() const;
    float sideDistance = 1.5f;
    // The follow tolerance of the free motor (the reference tolerance) or of the overridden one.
    void SetPositionTolerance(float value);
    void SetPositionToleranceB(float value) { toleranceB = value; }
    float overriddenTolerance = 0.5f;
    float toleranceB = 1.0f;

    // ---- what the characters' controllers use ----
    // Whether it may take its character over now.
    virtual bool CanTakeOver() const { return true; }
    // The controller reset its action state; its second notice; an object it was given.
    virtual void OnActionStateReset() {}
    virtual void OnControllerNotice() {}
    virtual void OnControllerObject(const Ref<GameObject>& /*object*/) {}

private:
    bool forceFollow_ = false;
    bool delayedCallRequested_ = false;
    bool suspended_ = false;
    bool wasInControlAtSuspend_ = false;
    int modeValue_ = 0;
    int animatedWaitValue_ = 0;
    bool sideFlag_ = true;
    float referenceX_ = 0.0f;
    float referenceY_ = 0.0f;
};

}  // namespace game
