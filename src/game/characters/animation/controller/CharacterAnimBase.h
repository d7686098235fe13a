#pragma once
// The controller base of every character (girl, fox, humanoids, creatures). On top of
// BasicAnimation it drives the character's CharacterMotor: it turns the input source's commands
// into input values limited at the screen edges, faces the character, runs the ground drive,
// launches jumps, steers through the air, starts falls and collects every displacement of the
// frame into the external offset, which its fixed-step message hands to the motor once per
// fixed step. It owns the 52 class-wide state hashes under which the shared states register,
// listens to the event bus and passes the motor's messages on to its state objects.
//
// Frame: the engine's Update runs the base Update (state records), UpdateAnimation and
// PushLocomotion; FixedUpdate is ApplyExternalOffset (the motor then steps in the same fixed
// step); LateUpdate ticks the maps once more.
//
// It tells the rest of the game what the character does through eleven events (raised only
// to subscribers) and the bus, keeps the requests and switches that the interaction system,
// the input sources, the AI and level objects leave for its states, answers which animator
// state the character is in, plays the character rules its rule scheduler picks, and hears
// its character's player health.
//
// Its mechanisms are parts it owns, each reached by an accessor: the water and swimming
// (Water()), the ledge hang and climb (Ledges()), the wind's lean, push and stagger (Wind()),
// the ground and moving platforms (Ground()), the ground alignment and probe reach on slopes
// (Slope()), the traversal segments (Traversal()), the screen-edge blocks (ScreenEdges()) and
// the slide drive (SlideDrive()). The operations its states and subclasses call stay here as
// forwards to them. Movement tracing keeps its operations here, called at their places in the
// frame.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/animation/controller/CharacterGround.h"
#include "game/characters/animation/controller/CharacterLedges.h"
#include "game/characters/animation/controller/CharacterScreenEdges.h"
#include "game/characters/animation/controller/CharacterSlideDrive.h"
#include "game/characters/animation/controller/CharacterSlope.h"
#include "game/characters/animation/controller/CharacterTraversal.h"
#include "game/characters/animation/controller/CharacterWater.h"
#include "game/characters/animation/controller/CharacterWind.h"
#include "game/characters/animation/controller/MovementTrace.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class CharacterFlagZoneTrigger;
class CharacterGuideTrigger;
class CharacterTrigger;
class CharacterProbeTrigger;
class CharacterRuleScheduler;
class CharacterTargetPoint;
class CharacterTargetPointRegistry;
class InteractableSensor;
class CompanionPointTrigger;
class MotorSettingTrigger;
class WindScaleZoneTrigger;
class TargetPoint;
class TriggerBase;
class PlayerHealth;
class PlayerHealthEventArgs;
class ScreenEdgeEventArgs;
class TraversalSegment;
class VelocityTracker;

class CharacterAnimBase : public BasicAnimation {
    ENGINE_COMPONENT(CharacterAnimBase, BasicAnimation)
    // The parts run the mechanisms on the controller's own members.
    friend class CharacterGround;
    friend class CharacterLedges;
    friend class CharacterWater;
    friend class CharacterWind;

public:
    // ---- the class-wide state hashes (hash #0 to #51) ----
    // The hash numbers by the name of their animator state.
    struct BaseState {
        enum Index : int {
            Locomotion, Idle, TurnLeft, TurnRight, Jump, Airborne, Land, SlideNpc, Slide,
            Shared09, Shared10, Shared11, Shared12, Shared13, Shared14,
            MoveToHang, LedgeHang, LedgeHold, FastFollowHang, GrabPointHang, Shared20, SlideToGrab,
            LedgeDrop, Recover, PushWall, Plain, BoolReset, FallWatch,
            SurfaceSwim, SwimStart, SwimEnter, Swim, SwimJumpHeld, AIStateReset, PulseReset, PlainState,
            WaterJump, Sink, FloatBreathe, WindStaggerA, WindStaggerB, Shared41,
            BoolResetA, BoolResetB, BoolResetC, Shared45, MotorHold,
            RuleAction1, RuleAction2, RuleAction3, RuleAction4, RuleAction5,
            Count
        };
    };
    static constexpr int kStateHashCount = BaseState::Count;
    // The animator state names behind the hashes, by hash number; controller files use them.
    static const std::array<const char*, kStateHashCount>& StateNames();
    // Animator::StringToHash of StateNames()[index]; 0 outside the table.
    static int StateHash(int index);

    // ---- animator parameters this class writes or reads (controller files declare them) ----
    static constexpr engine::AnimatorParameterId kInputYParameter{"InputY"};
    static constexpr engine::AnimatorParameterId kInputYAbsParameter{"InputYAbs"};
    static constexpr engine::AnimatorParameterId kTurnParameter{"Turn"};
    static constexpr engine::AnimatorParameterId kEdgePushParameter{"EdgePush"};
    // Negative while a slide or a drive is asked for.
    static constexpr engine::AnimatorParameterId kSlideParameter{"Slide"};
    static constexpr engine::AnimatorParameterId kSlideSpeedParameter{"SlideSpeed"};
    static constexpr engine::AnimatorParameterId kSlideBalanceParameter{"SlideBalance"};
    static constexpr engine::AnimatorParameterId kSlideDoneParameter{"SlideDone"};
    static constexpr engine::AnimatorParameterId kSpeedCurveTriggerParameter{"SpeedCurveTrigger"};
    static constexpr engine::AnimatorParameterId kSpeedCurveParameter{"SpeedCurve"};
    static constexpr engine::AnimatorParameterId kActionParameter{"Action"};
    static constexpr engine::AnimatorParameterId kJumpParameter{"Jump"};
    static constexpr engine::AnimatorParameterId kFallParameter{"Fall"};
    static constexpr engine::AnimatorParameterId kReleaseParameter{"Release"};
    static constexpr engine::AnimatorParameterId kLandParameter{"Land"};
    static constexpr engine::AnimatorParameterId kLandFromSlideParameter{"LandFromSlide"};
    static constexpr engine::AnimatorParameterId kHangParameter{"Hang"};
    static constexpr engine::AnimatorParameterId kPulseParameter{"Pulse"};
    static constexpr engine::AnimatorParameterId kSwimPoseParameter{"SwimPose"};
    static constexpr engine::AnimatorParameterId kTraversalBandParameter{"TraversalBand"};
    static constexpr engine::AnimatorParameterId kTraversalFacingParameter{"TraversalFacing"};
    static constexpr engine::AnimatorParameterId kTraversalParameter{"Traversal"};
    static constexpr engine::AnimatorParameterId kDiveParameter{"Dive"};
    static constexpr engine::AnimatorParameterId kSinkParameter{"Sink"};
    static constexpr engine::AnimatorParameterId kAIStateParameter{"AIState"};
    static constexpr engine::AnimatorParameterId kRequestParameter{"Request"};
    // The wind: the lean (positive into the wind), the two stagger bools and the stagger's
    // direction (1 with the wind from behind).
    static constexpr engine::AnimatorParameterId kWindLeanParameter{"WindLean"};
    static constexpr engine::AnimatorParameterId kStaggerFrontParameter{"StaggerFront"};
    static constexpr engine::AnimatorParameterId kStaggerBehindParameter{"StaggerBehind"};
    static constexpr engine::AnimatorParameterId kMotionVariantParameter{"MotionVariant"};
    // The action bool's alternative, used in the wind inside a stay zone.
    static constexpr engine::AnimatorParameterId kAltActionParameter{"AltAction"};
    // The capsule follows these floats (shares of the motor's start size) in ApplyCapsuleCurves.
    static constexpr engine::AnimatorParameterId kCapsuleRadiusParameter{"CapsuleRadius"};
    static constexpr engine::AnimatorParameterId kCapsuleHeightParameter{"CapsuleHeight"};
    static constexpr engine::AnimatorParameterId kCapsuleCenterYParameter{"CapsuleCenterY"};
    static constexpr engine::AnimatorParameterId kCapsuleCenterZParameter{"CapsuleCenterZ"};
    // 0 none; n > 0 rule action n is playing.
    static constexpr engine::AnimatorParameterId kRuleActionParameter{"RuleAction"};
    // The curve event every character registers (a float the walk cycles drive).
    static constexpr const char* kStepCurveEvent = "Footstep";
    // The two curve events of a character with rules (the rule actions' clips drive them).
    static constexpr const char* kRuleStartCurveEvent = "RuleStart";
    static constexpr const char* kRuleEndCurveEvent = "RuleEnd";
    // The two curve events of the extended motion (`extendedMotion`), shared by the girl and the fox.
    static constexpr std::array<const char*, 2> kExtendedMotionCurveEvents = {"ExtendedA", "ExtendedB"};
    // Console variables made at start.
    static constexpr const char* kTraceLinesVariable = "char_trace_lines";
    static constexpr const char* kTraceSamplesVariable = "char_trace_samples";
    static constexpr const char* kButton2Variable = "char_button2";
    static constexpr const char* kDebugDrawVariable = "char_debug_draw";
    // The dead zone of the input values (both axes) and of the facing.
    static constexpr float kInputDeadZone = 0.1f;
    static constexpr float kNoHeight = -1000.0f;
    // One past the highest slot in use: the girl's reach for her pass target takes slot 8.
    static constexpr int kOfferedActionCount = 9;
    // The offered-action slots the system uses: the carry action, the interaction sensor's,
    // the girl's and the fox's own, and the girl's reach.
    static constexpr int kCarryAction = 0;
    static constexpr int kInteractionAction = 4;
    static constexpr int kOwnAction = 7;
    static constexpr int kReachAction = 8;
    // The wind's lean blends in on this animator layer.
    static constexpr int kWindLayer = 2;
    // Bodies with this tag are pushed down by a character standing on them.
    static constexpr const char* kPushedGroundTag = "Pushable";
    // The damage record of a fall.
    static constexpr const char* kFallDamageName = "Fall";
    static constexpr int kFallDamageType = 2;

    CharacterAnimBase();
    ~CharacterAnimBase() override;
    void Reflect(Reflector& r) override;

