/*
 * Connects game code to one object's Animator: it copies layer 0's state records, ticks the state
 * objects, watches curves and writes locomotion and facing back as parameters. Start builds one
 * map per layer. After that, a frame runs Update to refresh the records, UpdateAnimation to tick
 * the maps and then the curve watchers, and PushLocomotion to write the results. Parameter access
 * goes through EnsureAnimator; without an animator the setters throw, while the getters return
 * false or zero. Handlers and hooks may destroy the component in the middle of a call, so the
 * loops that run them hold a Ref to it and return once that Ref tests false.
 */
#include "game/characters/animation/BasicAnimation.h"

#include <cmath>

#include "engine/object/Exception.h"
#include "engine/object/Transform.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/characters/animation/AnimatorParameterWatcher.h"
#include "game/core/SetupFault.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

// Constructor and destructor are defined here because the header only forward-declares
// IPlayableCharacter and AnimatorParameterWatcher; the unique_ptr members need the complete types
// to delete them.
BasicAnimation::BasicAnimation() = default;
BasicAnimation::~BasicAnimation() = default;

void BasicAnimation::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("UseLayerMaps", UseLayerMaps);
    r.Field("WriteNormalizedTime", WriteNormalizedTime);
    r.Field("MoveSmoothTime", MoveSmoothTime);
    r.Field("FacingLeft", FacingLeft);
    // Registered as a method so that animation clips can reach it by name.
    r.Method("RaiseEvent", &BasicAnimation::RaiseEvent);
}

// ---- engine messages ---------------------------------------------------------------------

void BasicAnimation::Awake() {
    // A failed lookup here sets AnimatorMissing, so an Animator added to the object later is not
    // picked up.
    EnsureAnimator();
    lookAt_ = GetComponent<PathConstraint>();
}

void BasicAnimation::OnEnable() {
    // The engine puts layer weights back to their defaults when an animator is re-enabled.
    if (!EnsureAnimator()) return;
    // Starts at 1 because layer 0 is the base layer. The targets stored by SetLayerWeightTarget
    // are not consulted, so each upper layer comes back at full weight.
    for (int i = 1; i < animator_->layerCount(); ++i) animator_->SetLayerWeight(i, 1.0f);
}

void BasicAnimation::Start() {
    LayerWeightTargets.clear();
    if (EnsureAnimator()) {
        Ref<GameObject> self = gameObject();
        const int count = animator_->layerCount();
        for (int i = 0; i < count; ++i) {
            if (i >= 1) SetLayerWeight(i, 1.0f);
            // One entry is pushed per layer in layer order, here and in LayerMaps, so the layer
            // number is the index into both lists. -1 means no target.
            LayerWeightTargets.push_back(-1.0f);
            if (UseLayerMaps) LayerMaps.push_back(std::make_unique<AnimatorLayerStateMap>(self, i));
        }
        if (UseLayerMaps) {
            // BuildStates and the StateChanged handlers run code that may destroy this component.
            // Without the two checks, the lines below would write to members of a dead object.
            Ref<BasicAnimation> alive(this);
            BuildStates();
            if (!alive) return;
            PublishStartState();
            if (!alive) return;
        }
    }
    CurveWatchers.clear();
    curveWatchersMade_ = true;
    AnimatorSpeedOverride = 1.0f;
}

// Tells subscribers which state layer 0 starts in. It uses animator_ unchecked, so call it only
// after EnsureAnimator has succeeded, as Start does.
void BasicAnimation::PublishStartState() {
    if (!StateChanged.IsSet()) return;
    AnimStateChangeEventArgs args{animator_->GetCurrentAnimatorStateInfo(0).nameHash, 0, 0};
    StateChanged(this, &args);
}

void BasicAnimation::Update() {
    if (!EnsureAnimator()) return;
    CurrentStateInfo = animator_->GetCurrentAnimatorStateInfo(0);
    NextStateInfo = animator_->GetNextAnimatorStateInfo(0);
    // Must follow the refresh of CurrentStateInfo, which GetNormalizedTimeLoop reads; placed
    // earlier, it would write the previous frame's time.
    if (WriteNormalizedTime) animator_->SetFloat(kNormalizedTimeParameter, GetNormalizedTimeLoop());
}

void BasicAnimation::UpdateAnimation() {
    if (!EnsureAnimator()) return;
    Ref<BasicAnimation> alive(this);
    if (UseLayerMaps) {
        // Maps go before the curve watchers, so the state hooks of this frame's transitions have
        // run by the time a curve event reaches the states.
        TickLayerMaps();
        if (!alive) return;
    }
    // By index: a curve event's handlers may add watchers, or destroy this component.
    for (size_t i = 0; i < CurveWatchers.size(); ++i) {
        // The size is read again on each pass, so a watcher added by a handler is updated in this
        // same frame. The list holds pointers, so growing it does not move the watcher that is
        // running.
        CurveWatchers[i]->Update();
        if (!alive) return;
    }
}

