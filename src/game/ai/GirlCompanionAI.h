#pragma once
// The girl's companion AI: on the girl's object, it drives her while the player plays the fox,
// following the fox (its leader) with the companion states; her scripted move is state 8.
// It adds her glances: when the fox passes from behind her to in front of her within
// passRange (taken with glanceChance), or, with another leader, when that leader is above and
// in front of her (forced), she turns her head toward the leader for the glance time with the
// weight of glanceCurve, then pauses glancePause before the next. Her humanoid actions and
// wind grabs store the reference position. Unlike the fox's AI it waits to be activated.
#include "engine/math/AnimationCurve.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class GameEventArgs;
class GirlAnimController;
class HumanoidActionEventArgs;
class HumanoidAnimController;
class WindGrabBehavior;

class GirlCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(GirlCompanionAI, CompanionAI)
public:
    static constexpr const char* kCompanionActiveBool = "CompanionActive";
    static constexpr const char* kBehindLeaderBool = "BehindLeader";

    GirlCompanionAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> GetStateNames() const override;

    bool CanTakeOver() const override { return takeOverAllowed; }
    void OnActionStateReset() override {
        ++actionResetCount;
        CompanionAI::OnActionStateReset();
    }
    // The companion's leader is the fox (character 6).
    void AcquireLeader() override;
    void OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) override;
    void EnterScriptedMove() override { ChangeState(kScriptedMoveState); }
    bool IsInScriptedMove() const override { return IsInState(kScriptedMoveState); }

    void OnActionEvent(HumanoidAnimController* sender, HumanoidActionEventArgs* args);
    void OnStateEvent(HumanoidAnimController* sender, GameEventArgs* args);
    void OnWindGrabEvent(WindGrabBehavior* sender, BehaviorFlagEventArgs* args);

    bool IsFoxLeader() const;
    float GetGlanceTime() const;
    // The pass test with the fox as leader, the climb test otherwise.
    void DecideGlance();
    // Starts a glance unless one or its pause runs (or she is busy); unforced only by chance.
    bool TryStartGlance(bool forced);
    void UpdateGlance();
    Vector3 GetLookPoint() const;
    bool IsGlancing() const { return glanceTimer.IsRunning(); }
    bool IsGlancePaused() const { return pauseTimer.IsRunning(); }

    float glanceTimeFox = 1.0f;
    float glanceTimeOther = 2.0f;
    AnimationCurve glanceCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float passRange = 3.0f;
    float glanceChance = 0.5f;
    float glancePause = 5.0f;
    float lookPointDepth = 3.0f;
    float lookPointForward = 1.0f;
    float climbRange = 5.0f;
    GameTimer glanceTimer;
    GameTimer pauseTimer;
    bool leaderWasBehind = false;

    // Whether the AI accepts to take her over (a level may refuse it).
    bool takeOverAllowed = true;
    int actionResetCount = 0;

private:
    Ref<GirlAnimController> girlController;
    Ref<WindGrabBehavior> windGrab;
};

}  // namespace game