    // ---- engine messages and BasicAnimation's slots ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The frame of every concrete controller: base Update, UpdateAnimation, PushLocomotion.
    void Update() override;
    void UpdateAnimation() override;
    void PushLocomotion() override;
    void LateUpdate() override;
    void UpdateInputDirection() override;
    // The fixed-step message: ApplyExternalOffset through its slot.
    void FixedUpdate() override;
    void DebugInfo(DebugWatchFields& panel) override;

    // ---- overridable operations, in slot order ----
    // Hands the frame's external offset to the motor (or moves the transform in active mode);
    // the offset is zero afterwards.
    virtual void ApplyExternalOffset();
    virtual void ResetInteractionInput();
    virtual void SetActionBool(bool on);
    // Whether an overridden motor holds the timed action bool back (the girl variant's does not).
    virtual bool OverrideHoldsActionBool() { return true; }
    // Installs a player input source for that player number.
    virtual void SetInputSource(int player);
    virtual void OnInputSourceChanged() {}
    virtual void OnControlReleased(int /*reason*/) {}
    // The global listener of the event bus.
    virtual void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // Bus event 46's sender, a level object that releases what it carries.
    virtual void OnEventSenderObject(Ref<GameObject> sender);
    // Right after the input read: the screen-edge limits.
    virtual void OnInputRead();
    virtual bool UpdateEdgeModes() { return screenEdges_.UpdateModes(); }
    virtual bool IsNotPushingIntoEdge() { return screenEdges_.IsNotPushingInto(); }
    // The shared turn state's enter and exit: a half turn about the pivot (busy meanwhile).
    virtual void BeginTurnAround();
    virtual void ResetActionState();
    virtual bool IsMovementBlocked();
    // The tracked horizontal speed beyond the slow (or fast) speed threshold.
    virtual bool IsMovingFasterThan(bool slow) { return wind_.IsTrackedSpeedAbove(slow); }
    // The vertical input is beyond 0.5 up (or down) and not ignored.
    virtual bool IsVerticalInputHeld(bool up);
    virtual bool WantsJump() { return IsJumpRequested(); }
    virtual float GetMovementReportValue() { return 0.0f; }
    virtual void OnVerticalSpeedSet(float /*speed*/) {}
    // True while the held jump control still raises the jump.
    virtual bool UpdateJumpHold();
    virtual void UpdateAirControl(bool inputDriven);
    virtual bool TryStartFall();
    virtual Vector3 GetProbeOrigin() { return GetTransformPosition(); }
    // A sphere cast along the ray; on a hit, wallTarget is where to stand before the wall.
    virtual bool CastForward(const Ray& ray, float lengthScale) { return ground_.CastForward(ray, lengthScale); }
    // The motor's contact message: the states hear it first; walls stop the character, a
    // landing deals fall damage and pushes a loose body below.
    virtual void OnMotorCollision(const MotorCollisionInfo& info) { ground_.OnMotorCollision(info); }
    virtual float GetStepSpeed() { return StepSpeedSetting; }
    virtual bool IsInClimbReadyState() { return false; }
    virtual Vector3 GetReachPoint() { return GetMotorFrontPoint(); }
    // A ledge grab begins.
    virtual void OnLedgeGrab() {}
    // The character's rule scheduler holds at least one rule.
    virtual bool HasRules();
    virtual bool IsAlignActive() { return false; }
    virtual bool IsActionActive() { return false; }
    // A wind stagger begins during an alignment or an action.
    virtual void OnStaggerDuringAction() {}
    // Under water while the swim mode is on (a dive sets it, the surface clears it); a character
    // with its own under-water test overrides both.
    virtual bool IsUnderwater() { return water_.swimModeOn; }
    virtual void SetSwimMode(bool on) { water_.swimModeOn = on; }
    // A current (a speed volume at its threshold) takes the swimming character: whether it
    // shows that, and the point of the volume it met last.
    virtual bool IsReadyForCurrent() { return false; }
    virtual void OnCurrentVolume(const Vector3& /*point*/) {}
    // The attraction step: whether the character is inside a point's radius (the swimming
    // pose follows it with the swimming).
    virtual void OnTargetPointInfluence(bool /*inside*/) {}
    virtual bool IsInBaseLocomotionState() { return IsInStateH0(); }
    virtual bool BlocksFall() { return IsInStateH2H3H12H13(); }
    virtual bool IsInExtraAirState() { return IsInStateH14(); }
    virtual bool CanSpawnReplacementBody() { return IsInStateH23(); }
    // Bus events 59 and 60 from the character's own object: it steps onto or off a traversal
    // segment (only with traversalEnabled).
    virtual void EnterTraversal(const Ref<TraversalSegment>& segment) { traversal_.Enter(segment); }
    virtual void ExitTraversal(const Ref<TraversalSegment>& /*segment*/) { traversal_.Exit(); }
    // Off the ground, the character goes back to the character root from a platform that
    // lets it go (true in the base; a controller that stays on its platforms answers false).
    virtual bool DetachesFromPlatforms() { return true; }
    // With the game manager's switch restriction on, the character lets the player switch
    // away from it (besides its first shared state and an overridden motor).
    virtual bool IsSwitchAllowed() { return false; }
    // The motor's forward probe centre, or the transform's position without a motor.
    virtual Vector3 GetFrontProbePoint();
    virtual Vector3 GetTransformPosition() { return transform()->position(); }
    // What the spawn hold schedules: gravity comes back unless a state has taken the motor.
    virtual void OnSpawnHoldEnded();
    // Takes the character out of whatever holds it (a climb, a rope); nothing in the base.
    virtual void ReleaseAll() {}
    // Step 8 of PushLocomotion, the ground drive; answers whether a mode of the character
    // skipped it (false here).
    virtual bool LocomotionStep();
    // The wind's lean and push leave a sheltered character alone (inWindShelter here).
    virtual bool IsShelteredFromWind() { return wind_.inWindShelter; }

    // ---- the motor message receivers (registered by name) ----
    // The motor's ledge and overlap messages: the owner-message hook of the states.
    void OnMotorMessage();

    // ---- input, facing, screen edges ----
    // Sets the wanted facing from InputX; true when it differs from the previous facing.
    bool UpdateFacingFromInput(bool setTurnBool);
    void StartInputRamp(const AnimationCurve& curve, float duration);
    void StopInputRamp() { rampTimer_.Stop(); }
    void StartTurnLockForAI();
    float get_TurnLockDuration() const { return turnLockDuration; }
    void set_TurnLockDuration(float d) { turnLockDuration = d; }
    bool IsTurnLocked() const { return turnLockTimer_.IsRunning(); }
    // ---- screen edges (CharacterScreenEdges) ----
    CharacterScreenEdges& ScreenEdges() { return screenEdges_; }
    const CharacterScreenEdges& ScreenEdges() const { return screenEdges_; }
    void RefreshScreenEdges() { screenEdges_.Refresh(); }
    // The screen-edge arguments of bus event 39; used only when they name this character.
    void OnScreenEdgeArgs(const ScreenEdgeEventArgs& args) { screenEdges_.Take(args); }
    void StartEdgePushTimer() { screenEdges_.StartPushTimer(); }
    void StopEdgePushTimer() { screenEdges_.StopPushTimer(); }
    bool IsJumpRequested();

    // ---- ground drive (the slide drive: CharacterSlideDrive) ----
    CharacterSlideDrive& SlideDrive() { return slideDrive_; }
    const CharacterSlideDrive& SlideDrive() const { return slideDrive_; }
    void UpdateSlideDrive() { slideDrive_.Update(); }
    void UpdateSlideRamp() { slideDrive_.UpdateRamp(); }
    void BeginSlideDrive() { slideDrive_.Begin(); }
    void ClearSlideDrive() { slideDrive_.Clear(); }
    void StopStandStart() { slideDrive_.StopStandStart(); }
    void UpdateSlideBalance();
    void UpdateSpeedCurve();
    void UpdateRuleLayerBlend();
    // Carried along by the guide volume the character is in.
    void UpdateGuideCarry();
    void set_GuideVolume(const Ref<CharacterGuideTrigger>& guide) { currentGuide = guide; }
    Ref<CharacterGuideTrigger> get_GuideVolume() const { return currentGuide; }
    void StartTurnTimer();
    float GetSlideFloat() { return GetFloat(kSlideParameter); }

    // ---- external offset ----
    void AddExternalOffset(const Vector3& offset) { externalOffset += offset; }
    void ClearExternalOffset() { externalOffset = Vector3::zero; }
    Vector3 get_ExternalOffset() const { return externalOffset; }

    // ---- jump, air control, falling ----
    void SetHorizontalSpeed(float speed);
    void SetVerticalSpeed(float speed);
    float GetAirSpeed();
    void LaunchJump();
    void StartJumpHold() { jumpHoldTimer_.Start(); }
    void StopJumpHold() { jumpHoldTimer_.Stop(); }
    bool IsJumpHoldRunning() const { return jumpHoldTimer_.IsRunning(); }
    void CheckLongFall();
    bool HasGapBelow();
    void CachePositionY() { topHeight = transform()->position().y; }
    // A second height record of its own (the humanoid's mode changes take it).
    void CachePositionY2() { cachedHeightY2 = transform()->position().y; }
    float get_CachedHeightY2() const { return cachedHeightY2; }
    void SetJumpStartPosition(const Vector3& p) { jumpStartPosition = p; }
    Vector3 get_JumpStartPosition() const { return jumpStartPosition; }
    void InvalidateJumpStart() { jumpStartPosition.y = kNoHeight; }
    // Landing and the ground movement the air states switched off.
    void Land();
    void RestoreGroundMovement();
    void UpdateProbeScale(bool useSlope) { slope_.UpdateProbeScale(useSlope); }
    float ResetFallHeight() { return ground_.lastContactHeight = transform()->position().y; }

