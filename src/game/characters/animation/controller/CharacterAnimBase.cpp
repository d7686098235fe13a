// CharacterAnimBase: the class-wide hashes, construction, start-up, the frame order, the bus
// listener and the motor's ledge and overlap messages. The input, drive, jump and air
// mechanisms are in CharacterAnimBaseMotion.cpp; the events and the bus reactions in
// CharacterAnimBaseEvents.cpp; actions, interaction support and modes in
// CharacterAnimBaseActions.cpp; the state tests and the character rules in
// CharacterAnimBaseStateTests.cpp; the plain properties in CharacterAnimBaseProperties.cpp; the
// replacement body, traversal and carried objects in CharacterAnimBaseReplacement.cpp. The wind
// is the part CharacterWind; moving platforms, the motor's contacts, ground parenting,
// attraction points, wall probes and pull zones are the part CharacterGround.
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameManager.h"
#include "game/input/InputHooks.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CharacterRuleScheduler.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/DebugTracePort.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"

namespace game {

namespace {
constexpr int kControllerTraceKind = 3;
}  // namespace

// ---- the class-wide hashes ---------------------------------------------------------------

const std::array<const char*, CharacterAnimBase::kStateHashCount>& CharacterAnimBase::StateNames() {
    static const std::array<const char*, kStateHashCount> names = {
        "Locomotion",     "Idle",           "TurnLeft",      "TurnRight",    "Jump",          "Airborne",
        "Land",           "SlideNpc",       "Slide",         "Shared09",     "Shared10",      "Shared11",
        "Shared12",       "Shared13",       "Shared14",      "MoveToHang",   "LedgeHang",     "LedgeHold",
        "FastFollowHang", "GrabPointHang",  "Shared20",      "SlideToGrab",  "LedgeDrop",     "Recover",
        "PushWall",       "Plain",          "BoolReset",     "FallWatch",    "SurfaceSwim",   "SwimStart",
        "SwimEnter",      "Swim",           "SwimJumpHeld",  "AIStateReset", "PulseReset",    "PlainState",
        "WaterJump",      "Sink",           "FloatBreathe",  "WindStaggerA", "WindStaggerB",  "Shared41",
        "BoolResetA",     "BoolResetB",     "BoolResetC",    "Shared45",     "MotorHold",     "RuleAction1",
        "RuleAction2",    "RuleAction3",    "RuleAction4",   "RuleAction5",
    };
    return names;
}

int CharacterAnimBase::StateHash(int index) { return NamedStateHash<&CharacterAnimBase::StateNames>(index); }

// ---- construction and fields -------------------------------------------------------------

CharacterAnimBase::CharacterAnimBase() {
    speedCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    water_.SetSurfaceHeight(Mathf::NegativeInfinity);
}

CharacterAnimBase::~CharacterAnimBase() = default;

void CharacterAnimBase::Reflect(Reflector& r) {
    BasicAnimation::Reflect(r);
    r.Field("turnLockDuration", turnLockDuration);
    r.Field("edgePushEnabled", screenEdges_.edgePushEnabled);
    r.Field("edgePushDelay", screenEdges_.edgePushDelay);
    r.Field("resetSlideFloats", slideDrive_.resetSlideFloats);
    r.Field("writeInputYFloats", writeInputYFloats);
    r.Field("driveScale", slideDrive_.driveScale);
    r.Field("forwardSpeedRate", slideDrive_.forwardSpeedRate);
    r.Field("turnDriveScale", slideDrive_.turnDriveScale);
    r.Field("slopeDriveFactor", slideDrive_.slopeDriveFactor);
    r.Field("forwardOutDivisor", slideDrive_.forwardOutDivisor);
    r.Field("driveTimerFactor", slideDrive_.driveTimerFactor);
    r.Field("windBackDamping", slideDrive_.windBackDamping);
    r.Field("standStartDuration", slideDrive_.standStartDuration);
    r.Field("standStartDrive", slideDrive_.standStartDrive);
    r.Field("fidgetMinInterval", fidgetMinInterval);
    r.Field("fidgetMaxInterval", fidgetMaxInterval);
    r.Field("fidgetHoldTime", fidgetHoldTime);
    r.Field("fidgetSmoothTime", fidgetSmoothTime);
    r.Field("fidgetBackThreshold", fidgetBackThreshold);
    r.Field("speedCurveThreshold", speedCurveThreshold);
    r.Field("speedCurveDuration", speedCurveDuration);
    r.Field("speedCurve", speedCurve);
    r.Field("layerBlendDuration", layerBlendDuration);
    r.Field("actionBoolDuration", actionBoolDuration);
    r.Field("pulseDelay", pulseDelay);
    r.Field("pulseHold", pulseHold);
    r.Field("surfaceDetachDepth", ground_.surfaceDetachDepth);
    r.Field("swimLatchDuration", water_.swimLatchDuration);
    r.Field("traversalEnabled", traversal_.traversalEnabled);
    r.Field("moveSpeed", moveSpeed);
    r.Field("ResponseTime", ResponseTime);
    r.Field("counterPlatformSpeed", counterPlatformSpeed);
    r.Field("hangBackJumpScale", hangBackJumpScale);
    r.Field("jumpHeight", jumpHeight);
    r.Field("airSpeed", airSpeed);
    r.Field("jumpForwardScale", jumpForwardScale);
    r.Field("jumpBackwardScale", jumpBackwardScale);
    r.Field("jumpHoldMax", jumpHoldMax);
    r.Field("jumpReleaseGravityScale", jumpReleaseGravityScale);
    r.Field("airSpeedSmoothTime", airSpeedSmoothTime);
    r.Field("apexMargin", apexMargin);
    r.Field("airMinSpeed", airMinSpeed);
    r.Field("airCurveBackward", airCurveBackward);
    r.Field("airCurveForward", airCurveForward);
    r.Field("airCurveBlend", airCurveBlend);
    r.Field("windAirFactor", windAirFactor);
    r.Field("fallAnimDrop", fallAnimDrop);
    r.Field("fallGapDistance", fallGapDistance);
    r.Field("jumpFlag", jumpFlag);
    r.Field("jumpOption", jumpOption);
    r.Field("launchResetEnabled", launchResetEnabled);
    r.Field("launchResetDelay", launchResetDelay);
    r.Field("motorFlagResetDelay", motorFlagResetDelay);
    r.Field("contactPushScale", ground_.contactPushScale);
    r.Field("StepSpeedSetting", StepSpeedSetting);
    r.Field("swimEnabled", water_.swimEnabled);
    r.Field("windEnabled", wind_.windEnabled);
    r.Field("windThreshold", wind_.windThreshold);
    r.Field("windMinLean", wind_.windMinLean);
    r.Field("windLeanScale", wind_.windLeanScale);
    r.Field("windLayerScale", wind_.windLayerScale);
    r.Field("windLeanSmoothTime", wind_.windLeanSmoothTime);
    r.Field("windHeavySpeedFactor", wind_.windHeavySpeedFactor);
    r.Field("windPushFactor", wind_.windPushFactor);
    r.Field("windStrongOffset", wind_.windStrongOffset);
    r.Field("windStaggerEnabled", wind_.windStaggerEnabled);
    r.Field("windStaggerStrength", wind_.windStaggerStrength);
    r.Field("windStaggerDuration", wind_.windStaggerDuration);
    r.Field("slowSpeedThreshold", wind_.slowSpeedThreshold);
    r.Field("fastSpeedThreshold", wind_.fastSpeedThreshold);
    r.Field("attractionEnabled", ground_.attractionEnabled);
    r.Field("targetPointCooldown", ground_.targetPointCooldown);
    r.Field("characterTargetsEnabled", ground_.characterTargetsEnabled);
    r.Field("targetSearchOrigin", ground_.targetSearchOrigin);
    r.Field("castHeight", ground_.castHeight);
    r.Field("castRadius", ground_.castRadius);
    r.Field("castDistance", ground_.castDistance);
    r.Field("wallApproachRate", ground_.wallApproachRate);
    r.Field("probeOrigin", ground_.probeOrigin);
    r.Field("probeDistance", ground_.probeDistance);
    r.Field("probePushMin", ground_.probePushMin);
    r.Field("probePushMax", ground_.probePushMax);
    r.Field("replacementPrefab", replacementPrefab);
    r.Field("traversalLoad", traversal_.traversalLoad);
    r.Field("traversalPullRate", traversal_.traversalPullRate);
    r.Field("traversalReferencePoint", traversal_.traversalReferencePoint);
    r.Field("aiTarget", aiTarget);
    r.Field("surfacingPoint", water_.surfacingPoint);
    ReflectTracing(r);
    ReflectStateFields(r);
    ReflectLedgeAndSwimFields(r);
    r.Method(CharacterMotor::kContactMessage, &CharacterAnimBase::OnMotorCollision);
    r.Method(CharacterMotor::kLedgeMessage, &CharacterAnimBase::OnMotorMessage);
    r.Method(CharacterMotor::kOverlapMessage, &CharacterAnimBase::OnMotorMessage);
    r.Field("lookPoint", lookPoint);
}

void CharacterAnimBase::ReflectLedgeAndSwimFields(Reflector& r) {
    r.Field("GrabPoint", ledges_.GrabPoint);
    r.Field("usesReachAnimation", ledges_.usesReachAnimation);
    r.Field("jumpGrabEnabled", ledges_.jumpGrabEnabled);
    r.Field("measureFromMotor", ledges_.measureFromMotor);
    r.Field("grabNeedsFacing", ledges_.grabNeedsFacing);
    r.Field("alignOnHang", ledges_.alignOnHang);
    r.Field("ledgeReachX", ledges_.ledgeReachX);
    r.Field("ledgeReachYScale", ledges_.ledgeReachYScale);
    r.Field("catchBelowTolerance", ledges_.catchBelowTolerance);
    r.Field("catchAboveTolerance", ledges_.catchAboveTolerance);
    r.Field("catchVelocityTolerance", ledges_.catchVelocityTolerance);
    r.Field("stepUpMargin", ledges_.stepUpMargin);
    r.Field("climbMoveThreshold", ledges_.climbMoveThreshold);
    r.Field("climbMoveThresholdAi", ledges_.climbMoveThresholdAi);
    r.Field("climbHoldTime", ledges_.climbHoldTime);
    r.Field("reachDistance", ledges_.reachDistance);
    r.Field("climbDriveSpeedMax", ledges_.climbDriveSpeedMax);
    r.Field("reachTolerance", ledges_.reachTolerance);
    r.Field("hangMoveSpeed", ledges_.hangMoveSpeed);
    r.Field("hangFollowRate", ledges_.hangFollowRate);
    r.Field("hangFollowRateFast", ledges_.hangFollowRateFast);
    r.Field("hangSlideRate", ledges_.hangSlideRate);
    r.Field("ledgeAheadDistance", ledges_.ledgeAheadDistance);
    r.Field("ledgeAheadRate", ledges_.ledgeAheadRate);
    r.Field("edgeProbeShift", ledges_.edgeProbeShift);
    r.Field("edgeProbeLength", ledges_.edgeProbeLength);
    r.Field("windDropHeight", ledges_.windDropHeight);
    r.Field("windPushSpeed", ledges_.windPushSpeed);
    r.Field("hangVariantMoveScale", hangVariantMoveScale);
    r.Field("climbUpDelay", climbUpDelay);
    r.Field("dropSpeedScale", dropSpeedScale);
    r.Field("hangTurnFraction", hangTurnFraction);
    r.Field("hangStopsSlide", hangStopsSlide);
    r.Field("surfaceUprightScale", surfaceUprightScale);
    r.Field("surfaceExitUprightScale", surfaceExitUprightScale);
    r.Field("jumpOutUprightScale", jumpOutUprightScale);
    r.Field("climbOutInputMin", climbOutInputMin);
    r.Field("climbOutMaxAngle", climbOutMaxAngle);
    r.Field("floatPoint", water_.floatPoint);
    r.Field("dryOnlyObject", water_.dryOnlyObject);
    r.Field("surfaceFollowRate", water_.surfaceFollowRate);
    r.Field("surfaceDriftScale", water_.surfaceDriftScale);
    r.Field("surfaceDipDurationMin", water_.surfaceDipDurationMin);
    r.Field("surfaceDipDurationMax", water_.surfaceDipDurationMax);
    r.Field("surfaceDipDepthMin", water_.surfaceDipDepthMin);
    r.Field("surfaceDipDepthMax", water_.surfaceDipDepthMax);
    r.Field("surfaceDipHeightRange", water_.surfaceDipHeightRange);
    r.Field("surfaceDipCurve", water_.surfaceDipCurve);
    r.Field("breathTime", water_.breathTime);
    r.Field("swimTurnRate", water_.swimTurnRate);
    r.Field("swimTurnRateFast", water_.swimTurnRateFast);
    r.Field("swimTurnFloatRange", water_.swimTurnFloatRange);
    r.Field("swimTurnFloatRate", water_.swimTurnFloatRate);
    r.Field("swimWallAvoidance", water_.swimWallAvoidance);
    r.Field("swimWallProbeScale", water_.swimWallProbeScale);
    r.Field("swimWallBlendRate", water_.swimWallBlendRate);
    r.Field("swimWallMaxAngle", water_.swimWallMaxAngle);
    r.Field("swimWallPush", water_.swimWallPush);
    r.Field("swimBlockedPushBack", water_.swimBlockedPushBack);
    r.Field("swimAnimatorSpeedScale", water_.swimAnimatorSpeedScale);
    r.Field("swimAccelRate", water_.swimAccelRate);
    r.Field("swimDecelRate", water_.swimDecelRate);
    r.Field("swimBaseSpeed", water_.swimBaseSpeed);
}

CharacterMotor& CharacterAnimBase::Motor() const {
    if (!motor) throw NullReferenceException("CharacterAnimBase on '" + gameObject()->name() + "' has no CharacterMotor");
    return *motor;
}

// ---- lifecycle ---------------------------------------------------------------------------

void CharacterAnimBase::Awake() {
    BasicAnimation::Awake();
    velocityTracker = GetComponent<VelocityTracker>();
    motor = GetComponent<CharacterMotor>();
    interactionSensor = GetComponent<InteractableSensor>();
    ruleScheduler = GetComponent<CharacterRuleScheduler>();
    // The player health is found at start, when the controller subscribes to it.
}

void CharacterAnimBase::Start() {
    const Ref<CharacterAnimBase> alive(this);
    BasicAnimation::Start();
    if (!alive) return;
    CharacterMotor& m = Motor();
    CapsuleHeight = m.GetCapsuleHeight();
    ScaledContactPush = ground_.contactPushScale;
    rampTimer_.Stop();
    approachTimer_.Stop();

    HandsEngaged = InteractionAllowed = verticalInputIgnored = false;
    CharacterMode = 0;
    SetFlagBool(false);
    hangLock = airControlDisabled = ledgeCatchBlocked = climbBlocked = ClimbFinished = false;
    ledges_.CurrentLedge = nullptr;
    fallCheckEnabled = true;
    WindDropFlag = ground_.PlatformAttachDisabled = false;
    fallDirect = groundBelowFlag = IsBusy = externalBusy = pastApex = locomotionSuspended = false;
    ForwardMotorFlag(true);
    subclassFlag = false;

    water_.SetSurfaceHeight(Mathf::NegativeInfinity);
    airborneFlag = slideEntryFlag = false;
    fixedJumpSpeedX = -1.0f;
    SetHorizontalSpeed(0.0f);
    SetVerticalSpeed(0.0f);
    jumpStartPending = false;
    launchSpeedOverride = -1.0f;

    traceLinesConsole_ = std::make_unique<ConsoleVariable>(kTraceLinesVariable, 0);
    traceSamplesConsole_ = std::make_unique<ConsoleVariable>(kTraceSamplesVariable, 0);
    // A tiny offset, so that a hold of exactly the maximum counts as reaching it.
    jumpHoldTimer_.set_Offset(0.00001f);
    launchResetTimer_.set_Offset(0.00001f);

    m.set_LedgeRayEdgeSlide(true);
    ledgesEnabled = true;
    AiActionBlocked = false;
    if (HasRules()) SetLayerWeight(1, 0.0f);

    slideDrive_.slideDirectionLocked = inStayZone = false;
    heldObject = nullptr;
    slideDrive_.driveScale = 1.0f;
    wind_.windAdjustedMagnitude = 0.0f;
    wind_.windPushActive = wind_.windSlowsWalk = wind_.windStaggerAllowed = true;
    button2Flag = button3Flag = true;
    inFlagZone = false;
    flagZoneResponse = true;
    button2Console_ = std::make_unique<ConsoleVariable>(kButton2Variable, 0);
    IsMotorOverridden = false;

    SetSwimMode(false);
    SetAIStateFlag(false);
    if (!alive) return;
    water_.IsSwimming = false;
    wind_.windFactorSource = nullptr;
    wind_.windPushScale = 1.0f;
    wind_.windStaggerActive = false;
    currentGuide = nullptr;

    AddCurveEvent(kStepCurveEvent);
    if (HasRules()) {
        AddCurveEvent(kRuleStartCurveEvent);
        AddCurveEvent(kRuleEndCurveEvent);
    }
    replacementVelocityScale = 1.0f;
    speedOverride = secondarySpeedOverride = -1.0f;
    speedCurveTrigger = false;
    ground_.characterTargetRegistry = GameRoot::Find<CharacterTargetPointRegistry>();

    if (!busEvents_.SubscribeAll(GameEventHandler::Handler([self = Ref<CharacterAnimBase>(this)](
            GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
            if (self) self->OnGameEvent(id, sender, args);
        })))
        throw NullReferenceException("CharacterAnimBase on '" + gameObject()->name() + "': no event bus");
    traversal_.Reset();
    ConnectHealth();
    debugDrawConsole_ = std::make_unique<ConsoleVariable>(kDebugDrawVariable, 0);
}

void CharacterAnimBase::OnDestroy() {
    BasicAnimation::OnDestroy();
    DisconnectHealth();
    // Only an existing bus: a root torn down first took its listeners with it.
    busEvents_.Unsubscribe();
}

// ---- the frame ---------------------------------------------------------------------------

void CharacterAnimBase::Update() {
    const Ref<CharacterAnimBase> alive(this);
    BasicAnimation::Update();
    if (!alive) return;
    UpdateAnimation();
    if (!alive) return;
    PushLocomotion();
}

void CharacterAnimBase::UpdateAnimation() {
    const Ref<CharacterAnimBase> alive(this);
    // 1. The spawn hold of a character that starts in water.
    if (justSpawned && GameRoot::get_HasInstance()) {
        if (DelayedCallScheduler* scheduler = GameRoot::Find<DelayedCallScheduler>()) {
            scheduler->Schedule(ActionHandler([self = Ref<CharacterAnimBase>(this)] {
                                    if (self) self->OnSpawnHoldEnded();
                                }),
                                CharacterSpawnPoint::respawnDelay);
        }
        justSpawned = false;
        Motor().StopGravityTimer();
        Motor().set_GravityActive(false);
    }
    // 2, 3.
    UpdateInputDirection();
    if (!alive) return;
    MoveValue = Mathf::SmoothDamp(MoveValue, InputX, MoveSmoothVelocity, MoveSmoothTime, Mathf::Infinity,
                                  Time::deltaTime());
    // 4.
    if (turnLockTimer_.HasElapsed(turnLockDuration)) turnLockTimer_.Stop();
    // 5.
    if (wind_.windEnabled) wind_.UpdateWindLean();
    if (slideDrive_.resetSlideFloats) UpdateSlideBalance();
    // 6. The pulse.
    if (pulseTimer_.HasElapsed(pulseDelay) && !GetBool(kPulseParameter)) SetBool(kPulseParameter, true);
    if (pulseTimer_.HasElapsed(pulseDelay + pulseHold)) {
        pulseTimer_.Stop();
        SetBool(kPulseParameter, false);
        SetAIStateFlag(false);
        if (!alive) return;
    }
    // 7, 8. Surfacing.
    water_.Update();
    // 9 to 11.
    ground_.UpdatePlatformInWater();
    if (!alive) return;
    ApplyCarriedDisplacement();
    UpdateTraversalBools();
    // 12.
    BasicAnimation::UpdateAnimation();
}

void CharacterAnimBase::PushLocomotion() {
    // 1.
    BasicAnimation::PushLocomotion();
    // 2.
    UpdateTraceQueues();
    // 3.
    if (inputLocked) {
        MoveMagnitude = InputY = MoveValue = 0.0f;
        SetFloat(kMoveParameter, 0.0f);
        SetFloat(kMoveMagnitudeParameter, 0.0f);
        SetFloat(kInputYParameter, 0.0f);
        SetFloat(kInputYAbsParameter, 0.0f);
    }
    // 4.
    UpdateRuleLayerBlend();
    UpdateSlideRamp();
    if (currentGuide) UpdateGuideCarry();
    // 5.
    if (launchResetEnabled && launchResetTimer_.HasElapsed(launchResetDelay)) {
        launchResetTimer_.Stop();
        launchSpeedOverride = -1.0f;
        TraceController("late-jump window closed");
    }
    if (motorFlagTimer_.HasElapsed(motorFlagResetDelay)) {
        Motor().set_NoOverlapRevert(false);
        motorFlagTimer_.Stop();
    }
    // 6.
    if (wind_.UpdateStagger()) return;
    // 7.
    if (writeInputYFloats) {
        SetFloat(kInputYParameter, InputY);
        SetFloat(kInputYAbsParameter, std::fabs(InputY));
    }
    // 8.
    LocomotionStep();
    // 9.
    if (actionTimer_.HasElapsed(actionBoolDuration)) {
        SetBool(kActionParameter, false);
        actionTimer_.Stop();
    }
    // 10.
    slideDrive_.UpdateStandStart();
}

bool CharacterAnimBase::LocomotionStep() {
    if (!IsMotorOverridden && !locomotionSuspended) {
        float& blended = slideDrive_.blendedMoveMagnitude;
        blended = MoveMagnitude;
        if (slideDrive_.resetSlideFloats && GetSlideFloat() < -0.1f) blended = Mathf::Clamp(blended, 0.1f, 1.0f);
        UpdateSlideDrive();
    }
    return false;
}

void CharacterAnimBase::LateUpdate() {
    const Ref<CharacterAnimBase> alive(this);
    BasicAnimation::LateUpdate();
    if (!alive) return;
    ground_.UpdateGroundParenting();
    ground_.UpdateAttraction();
}

void CharacterAnimBase::FixedUpdate() { ApplyExternalOffset(); }

void CharacterAnimBase::ApplyExternalOffset() {
    if (motor && !motor->get_IsActiveMode()) motor->Move(externalOffset);
    else transform()->set_position(transform()->position() + externalOffset);
    externalOffset = Vector3::zero;
}

void CharacterAnimBase::OnSpawnHoldEnded() {
    if (motor && !IsMotorOverridden) motor->set_GravityActive(motor->UseGravity);
}

// ---- the motor's ledge and overlap messages ----------------------------------------------

void CharacterAnimBase::OnMotorMessage() {
    const Ref<CharacterAnimBase> alive(this);
    for (size_t i = 0; i < LayerMaps.size(); ++i) {
        LayerMaps[i]->ForwardOwnerMessage();
        if (!alive) return;
    }
}

void CharacterAnimBase::TraceController(const std::string& text) const {
    if (!GameRoot::get_HasInstance()) return;
    if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>(); tracer && tracer->IsEnabled())
        tracer->Trace(kControllerTraceKind, gameObject(), text);
}

