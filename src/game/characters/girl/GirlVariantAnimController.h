#pragma once
// The girl variant: a second girl that her own companion AI guides (player 2 when a player takes
// her), that carries a spirit attach point, drifts with the wind, sways slowly in place while
// idle, is pushed out of the ground she overlaps and can follow a linked object. She keeps the
// girl's machinery and registers a much smaller table of states (22), most of them her own
// (GirlVariantStates.h), which call her per-frame steps below.
#include <array>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/core/GameTimer.h"

namespace game {

class GirlVariantCompanionAI;
class SpiritAnchor;

class GirlVariantAnimController : public GirlAnimController {
    ENGINE_COMPONENT(GirlVariantAnimController, GirlAnimController)
public:
    static constexpr int kPlayerId = 2;

    // ---- her own state names: Variant[0] .. Variant[4] ----
    static constexpr int kVariantHashCount = 5;
    static const std::array<const char*, kVariantHashCount>& VariantStateNames();
    static int VariantHash(int index);

    // ---- her animator's parameters ----
    // The request bools of Variant[0], Variant[1] and Shared[35] (their states lower them).
    static constexpr engine::AnimatorParameterId kFollowRequestParameter{"VariantFollow"};
    static constexpr engine::AnimatorParameterId kWaitRequestParameter{"VariantWait"};
    static constexpr engine::AnimatorParameterId kLinkRequestParameter{"VariantLink"};
    // Raised by TryStartAction, lowered by Variant[4].
    static constexpr engine::AnimatorParameterId kActionRequestParameter{"VariantAction"};
    // The other character moves: she follows (Variant[0] lowers it as it ends).
    static constexpr engine::AnimatorParameterId kCompanionFollowParameter{"CompanionFollow"};
    static constexpr engine::AnimatorParameterId kSpeedRatioParameter{"SpeedRatio"};
    static constexpr engine::AnimatorParameterId kSwayParameter{"Sway"};
    static constexpr engine::AnimatorParameterId kSpiritCarryParameter{"SpiritCarry"};
    static constexpr engine::AnimatorParameterId kSpiritAheadParameter{"SpiritAhead"};
    // The idle clips' curve: she may rest (run her rules) only while it is low.
    static constexpr engine::AnimatorParameterId kIdleCurveParameter{"IdleCurve"};
    // The curve event of her start, and the three of the girl's she keeps.
    static constexpr const char* kPulseCurveEvent = "SpiritPulse";
    static const std::array<const char*, 3>& KeptCurveEventNames();
    // The free-space test of TryStartAction and the sway's turn tolerance, in degrees.
    static constexpr float kTurnTolerance = 5.0f;
    static constexpr float kWindSwayLimit = 0.15f;
    static constexpr float kUnstickSphereScale = 0.55f;

    // ---- her state classes (GirlVariantStates.h) ----
    class StateBaseHash0; class StateHash30Base; class StateBaseHash30; class StateVariantHash3;
    class StateHash31Base; class StateBaseHash31; class StateVariantHash2; class StateBaseHash32;
    class StateBaseHash36; class StateSharedHash18; class StateSharedHash20; class StateSharedHash21;
    class StateSharedHash22; class StateVariantHash0; class StateVariantHash1; class StateVariantHash4;
    class StateSharedHash35;

    GirlVariantAnimController() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Start() override;
    void BuildStates() override;
    void Update() override;
    void PushLocomotion() override;
    void OnInputSourceChanged() override;
    // Both axes: no push into a screen edge that holds her.
    bool IsNotPushingIntoEdge() override;
    // Slower while the spirit flag is set.
    // No jump while she carries the spirit.
    bool WantsJump() override { return !get_FlagR() && GirlAnimController::WantsJump(); }
    // Her standing state, Base[30], is her idle state (not her lead state, Base[0]).
    bool IsInBaseLocomotionState() override { return GetCurrentStateHash() == CharacterAnimBase::StateHash(BaseState::SwimEnter); }
    // Her timed action bool rises even while her motor is overridden.
    bool OverrideHoldsActionBool() override { return false; }
    float GetStepSpeed() override { return get_FlagR() ? StepSpeedSetting * spiritModeSpeedFactor : StepSpeedSetting; }
    // Her rules run only with her hands free of a target and her idle curve below 0.1.
    bool HasRules() override;