    // ---- wind: CharacterWind holds its fields and steps; the operations forward to it ----
    CharacterWind& Wind() { return wind_; }
    const CharacterWind& Wind() const { return wind_; }
    float GetEffectiveWindStrength() const { return wind_.GetEffectiveWindStrength(); }
    void UpdateWindLean() { wind_.UpdateWindLean(); }
    float GetWindPush() { return wind_.GetWindPush(); }
    bool IsWindAboveLeanLimit() const { return wind_.IsWindAboveLeanLimit(); }
    bool TryStartWindStagger() { return wind_.TryStartWindStagger(); }
    void EndWindStagger() { wind_.EndWindStagger(); }
    void StartStaggerTimer() { wind_.StartStaggerTimer(); }
    bool IsStaggerBlocked() { return wind_.IsStaggerBlocked(); }
    void SetMotionVariant(bool on) { wind_.SetMotionVariant(on); }
    static bool IsWindPositive() { return CharacterWind::IsWindPositive(); }

    // ---- ground and platforms: CharacterGround holds their fields and steps (moving
    // platforms, ground parenting, attraction, target points, wall probes, the motor's contacts,
    // pull zones); the operations forward to it ----
    CharacterGround& Ground() { return ground_; }
    const CharacterGround& Ground() const { return ground_; }
    void AttachToPlatform(const Ref<AutoparentCharacter>& platform) { ground_.AttachToPlatform(platform); }
    void OnPlatformExit(const Ref<AutoparentCharacter>& platform) { ground_.OnPlatformExit(platform); }
    void ReleasePlatformIfChild(const Ref<AutoparentCharacter>& platform) { ground_.ReleasePlatformIfChild(platform); }
    void LeaveAllPlatforms() { ground_.LeaveAllPlatforms(); }
    Vector3 GetPlatformVelocity() const { return ground_.GetPlatformVelocity(); }
    // The primary water volume, else the secondary.
    Ref<SwimZoneTrigger> GetActiveWaterVolume() const;
    void UpdateGroundParenting() { ground_.UpdateGroundParenting(); }
    void UpdateAttraction() { ground_.UpdateAttraction(); }
    float FindCharacterTarget(Ref<CharacterTargetPoint>& point) { return ground_.FindCharacterTarget(point); }
    void RevertIfBlockedAhead() { ground_.RevertIfBlockedAhead(); }
    bool CastForwardFrom(float lengthScale) { return ground_.CastForwardFrom(lengthScale); }
    void ApproachWallTarget() { ground_.ApproachWallTarget(); }
    void ProbeAhead() { ground_.ProbeAhead(); }

    // ---- replacement body ----
    // Spawns the body prefab in the character's pose, hides the character and hands the body
    // its velocity (and the impulse); none when it may not, has no prefab or has a body.
    Ref<GameObject> SpawnReplacementBody(float force, const Vector3& direction);
    Ref<GameObject> SpawnReplacementBodyAtRest() { return SpawnReplacementBody(0.0f, Vector3::zero); }
    void DestroyReplacementBody();
    Ref<GameObject> get_ReplacementBody() const { return ReplacementBody; }
    float get_ReplacementVelocityScale() const { return replacementVelocityScale; }

    // ---- traversal (CharacterTraversal) ----
    CharacterTraversal& Traversal() { return traversal_; }
    const CharacterTraversal& Traversal() const { return traversal_; }
    // May the character step off its segment now?
    bool TraversalExitTest() { return traversal_.ExitTest(); }
    void MoveToTraversalPoint(bool horizontal) { traversal_.MoveToPoint(horizontal); }
    Vector3 GetTraversalOffset(bool keepZ) const { return traversal_.GetOffset(keepZ); }
    Ref<Transform> get_TraversalTarget() const { return traversal_.TraversalTarget; }
    void set_TraversalTarget(const Ref<Transform>& t) { traversal_.TraversalTarget = t; }
    SegmentContact& get_TraversalTracker() { return traversal_.traversalTracker; }
    SegmentContact& get_SegmentContact() { return traversal_.traversalTracker; }

    // ---- character-controller hits ----
    void TrackCarriedObject(const ControllerColliderHit& hit);
    void PushBodyParts(const ControllerColliderHit& hit);

    // ---- velocity tracker queries ----
    Vector3 GetTrackedVelocity() const;
    Vector3 GetTrackedInstantVelocity() const;
    float GetTrackedSpeedXZ() const;
    float GetTrackedVelocityY() const;
    void SampleTracker();
    bool IsNearlyStill() const { return GetTrackedVelocity().sqrMagnitude() < 0.1f; }

    // ---- offered actions and interaction ----
    void SetActionSlot(int index, bool value);
    bool IsActionSlotSet(int index) const;
    // The slot is set and no slot below it is.
    bool IsTopOfferedAction(int index) const;
    void ClearOfferedActions() { offeredActions.fill(false); }
    // Ends the interaction as if its control were released (a release is queued only while a
    // behaviour runs), clears the offers, the sensor's candidate and the speed requests.
    void CancelInteraction();

    // ---- actions, half turn, capsule, modes ----
    void SetAction(bool on);
    void SetRotatePivot(const Vector3& pivot);
    // One frame's share of a half turn: 180 degrees over the state's length x fraction.
    void RotateStep(bool useDirection, bool direction, bool throughMotor, float fraction);
    void StepTurnAround(bool useDirection, bool direction, bool throughMotor, float fraction) {
        RotateStep(useDirection, direction, throughMotor, fraction);
    }
    float GetTurnProgress() const { return rotatedDegrees / 180.0f; }
    // The capsule follows the capsule floats (shares of the motor's start size).
    void ApplyCapsuleCurves(bool radius, bool height, bool centreY, bool centreZ);
    void RestoreCapsule();
    void SetFlagBool(bool value);
    void ForwardMotorFlag(bool value);
    void SetApplyRootMotion(bool on);
    bool IsApplyingRootMotion();
    bool IsButton2Usable() const;
    bool IsAlignOrActionActive() { return IsAlignActive() || IsActionActive(); }
    // The timed snap move: from where the character stands to snapMoveTarget at snapMoveSpeed
    // (the duration is the distance over the speed); no target, no move.
    static constexpr engine::AnimatorParameterId kSnapRequestParameter{"SnapRequest"};
    void BeginSnapMove();
    // One frame of it; true once the target is reached.
    bool StepSnapMove();
    bool get_FlagM() const { return flagM; }
    void set_FlagM(bool v) { flagM = v; }
    bool get_FlagN() const { return flagN; }
    void set_FlagN(bool v) { flagN = v; }
    // An object a trigger left on the character.
    Ref<GameObject> get_LinkedObject() const { return linkedObject; }
    void set_LinkedObject(const Ref<GameObject>& object) { linkedObject = object; }

    // ---- input queries of the ledge states ----
    bool WantsClimbUp() const;
    bool WantsDrop() const;

    // ---- events and the bus ----
    // Holding changes; false also forgets the held object (before the event is raised).
    void SetHoldingObject(bool holding);
    Ref<GameObject> get_HeldObject() const { return heldObject; }
    void set_HeldObject(const Ref<GameObject>& object) { heldObject = object; }
    bool get_IsHoldingObject() const { return isHoldingObject; }
    // Leaves the current platform: the motor takes back its start parent.
    void DetachFromPlatform() { ground_.DetachFromPlatform(); }
    // Bus event 40 with the character as sender and AIStateEventArgs(value).
    void SetAIStateFlag(bool value);
    // Asked by the AI: a swimming character raises its AI-state flag once.
    void RaiseAIStateFlag();
    void StartPulse() { pulseTimer_.Start(); }
    bool IsPulseRunning() const { return pulseTimer_.IsRunning(); }

    // ---- health (CharacterAnimBaseVitals.cpp) ----
    // The character's PlayerHealth reports a hit (subscribed from start to destruction).
    void OnHealthChanged(PlayerHealth* sender, PlayerHealthEventArgs* args);
    Ref<PlayerHealth> get_Health() const { return health; }

    // ---- state tests (layer 0's cached records) ----
    bool IsInStateH0() const { return IsCurrent(BaseState::Locomotion); }
    bool IsInStateH1() const { return IsCurrent(BaseState::Idle); }
    // In a transition between #0 and #1, either way.
    bool IsInTransitionH0H1();
    bool IsInLocomotionState() { return IsInBaseLocomotionState() || IsInStateH1() || IsInTransitionH0H1(); }
    bool IsInStateH2H3H12H13() const;
    bool IsInStateH4OrNext();
    bool IsInStateH5() const { return IsCurrent(BaseState::Airborne); }
    bool IsInStateH6() const { return IsCurrent(BaseState::Land); }
    bool IsInStateH7OrH8() const;
    bool IsInStateH8() const { return IsCurrent(BaseState::Slide); }
    // The next record is compared as it is, without asking for a transition.
    bool IsInStateH9OrNext() const {
        return IsCurrent(BaseState::Shared09) || NextStateInfo.nameHash == StateHash(BaseState::Shared09);
    }
    bool IsInStateH10() const { return IsCurrent(BaseState::Shared10); }
    bool IsInStateH11() const { return IsCurrent(BaseState::Shared11); }
    bool IsInStateH12OrH13() const { return IsCurrent(BaseState::Shared12) || IsCurrent(BaseState::Shared13); }
    bool IsInStateH14() const { return IsCurrent(BaseState::Shared14); }
    bool IsInStateH15() const { return IsCurrent(BaseState::MoveToHang); }
    bool IsInStateH16() const { return IsCurrent(BaseState::LedgeHang); }
    bool IsInStateH17() const { return IsCurrent(BaseState::LedgeHold); }
    bool IsInStateH18() const { return IsCurrent(BaseState::FastFollowHang); }
    bool IsInStateH19() const { return IsCurrent(BaseState::GrabPointHang); }
    bool IsInStateH22() const { return IsCurrent(BaseState::LedgeDrop); }
    bool IsInStateH23() const { return IsCurrent(BaseState::Recover); }
    // #15 to #19: the ledge states.
    bool IsInBlockingState() const;
    bool IsInAirborneState() { return IsInStateH4OrNext() || BlocksFall() || IsInExtraAirState(); }

    // ---- character rules and the rule layer ----
    // Blends the rule layer in (or out); switching it off ends a playing rule action,
    // announcing that (with notify) to the interruption event's subscribers.
    void SetRuleLayerActive(bool on, bool notify);
    void ScheduleNextRule();
    void StopRuleTimer();
    // The scheduler's pick; a pick of none schedules the next rule time.
    int PickRule();
    // Once the rule time is due: plays a pick (when rules are allowed) and stops the timer.
    bool UpdateRules();
    bool IsPlayingRuleAction() { return GetInteger(kRuleActionParameter) > 0; }