void BasicAnimation::PushLocomotion() {
    if (!EnsureAnimator()) return;
    // Until this call, a difference between the two flags shows that the facing changed since the
    // last push, and LastPosition still holds the position of that push. Code that compares them
    // has to run earlier in the frame.
    PreviousFacingLeft = FacingLeft;
    LastPosition = transform()->position();
    // A MoveValue of -0.6 is written as Move -0.6 and MoveMagnitude 0.6.
    MoveMagnitude = std::fabs(MoveValue);
    animator_->SetFloat(kMoveParameter, MoveValue);
    animator_->SetFloat(kMoveMagnitudeParameter, MoveMagnitude);
    animator_->SetBool(kFacingRightParameter, FacingLeft == 0);
}

void BasicAnimation::LateUpdate() {
    if (UseLayerMaps) LateTickLayerMaps();
}

// The previous source is destroyed here, so a pointer taken earlier from get_InputProvider must
// not be used afterwards.
void BasicAnimation::SetInputProvider(std::unique_ptr<IPlayableCharacter> source) { InputProvider = std::move(source); }

// Raises an event when an axis leaves its dead zone, not while it stays outside. Horizontally,
// 0.05 to 0.3 raises one and 0.3 to 0.6 none; a jump from 0.3 to -0.3 between two calls raises
// none either, since the old value was already outside 0.1.
void BasicAnimation::UpdateInputDirection() {
    IPlayableCharacter* source = InputProvider.get();
    if (!source) return;
    const float previousX = InputX;
    const float previousY = InputY;
    InputX = source->GetMoveX();
    InputY = source->GetMoveY();
    // The axes are stored before this return, so a stick pushed while events are suppressed counts
    // as already outside and raises no late event when suppression ends.
    if (source->SuppressesDirectionEvents()) return;
    Ref<BasicAnimation> alive(this);
    if (std::fabs(previousX) <= kHorizontalDeadZone && std::fabs(InputX) > kHorizontalDeadZone &&
        InputDirectionChanged.IsSet()) {
        InputDirectionEventArgs args{true, InputX > 0.0f};
        InputDirectionChanged(this, &args);
        // A handler may have destroyed the component, and the vertical test below reads its
        // members.
        if (!alive) return;
    }
    if (std::fabs(previousY) <= kVerticalDeadZone && std::fabs(InputY) > kVerticalDeadZone &&
        InputDirectionChanged.IsSet()) {
        InputDirectionEventArgs args{false, InputY > 0.0f};
        InputDirectionChanged(this, &args);
    }
}

// Subscribers hear the event first, then the maps in layer order. Curve watchers come in through
// here too, with the parameter name as the event name.
void BasicAnimation::RaiseEvent(const std::string& name) {
    Ref<BasicAnimation> alive(this);
    if (AnimationEvent.IsSet()) {
        BasicAnimationEventArgs args{name};
        AnimationEvent(this, &args);
        if (!alive) return;
    }
    // By index: a state's hook may destroy this component and its maps.
    for (size_t i = 0; i < LayerMaps.size(); ++i) {
        LayerMaps[i]->ForwardAnimationEvent(name);
        if (!alive) return;
    }
}

void BasicAnimation::DebugInfo(DebugWatchFields& panel) {
    if (!EnsureAnimator()) return;
    // The map list is empty before Start and when UseLayerMaps is off; the State and Next lines
    // are then left out.
    const bool hasMaps = !LayerMaps.empty();
    if (hasMaps) panel.AddStringColored("State", LayerMaps[0]->GetCurrentStateName(), false, Color::cyan);
    panel.AddFloat("Time", GetNormalizedTimeLoop(), 3);
    if (hasMaps) panel.AddString("Next", LayerMaps[0]->GetNextStateName());
    panel.AddBool("Root motion", animator_->applyRootMotion());
    panel.AddString("Facing", IsFacingRight() ? "right" : "left");
    panel.AddFloat("Move", MoveMagnitude, 3);
    panel.AddFloat("Input Y", InputY, 3);
}

// ---- animator access ---------------------------------------------------------------------

bool BasicAnimation::EnsureAnimator() {
    // Only a failed lookup sets AnimatorMissing. If an Animator was found and later destroyed, the
    // Ref tests false and one more lookup is made.
    if (!AnimatorMissing && !animator_) {
        animator_ = GetComponent<engine::Animator>();
        if (!animator_) AnimatorMissing = true;
    }
    return bool(animator_);
}