    // ---- the girl's operations, her way ----
    void RegisterCurveEvents() override;
    // Nothing: the first animator refresh chooses her source.
    void UsePlayerControl() override {}
    int GetPlayerId() override { return kPlayerId; }
    void RegisterLeadStates() override;
    void RegisterBaseStates() override;
    // Her AI under the game manager's companion mode (asked without making the manager), else
    // player 2; nothing while she has a source.
    void EnsureInputSource() override;
    void SetCompanionControl(bool on) override;
    void SetInputEnabled(bool enabled) override;

    // ---- what her AI and the level logic ask ----
    bool get_VariantFlags() const { return variant0Active; }
    void set_VariantFlags(bool v) { variant0Active = v; }
    bool get_VariantFlag() const { return variant1Active; }
    void set_VariantFlag(bool v) { variant1Active = v; }
    bool get_Variant4Active() const { return variant4Active; }
    void set_Variant4Active(bool v) { variant4Active = v; }
    bool get_Unsticking() const { return unsticking; }
    void set_Unsticking(bool v) { unsticking = v; }
    bool get_ActionAllowed() const { return actionAllowed; }
    void set_ActionAllowed(bool v) { actionAllowed = v; }
    Ref<GirlVariantCompanionAI> get_VariantAI() const { return variantAI; }
    Ref<SpiritAnchor> get_SpiritAnchor() const { return spiritAnchor; }
    // Whether the direction lies within facingTolerance of her move direction.
    bool UpdateLookDirection(const Vector3& direction);
    // The level logic's action: only under her AI, with nothing of her mask within
    // actionCheckRadius, in a Base[30] or Base[36] state and not turning.
    void TryStartAction();
    bool CanSpiritAttach();
    void SetSpiritCarry(bool on);

    // ---- her per-frame steps (her states call them) ----
    void StartUnstickTimer() { unstickTimer.Start(); }
    void StopSwayTimer() { swayTimer.Stop(); }
    bool IsSwayRunning() const { return swayTimer.IsRunning(); }
    float GetSwayElapsed() const { return swayTimer.get_Elapsed(); }
    void UnstickStep();
    void SwayStep();
    void WindDriftStep();
    void SpiritSteerStep();
    void FollowLinkedObject();
    void RelayButton2();
    void CheckOtherCharacterMoving();
    // The base's move step while she is pushed free: her command along x at that speed.
    void MoveStep(float speed);
    // An idle action of her rules has just begun.
    bool TryPlayIdleRule();
    bool IsTurningBody();
    void ClearSpeedValue() { MoveMagnitude = 0.0f; }
    // The backtrack test: she turned back past her AI's backtrack distance.
    bool IsBacktracking();
    float get_WindDriftSpeed() const { return windDriftSpeed; }
    Color GetDebugColour() const { return Color::yellow; }

    // ---- serialised tuning, in declared order ----
    bool startSideways = false;
    float tuningA = 4.0f;
    float facingTolerance = 5.0f;
    float actionCheckRadius = 1.5f;
    float aiTuningA = 1.5f;
    float aiTuningB = 1.25f;
    float linkedFollowRate = 8.0f;
    float unstickMoveSpeed = 12.0f;
    Ref<Transform> followOffsetSource;
    float tuningB = 0.6f;
    float unstickPushSpeed = 1.25f;
    float speedRatioMax = 4.5f;
    AnimationCurve swayCurveA = AnimationCurve::Linear(0, 0, 1, 0);
    AnimationCurve swayCurveX = AnimationCurve::Linear(0, 0, 1, 0);
    AnimationCurve swayCurveY = AnimationCurve::Linear(0, 0, 1, 0);
    float swayDuration = 15.0f;
    float swayFloatScale = 0.25f;
    float swayXScale = 0.25f;
    float swayYScale = 0.25f;
    float spiritModeSpeedFactor = 0.75f;
    float spiritSteerRate = 5.0f;
    float unstickDelay = 1.0f;
    float windResponse = 2.0f;

protected:
    GameTimer unstickTimer;
    float backtrackExtreme = 0.0f;
    GameTimer swayTimer;
    Vector3 swayStart;
    Ref<SpiritAnchor> spiritAnchor;
    float spiritSteer = 0.0f;
    Ref<GirlVariantCompanionAI> variantCompanion;
    Ref<GirlVariantCompanionAI> variantAI;
    bool unsticking = false;
    bool variant0Active = false;
    bool variant1Active = false;
    bool variant4Active = false;
    bool actionAllowed = false;
    float windDriftSpeed = 0.0f;

private:
    void ActivateVariantAI(bool on);
    void LeaveGirlSlot();
};

}  // namespace game