    // ---- accessors ----
    Ref<CharacterMotor> get_Motor() const { return motor; }
    Ref<VelocityTracker> get_VelocityTracker() const { return velocityTracker; }
    float GetFacingSign() const { return IsFacingRight() ? 1.0f : -1.0f; }
    Vector3 GetMotorPosition() const;
    float get_SpeedOverride() const { return speedOverride; }
    void set_SpeedOverride(float v) { speedOverride = v; }
    float get_SecondarySpeedOverride() const { return secondarySpeedOverride; }
    void set_SecondarySpeedOverride(float v) { secondarySpeedOverride = v; }
    // ---- what the character's AI reads and leaves here ----
    // The normal move speed: the AI's move input at full speed.
    virtual float GetMoveSpeed() { return moveSpeed; }
    // The AI started a response delay; it raises ResponseReady for the one frame the delay ends.
    bool get_AwaitingResponse() const { return awaitingResponse; }
    void set_AwaitingResponse(bool v) { awaitingResponse = v; }
    bool get_ResponseReady() const { return responseReady; }
    void set_ResponseReady(bool v) { responseReady = v; }
    // The interval of the AI's periodic timer, handed over by the AI on awake and activation.
    void SetAITimerInterval(float seconds) { aiTimerInterval = seconds; }
    float get_AITimerInterval() const { return aiTimerInterval; }
    float moveSpeed = 1.0f;
    // The response delay is this times the secondary speed override (clamped to 0..1).
    float ResponseTime = 1.0f;
    bool awaitingResponse = false;
    bool responseReady = false;
    float aiTimerInterval = 0.5f;
    bool get_IsMotorOverridden() const { return IsMotorOverridden; }
    void set_IsMotorOverridden(bool v) { IsMotorOverridden = v; }
    bool get_IsBusy() const { return IsBusy; }
    // While set the character plays no further hit reaction (a reaction runs).
    bool get_ReactionLock() const { return reactionLock; }
    void set_ReactionLock(bool v) { reactionLock = v; }
    // A volume the character stands in keeps it busy (externalBusy) while it is inside.
    void set_VolumeBusyFlag(bool v) { externalBusy = v; }
    bool get_VolumeBusyFlag() const { return externalBusy; }
    Ref<AutoparentCharacter> get_CurrentPlatform() const { return ground_.CurrentPlatform; }
    Ref<TraversalSegment> get_CurrentTraversal() const { return traversal_.CurrentTraversal; }
    bool HasCurrentTraversal() const { return traversal_.HasSegment(); }
    Ref<LedgeTrigger> get_CurrentLedge() const { return ledges_.CurrentLedge; }
    // The half turn's switches.
    void set_FlagK(bool v) { rotateAroundPivot = v; }
    void ClearCounter() { rotatedDegrees = 0.0f; }
    void set_RotateAxis(const Vector3& axis) { rotateAxis = axis; }
    void set_UseCurrentStateLength(bool v) { useCurrentStateLength = v; }
    // Set while a turn-around jump has not turned (the climb's jump-off, the fox's turning
    // leap); the four-legged trigger test and wind shelter read it.
    void set_FlagO(bool on) { FlagO = on; }
    bool IsFlagOSet() const { return FlagO; }
    bool FlagO = false;
    // The climb and the rope reset it to -1 (none) as they begin; nothing reads it yet.
    void set_HeightOverride(float value) { heightOverride = value; }
    float get_HeightOverride() const { return heightOverride; }
    float heightOverride = -1.0f;
    // The carried horizontal speed the air steering starts from (SetHorizontalSpeed takes it
    // from the platform; the rope's jump-off hands over the rope's).
    void set_CarrierSpeed(float value) { platformSpeedX = value; }
    // The state timer, started as a hold ends while an AI drives the character: how long ago
    // the AI's character left it.
    void StartStateTimer();
    bool IsStateTimerRunning() const { return stateTimer_.IsRunning(); }
    float get_StateTimerElapsed() const { return stateTimer_.get_Elapsed(); }
    bool get_justSpawned() const { return justSpawned; }
    void set_justSpawned(bool v) { justSpawned = v; }
    int get_CharacterMode() const { return CharacterMode; }
    bool IsCharacterModeOne() const { return CharacterMode == 1; }
    bool get_InteractionAllowed() const { return InteractionAllowed; }
    bool get_HandsEngaged() const { return HandsEngaged; }
    // The character-flag volume the character last entered (the volume registers itself on
    // entering and clears itself on leaving); none outside one.
    Ref<CharacterFlagZoneTrigger> get_CurrentFlagZone() const { return CurrentFlagZone; }
    void set_CurrentFlagZone(const Ref<CharacterFlagZoneTrigger>& zone) { CurrentFlagZone = zone; }
    // A character-flag volume takes the character in (inFlagZone, and it is the current one)
    // and lets it go (a volume entered since stays the current one).
    void EnterFlagZone(const Ref<CharacterFlagZoneTrigger>& zone) {
        inFlagZone = true;
        CurrentFlagZone = zone;
    }
    void LeaveFlagZone(const CharacterFlagZoneTrigger* zone) {
        inFlagZone = false;
        if (CurrentFlagZone.get() == zone) CurrentFlagZone = nullptr;
    }
    // The stay-flag volume: its anchor (none clears it) and whether the character stands in it
    // (the action flag then drives the alternative action bool).
    void set_ZoneAnchor(const Ref<Transform>& anchor) { stayObject = anchor ? anchor->gameObject() : Ref<GameObject>(); }
    void set_ZoneModeActive(bool on) { inStayZone = on; }
    // The pull zone's switch of the fall check (fallCheckEnabled).
    void set_ActionPermitted(bool on) { fallCheckEnabled = on; }
    // The setting volumes' names for the mechanisms they drive (CharacterAnimBaseZones.cpp):
    // a height target zone offered (the ledge report), set or cleared as the current one; the
    // pull zone's step; the wind shelter (a zone shelters completely, none lets the wind in).
    void OfferTargetZone(const Ref<LedgeTrigger>& zone, bool accepted);
    void set_TargetZone(const Ref<LedgeTrigger>& zone);
    void ApplyCenteringZone(const Ref<MotorSettingTrigger>& zone);
    void set_WindScaleZone(const Ref<WindScaleZoneTrigger>& zone);
    // A level effect: while set, the speeds on a moving platform cancel its motion.
    void set_CounterPlatformMotion(bool on) { counterPlatformSpeed = on; }
    // The character's events for the AIs and level objects: a handler is added to (or removed
    // from) the named event.
    template <class Sig>
    void Subscribe(Delegate<Sig> CharacterAnimBase::*event, const std::type_identity_t<Delegate<Sig>>& handler) {
        this->*event += handler;
    }
    template <class Sig>
    void Unsubscribe(Delegate<Sig> CharacterAnimBase::*event, const std::type_identity_t<Delegate<Sig>>& handler) {
        this->*event -= handler;
    }
    // While false, character-flag volumes leave the character alone (true again at each start).
    bool get_FlagZoneResponse() const { return flagZoneResponse; }
    void set_FlagZoneResponse(bool v) { flagZoneResponse = v; }
    // Whether an animal's perception overlooks the character at middle range (the fox answers).
    virtual bool IsConcealed() { return false; }
    // Whether the character stands ready to be set upon (an animal attacks it at its territory's
    // core): by default any character that is neither hidden nor busy; the playable characters
    // narrow it to their ground locomotion.
    virtual bool IsStandingReady() { return !IsConcealed() && !get_IsBusy(); }
    // The character's mode as the creatures read it: 1 while it keeps to its stand-still mode
    // (a wary creature stays for it), 0 in plain locomotion.
    virtual int GetModeValue() { return CharacterMode; }
    // The playable characters' readiness: walking or standing on the ground, not hidden, and not
    // held by a scripted look (the attention hold).
    bool IsReadyInLocomotion() { return !attentionHold && !IsConcealed() && IsInLocomotionState(); }
    // A locomotion other than the plain one; the companion follows a leader only in the same.
    virtual bool IsSpecialLocomotion() { return false; }
    bool get_AiActionBlocked() const { return AiActionBlocked; }
    bool get_ClimbFinished() const { return ClimbFinished; }
    // Read by the framing camera: the first by its target points' ledge-hold filters, the second
    // lets a frame too tall for the camera's reach step back to take both characters in. The
    // vertical frame is the hang block: set as the character moves to a hang point (or turns
    // while hanging), cleared once the hold ends, at a jump or a wind stagger, and when the hang
    // ends.
    bool get_PointFilterFlag() const { return PointFilterFlag; }
    bool get_VerticalFrameFlag() const { return hangBlocked; }
    bool get_SpiritOwnerState() const { return SpiritOwnerState; }
    void set_SpiritOwnerState(bool v) { SpiritOwnerState = v; }
    bool get_RuleGateFlag() const { return RuleGateFlag; }
    void set_RuleGateFlag(bool v) { RuleGateFlag = v; }
    void set_interactionLock(bool v) { interactionLock = v; }
    // The injected buttons; the input sources read (and clear) them through these references.
    bool& get_queuedJump() { return queuedJump; }
    void set_queuedJump(bool v) { queuedJump = v; }
    // An injected press answered once: it is cleared as it is taken.
    bool TakeQueuedJump() { return std::exchange(queuedJump, false); }
    bool TakeQueuedInteractPress() { return std::exchange(queuedInteractPress, false); }
    // The injected release; consume clears it.
    bool TakeQueuedInteractRelease(bool consume) { return consume ? std::exchange(queuedInteractRelease, false) : queuedInteractRelease; }
    bool& get_queuedInteractPress() { return queuedInteractPress; }
    bool& get_queuedInteractRelease() { return queuedInteractRelease; }
    void set_queuedInteractPress(bool v) { queuedInteractPress = v; }
    void set_queuedInteractRelease(bool v) { queuedInteractRelease = v; }
    bool get_queuedJumpRelease() const { return queuedJumpRelease; }
    void set_queuedJumpRelease(bool v) { queuedJumpRelease = v; }
    // Setting a zone stops the stand-start; while one is set the stand-start does not begin.
    void SetDriveZone(const Ref<TriggerBase>& zone);
    Ref<TriggerBase> get_DriveZone() const { return DriveZone; }
    Ref<TriggerBase> get_LinkedZone() const { return LinkedZone; }
    void set_LinkedZone(const Ref<TriggerBase>& zone) { LinkedZone = zone; }
    // The AI target transform's position, zero without one.
    Vector3 get_AiTargetPosition() const;
    float get_StepSpeedSetting() const { return StepSpeedSetting; }
    // The motor's forward probe centre (zero without a motor).
    Vector3 GetMotorFrontPoint() const;
    // An attraction point that held the character went inactive.
    void OnAttractorReleased() {}
    Ref<GameObject> get_GroundParent() const { return ground_.groundParent; }
    float get_AttractionWeight() const { return ground_.attractionWeight; }
    Vector3 get_WallTarget() const { return ground_.wallTarget; }
    bool get_HasCharacterTarget() const { return ground_.hasCharacterTarget; }
    bool get_hangTurnActive() const { return hangTurnActive; }
    void set_hangTurnActive(bool v) { hangTurnActive = v; }
    bool get_launchStateActive() const { return launchStateActive; }
    bool get_hangFacingFromInput() const { return hangFacingFromInput; }
    void set_hangFacingFromInput(bool v) { hangFacingFromInput = v; }
    bool get_hangSlideJumped() const { return hangSlideJumped; }
    bool get_actionHoldLatch() const { return actionHoldLatch; }
    bool get_diveRequested() const { return diveRequested; }
    void set_diveRequested(bool v) { diveRequested = v; }
    float get_ScaledContactPush() const { return ScaledContactPush; }
    void SetContactPushFactor(float x) { ScaledContactPush = ground_.contactPushScale * (1.0f + x); }
    float get_CapsuleHeight() const { return CapsuleHeight; }
    void set_CapsuleHeight(float h) { CapsuleHeight = h; }
    bool get_AIStateFlag() const { return aiStateFlag; }
    // Raised while the character's spirit anchor refuses spirits (its spirit anchor reads it).
    bool get_FlagR() const { return flagR; }
    void set_FlagR(bool on) { flagR = on; }

