#pragma once
// A non-player humanoid that carries a prop and throws things at the girl with its launcher. It
// keeps two targets, the girl and (when the fox is a candidate) the fox: it chases the girl,
// throws, flanks her, flees from a fox that faces it, and can be knocked over into a physics
// body. It answers its controller's movement questions so that it climbs ledges and uses the
// traversal actions on its route. It starts active, standing until sent (state 5); the other
// states are chosen from outside, apart from the fall-back from fleeing and the knock-down.
#include "engine/object/Component.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class BallisticLauncher;
class HumanoidPropAnimController;

// Marks the body a knocked-down non-player character became.
class KnockedDownBody : public MonoBehaviour {
    ENGINE_COMPONENT(KnockedDownBody, MonoBehaviour)
public:
    KnockedDownBody() = default;
};

class PropNpcAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(PropNpcAI, HumanoidNpcAIBase)
public:
    enum State : int { Chase = 0, Throw = 1, Flank = 2, Flee = 3, KnockedDown = 4, Directed = 5 };
    static constexpr const char* kCueBool = "PropCue";
    static constexpr const char* kForcedCueBool = "PropCueForced";
    static constexpr const char* kLaunchMessage = "PropLaunch";

    PropNpcAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    std::vector<std::string> GetStateNames() const override;
    Ref<GameObject> GetTargetObject() const override { return primaryTarget_; }
    float GetApproachOffset(const Vector3&) override { return approachOffset_; }
    void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) override;

    // ---- movement answers ----
    bool IsMoveBlocked() const override;
    bool IsMoveHeld() const override;
    void OnVolumeStay(const Ref<Component>& volume) override;
    virtual void MoveToPoint(float x, float y, float z);
    virtual float GetVerticalInput();
    bool get_ActionPending() const { return actionPending_; }
    void set_ActionPending(bool v) { actionPending_ = v; }

    void PickTargets();
    // Unforced cues come only by chance; a forced one always, with event 28.
    void PrepareCue(bool forced);
    bool IsCueTimerRunning() const { return cueTimer_.IsRunning(); }
    bool get_CuePending() const { return cueTimer_.IsRunning(); }
    bool get_CueForced() const { return forcedCue_; }
    bool get_LauncherActive() const;
    void SetLauncherActive(bool on);
    void StartRepeatTimer();
    // Event 27 once the drawn interval has passed.
    bool RepeatIfDue();
    void StopRepeatTimer() { repeatTimer_.Stop(); }
    float get_RepeatIntervalDrawn() const { return repeatDrawn_; }
    bool IsThreatened() const;
    bool IsIdle() const { return IsInState(Directed); }
    Ref<GameObject> get_PrimaryTarget() const { return primaryTarget_; }
    Ref<GameObject> get_SecondTarget() const { return secondaryTarget; }
    bool IsTargetFacingInverted() const;
    bool CanSeeTarget() const;
    // The girl's side and the turn toward her, or the walk to the nearer flank point.
    void FlankStep();
    void FleeStep();
    void Knockdown();
    Ref<HumanoidPropAnimController> get_PropController() const { return controller_; }

    float flankOffset = 3.0f;
    float cueChance = 0.7f;
    float cueDelayMax = 0.75f;
    float fleeDistance = 10.0f;
    bool chaseEnabled = true;
    float approachSpread = 1.0f;
    float verticalTolerance = 0.5f;
    float actionDelay = 1.0f;
    float repeatInterval = 5.0f;
    float repeatVariance = 0.5f;

private:
    bool FacesPlusX() const;
    bool IsAhead(const Vector3& point) const;
    bool InFront(const Vector3& point) const;
    Vector3 NextRoutePoint() const;
    void SetCueBool();

    Ref<HumanoidPropAnimController> controller_;
    Ref<GameObject> primaryTarget_;
    Ref<BallisticLauncher> launcher_;
    GameTimer cueTimer_;
    float cueDelay_ = 0.0f;
    bool forcedCue_ = false;
    float approachOffset_ = 0.0f;
    GameTimer repeatTimer_;
    float repeatDrawn_ = 0.0f;
    bool actionPending_ = false;
};

}  // namespace game