void BasicAnimation::NoAnimator() const {
    throw NullReferenceException("BasicAnimation on '" + gameObject()->name() + "' has no Animator");
}

void BasicAnimation::SetBool(const std::string& name, bool value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetBool(name, value);
}
void BasicAnimation::SetBool(engine::AnimatorParameterId parameter, bool value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetBool(parameter, value);
}

void BasicAnimation::SetFloat(const std::string& name, float value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetFloat(name, value);
}
void BasicAnimation::SetFloat(engine::AnimatorParameterId parameter, float value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetFloat(parameter, value);
}

void BasicAnimation::SetInteger(const std::string& name, int value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetInteger(name, value);
}
void BasicAnimation::SetInteger(engine::AnimatorParameterId parameter, int value) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetInteger(parameter, value);
}

void BasicAnimation::SetTrigger(const std::string& name) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetTrigger(name);
}
void BasicAnimation::SetTrigger(engine::AnimatorParameterId parameter) {
    if (!EnsureAnimator()) NoAnimator();
    animator_->SetTrigger(parameter);
}

// Without an animator this reads as false, so a caller cannot tell that case from a parameter that
// is off.
bool BasicAnimation::GetBool(const std::string& name) { return EnsureAnimator() && animator_->GetBool(name); }
bool BasicAnimation::GetBool(engine::AnimatorParameterId parameter) {
    return EnsureAnimator() && animator_->GetBool(parameter);
}

float BasicAnimation::GetFloat(const std::string& name) {
    return EnsureAnimator() ? animator_->GetFloat(name) : 0.0f;
}
float BasicAnimation::GetFloat(engine::AnimatorParameterId parameter) {
    return EnsureAnimator() ? animator_->GetFloat(parameter) : 0.0f;
}

int BasicAnimation::GetInteger(const std::string& name) {
    return EnsureAnimator() ? animator_->GetInteger(name) : 0;
}
int BasicAnimation::GetInteger(engine::AnimatorParameterId parameter) {
    return EnsureAnimator() ? animator_->GetInteger(parameter) : 0;
}

bool BasicAnimation::IsParameterControlledByCurve(const std::string& name) {
    return IsParameterControlledByCurveHash(engine::Animator::StringToHash(name));
}
bool BasicAnimation::IsParameterControlledByCurve(engine::AnimatorParameterId parameter) {
    return IsParameterControlledByCurveHash(parameter.hash);
}

// Both public overloads end here with a hash. A missing animator is reported and answered with
// false, rather than thrown as in the setters.
bool BasicAnimation::IsParameterControlledByCurveHash(int hash) {
    if (!EnsureAnimator()) {
        SetupFault::Report(*this, "BasicAnimation without an Animator");
        return false;
    }
    return animator_->IsParameterControlledByCurve(hash);
}

void BasicAnimation::SetAnimatorSpeed(float speed) {
    if (!EnsureAnimator()) return;
    // An override of exactly 1 means none. With the override at 0.5, a request for 2 sets 0.5;
    // with it at 1, the same request sets 2. The requested speed is not stored.
    animator_->set_speed(AnimatorSpeedOverride == 1.0f ? speed : AnimatorSpeedOverride);
}

// The override is stored first because SetAnimatorSpeed reads it. Passing 1 ends the override and
// sets the speed to 1, not to the speed last requested.
void BasicAnimation::SetAnimatorSpeedOverride(float value) {
    AnimatorSpeedOverride = value;
    SetAnimatorSpeed(value);
}

float BasicAnimation::GetAnimatorSpeed() { return EnsureAnimator() ? animator_->speed() : 0.0f; }

void BasicAnimation::Play(float normalizedTime) {
    if (EnsureAnimator()) animator_->Play(0, 0, normalizedTime);
}

bool BasicAnimation::IsInTransition(int layer) { return EnsureAnimator() && animator_->IsInTransition(layer); }

// ---- layers ------------------------------------------------------------------------------

int BasicAnimation::GetLayerCount() { return EnsureAnimator() ? animator_->layerCount() : 0; }

std::string BasicAnimation::GetLayerName(int index) {
    if (!EnsureAnimator() || index < 0 || index >= animator_->layerCount()) return kNoLayerName;
    return animator_->GetLayerName(index);
}

int BasicAnimation::GetLayerIndex(const std::string& name) {
    if (!EnsureAnimator()) return -1;
    return animator_->GetLayerIndex(name);
}

// A layer outside the animator's range is ignored, as is the whole call without an animator.
void BasicAnimation::SetLayerWeight(int layer, float weight) {
    if (EnsureAnimator() && layer >= 0 && layer < animator_->layerCount()) animator_->SetLayerWeight(layer, weight);
}