    // ==== the shared states' half of the class: alignment, landing, slides, the states' own
    // ==== fields, and the ledge and world operations they call (idle until those come) ====

    // The tuning fields of this half, declared for Reflect (CharacterAnimBaseLanding.cpp).
    void ReflectStateFields(Reflector& r);

    // ---- ground alignment: CharacterSlope holds its fields and steps; the operations forward ----
    CharacterSlope& Slope() { return slope_; }
    const CharacterSlope& Slope() const { return slope_; }
    // 0 keeps the body level on a slope, 1 tilts it fully along the ground.
    static constexpr engine::AnimatorParameterId kSlopeAlignParameter{"SlopeAlign"};
    // Overridable: every alignment and upright step goes through it (TurnToSide does not).
    virtual void SetRotation(const Quaternion& rotation);
    virtual float GetSlopeAlignWeight();
    void AlignToGround() { slope_.AlignToGround(); }
    void AlignToSurface(const Vector3& normal) { slope_.AlignToSurface(normal); }
    void RotateTowardsStep(bool fast = false) { slope_.RotateTowardsStep(fast); }
    void TurnToSide() { slope_.TurnToSide(); }
    bool get_GroundAlignEnabled() const { return slope_.GroundAlignEnabled; }
    bool get_IsRealigning() const { return slope_.IsRealigning; }
    void set_IsRealigning(bool v) { slope_.IsRealigning = v; }

    // ---- jumps, landings, slides and stepping (CharacterAnimBaseLanding.cpp) ----
    static constexpr engine::AnimatorParameterId kLateJumpParameter{"LateJump"};
    static constexpr engine::AnimatorParameterId kSlidingParameter{"Sliding"};
    // Sets the fall bool once; false in mode 1, in the air or when it is already set.
    virtual bool TrySetFallBool();
    // The late-jump window after walking off an edge.
    void StartLaunchWindow();
    void TryLateJump();
    bool IsLaunchWindowOpen() const { return launchResetTimer_.IsRunning(); }
    void ProbeGroundBelow();
    float FallDistance(float height) const { return ground_.lastContactHeight - height; }
    void SetSlideZone(const Ref<CharacterProbeTrigger>& zone) { slideDrive_.SetZone(zone); }
    Ref<CharacterProbeTrigger> get_SlideZone() const { return slideDrive_.SlideZone; }
    bool ShouldSlide() { return slideDrive_.ShouldSlide(); }
    void StartSlideTimer() { slideDrive_.StartTimer(); }
    void StopSlideTimer() { slideDrive_.StopTimer(); }
    bool IsSlideTimerRunning() const { return slideDrive_.IsTimerRunning(); }
    void SetSlideTargetSpeed(float speed) { slideDrive_.SetTargetSpeed(speed); }
    // Every frame in the sliding states: down the slide zone's slope at the accelerated speed.
    void UpdateSlide() { slideDrive_.UpdateSlide(); }
    float get_SlideSpeed() const { return slideDrive_.SlideSpeed; }
    void set_SlideSpeed(float speed) { slideDrive_.SlideSpeed = speed; }
    // One step backwards unless a wall is closer, then the ground snap.
    void StepBack();
    void SnapToGround();
    // The stay step of a pull zone: toward its target's x, less the more the character is steered.
    void PullTowardZonePoint(const Ref<MotorSettingTrigger>& zone) { ground_.PullTowardZonePoint(zone); }
    bool groundProbeEnabled = false;
    float groundProbeLength = 0.2f;
    float stepBackSpeed = 8.0f;
    void set_ProbeFlag(bool value) { slideDrive_.slideFlag = value; }
    // While set the interaction sensor and the slide zones treat the character as engaged.
    bool blocksInteraction = false;
    bool get_BlocksInteraction() const { return blocksInteraction; }
    // Hanging on or climbing a ledge.
    bool get_ClimbFlag() const { return isOnLedge; }

    // ---- what the character volumes hand over: stance, the zone float, the state factor ----
    // Asks the stance states to switch the character's stance.
    static constexpr engine::AnimatorParameterId kStanceSwitchParameter{"StanceSwitch"};
    // Written by a float curve volume (only while zoneFloatEnabled).
    static constexpr engine::AnimatorParameterId kZoneFloatParameter{"ZoneFloat"};
    int get_StanceValue() const { return StanceValue; }
    // While 1 the character stands in a stance volume.
    void set_InStanceVolume(int value) { InStanceVolume = value; }
    void set_StanceVolume(const Ref<Component>& volume) { StanceVolume = volume; }
    Ref<Component> get_StanceVolume() const { return StanceVolume; }
    void StartStanceExitBlend(const AnimationCurve& curve, float duration) {
        stanceExitCurve = curve;
        stanceExitDuration = duration;
        stanceExitTimer_.Start();
    }
    bool IsStanceExitBlendRunning() const { return stanceExitTimer_.IsRunning(); }
    void SetFloatCurveZone(const Ref<Component>& volume) { FloatCurveZone = volume; }
    Ref<Component> get_FloatCurveZone() const { return FloatCurveZone; }
    void set_FloatCurveScale(float scale) { FloatCurveScale = scale; }
    float get_StateFactor() const { return StateFactor; }
    // The focus point's position; zero without one.
    Vector3 GetFocusPointPosition() const { return lookPoint ? lookPoint->position() : Vector3::zero; }
    int StanceValue = 0;
    int InStanceVolume = 0;
    Ref<Component> StanceVolume;
    AnimationCurve stanceExitCurve;
    float stanceExitDuration = 0.0f;
    GameTimer stanceExitTimer_;
    bool zoneFloatEnabled = false;
    Ref<Component> FloatCurveZone;
    float FloatCurveScale = 1.0f;
    // Kept by the character states (1: their normal pace).
    float StateFactor = 1.0f;

    // ---- what the shared states keep here (the facing sync: CharacterAnimBaseAlignment.cpp) ----
    static constexpr engine::AnimatorParameterId kReachedParameter{"Reached"};
    static constexpr engine::AnimatorParameterId kHangingParameter{"Hanging"};
    static constexpr engine::AnimatorParameterId kClimbParameter{"Climb"};
    static constexpr engine::AnimatorParameterId kLedgeActionParameter{"LedgeAction"};
    static constexpr engine::AnimatorParameterId kPushParameter{"Push"};
    static constexpr engine::AnimatorParameterId kInputActionParameter{"InputAction"};
    // Raised while a slide zone that accepts the character holds it.
    static constexpr engine::AnimatorParameterId kSlidePermitParameter{"SlidePermit"};
    // Raised by a landing on a slide zone; the slide state lowers it.
    static constexpr engine::AnimatorParameterId kSlideStateParameter{"SlideState"};
    static constexpr engine::AnimatorParameterId kModeSwitchParameter{"ModeSwitch"};
    static constexpr engine::AnimatorParameterId kIdleResetParameter{"IdleReset"};
    static constexpr engine::AnimatorParameterId kFallWatchParameter{"FallWatch"};
    static constexpr engine::AnimatorParameterId kInWaterParameter{"InWater"};
    static constexpr engine::AnimatorParameterId kLedgeAheadParameter{"LedgeAhead"};
    static constexpr engine::AnimatorParameterId kContactPushParameter{"ContactPush"};
    static constexpr engine::AnimatorParameterId kWindResistParameter{"WindResist"};
    // The recover state's clip event: from then on the character turns with the input.
    static constexpr const char* kRecoverFacingEvent = "RecoverFacing";
    // Turns the body (not the flag) to match the facing while the look-at controller has a target.
    void SyncFacingWithTransform();
    // ScaledContactPush from the contact-push float.
    void UpdateContactPush() { SetContactPushFactor(GetFloat(kContactPushParameter)); }
    // The shared states' trace lines (kind 3).
    void TraceState(const std::string& text) const { TraceController(text); }
    void ClearMoveSmoothing() { MoveSmoothVelocity = 0.0f; }
    bool IsTurnTimerRunning() const { return turnTimer_.IsRunning(); }
    float airStuckTime = 5.0f;
    int airFlatContactLimit = 2;
    float pullUpWindow = 0.35f;
    float windResistFactor = 0.5f;
    bool inputActionEnabled = false;
    bool facingFromInputAllowed = false;
    bool ledgeReadyFlag = false;

