/*
 * Runs a layered state machine for each animator: parameters go in; state times, curve-driven
 * values, root motion, IK calls and events come out. The frame hooks call StepAll, which calls
 * Update on enabled animators; Update steps the layers, writes curves, moves the root, runs IK and
 * sends events, in that order. Calls that need the controller go through Bound first, which
 * rebuilds the animator's own copies (params_, layers_, slotTable_) when controller_ has changed.
 * Play and CrossFade only queue a request that the next step takes. The controller itself is only
 * read here.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/animation/EnabledList.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// A lookup that fails fails again every frame (a controller lacking a parameter its character's
// code reads): each animator reports each of its warnings in the frame it first happens, every
// call of that frame included, and not again.
std::unordered_map<std::string, int>& ReportedWarnings() {
    static std::unordered_map<std::string, int> reported;
    return reported;
}

const bool resetReportedWarnings = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { ReportedWarnings().clear(); });
    return true;
}();

void Warn(const Animator& animator, const std::string& message) {
    const int frame = Time::frameCount();
    // try_emplace leaves an existing entry alone, so the stored frame stays the first one. A
    // message first seen in frame 10 is logged for every call in frame 10 and dropped from frame
    // 11 on. The instance ID in the key keeps animators apart.
    const auto [it, first] = ReportedWarnings().try_emplace(std::to_string(animator.GetInstanceID()) + ' ' + message, frame);
    if (first || it->second == frame) Debug::LogWarning(message);
}

}  // namespace


namespace {

// Indexed by HumanBodyBones, so the order must follow the enum.
const char* const kBoneNames[] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "LeftThumbProximal", "LeftThumbIntermediate", "LeftThumbDistal", "LeftIndexProximal", "LeftIndexIntermediate",
    "LeftIndexDistal", "LeftMiddleProximal", "LeftMiddleIntermediate", "LeftMiddleDistal", "LeftRingProximal",
    "LeftRingIntermediate", "LeftRingDistal", "LeftLittleProximal", "LeftLittleIntermediate", "LeftLittleDistal",
    "RightThumbProximal", "RightThumbIntermediate", "RightThumbDistal", "RightIndexProximal",
    "RightIndexIntermediate", "RightIndexDistal", "RightMiddleProximal", "RightMiddleIntermediate",
    "RightMiddleDistal", "RightRingProximal", "RightRingIntermediate", "RightRingDistal", "RightLittleProximal",
    "RightLittleIntermediate", "RightLittleDistal", "UpperChest", "LastBone"};
// Checks only the count, so a swapped pair of names still compiles. The extra one is the LastBone
// entry itself.
static_assert(sizeof(kBoneNames) / sizeof(kBoneNames[0]) == size_t(HumanBodyBones::LastBone) + 1);

animation::EnabledList<Animator>& Enabled() {
    static animation::EnabledList<Animator> list;
    return list;
}

const bool kHooksInstalled = [] {
    // Normal and UnscaledTime animators are stepped in the Animation phase, each mode with its own
    // clock; AnimatePhysics animators are stepped with the fixed delta in the FixedStep phase
    // below. StepAll filters by mode, so each call leaves the animators of the other modes alone.
    Runtime::AddStaticHook(FramePhase::Animation, kHookAnimators, [] {
        Animator::StepAll(AnimatorUpdateMode::Normal, Time::deltaTime());
        Animator::StepAll(AnimatorUpdateMode::UnscaledTime, Time::unscaledDeltaTime());
    });
    Runtime::AddStaticHook(FramePhase::FixedStep, kHookAnimatorPhysics,
                           [] { Animator::StepAll(AnimatorUpdateMode::AnimatePhysics, Time::fixedDeltaTime()); });
    return true;
}();

float LoopTime(float normalized, bool loop) {
    return loop ? normalized - std::floor(normalized) : Mathf::Clamp01(normalized);
}

const AnimatorStateCurve* CurveFor(const AnimatorState& s, int param) {
    for (const auto& c : s.curves)
        if (c.parameterIndex == param) return &c;
    return nullptr;
}

}  // namespace

HumanBodyBones HumanBodyBonesFromName(const std::string& name) {
    for (int i = 0; i < int(HumanBodyBones::LastBone); ++i)
        if (name == kBoneNames[i]) return HumanBodyBones(i);
    return HumanBodyBones::LastBone;
}
const char* HumanBodyBonesName(HumanBodyBones bone) {
    int i = int(bone);
    return i >= 0 && i <= int(HumanBodyBones::LastBone) ? kBoneNames[i] : "LastBone";
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
    int h = animation::NameHash(name);
    return h == fullPathHash || h == shortNameHash;
}
bool AnimatorStateInfo::IsTag(const std::string& tag) const { return animation::NameHash(tag) == tagHash; }
bool AnimatorTransitionInfo::IsName(const std::string& name) const {
    int h = animation::NameHash(name);
    return h == nameHash || h == fullPathHash;
}
bool AnimatorTransitionInfo::IsUserName(const std::string& name) const {
    return animation::NameHash(name) == userNameHash;
}

// ---- component -------------------------------------------------------------------------

Animator::Animator() { (void)kHooksInstalled; }

Animator::~Animator() { Enabled().Remove(registryIndex_); }

void Animator::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_Controller", controller_);
    r.Field("m_Avatar", avatar_);
    r.Field("m_ApplyRootMotion", applyRootMotion_);
    r.Field("m_UpdateMode", updateMode_);
    r.Field("m_CullingMode", cullingMode_);
    r.Field("humanBones", humanBones);
}

int Animator::StringToHash(const std::string& name) { return animation::NameHash(name); }

void Animator::OnEnable() {
    Enabled().Add(this, registryIndex_);
    // Re-enabling starts the controller afresh, as the engine does.
    if (resetOnEnable_ && bound_) Bind(bound_);
    resetOnEnable_ = false;
}

// Parameters and layer states stay readable while disabled; the reset waits for the next OnEnable.
void Animator::OnDisable() {
    Enabled().Remove(registryIndex_);
    resetOnEnable_ = true;
}

void Animator::StepAll(AnimatorUpdateMode mode, float deltaTime) {
    Enabled().ForEach([](Animator* a) -> int& { return a->registryIndex_; },
                      [&](Animator* a) {
                          if (a->updateMode_ == mode && a->enabledState_())
                              Runtime::Guarded(a, [&] { a->Update(deltaTime); });
                      });
}

// ---- binding ---------------------------------------------------------------------------

const AnimatorController* Animator::Bound() const {
    // Binding happens on demand inside const getters, so the const is cast away to bring the
    // cached state in line with controller_.
    auto* self = const_cast<Animator*>(this);
    AnimatorController* c = controller_.get();
    if (!c) {
        // The controller is gone or unset: drop what was derived from it, once. The table keeps
        // two empty slots and a mask of 1, so that a masked index still lands inside it.
        if (bound_) {
            self->bound_ = nullptr;
            self->boundRef_.reset();
            self->layers_.clear();
            self->params_.clear();
            self->slotTable_.assign(2, ParamSlot{});
            self->slotMask_ = 1;
            self->checkedReleases_ = ~uint64_t(0);
        }
        return nullptr;
    }
    if (!(boundRef_ == controller_)) self->Bind(c);
    return bound_;
}

// Resets the animator to the controller's defaults: parameter values, layer weights, current
// states and queued requests all start over. Running it again on the same controller is how Rebind
// and re-enabling restart playback. speed_ and the IK goals are left as they are.
void Animator::Bind(const AnimatorController* c) {
    bound_ = c;
    boundRef_ = controller_;
    checkedReleases_ = ~uint64_t(0);
    params_.assign(c->parameters.size(), ParamValue{});
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        const auto& p = c->parameters[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        params_[i].b = p.defaultBool;
    }
    // Marks the parameters that some state's curve drives; WriteCurves overwrites each marked one
    // in every step.
    curveParams_.assign(c->parameters.size(), 0);
    for (const auto& l : c->layers)
        for (const auto& s : l.states)
            for (const auto& cv : s.curves) curveParams_[size_t(cv.parameterIndex)] = 1;
    // Parameter hashes are unique within a controller (a name declared twice fails to load).
    // CRC-32 spreads its low bits well, so they index the table directly.
    size_t size = 2;
    while (size < 2 * c->parameters.size()) size *= 2;
    // The size is a power of two, so a mask can replace the modulo, and at least half the slots
    // stay empty, so linear probing ends. Five parameters give 16 slots and a mask of 15.
    slotTable_.assign(size, ParamSlot{});
    slotMask_ = uint32_t(size - 1);
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        const auto& p = c->parameters[i];
        uint32_t at = uint32_t(p.nameHash) & slotMask_;
        while (slotTable_[at].slot >= 0 && slotTable_[at].hash() != p.nameHash) at = (at + 1u) & slotMask_;
        if (slotTable_[at].slot >= 0) continue;  // the first of a hash wins, as a scan finds it
        slotTable_[at] = {KindKey(p.nameHash, KindOf(p.type)), int(i), uint8_t(p.type), curveParams_[i] != 0};
    }
    layers_.assign(c->layers.size(), LayerRun{});
    for (size_t i = 0; i < c->layers.size(); ++i) {
        layers_[i].weight = i == 0 ? 1.0f : c->layers[i].defaultWeight;
        // The true marks the slot as fresh, so that an event at time 0 fires in the first step.
        layers_[i].current = {c->layers[i].defaultState, 0.0f, true};
    }
    deltaPosition_ = velocity_ = angularVelocity_ = Vector3::zero;
    deltaRotation_ = Quaternion::identity;
    bonesResolved_ = false;
}

void Animator::set_runtimeAnimatorController(const Ref<RuntimeAnimatorController>& c) {
    controller_ = c;
    // Cleared so that Bound binds again even when the same controller is assigned.
    boundRef_.reset();
    Bound();
}

void Animator::set_avatar(const Ref<Avatar>& a) {
    avatar_ = a;
    bonesResolved_ = false;
}

void Animator::Rebind() {
    if (const AnimatorController* c = Bound()) Bind(c);
    bonesResolved_ = false;
}

bool Animator::isInitialized() const { return Bound() != nullptr; }

bool Animator::hasRootMotion() const {
    const AnimatorController* c = Bound();
    return c && c->hasRootMotion();
}

bool Animator::isHuman() const {
    if (!humanBones.empty()) return true;
    if (Avatar* a = avatar_.get(); a && a->isHuman()) return true;
    const AnimatorController* c = Bound();
    return c && !c->humanBones.empty();
}

// ---- layers ----------------------------------------------------------------------------

int Animator::layerCount() const {
    const AnimatorController* c = Bound();
    return c ? int(c->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorController* c = Bound();
    if (!c || layer < 0 || layer >= int(c->layers.size())) return {};
    return c->layers[size_t(layer)].name;
}

int Animator::GetLayerIndex(const std::string& name) const {
    const AnimatorController* c = Bound();
    if (!c) return -1;
    for (size_t i = 0; i < c->layers.size(); ++i)
        if (c->layers[i].name == name) return int(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!Bound() || layer < 0 || layer >= int(layers_.size())) return 0.0f;
    return layers_[size_t(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Bound() || layer < 0 || layer >= int(layers_.size())) {
        Warn(*this, "Animator.SetLayerWeight: invalid layer index " + std::to_string(layer));
        return;
    }
    if (layer == 0) return;  // the base layer always counts fully
    layers_[size_t(layer)].weight = Mathf::Clamp01(weight);
}

// ---- parameters ------------------------------------------------------------------------

std::vector<AnimatorControllerParameter> Animator::parameters() const {
    const AnimatorController* c = Bound();
    return c ? c->parameters : std::vector<AnimatorControllerParameter>{};
}

int Animator::parameterCount() const {
    const AnimatorController* c = Bound();
    return c ? int(c->parameters.size()) : 0;
}

AnimatorControllerParameter Animator::GetParameter(int index) const {
    const AnimatorController* c = Bound();
    if (!c || index < 0 || index >= int(c->parameters.size()))
        throw IndexOutOfRangeException("Animator.GetParameter: index out of range");
    return c->parameters[size_t(index)];
}

// Gives no warning, so it can be used to probe for a parameter. The result is empty without a
// controller, for an unknown hash, or when the name differs.
std::optional<AnimatorControllerParameterType> Animator::ParameterTypeOf(int hash, std::string_view name) const {
    const AnimatorController* c = Bound();
    if (!c) return std::nullopt;
    const ParamSlot* slot = FindSlot(hash);
    // Names are unique within a controller, so comparing the one found matches a search by name.
    if (!slot || c->parameters[size_t(slot->slot)].name != name) return std::nullopt;
    return slot->parameterType();
}

// Confirms that the binding still fits: the same handle as controller_, and a controller that is
// alive. On success it records the release count and the identity it was checked against; on
// failure the old record stays.
bool Animator::BindingLive() const {
    if (!boundRef_.SameHandle(controller_) || !controller_.IsAlive()) return false;
    checkedReleases_ = ObjectReleaseCount();
    checkedController_ = controller_.identity();
    return true;
}

// Common gate of the parameter getters and setters: turns a key into an index into params_, or
// warns and returns -1. `what` names the public call for the message. Two types that IsFlag
// accepts pass for one another; otherwise the type must match exactly, so reading an Int with
// GetFloat warns and gives 0.
int Animator::ParamIndex(ParamKey key, const char* what, AnimatorControllerParameterType wanted) const {
    const AnimatorController* c = Bound();
    if (!c) {
        Warn(*this, std::string(what) + ": the animator has no controller");
        return -1;
    }
    const ParamSlot* slot = FindSlot(key.id);
    if (!slot) {
        Warn(*this, std::string(what) + ": " +
                          (key.named ? "parameter '" + std::string(key.name) + "'"
                                     : "parameter with hash " + std::to_string(key.id)) +
                          " does not exist");
        return -1;
    }
    const int i = slot->slot;
    auto type = c->parameters[size_t(i)].type;
    if (type != wanted && !(IsFlag(type) && IsFlag(wanted))) {
        Warn(*this, std::string(what) + ": parameter '" + c->parameters[size_t(i)].name +
                          "' is of another type");
        return -1;
    }
    return i;
}

float Animator::GetFloatOf(ParamKey key) const {
    int i = ParamIndex(key, "Animator.GetFloat", AnimatorControllerParameterType::Float);
    return i < 0 ? 0.0f : params_[size_t(i)].f;
}
int Animator::GetIntegerOf(ParamKey key) const {
    int i = ParamIndex(key, "Animator.GetInteger", AnimatorControllerParameterType::Int);
    return i < 0 ? 0 : params_[size_t(i)].i;
}
bool Animator::GetBoolOf(ParamKey key) const {
    int i = ParamIndex(key, "Animator.GetBool", AnimatorControllerParameterType::Bool);
    return i >= 0 && params_[size_t(i)].b;
}

bool Animator::IsParameterControlledByCurve(int id) const {
    if (!Bound()) return false;
    const ParamSlot* slot = FindSlot(id);
    return slot && slot->curve;
}

void Animator::SetFloatOf(ParamKey key, float value) {
    int i = ParamIndex(key, "Animator.SetFloat", AnimatorControllerParameterType::Float);
    if (i < 0) return;
    // WriteCurves would overwrite the value in the next step, so the write is refused and
    // reported.
    if (curveParams_[size_t(i)]) {
        Warn(*this, "Animator.SetFloat: parameter '" + bound_->parameters[size_t(i)].name +
                          "' is controlled by a curve");
        return;
    }
    params_[size_t(i)].f = value;
}

void Animator::SetFloatOf(ParamKey key, float value, float dampTime, float deltaTime) {
    int i = ParamIndex(key, "Animator.SetFloat", AnimatorControllerParameterType::Float);
    if (i < 0) return;
    ParamValue& p = params_[size_t(i)];
    // Without damping the value is set at once, and the stored velocity is cleared so that a later
    // damped call starts from rest.
    if (dampTime <= 0.0f) {
        p.f = value;
        p.dampVelocity = 0.0f;
        return;
    }
    // The velocity is kept in the parameter between calls, so the value moves toward the target
    // only while the caller repeats the call, passing the time since the last one.
    p.f = Mathf::SmoothDamp(p.f, value, p.dampVelocity, dampTime, Mathf::Infinity, deltaTime);
}

void Animator::SetIntegerOf(ParamKey key, int value) {
    int i = ParamIndex(key, "Animator.SetInteger", AnimatorControllerParameterType::Int);
    if (i >= 0) params_[size_t(i)].i = value;
}

void Animator::SetFlagOf(ParamKey key, bool value, FlagWrite write) {
    static const char* const what[] = {"Animator.SetBool", "Animator.SetTrigger", "Animator.ResetTrigger"};
    const auto type =
        write == kSetBool ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger;
    int i = ParamIndex(key, what[write], type);
    // A trigger is stored as a plain flag: it stays set until a transition that has it as a
    // condition is taken, or until it is reset.
    if (i >= 0) params_[size_t(i)].b = value;
}

// ---- state queries ---------------------------------------------------------------------

AnimatorStateInfo Animator::Info(int layer, bool next) const {
    AnimatorStateInfo info;
    const AnimatorController* c = Bound();
    if (!c || layer < 0 || layer >= int(layers_.size())) return info;
    const Slot& slot = next ? layers_[size_t(layer)].next : layers_[size_t(layer)].current;
    if (slot.state < 0) return info;
    const AnimatorState& s = c->layers[size_t(layer)].states[size_t(slot.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = info.nameHash = s.nameHash;
    info.tagHash = s.tagHash;
    // Not wrapped: two and a half loops read as 2.5.
    info.normalizedTime = slot.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameterIndex >= 0 ? params_[size_t(s.speedParameterIndex)].f : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return Info(layer, false); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const { return Info(layer, true); }

bool Animator::IsInTransition(int layer) const {
    if (!Bound() || layer < 0 || layer >= int(layers_.size())) return false;
    return layers_[size_t(layer)].next.state >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const LayerRun& run = layers_[size_t(layer)];
    AnimatorTransitionInfo info = run.transition;
    // Computed on request from the two times: 0.1 s into a 0.25 s transition gives 0.4.
    info.normalizedTime = run.durationSeconds > 0.0f ? run.elapsed / run.durationSeconds : 1.0f;
    return info;
}

bool Animator::HasState(int layer, int stateId) const {
    const AnimatorController* c = Bound();
    return c && layer >= 0 && layer < int(c->layers.size()) && c->layers[size_t(layer)].FindState(stateId) >= 0;
}

// ---- requests --------------------------------------------------------------------------

void Animator::Request(int stateHash, int layer, float time, bool fixedTime, float duration, bool fixedDuration,
                       const char* what) {
    // Checks the target now but only queues it in the layer's `pending`; StepLayer takes it in the
    // next step, so state queries show the old state until then. A second request on the same
    // layer replaces the first.
    const AnimatorController* c = Bound();
    if (!c) {
        Warn(*this, std::string(what) + ": the animator has no controller");
        return;
    }
    if (layer >= int(c->layers.size())) {
        Warn(*this, std::string(what) + ": invalid layer index " + std::to_string(layer));
        return;
    }
    int li = -1, state = -1;
    // Hash 0 stands for the state the layer is in now.
    if (stateHash == 0) {
        li = layer < 0 ? 0 : layer;
        state = layers_[size_t(li)].current.state;
    } else {
        // A given layer is searched alone; a negative one searches from the base layer up and
        // takes the first that has the state.
        for (int i = layer < 0 ? 0 : layer; i < int(c->layers.size()); ++i) {
            state = c->layers[size_t(i)].FindState(stateHash);
            if (state >= 0 || layer >= 0) {
                li = i;
                break;
            }
        }
    }
    if (state < 0) {
        Warn(*this, std::string(what) + ": state could not be found");
        return;
    }
    layers_[size_t(li)].pending = {true, state, time, duration, fixedDuration, fixedTime};
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    Request(stateNameHash, layer, normalizedTime, false, 0.0f, false, "Animator.Play");
}
void Animator::PlayInFixedTime(int stateNameHash, int layer, float fixedTime) {
    Request(stateNameHash, layer, fixedTime, true, 0.0f, false, "Animator.PlayInFixedTime");
}
void Animator::CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    Request(stateNameHash, layer, normalizedTimeOffset, false, normalizedTransitionDuration, false,
            "Animator.CrossFade");
}
void Animator::CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Request(stateNameHash, layer, fixedTimeOffset, true, fixedTransitionDuration, true,
            "Animator.CrossFadeInFixedTime");
}

// ---- stepping --------------------------------------------------------------------------

float Animator::StateSpeed(const AnimatorState& s) const {
    float m = s.speedParameterIndex >= 0 ? params_[size_t(s.speedParameterIndex)].f : 1.0f;
    return s.speed * m;
}

// All conditions must hold. An empty list holds too, which leaves the exit time, if there is one,
// to decide.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParamValue& p = params_[size_t(c.parameterIndex)];
        bool isInt = bound_->parameters[size_t(c.parameterIndex)].type == AnimatorControllerParameterType::Int;
        float v = isInt ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // Whole numbers are compared here, with the threshold rounded to the nearest: 2.6
            // matches the value 3.
            case AnimatorConditionMode::Equals: ok = p.i == int(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = p.i != int(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float from,
                               float to) const {
    // A looping state offers an exit time below 1 on every pass, a later one once; a state
    // that does not loop stays past its exit time.
    if (!s.loop) return to >= t.exitTime;
    // The crossing must fall within this very step. With exit time 0.75, a step from 1.7 to 1.8
    // passes 1.75 and qualifies; if the conditions turn true only after that, the transition waits
    // for 2.75.
    return animation::CountCrossings(from, to, t.exitTime, t.exitTime < 1.0f, 1.0f, false) > 0;
}

void Animator::Advance(const AnimatorControllerLayer& l, Slot& slot, float dt, std::vector<QueuedEvent>* events) {
    const AnimatorState& s = l.states[size_t(slot.state)];
    float from = slot.time;
    // Time counts in state lengths: dt 0.1 at speed 2 in a 0.5 s state adds 0.4. The length must
    // not be zero.
    slot.time += dt * StateSpeed(s) / s.length;
    if (events)
        for (const auto& e : s.events) {
            int n = animation::CountCrossings(from, slot.time, e.time, s.loop, 1.0f, slot.fresh);
            // One entry per pass, so a long step over a short loop fires the event several times.
            // The entry points into the controller's data.
            for (int k = 0; k < n; ++k) events->push_back({&e});
        }
    // From now on an event exactly at `from` belongs to the previous step and must not count
    // again.
    slot.fresh = false;
}

// Picks the first transition in list order whose conditions and exit time hold. Any-state
// transitions come first, even during a transition and whatever its interruption setting; then
// come those of the source or the destination, as the running transition allows.
const AnimatorStateTransition* Animator::FindTransition(const AnimatorControllerLayer& l, const LayerRun& run,
                                                        float from, float to) const {
    bool inTransition = run.next.state >= 0;
    auto search = [&](const std::vector<AnimatorStateTransition>& list, int sourceState, float f,
                      float t) -> const AnimatorStateTransition* {
        for (const auto& tr : list) {
            if (tr.isAnyState()) {
                // Compared with both ends, so that such a transition does not restart the state
                // being left or entered while its conditions stay true.
                if (!tr.canTransitionToSelf &&
                    (tr.destinationState == run.current.state || tr.destinationState == run.next.state))
                    continue;
            } else if (inTransition && tr.destinationState == run.next.state) {
                continue;  // the transition already running
            }
            if (!ConditionsHold(tr)) continue;
            if (tr.hasExitTime && !ExitTimeReached(tr, l.states[size_t(sourceState)], f, t)) continue;
            return &tr;
        }
        return nullptr;
    };
    const AnimatorState& cur = l.states[size_t(run.current.state)];
    if (auto* t = search(l.anyStateTransitions, run.current.state, from, to)) return t;
    if (!inTransition) return search(cur.transitions, run.current.state, from, to);
    const auto& dest = l.states[size_t(run.next.state)];
    // Passed as both ends of the span. An empty span crosses nothing, so a looping destination can
    // interrupt only with transitions that have no exit time; one that does not loop just needs to
    // be past it.
    float nt = run.next.time;
    switch (run.interruption) {
        case TransitionInterruptionSource::None: return nullptr;
        case TransitionInterruptionSource::Source: return search(cur.transitions, run.current.state, from, to);
        case TransitionInterruptionSource::Destination: return search(dest.transitions, run.next.state, nt, nt);
        case TransitionInterruptionSource::SourceThenDestination:
            if (auto* t = search(cur.transitions, run.current.state, from, to)) return t;
            return search(dest.transitions, run.next.state, nt, nt);
        case TransitionInterruptionSource::DestinationThenSource:
            if (auto* t = search(dest.transitions, run.next.state, nt, nt)) return t;
            return search(cur.transitions, run.current.state, from, to);
    }
    return nullptr;
}

void Animator::StartTransition(const AnimatorControllerLayer& l, LayerRun& run, int dest, float offset,
                               float duration, bool fixed, const AnimatorStateTransition* t) {
    // A normalised duration is measured in the current state's length: 0.25 of a 2 s state is 0.5
    // s.
    float seconds = fixed ? duration : duration * l.states[size_t(run.current.state)].length;
    if (seconds <= 0.0f) {
        // An instant switch. The slot is fresh, so an event exactly at `offset` still fires in the
        // next step.
        run.current = {dest, offset, true};
        run.next = {};
        run.transition = {};
        return;
    }
    // If a transition was running, its destination is dropped here: `current` stays the source and
    // the blend starts again from 0.
    run.next = {dest, offset, true};
    run.elapsed = 0.0f;
    run.durationSeconds = seconds;
    run.transition = {};
    run.transition.nameHash = run.transition.fullPathHash = t ? t->nameHash : 0;
    run.transition.userNameHash = t ? t->userNameHash : 0;
    run.transition.duration = duration;
    run.transition.durationUnit = fixed ? DurationUnit::Fixed : DurationUnit::Normalized;
    run.transition.anyState = t && t->isAnyState();
    // A cross-fade asked for by code has no transition data, so of the controller's transitions
    // only the any-state ones can interrupt it.
    run.interruption = t ? t->interruptionSource : TransitionInterruptionSource::None;
}

void Animator::StepLayer(const AnimatorControllerLayer& l, LayerRun& run, float dt,
                         std::vector<QueuedEvent>& events) {
    // Requests are taken before time moves, so the requested state already advances by dt in this
    // step.
    if (run.pending.set) {
        Pending p = run.pending;
        run.pending.set = false;
        const AnimatorState& s = l.states[size_t(p.state)];
        float t = p.time;
        // kKeepTime is a marker and not a time, so it must not be scaled.
        if (p.fixedTime && t != kKeepTime) t /= s.length;
        if (p.duration <= 0.0f) {
            // Keeping the time has a meaning only within the same state: playing the current state
            // carries on where it is, and another one starts at 0.
            if (t == kKeepTime) t = p.state == run.current.state ? run.current.time : 0.0f;
            run.current = {p.state, t, true};
            run.next = {};
            run.transition = {};
        } else {
            if (t == kKeepTime) t = 0.0f;
            StartTransition(l, run, p.state, t, p.duration, p.fixedDuration, nullptr);
        }
    }
    std::vector<QueuedEvent>* ev = fireEvents_ ? &events : nullptr;
    float from = run.current.time;
    Advance(l, run.current, dt, ev);
    float to = run.current.time;
    if (run.next.state >= 0) {
        float nextFrom = run.next.time;
        Advance(l, run.next, dt, ev);
        run.elapsed += dt;
        if (run.elapsed >= run.durationSeconds) {
            // The destination becomes the current state with the time it has already reached. The
            // span is switched as well, so the new state's exit times are tested against the part
            // it moved in this step.
            run.current = run.next;
            run.next = {};
            run.transition = {};
            from = nextFrom;
            to = run.current.time;
        }
    }
    if (const AnimatorStateTransition* t = FindTransition(l, run, from, to)) {
        // Taking the transition uses up its own triggers and no others. Layers share params_ and
        // are stepped in order, so a trigger used by layer 0 is already false when layer 1 tests
        // it in the same Update.
        for (const auto& c : t->conditions)
            if (bound_->parameters[size_t(c.parameterIndex)].type == AnimatorControllerParameterType::Trigger)
                params_[size_t(c.parameterIndex)].b = false;
        StartTransition(l, run, t->destinationState, t->offset, t->duration, t->hasFixedDuration, t);
    }
}

// Runs after all layers have stepped, so transition conditions see these values one step later.
// For each parameter the layers are folded from the base up: the first with a curve sets the
// value, later additive ones add to it, and others lerp toward their own. A base value of 1 and an
// override of 3 at weight 0.25 give 1.5.
void Animator::WriteCurves(const AnimatorController& c) {
    for (size_t p = 0; p < c.parameters.size(); ++p) {
        if (!curveParams_[p]) continue;
        bool driven = false;
        float value = 0.0f;
        for (size_t li = 0; li < c.layers.size(); ++li) {
            const auto& l = c.layers[li];
            const LayerRun& run = layers_[li];
            const AnimatorStateCurve* cc = CurveFor(l.states[size_t(run.current.state)], int(p));
            const AnimatorStateCurve* cn =
                run.next.state >= 0 ? CurveFor(l.states[size_t(run.next.state)], int(p)) : nullptr;
            if (!cc && !cn) continue;
            float blend = run.next.state >= 0 && run.durationSeconds > 0.0f
                              ? Mathf::Clamp01(run.elapsed / run.durationSeconds)
                              : 0.0f;
            auto eval = [&](const AnimatorStateCurve* curve, const Slot& slot, int state) {
                if (!curve) return 0.0f;
                return curve->curve.Evaluate(LoopTime(slot.time, l.states[size_t(state)].loop));
            };
            // A state without the curve counts as 0, so a value of 1 has faded to 0.75 when a
            // quarter of the transition is done.
            float lv = eval(cc, run.current, run.current.state) * (1.0f - blend) +
                       eval(cn, run.next, run.next.state) * blend;
            float w = li == 0 ? 1.0f : run.weight;
            if (!driven) value = lv * w;
            else if (l.blendingMode == AnimatorLayerBlendingMode::Additive) value += lv * run.weight;
            else value = Mathf::Lerp(value, lv, w);
            driven = true;
        }
        // A parameter that no active state drives falls back to 0 instead of keeping its last
        // value.
        params_[p].f = driven ? value : 0.0f;
    }
}

// Only the base layer moves the object, so the controller needs at least one layer. The velocities
// are per-state values scaled by the state's speed and blended during a transition; the linear one
// is turned by the object's rotation.
void Animator::ComputeRootMotion(const AnimatorController& c, float dt) {
    Transform* tr = owner_()->transformPtr_();
    const auto& l = c.layers[0];
    const LayerRun& run = layers_[0];
    const AnimatorState& cur = l.states[size_t(run.current.state)];
    Vector3 lin = cur.rootVelocity * StateSpeed(cur);
    Vector3 ang = cur.rootAngularVelocity * StateSpeed(cur);
    if (run.next.state >= 0) {
        const AnimatorState& nx = l.states[size_t(run.next.state)];
        float blend = run.durationSeconds > 0.0f ? Mathf::Clamp01(run.elapsed / run.durationSeconds) : 1.0f;
        lin = Vector3::Lerp(lin, nx.rootVelocity * StateSpeed(nx), blend);
        ang = Vector3::Lerp(ang, nx.rootAngularVelocity * StateSpeed(nx), blend);
    }
    Quaternion rot = tr->rotation();
    // dt already contains speed_ while `lin` does not, hence the extra factor. A root velocity of
    // 2 at speed_ 0.5 over 0.1 s gives a velocity of 1 and a step of 0.1.
    velocity_ = rot * (lin * speed_);
    angularVelocity_ = ang * speed_;
    deltaPosition_ = rot * (lin * dt);
    deltaRotation_ = Quaternion::Euler(ang * dt);
    rootPosition_ = tr->position() + deltaPosition_;
    rootRotation_ = rot * deltaRotation_;
    bool handled = false;
    Runtime::DeliverOnObject(owner_(), kMsgOnAnimatorMove, [&](Component* comp) {
        // A local, so it can still be read after a handler has destroyed the animator. One handler
        // is enough to replace the built-in motion.
        handled = true;
        comp->OnAnimatorMove();
    });
    // Handled: the handlers may have destroyed this animator, so nothing more is touched.
    if (!handled && applyRootMotion_) ApplyBuiltinRootMotion();
}

void Animator::ApplyBuiltinRootMotion() {
    if (deltaPosition_ == Vector3::zero && deltaRotation_ == Quaternion::identity) return;
    // Sets the pose worked out in ComputeRootMotion and does not add a further offset. A second
    // call in the same step therefore changes nothing, while a move made by a handler in between
    // is overwritten.
    owner_()->transformPtr_()->SetPositionAndRotation(rootPosition_, rootRotation_);
}

bool Animator::RunIK(const AnimatorController& c) {
    Ref<Animator> self(this);
    for (size_t li = 0; li < c.layers.size(); ++li) {
        if (!c.layers[li].iKPass) continue;
        Runtime::DeliverOnObject(owner_(), kMsgOnAnimatorIK, [&](Component* comp) { comp->OnAnimatorIK(int(li)); });
        // The loop condition reads c.layers, so the method must leave before it when the
        // controller is no longer the bound one.
        if (!StillStepping(self, &c)) return false;
    }
    return true;
}

bool Animator::StillStepping(const Ref<Animator>& self, const AnimatorController* c) {
    // A handler may destroy this animator or swap its controller mid-step.
    const Animator* a = self.get();
    // Reaches the animator through `self` only and compares `c` without following it, since both
    // may be gone. boundRef_ tests false once the controller has been destroyed.
    return a && a->bound_ == c && a->boundRef_ && a->boundRef_ == a->controller_;
}

void Animator::Update(float deltaTime) {
    const AnimatorController* c = Bound();
    if (!c) return;
    Ref<Animator> self(this);
    // Scaled once here, so that state times, transition progress and root motion all follow
    // speed_.
    float dt = deltaTime * speed_;
    eventScratch_.clear();
    for (size_t li = 0; li < c->layers.size(); ++li) StepLayer(c->layers[li], layers_[li], dt, eventScratch_);
    WriteCurves(*c);
    // Copies before any handler runs: a receiver may swap or destroy the controller.
    std::vector<AnimationEvent> fire;
    fire.reserve(eventScratch_.size());
    for (const auto& q : eventScratch_) fire.push_back(*q.event);
    eventScratch_.clear();
    ComputeRootMotion(*c, dt);
    // When a handler has destroyed the animator or swapped the controller, the remaining IK calls
    // and all events of this step are dropped.
    if (!StillStepping(self, c) || !RunIK(*c)) return;
    // An event may destroy the object or this animator, so both are tested before each send. A
    // swapped controller does not stop the rest, as the events are copies.
    Ref<GameObject> go(owner_());
    for (const auto& e : fire) {
        if (!self) return;
        if (GameObject* g = go.get()) animation::SendEvent(*g, e);
    }
}

void Animator::FireEvent(const AnimationEvent& e) { animation::SendEvent(*owner_(), e); }

// ---- IK and bones ----------------------------------------------------------------------

namespace {
size_t GoalIndex(AvatarIKGoal g) {
    int i = int(g);
    // ik_ is indexed directly with the result, so a value cast from outside 0 to 3 is stopped
    // here.
    if (i < 0 || i > 3) throw ArgumentOutOfRangeException("AvatarIKGoal out of range");
    return size_t(i);
}
HumanBodyBones GoalBone(AvatarIKGoal g) {
    switch (g) {
        case AvatarIKGoal::LeftFoot: return HumanBodyBones::LeftFoot;
        case AvatarIKGoal::RightFoot: return HumanBodyBones::RightFoot;
        case AvatarIKGoal::LeftHand: return HumanBodyBones::LeftHand;
        case AvatarIKGoal::RightHand: return HumanBodyBones::RightHand;
    }
    return HumanBodyBones::LastBone;
}
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    auto& g = ik_[GoalIndex(goal)];
    g.position = position;
    g.positionSet = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    auto& g = ik_[GoalIndex(goal)];
    g.rotation = rotation;
    g.rotationSet = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].rotationWeight; }

// Falls back from the goal that was set to the bone, then to the object itself. The weight plays
// no part.
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const auto& g = ik_[GoalIndex(goal)];
    if (g.positionSet) return g.position;
    if (Transform* b = GetBoneTransform(GoalBone(goal)).get()) return b->position();
    return owner_()->transformPtr_()->position();
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const auto& g = ik_[GoalIndex(goal)];
    if (g.rotationSet) return g.rotation;
    if (Transform* b = GetBoneTransform(GoalBone(goal)).get()) return b->rotation();
    return owner_()->transformPtr_()->rotation();
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAtWeights_ = {Mathf::Clamp01(weight), Mathf::Clamp01(bodyWeight), Mathf::Clamp01(headWeight),
                      Mathf::Clamp01(eyesWeight), Mathf::Clamp01(clampWeight)};
}

namespace {
// Depth-first: a child and everything under it are searched before the next sibling, and the first
// match in that order wins. `t` itself is not tested.
Transform* FindByName(Transform* t, const std::string& name) {
    for (Transform* c : t->children_()) {
        if (c->owner_()->name() == name) return c;
        if (Transform* f = FindByName(c, name)) return f;
    }
    return nullptr;
}
}  // namespace

// Fills bones_ from three lists in order of priority: the animator's own, the avatar's, then the
// controller's. The first entry that finds a transform keeps the bone, and a failed lookup leaves
// it to a later one.
void Animator::ResolveBones() const {
    bones_.assign(size_t(HumanBodyBones::LastBone), Ref<Transform>());
    bonesResolved_ = true;
    Transform* root = owner_()->transformPtr_();
    auto apply = [&](const std::vector<HumanBoneBinding>& list) {
        for (const auto& b : list) {
            HumanBodyBones bone = HumanBodyBonesFromName(b.bone);
            if (bone == HumanBodyBones::LastBone) {
                Debug::LogWarning("Animator: unknown humanoid bone '" + b.bone + "'");
                continue;
            }
            Ref<Transform>& slot = bones_[size_t(bone)];
            if (slot.IsSet()) continue;
            Ref<Transform> found = root->Find(b.path);
            if (!found) {
                // The path may not fit this hierarchy, so its last part is searched by name:
                // "Hips/Spine/Head" tries "Head". Without a slash, npos + 1 wraps to 0 and the
                // whole path is the name.
                std::string leaf = b.path.substr(b.path.find_last_of('/') + 1);
                found = Ref<Transform>(FindByName(root, leaf));
            }
            slot = found;
        }
    };
    apply(humanBones);
    if (Avatar* a = avatar_.get()) apply(a->humanBones);
    if (const AnimatorController* c = Bound()) apply(c->humanBones);
}

Ref<Transform> Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (int(bone) < 0 || bone >= HumanBodyBones::LastBone) return {};
    if (!bonesResolved_) ResolveBones();
    Ref<Transform> t = bones_[size_t(bone)];
    // A bone that was never found is unset, not dead, so it skips this branch and is not searched
    // for again until bonesResolved_ is cleared.
    if (t.IsSet() && !t) {  // a bone went away: look again once
        ResolveBones();
        t = bones_[size_t(bone)];
    }
    return t;
}

}  // namespace engine