float BasicAnimation::GetLayerWeight(int layer) { return EnsureAnimator() ? animator_->GetLayerWeight(layer) : 0.0f; }

void BasicAnimation::SetLayerWeightTarget(int layer, float weight) {
    // The list exists from Start on, one entry per layer.
    if (layer < 0 || layer >= GetLayerCount() || size_t(layer) >= LayerWeightTargets.size()) return;
    LayerWeightTargets[size_t(layer)] = weight;
    // 0.4 is stored and applied at once; -1 or 1.5 is stored only, and the layer keeps its present
    // weight.
    if (weight >= 0.0f && weight <= 1.0f) SetLayerWeight(layer, weight);
}

float BasicAnimation::GetLayerWeightTarget(int layer) const {
    if (layer < 0 || size_t(layer) >= LayerWeightTargets.size()) return -1.0f;
    return LayerWeightTargets[size_t(layer)];
}

// ---- state objects and events ------------------------------------------------------------

AnimStateBase* BasicAnimation::RegisterState(int layer, int hash, std::unique_ptr<AnimStateBase> state) {
    // With UseLayerMaps off there are no maps, so this returns null and the state passed in is
    // destroyed with the parameter. A hash already registered on the layer makes Register throw.
    if (layer < 0 || layer >= GetLayerCount() || size_t(layer) >= LayerMaps.size()) return nullptr;
    return &LayerMaps[size_t(layer)]->Register(hash, std::move(state));
}

void BasicAnimation::RegisterStates(std::span<const StateRow> rows) {
    const Ref<GameObject> owner = gameObject();
    for (const StateRow& row : rows)
        if (row.layer >= 0 && size_t(row.layer) < LayerMaps.size()) RegisterState(row.layer, row.hash, row.make(owner));
}

void BasicAnimation::AddCurveEvent(const std::string& parameterName) {
    // Start makes the list anew, so an earlier event would be lost without a word.
    if (!curveWatchersMade_)
        throw engine::InvalidOperationException("AddCurveEvent before Start on '" + gameObject()->name() + "'");
    CurveWatchers.push_back(std::make_unique<AnimatorParameterWatcher>(Ref<BasicAnimation>(this), animator_,
                                                                       parameterName));
}

// Returns nothing, so a caller that goes on using the component must check its own Ref, as
// UpdateAnimation does.
void BasicAnimation::TickLayerMaps() {
    Ref<BasicAnimation> alive(this);
    for (size_t i = 0; i < LayerMaps.size(); ++i) {
        LayerMaps[i]->Tick();
        if (!alive) return;
    }
}

void BasicAnimation::LateTickLayerMaps() {
    Ref<BasicAnimation> alive(this);
    for (size_t i = 0; i < LayerMaps.size(); ++i) {
        LayerMaps[i]->LateTick();
        if (!alive) return;
    }
}

// ---- facing, input, look-at, times -------------------------------------------------------

void BasicAnimation::SetFacing(int facingLeft) {
    FacingLeft = facingLeft;
    // Setting both flags keeps this from looking like a turn to code that compares them.
    PreviousFacingLeft = facingLeft;
    // Yaw 90 points the forward axis along +x and -90 along -x. A nonzero value other than 1 also
    // turns to -x.
    transform()->set_eulerAngles(Vector3(0.0f, facingLeft != 0 ? -90.0f : 90.0f, 0.0f));
}

// Relative to the present rotation, so for an upright character a second call restores the
// heading; SetFacing sets an absolute one.
void BasicAnimation::Turn180() {
    Ref<Transform> t = transform();
    // The transform's up (a world direction) taken as a local axis: the same axis while the
    // character stands upright, which is when it turns.
    t->Rotate(t->up(), 180.0f, Space::Self);
}

Vector3 BasicAnimation::Position() const { return transform()->position(); }

void BasicAnimation::SetLookEnabled(bool enabled) {
    if (lookAt_) lookAt_->set_Enabled(enabled);
}

void BasicAnimation::SetLookActive(bool active) {
    if (lookAt_) lookAt_->SetLookActive(active);
}

// The transition test asks the animator now, while the hash comes from the record stored by the
// last Update.
int BasicAnimation::GetNextStateHash() { return IsInTransition(0) ? NextStateInfo.nameHash : 0; }

// Drops the completed loops: 2.75 gives 0.75. A time of exactly 1 gives 0, so the end of a loop
// reads as its start.
float BasicAnimation::GetNormalizedTimeLoop() const { return std::fmod(CurrentStateInfo.normalizedTime, 1.0f); }

float BasicAnimation::GetNextNormalizedTimeLoop() const { return std::fmod(NextStateInfo.normalizedTime, 1.0f); }

}  // namespace game