    // ---- what the shared standing, hold, screen-edge and traversal states keep here ----
    // The hold states: holdOption lets a player-driven character let go once button 2 is no
    // longer held; holdMoveFlag and holdStillFlag record whether the hold began moving and has
    // come to rest since.
    bool get_HoldActive() const { return holdActive; }
    void set_HoldActive(bool v) { holdActive = v; }
    // A new moving hold has not come to rest yet.
    void ClearHoldValues() { holdStillFlag = false; }
    void ClearStatusReport() { statusReport = 0; }
    int get_StatusReport() const { return statusReport; }
    void set_StatusReport(int v) { statusReport = v; }
    bool get_SuspendFlag() const { return suspendFlag; }
    void set_SuspendFlag(bool v) { suspendFlag = v; }
    float get_StateValueA() const { return stateValueA; }
    void set_StateValueA(float v) { stateValueA = v; }
    bool get_StateFlagB() const { return stateFlagB; }
    void set_StateFlagB(bool v) { stateFlagB = v; }
    bool get_StateFlagA() const { return stateFlagA; }
    void set_StateFlagA(bool v) { stateFlagA = v; }
    // Set while the character stands in a flag volume: two shared states skip an input query.
    bool get_SuppressFlag() const { return suppressFlag; }
    void set_SuppressFlag(bool v) { suppressFlag = v; }
    void set_PlatformAttachDisabled(bool v) { ground_.SetPlatformAttachDisabled(v); }
    // ---- what the companion AIs ask of the controller ----
    // With the motor overridden: whether the character moves freely in x and y, and whether it
    // keeps its own vertical steering (none of either on the ground controllers).
    virtual bool IsFreeMoving() const { return false; }
    virtual bool HasVerticalControl() const { return false; }
    // The input-direction test: the horizontal command points a way (past the dead zone). It
    // refuses (false) while the character stands in a stance volume.
    bool HasInputDirection() const { return InStanceVolume != 1 && (InputX > kInputDeadZone || InputX < -kInputDeadZone); }
    // A move the other character leads this one through (the companion's paired wait reads
    // it; its mirror bool dropped with steering under way ends it).
    bool get_LinkedMoveFlag() const { return linkedMoveFlag; }
    void set_LinkedMoveFlag(bool v) { linkedMoveFlag = v; }
    // The meeting-point volume the character stands in (none outside one).
    Ref<CompanionPointTrigger> get_PointVolume() const { return pointVolume; }
    void set_PointVolume(const Ref<CompanionPointTrigger>& volume) { pointVolume = volume; }
    // The facing direction: along x by the facing flag.
    virtual Vector3 GetFacing() const { return Vector3(GetFacingSign(), 0.0f, 0.0f); }
    // The velocity tracker's velocity, zero without one.
    Vector3 GetBodyVelocity() const { return GetTrackedVelocity(); }
    // The free-movement query: the character moves on its own (nothing holds it).
    virtual bool IsLocomotionFree() { return !get_IsBusy(); }
    // An action integer plays.
    bool IsActionRunning() { return GetInteger(kActionParameter) > 0; }
    bool get_HasTargetPoint() const { return hasTargetPoint; }
    void set_HasTargetPoint(bool v) { hasTargetPoint = v; }
    bool get_IsParameterDriven() const { return isParameterDriven; }
    void set_IsParameterDriven(bool v) { isParameterDriven = v; }
    bool get_HurryBlocked() const { return hurryBlocked; }
    void set_HurryBlocked(bool v) { hurryBlocked = v; }
    bool hasTargetPoint = false;
    bool isParameterDriven = false;
    bool hurryBlocked = false;
    bool get_ScreenEdgeLock() const { return screenEdgeLock; }
    void set_ScreenEdgeLock(bool v) { screenEdgeLock = v; }
    // The input angle the turning works from, about the axis (the traversal states set it;
    // the largest float means none).
    void ComputeInputAngle(const Vector3& axis, float angle) {
        inputAngleAxis = axis;
        inputAngle = angle;
    }
    float get_InputAngle() const { return inputAngle; }
    // The segment the character steps onto next.
    using TraversalLink = CharacterTraversal::TraversalLink;
    const TraversalLink& get_NextTraversal() const { return traversal_.nextTraversal; }
    void set_NextTraversal(const Ref<TraversalSegment>& segment) { traversal_.nextTraversal.Segment = segment; }
    // The per-frame step of the states that move onto the next segment (nothing here).
    virtual void StepHook() {}
    bool holdOption = false;
    bool holdActive = false;
    bool holdMoveFlag = false;
    bool holdStillFlag = false;
    int statusReport = 0;
    bool suspendFlag = false;
    float stateValueA = 0.0f;
    bool stateFlagB = false;
    bool stateFlagA = false;
    bool suppressFlag = false;
    bool linkedMoveFlag = false;
    Ref<CompanionPointTrigger> pointVolume;
    bool screenEdgeLock = false;
    Vector3 inputAngleAxis;
    float inputAngle = 0.0f;
    // ---- ledge hang and climb (the ledges part, CharacterLedges) ----
    static constexpr engine::AnimatorParameterId kHangVariantParameter{"HangVariant"};
    static constexpr engine::AnimatorParameterId kReachParameter{"Reach"};
    static constexpr engine::AnimatorParameterId kArrivedParameter{"Arrived"};
    static constexpr engine::AnimatorParameterId kClimbUpParameter{"ClimbUp"};
    static constexpr engine::AnimatorParameterId kWindDropParameter{"WindDrop"};
    static constexpr engine::AnimatorParameterId kWindDropBParameter{"WindDropB"};
    static constexpr engine::AnimatorParameterId kUnderWaterReleaseParameter{"UnderWaterRelease"};
    CharacterLedges& Ledges() { return ledges_; }
    const CharacterLedges& Ledges() const { return ledges_; }
    // The ledge trigger's report on enter and every stay, with its facing filter's answer.
    void OnLedgeTrigger(const Ref<LedgeTrigger>& ledge, bool accepted) { ledges_.Report(ledge, accepted); }
    // The two paths of the report: characters the ledge's filter accepts grab it, the others
    // climb it.
    void TryGrabLedge(const Ref<LedgeTrigger>& ledge) { ledges_.TryGrabLedge(ledge); }
    void HandleClimbLedge(const Ref<LedgeTrigger>& ledge) { ledges_.HandleClimbLedge(ledge); }
    virtual bool CanBeginLedgeAction(bool /*ignoreBelow*/) { return false; }
    virtual void BeginLedgeAction(const Ref<LedgeTrigger>& /*ledge*/) {}
    // A new hang is refused while the regrab cooldown runs; a release always applies.
    virtual void SetLedgeHang(const Ref<LedgeTrigger>& ledge, bool hang, bool variant, bool takePoint) {
        ledges_.SetLedgeHang(ledge, hang, variant, takePoint);
    }
    virtual bool CanGrabLedge() { return ledges_.CanGrabLedge(); }
    virtual float GetHangMoveSpeed() { return ledges_.hangMoveSpeed; }
    virtual Vector3 GetGrabPointPosition() { return ledges_.GetGrabPointPosition(); }
    virtual void LeaveLedge(const Ref<LedgeTrigger>& ledge) { ledges_.LeaveLedge(ledge); }
    // SetLedgeHang (no ledge, not hanging, no variant, take point) and no probe below the hands.
    void ReleaseLedgeHang() { ledges_.ReleaseLedgeHang(); }
    void StartLedgeClimb(const Ref<LedgeTrigger>& ledge) { ledges_.StartLedgeClimb(ledge); }
    bool IsInLedgeState() { return IsInLocomotionState() || ledgeReadyFlag || IsInClimbReadyState(); }
    bool CanCatchLedge() { return ledges_.CanCatchLedge(); }
    bool CanStepUpToLedge() { return ledges_.CanStepUpToLedge(); }
    bool CanClimbOverLedge() { return ledges_.CanClimbOverLedge(); }
    bool CanPullUpOnLedge() { return ledges_.CanPullUpOnLedge(); }
    bool IsLedgeReachable(bool ignoreBelow) { return ledges_.IsLedgeReachable(ignoreBelow); }
    bool IsLedgeUnderWater() { return ledges_.IsLedgeUnderWater(); }
    void EndHang() { ledges_.EndHang(); }
    void ResetActions() { ledges_.ResetActions(); }
    void SetLedgeActionBool() { SetBool(kLedgeActionParameter, true); }
    void StartHangMove() { ledges_.StartHangMove(); }
    void UpdateHangMove() { ledges_.UpdateHangMove(); }
    void FollowHangPoint() { ledges_.FollowHangPoint(); }
    void SlideHangToPoint() { ledges_.SlideHangToPoint(); }
    // The hang point in use: HangPoint, else the current ledge's grab point, else the last one.
    Ref<Transform> ChooseHangPoint() const { return ledges_.ChooseHangPoint(); }
    // The hands toward the hang point by a lerp at the rate; probe: lifted onto ground below.
    void MoveHandsToHangPoint(bool probe, float rate) { ledges_.MoveHandsToHangPoint(probe, rate); }
    void CheckReach() { ledges_.CheckReach(); }
    void FaceLedge() { ledges_.FaceLedge(); }
    void LinkToLedgeBody() { ledges_.LinkToLedgeBody(); }
    void StopWhenMovingAway() { ledges_.StopWhenMovingAway(); }
    void SetHangPoint(const Ref<Transform>& point) { ledges_.SetHangPoint(point); }
    void UpdateLedgeAhead() { ledges_.UpdateLedgeAhead(); }
    void StopAtEdge() { ledges_.StopAtEdge(); }
    // After a wall-behind contact: a strong wind from the front lets a character just below a
    // ledge's grab point drop back over it.
    void WindDropCheck() { ledges_.WindDropCheck(); }
    void WindPushBack() { ledges_.WindPushBack(); }
    void SuppressOverlapRevert() { ledges_.SuppressOverlapRevert(); }
    bool IsOverlapRevertSuppressed() const { return motorFlagTimer_.IsRunning(); }
    // The character's grab point less its position (z: the character's z).
    Vector3 GetGrabOffset() { return ledges_.GetGrabOffset(); }
    Vector3 OffsetToLedge(const Ref<LedgeTrigger>& ledge) { return ledges_.OffsetToLedge(ledge); }
    void StartDropTimer() { ledges_.StartDropTimer(); }
    bool IsHangMoveRunning() const { return ledges_.IsHangMoveRunning(); }
    bool jumpGrabOption = false;
    // Tuning of the shared ledge, wind and water states.
    float hangVariantMoveScale = 0.25f;
    float climbUpDelay = 0.4f;
    float dropSpeedScale = 2.0f;
    float hangTurnFraction = 0.5f;
    bool hangStopsSlide = false;
    float surfaceUprightScale = 5.0f;
    float surfaceExitUprightScale = 100.0f;
    float jumpOutUprightScale = 1.5f;
    float climbOutInputMin = 0.8f;
    float climbOutMaxAngle = 20.0f;

