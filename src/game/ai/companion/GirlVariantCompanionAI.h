#pragma once
// The girl variant's companion AI: on the variant's object it drives her while no player does.
// It keeps her beside the girl at the follow distance, moves her to a side point or an offset
// point, waits at help spots, steps behind the girl when she summons her and turns toward her
// after her first cue. It also looks at the girl (within a cone) while it drives her, glances at
// her now and then while a player does, and makes her react to thrown lights passing close.
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class GirlAnimController;
class GirlVariantAnimController;
class ThrownProjectile;

class GirlVariantCompanionAI : public CompanionAI {
    ENGINE_COMPONENT(GirlVariantCompanionAI, CompanionAI)
public:
    static constexpr int kFollowState = 0;
    static constexpr int kWaitAnimState = 1;
    static constexpr int kLockedState = 2;
    static constexpr int kOffsetState = 5;
    static constexpr int kHelpWaitState = 6;
    static constexpr int kSidePointState = 7;
    static constexpr int kBehindLeaderState = 8;
    static constexpr int kScriptedMoveState = 9;
    // Her animator's parameters.
    static constexpr const char* kTurnBool = "TurnToLeader";
    static constexpr const char* kCalledBool = "Called";
    static constexpr const char* kArrivedBool = "ArrivedBehind";
    static constexpr engine::AnimatorParameterId kReactParameter{"LightReact"};
    static constexpr const char* kReactBool = "LightReacting";
    // The facing's y below this points more than 45 degrees down.
    static constexpr float kDownwardFacing = -0.70710677f;

    GirlVariantCompanionAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Her states are her own: the awake registers them once it knows her controller.
    void BuildStates() override {}
    std::vector<std::string> GetStateNames() const override;

    void set_IsActive(bool active) override;
    void AcquireLeader() override;
    float GetXTolerance() const override;
    // Enters the animated wait (1) locked; the id is not used.
    void ForceState(int stateId) override;
    // Unlocks and enters the follow state (0).
    void ResumeDefaultState() override;
    void EnterScriptedMove() override { ChangeState(kScriptedMoveState); }
    bool IsInScriptedMove() const override { return IsInState(kScriptedMoveState); }

    // The response: she hurries (the controller awaits its response) for responseTime.
    void BeginResponse();
    void EndResponse();
    bool LeaderHasMoved() const;
    void MoveToPoint(const Vector3& position);
    void UpdateVerticalInput() { set_MoveInputY(0.0f); }
    Vector3 GetTurnDirection() const { return turnDirection; }
    void TurnToLeader();
    // The first free of p and the four points standStep below, left, above and right of it;
    // the leader's motor position when none is.
    Vector3 FindStandPoint(const Vector3& p) const;
    bool ShouldHurry(const Vector3& target) const;
    // The move block of the following states: toward t, hurrying when far ahead.
    void MoveBlock(const Vector3& t);
    // Stops within reach of the leader (along x, and targetLift up or down), else moves toward
    // the stand point for t.
    void KeepNearLeader(const Vector3& t, float reach);
    void SetLookWeight(float w);
    void UpdateActiveLook();
    void UpdateIdleGlance();
    void UpdateThrownObjects();
    void OnObjectEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnLeaderCalled(CharacterAnimBase* sender, GameEventArgs* args);
    void OnLeaderCue(GirlAnimController* sender, GameEventArgs* args);
    void OnLeaderSummons(GirlAnimController* sender, GameEventArgs* args);

    Ref<GirlVariantAnimController> get_VariantController() const { return variantController; }
    float get_LookWeight() const { return lookWeight; }
    bool get_TurnPending() const { return turnPending; }
    const std::vector<Ref<ThrownProjectile>>& get_TrackedObjects() const { return trackedObjects; }
    // The leader's object (the girl) and controller.
    Ref<CharacterAnimBase> LeaderController() const;

    float targetLift = 3.0f;
    float standStep = 1.5f;
    float standRadius = 0.75f;
    float hurryDistance = 5.0f;
    float responseTime = 1.5f;
    float turnDelay = 0.5f;
    float viewAngle = 40.0f;
    float lookBlendTime = 1.0f;
    float glanceInterval = 6.0f;
    float glanceIntervalVariation = 0.25f;
    float glanceTime = 2.0f;
    float glanceTimeVariation = 0.5f;
    AnimationCurve lookBlendCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    AnimationCurve glanceCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float windLimit = 0.5f;
    float sideOffset = 1.0f;
    // How far back (along x) she may go from the furthest point of her way before the AI takes
    // its bearings again (her controller's backtrack test).
    float backtrackDistance = 1.0f;
    float reactRadius = 2.0f;
    AnimationCurve reactCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);

private:
    void Unbind();

    Ref<GirlVariantAnimController> variantController;
    GameTimer responseTimer;
    bool turnPending = false;
    Vector3 turnDirection;
    GameTimer turnTimer;
    GameTimer lookBlendTimer;
    GameTimer glanceTimer;
    GameTimer glanceIntervalTimer;
    float currentGlanceTime = 0.0f;
    float currentGlanceInterval = 0.0f;
    float lookTangent = 0.0f;
    float lookWeight = 0.0f;
    std::vector<Ref<ThrownProjectile>> trackedObjects;
    EventSubscription events_;
    // The leader controller the cues were subscribed on.
    Ref<CharacterAnimBase> boundLeader_;
};

}  // namespace game