// ---- accessors ---------------------------------------------------------------------------

Ref<SwimZoneTrigger> CharacterAnimBase::GetActiveWaterVolume() const {
    return water_.ActiveVolume();
}

Vector3 CharacterAnimBase::GetMotorPosition() const {
    return motor ? motor->GetCapsuleMidpointWorld() : transform()->position();
}

// ---- tracker queries ---------------------------------------------------------------------

Vector3 CharacterAnimBase::GetTrackedVelocity() const {
    return velocityTracker ? velocityTracker->get_Velocity() : Vector3::zero;
}

Vector3 CharacterAnimBase::GetTrackedInstantVelocity() const {
    return velocityTracker ? velocityTracker->get_CurrentVelocity() : Vector3::zero;
}

float CharacterAnimBase::GetTrackedSpeedXZ() const { return velocityTracker ? velocityTracker->get_SpeedXZ() : 0.0f; }

float CharacterAnimBase::GetTrackedVelocityY() const { return velocityTracker ? velocityTracker->get_VelocityY() : 0.0f; }

void CharacterAnimBase::SampleTracker() {
    if (velocityTracker) velocityTracker->Reset();
}

// The input hooks' answer for a character's input source (declared with the hooks).
IPlayableCharacter* InputHookDefaults::CharacterInputSource(int characterId) {
    const GameManager* gm = GameManager::get_ExistingInstance();
    const Ref<GameObject> character = gm ? gm->GetCharacter(characterId) : Ref<GameObject>();
    const Ref<CharacterAnimBase> controller = character ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    return controller ? controller->get_InputProvider() : nullptr;
}

}  // namespace game