    // ---- swimming (the water part, CharacterWater) ----
    static constexpr engine::AnimatorParameterId kSwimTurnParameter{"SwimTurn"};
    static constexpr engine::AnimatorParameterId kSwimDirectionParameter{"SwimDirection"};
    static constexpr engine::AnimatorParameterId kSwimSpeedParameter{"SwimSpeed"};
    static constexpr engine::AnimatorParameterId kJumpOutParameter{"JumpOut"};
    static constexpr engine::AnimatorParameterId kClimbOutParameter{"ClimbOut"};
    // The drowning damage carries the dive bool's name.
    static constexpr const char* kDrowningDamageName = kDiveParameter;
    static constexpr int kDrowningDamageType = 6;
    CharacterWater& Water() { return water_; }
    const CharacterWater& Water() const { return water_; }
    void SetInWater(bool entering, bool toggleRenderers, float surfaceHeight) {
        water_.SetInWater(entering, toggleRenderers, surfaceHeight);
    }
    void SetSurfaceHeight(float height) { water_.SetSurfaceHeight(height); }
    float get_WaterSurfaceHeight() const { return water_.waterSurfaceHeight; }
    bool get_IsInWater() const { return water_.IsInWater(); }
    virtual Vector3 GetSwimAxis() { return transform()->up(); }
    virtual Vector3 GetUprightAxis() { return Vector3::up; }
    virtual Vector3 GetSwimNormal() { return transform()->forward(); }
    virtual Vector3 AngleToSwimEuler(float angle, float x, float y) { return water_.AngleToSwimEuler(angle, x, y); }
    virtual void OnSwimStep() {}
    virtual void OnSwimStepAlt() {}
    virtual float GetSwimSpeed() { return water_.swimBaseSpeed; }
    virtual void OnSwimDirectionChanged() {}
    // A secondary water volume hands over its surface height.
    virtual void OnSecondaryWater(float /*surfaceHeight*/) {}
    virtual void UpdateSwimMotion(float speed) { water_.UpdateSwimMotion(speed); }
    virtual void TryJumpFromWater() { water_.TryJumpFromWater(); }
    void FloatAtSurface(bool drift) { water_.FloatAtSurface(drift); }
    float GetFloatPointOffset() { return water_.GetFloatPointOffset(); }
    void StartSurfaceDip() { water_.StartSurfaceDip(); }
    void UpdateSurfaceDip() { water_.UpdateSurfaceDip(); }
    void EndSurfaceDip() { water_.EndSurfaceDip(); }
    void Dive(float surfaceHeight) { water_.Dive(surfaceHeight); }
    void UpdateBreath() { water_.UpdateBreath(); }
    void StopHoldBreath() { water_.StopHoldBreath(); }
    bool IsHoldingBreath() const { return water_.IsHoldingBreath(); }
    void ToggleWetRenderers(bool force) { water_.ToggleWetRenderers(force); }
    void EnterSwimPose() { water_.EnterSwimPose(); }
    void BeginSwimming() { water_.BeginSwimming(); }
    void LatchSwimInput() { water_.LatchSwimInput(); }
    void SwimSteer(bool fast) { water_.SwimSteer(fast); }
    float SwimTurnToward(float x, float y, float extra, float rate) { return water_.SwimTurnToward(x, y, extra, rate); }
    float SwimTurnUpright(bool flag, float scale) { return water_.SwimTurnUpright(flag, scale); }
    float SwimRotate(bool flag, bool flag2, const Vector3& euler, const Vector3& direction, float rate) {
        return water_.SwimRotate(flag, flag2, euler, direction, rate);
    }
    void SwimWallCheck(float& x, float& y) { water_.SwimWallCheck(x, y); }
    bool DeflectAlongWall(float& x, float& y, const Vector3& normal) { return water_.DeflectAlongWall(x, y, normal); }
    Vector3 ClampToScreenEdges(Vector3 direction) const { return water_.ClampToScreenEdges(direction); }
    void ResetSwimSpeed() { water_.ResetSwimSpeed(); }
    void UpdateSwimDirectionFloat() { water_.UpdateSwimDirectionFloat(); }
    void UpdateSwimInputFloat() { water_.UpdateSwimInputFloat(); }
    void SetSwimAnimBool(bool value) { SetBool(kSwimPoseParameter, value); }
    // The tuning fields of the ledges and the swimming, declared for Reflect.
    void ReflectLedgeAndSwimFields(Reflector& r);

    // ==== end of the shared states' half ====

    // ---- serialised tuning values (defaults of the constructor) ----
    // Input shaping and facing.
    float turnLockDuration = 0.0f;
    // Ground drive.
    bool writeInputYFloats = true;
    float fidgetMinInterval = 0.5f;
    float fidgetMaxInterval = 2.5f;
    float fidgetHoldTime = 0.5f;
    float fidgetSmoothTime = 0.75f;
    float fidgetBackThreshold = -0.75f;
    float speedCurveThreshold = 0.85f;
    float speedCurveDuration = 1.5f;
    AnimationCurve speedCurve;
    float layerBlendDuration = 0.5f;
    float actionBoolDuration = 3.0f;
    float pulseDelay = 2.0f;
    float pulseHold = 2.0f;
    // Jump and air.
    bool counterPlatformSpeed = false;
    float hangBackJumpScale = 2.25f;
    float jumpHeight = 0.3f;
    float airSpeed = 3.5f;
    float jumpForwardScale = 0.8f;
    float jumpBackwardScale = 0.8f;
    float jumpHoldMax = 0.2f;
    float jumpReleaseGravityScale = 3.5f;
    float airSpeedSmoothTime = 0.3f;
    float apexMargin = 0.1f;
    float airMinSpeed = 0.25f;
    AnimationCurve airCurveBackward;
    AnimationCurve airCurveForward;
    AnimationCurve airCurveBlend;
    float windAirFactor = 1.0f;
    float fallAnimDrop = 7.0f;
    float fallGapDistance = 1.0f;
    bool jumpFlag = false;
    bool jumpOption = false;
    // The late-jump window and the motor-flag reset.
    bool launchResetEnabled = false;
    float launchResetDelay = 0.25f;
    float motorFlagResetDelay = 0.4f;
    bool flagR = false;
    // Stepping.
    float StepSpeedSetting = 1.0f;
    // Replacement body.
    Ref<GameObject> replacementPrefab;
    // The transform whose position the AIs steer toward.
    Ref<Transform> aiTarget;

    // ---- run-time state (public: the states, the subclasses and other components use it) ----
    // Speed requests: -1 none.
    float speedOverride = -1.0f;
    float secondarySpeedOverride = -1.0f;
    Vector3 externalOffset;
    // Input shaping.
    AnimationCurve inputRampCurve;
    float inputRampDuration = 0.0f;
    float approachTime = 0.0f;
    // Ground drive.
    bool locomotionSuspended = false;
    bool inputLocked = false;
    // Set when a wall contact stops the character; the drive and the wind push clear it.
    bool hitWall = false;
    bool WindDropFlag = false;
    float balanceIntervalA = 0.0f;
    float balanceIntervalB = 0.0f;
    bool balancePhase = false;
    bool speedCurveTrigger = false;
    bool layerBlendUp = true;
    // Jump and air.
    float horizontalSpeed = 0.0f;
    float targetAirSpeedX = 0.0f;
    float launchSpeedX = 0.0f;
    float platformSpeedX = 0.0f;
    float airSpeedSmoothVelocity = 0.0f;
    float normalizedMoveSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    float jumpApexTime = 0.0f;
    float topHeight = 0.0f;
    float cachedHeightY2 = 0.0f;
    Vector3 jumpStartPosition;
    float fixedJumpSpeedX = -1.0f;
    float launchSpeedOverride = -1.0f;
    bool jumpHoldReachedMax = false;
    bool jumpHoldMaxReached = false;
    bool jumpStartPending = false;
    bool pastApex = false;
    bool airControlDisabled = false;
    bool isSliding = false;
    bool fallCheckEnabled = true;
    bool fallDirect = false;
    // ---- what the girl's states set and read of the base (least forms) ----
    // The character trigger she stands in (its target and flag), the ground-tilt flag, the
    // movement mode, the start lock (1: the start check refuses), the state variant (written to
    // the animator float "Variant"), the hand-target flag, wind immunity, the hold option, the
    // landing's speed-up per frame of a held jump and the extended motion's curve events.
    Ref<CharacterTrigger> currentTrigger;
    bool groundTilted = false;
    int moveMode = 0;
    int startLock = 0;
    float stateVariant = 0.0f;
    bool handTargetActive = false;
    bool windImmune = false;
    bool holdEnabled = false;
    float landingSpeedUp = 0.15f;
    bool extendedMotion = false;
    float hardLandingHeight = 1.5f;
    void SetStateVariant(float value) {
        stateVariant = value;
        SetFloat("Variant", value);
    }
    // The fall's top, and the drop beyond which a landing is hard.
    float get_FallStartHeight() const { return topHeight; }
    float get_HardLandingHeight() const { return hardLandingHeight; }
    bool IsInteractionBlocked() const { return !InteractionAllowed; }
    // Mode flags.
    bool IsMotorOverridden = false;
    bool IsBusy = false;
    bool reactionLock = false;
    bool externalBusy = false;
    bool InteractionAllowed = false;
    bool interactionLock = false;
    bool HandsEngaged = false;
    bool verticalInputIgnored = false;
    bool button2Flag = true;
    bool button3Flag = true;
    bool inFlagZone = false;
    bool hangFlag = false;
    bool justSpawned = false;
    bool subclassFlag = false;
    bool airborneFlag = false;
    bool groundBelowFlag = false;
    bool slideEntryFlag = false;
    bool climbBlocked = false;
    bool isOnLedge = false;
    bool FastHangFollow = false;
    bool hangLock = false;
    bool hangBlocked = false;
    bool ledgeCatchBlocked = false;
    bool inStayZone = false;
    bool ledgesEnabled = false;
    bool AiActionBlocked = false;
    bool ClimbFinished = false;
    bool PointFilterFlag = false;
    bool SpiritOwnerState = false;
    bool RuleGateFlag = false;
    // Flags of the shared states (they set and read them).
    bool hangTurnActive = false;
    bool launchStateActive = false;
    bool hangFacingFromInput = false;
    bool hangSlideJumped = false;
    bool actionHoldLatch = false;
    bool diveRequested = false;
    int CharacterMode = 0;
    bool flagM = false;
    bool flagN = false;
    Ref<GameObject> linkedObject;
    Ref<Transform> snapMoveTarget;
    float snapMoveSpeed = 1.0f;
    Vector3 snapMoveStart;
    float snapMoveDuration = 0.0f;
    Ref<GameObject> stayObject;
    Ref<TriggerBase> DriveZone;
    Ref<TriggerBase> LinkedZone;
    Ref<CharacterFlagZoneTrigger> CurrentFlagZone;
    bool flagZoneResponse = true;
    // The guide volume the character is in.
    Ref<CharacterGuideTrigger> currentGuide;
    // Replacement body.
    Ref<GameObject> ReplacementBody;
    // The object the character pushes, its last position, the displacement collected since the
    // last frame and whether one is pending.
    Ref<GameObject> carriedObject;
    Vector3 carriedLastPosition;
    Vector3 carriedDisplacement;
    bool carriedPending = false;
    // Half turn.
    Vector3 rotatePivot;
    Ref<Transform> pivotParent;
    Vector3 pivotParentStart;
    Vector3 rotateAxis;
    float rotatedDegrees = 0.0f;
    bool rotateAroundPivot = false;
    bool useCurrentStateLength = false;
    // Actions and interaction.
    std::array<bool, kOfferedActionCount> offeredActions{};
    bool queuedJump = false;
    bool queuedInteractPress = false;
    bool queuedInteractRelease = false;
    bool queuedJumpRelease = false;
    float interactionAmount = 0.0f;
    bool isHoldingObject = false;
    Ref<GameObject> heldObject;
    bool aiStateFlag = false;
    float replacementVelocityScale = 1.0f;
    float ScaledContactPush = 1.0f;
    float CapsuleHeight = 0.0f;

    // ---- movement tracing and debug drawing (CharacterAnimBaseTracing.cpp,
    // CharacterAnimBaseDebugDraw.cpp). Tracing is on per character or by the trace console
    // variable; records also need traceSamples or the samples variable. ----
    static constexpr engine::AnimatorParameterId kWallCastParameter{"WallCast"};
    void ReflectTracing(Reflector& r);
    bool IsTraceOn() const;
    bool IsSampleTraceOn() const;
    // A new line (and record), at each launch.
    void UpdateTrajectoryDebug();
    // The current line (and record) freeze, at each landing.
    void FinishTrajectory();
    // Expired lines go; the renderer goes with the last.
    void UpdateTraceQueues();
    // One air step: the position joins the current line (and record).
    void TraceAirStep();
    void TraceJumpHoldEnded(float heldFor);
    void FreezeMovementRecord();
    // The current movement record's mark (the climb and the rope clear it as they begin).
    void MarkTrajectoryEvent(bool on);
    virtual Color GetDebugColor() { return Color::white; }
    void DrawEdgeBlockGizmos();
    void OnDrawGizmos() override;
    // The screen-edge blocks, while the debug-drawing variable is above 0.
    void OnGUI() override;
    bool traceEnabled = false;
    bool traceSamples = false;
    Color trajectoryColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    int maxTrajectoryRecords = 3;
    float trajectoryLineLifetime = 15.0f;
    std::deque<std::shared_ptr<TrajectoryDebugLine>> traceLines;
    std::deque<std::shared_ptr<MovementSampleRecord>> traceRecords;
    std::shared_ptr<TrajectoryDebugLine> currentLine;
    std::shared_ptr<MovementSampleRecord> currentRecord;

    // ---- the eleven character events (RaiseCharacterEvent: nothing is made without a subscriber) ----
    // The girl's and the fox's own offered action was taken (true) or its control released.
    CharacterAnimHandler01 OfferedActionChanged;
    // The hanging and climbing states (kind 0).
    CharacterAnimHandler02 LedgeEvent;
    CharacterAnimHandler03 ReplacementBodySpawned;
    // SetHoldingObject: (no target, a held object is set, holding).
    CharacterAnimHandler04 HoldingChanged;
    // SetAction: (no target, on).
    CharacterAnimHandler05 ActionChanged;
    CharacterAnimHandler06 WaterChanged;
    // Attaching to a platform and DetachFromPlatform: (the character's transform, attached).
    CharacterAnimHandler07 PlatformChanged;
    // The wind-brace states of a player-controlled girl or fox.
    CharacterAnimHandler08 WindBraceChanged;
    // The rule layer switched off while a rule action played.
    CharacterAnimHandler09 ActionLayerInterrupted;
    CharacterAnimHandler10 WindStaggerChanged;
    // The climb state begins on a current ledge (kind 4).
    CharacterAnimHandler11 LedgeClimbStarted;

    // ---- switches that level scripts set for scripted scenes ----
    // The scripted action: its number (1 and up; 0 none) and the bool that ends it early.
    static constexpr engine::AnimatorParameterId kActionIndexParameter{"ActionIndex"};
    static constexpr engine::AnimatorParameterId kActionExitParameter{"ActionExit"};
    // While set, the companions hold back the moves that read it.
    bool get_AttentionHold() const { return attentionHold; }
    void set_AttentionHold(bool value) { attentionHold = value; }
    // A turn asked for by a script: the turn bool is not to be cleared by an AI's reset until
    // ResetActionState.
    bool get_ScriptedTurnPending() const { return scriptedTurnPending; }
    void set_ScriptedTurnPending(bool value) { scriptedTurnPending = value; }
    // Taken by a controller with a motion curve the next time the character moves fast enough.
    bool get_MotionCurvePending() const { return motionCurvePending; }
    void set_MotionCurvePending(bool value) { motionCurvePending = value; }
    // Where a humanoid looks when it looks at this character (unset: nowhere).
    Ref<Transform> lookPoint;
    bool attentionHold = false;
    bool scriptedTurnPending = false;
    bool motionCurvePending = false;

protected:
    // Collaborators looked up on awake.
    Ref<VelocityTracker> velocityTracker;
    Ref<CharacterMotor> motor;
    Ref<Component> auxiliaryComponent;
    Ref<InteractableSensor> interactionSensor;
    Ref<CharacterRuleScheduler> ruleScheduler;
    Ref<PlayerHealth> health;

    // The motor, or the start-up fault of a character that has none.
    CharacterMotor& Motor() const;
    // Bus event 39's screen-edge arguments (the girl's and the fox's bus handlers pass them on).
    void TakeScreenEdgeEvent(GameEventId id, GameEventArgs* args);

    // Steps 10 and 11 of UpdateAnimation (step 9, a platform in water, is the ground's): the
    // carried object, the traversal bools.
    void ApplyCarriedDisplacement();
    void UpdateTraversalBools() { traversal_.UpdateBools(); }
    // The air control's share of the wind.
    float GetWindAirSpeed() { return wind_.GetWindAirSpeed(); }

private:
    bool IsCurrent(BaseState::Index state) const { return GetCurrentStateHash() == StateHash(state); }
    // The segment that the arguments of bus events 59 and 60 carry.
    static Ref<TraversalSegment> SegmentOf(GameEventArgs* args);
    void ConnectHealth();
    void DisconnectHealth();
    void ApplyInputRamp();
    void TraceController(const std::string& text) const;
    void RaiseDirectionEvent(bool horizontal, bool positive);

    CharacterLedges ledges_{*this};
    CharacterWater water_{*this};
    GameTimer rampTimer_;
    GameTimer approachTimer_;
    GameTimer turnLockTimer_;
    GameTimer turnTimer_;
    float turnTimerDuration_ = 0.0f;
    GameTimer balanceTimer_;
    float balanceSmoothVelocity_ = 0.0f;
    GameTimer speedCurveTimer_;
    GameTimer layerBlendTimer_;
    GameTimer actionTimer_;
    GameTimer pulseTimer_;
    GameTimer jumpHoldTimer_;
    GameTimer launchResetTimer_;
    GameTimer motorFlagTimer_;
    GameTimer hangTimer_;
    GameTimer stateTimer_;
    GameTimer snapMoveTimer_;
    std::unique_ptr<ConsoleVariable> traceLinesConsole_;
    std::unique_ptr<ConsoleVariable> traceSamplesConsole_;
    std::unique_ptr<ConsoleVariable> button2Console_;
    std::unique_ptr<ConsoleVariable> debugDrawConsole_;
    // The bus listener: it checks that this component is alive before calling it (a
    // dispatch's snapshot may outlive it).
    EventSubscription busEvents_;
    // The mechanisms the controller owns (they keep a reference to it).
    friend class CharacterScreenEdges;
    friend class CharacterSlideDrive;
    friend class CharacterSlope;
    CharacterWind wind_{*this};
    CharacterGround ground_{*this};
    CharacterScreenEdges screenEdges_{*this};
    CharacterSlope slope_{*this};
    CharacterSlideDrive slideDrive_{*this};
    CharacterTraversal traversal_{*this};
};

}  // namespace game
