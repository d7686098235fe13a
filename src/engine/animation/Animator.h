#pragma once
// The Animator: runs an animator controller on a game object. Each frame (in the frame's
// animation phase) it steps every layer's state machine, writes the curve-driven
// parameters, computes root motion (OnAnimatorMove or the transform), runs the IK passes
// (OnAnimatorIK per layer) and raises the states' animation events by name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ReleaseCount.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class DurationUnit { Fixed = 0, Normalized = 1 };

enum class HumanBodyBones {
    Hips = 0, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest,
    Neck, Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm,
    LeftHand, RightHand, LeftToes, RightToes, LeftEye, RightEye, Jaw,
    LeftThumbProximal, LeftThumbIntermediate, LeftThumbDistal, LeftIndexProximal, LeftIndexIntermediate,
    LeftIndexDistal, LeftMiddleProximal, LeftMiddleIntermediate, LeftMiddleDistal, LeftRingProximal,
    LeftRingIntermediate, LeftRingDistal, LeftLittleProximal, LeftLittleIntermediate, LeftLittleDistal,
    RightThumbProximal, RightThumbIntermediate, RightThumbDistal, RightIndexProximal, RightIndexIntermediate,
    RightIndexDistal, RightMiddleProximal, RightMiddleIntermediate, RightMiddleDistal, RightRingProximal,
    RightRingIntermediate, RightRingDistal, RightLittleProximal, RightLittleIntermediate, RightLittleDistal,
    UpperChest, LastBone
};
// "Head" -> HumanBodyBones::Head; LastBone when unknown.
HumanBodyBones HumanBodyBonesFromName(const std::string& name);
const char* HumanBodyBonesName(HumanBodyBones bone);

// A humanoid description: which child transforms carry which bones.
class Avatar : public Object {
    ENGINE_TYPE(Avatar, Object)
public:
    Avatar() = default;
    void Reflect(Reflector& r) override {
        Object::Reflect(r);
        r.Field("humanBones", humanBones);
    }
    std::vector<HumanBoneBinding> humanBones;
    bool isHuman() const { return !humanBones.empty(); }
    bool isValid() const { return true; }
};

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int nameHash = 0;  // the short name's hash
    int tagHash = 0;
    float normalizedTime = 0.0f;  // counts loops: 2.25 is a quarter into the third pass
    float length = 0.0f;          // seconds of motion
    float speed = 0.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

struct AnimatorTransitionInfo {
    int fullPathHash = 0;
    int nameHash = 0;      // of "Source -> Destination"
    int userNameHash = 0;  // of the transition's own name
    float normalizedTime = 0.0f;
    float duration = 0.0f;
    DurationUnit durationUnit = DurationUnit::Fixed;
    bool anyState = false;

    bool IsName(const std::string& name) const;
    bool IsUserName(const std::string& name) const;
};

class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator, Behaviour)
public:
    Animator();
    ~Animator() override;
    void Reflect(Reflector& r) override;

    static int StringToHash(const std::string& name);

    // Controller. Setting another one rebinds: states, parameters and weights start afresh.
    Ref<RuntimeAnimatorController> runtimeAnimatorController() const { return controller_; }
    void set_runtimeAnimatorController(const Ref<RuntimeAnimatorController>& c);
    Ref<Avatar> avatar() const { return avatar_; }
    void set_avatar(const Ref<Avatar>& a);
    bool isHuman() const;
    bool hasRootMotion() const;
    bool isInitialized() const;

    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void set_updateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void set_cullingMode(AnimatorCullingMode m) { cullingMode_ = m; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void set_applyRootMotion(bool a) { applyRootMotion_ = a; }
    bool fireEvents() const { return fireEvents_; }
    void set_fireEvents(bool f) { fireEvents_ = f; }

    // Layers. The base layer's weight is always 1.
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Parameters, by name, by hash or by an id named in code (hashed at compile time). Unknown
    // names and wrong types log a warning (naming the parameter unless it was given by hash).
    // The bound controller's parameters are found through a table by hash built when it is bound.
    std::vector<AnimatorControllerParameter> parameters() const;
    int parameterCount() const;
    AnimatorControllerParameter GetParameter(int index) const;
    // The type of the bound controller's parameter of that name, or none, without a warning:
    // the question "does this controller declare it?" answered through the table, not a scan.
    std::optional<AnimatorControllerParameterType> ParameterType(AnimatorParameterId p) const {
        return ParameterTypeOf(p.hash, p.name);
    }
    std::optional<AnimatorControllerParameterType> ParameterType(std::string_view name) const {
        return ParameterTypeOf(animation::NameHash(name), name);
    }
    float GetFloat(const std::string& name) const { return ReadFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return ReadFloat(id); }
    float GetFloat(AnimatorParameterId p) const { return ReadFloat(p.hash, p.name); }
    int GetInteger(const std::string& name) const { return ReadInteger(StringToHash(name), name); }
    int GetInteger(int id) const { return ReadInteger(id); }
    int GetInteger(AnimatorParameterId p) const { return ReadInteger(p.hash, p.name); }
    bool GetBool(const std::string& name) const { return ReadBool(StringToHash(name), name); }
    bool GetBool(int id) const { return ReadBool(id); }
    bool GetBool(AnimatorParameterId p) const { return ReadBool(p.hash, p.name); }
    void SetFloat(const std::string& name, float value) { WriteFloat(value, StringToHash(name), name); }
    void SetFloat(int id, float value) { WriteFloat(value, id); }
    void SetFloat(AnimatorParameterId p, float value) { WriteFloat(value, p.hash, p.name); }
    // Moves toward value with a critically damped spring of `dampTime` seconds.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
        SetFloatOf({StringToHash(name), name}, value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) {
        SetFloatOf({id}, value, dampTime, deltaTime);
    }
    void SetFloat(AnimatorParameterId p, float value, float dampTime, float deltaTime) {
        SetFloatOf({p.hash, p.name}, value, dampTime, deltaTime);
    }
    void SetInteger(const std::string& name, int value) { WriteInteger(value, StringToHash(name), name); }
    void SetInteger(int id, int value) { WriteInteger(value, id); }
    void SetInteger(AnimatorParameterId p, int value) { WriteInteger(value, p.hash, p.name); }
    void SetBool(const std::string& name, bool value) { WriteFlag(value, kSetBool, StringToHash(name), name); }
    void SetBool(int id, bool value) { WriteFlag(value, kSetBool, id); }
    void SetBool(AnimatorParameterId p, bool value) { WriteFlag(value, kSetBool, p.hash, p.name); }
    void SetTrigger(const std::string& name) { WriteFlag(true, kSetTrigger, StringToHash(name), name); }
    void SetTrigger(int id) { WriteFlag(true, kSetTrigger, id); }
    void SetTrigger(AnimatorParameterId p) { WriteFlag(true, kSetTrigger, p.hash, p.name); }
    void ResetTrigger(const std::string& name) {
        WriteFlag(false, kResetTrigger, StringToHash(name), name);
    }
    void ResetTrigger(int id) { WriteFlag(false, kResetTrigger, id); }
    void ResetTrigger(AnimatorParameterId p) { WriteFlag(false, kResetTrigger, p.hash, p.name); }
    bool IsParameterControlledByCurve(const std::string& name) const {
        return IsParameterControlledByCurve(StringToHash(name));
    }
    bool IsParameterControlledByCurve(AnimatorParameterId p) const { return IsParameterControlledByCurve(p.hash); }
    bool IsParameterControlledByCurve(int id) const;

    // States. The next state is empty (hash 0) outside a transition.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool HasState(int layer, int stateId) const;

    // Requests taken at the next step. Layer -1: the first layer that has the state; state
    // hash 0: the layer's current state; normalised time -infinity: the current time when
    // replaying the current state, else 0.
    static constexpr float kKeepTime = -Mathf::Infinity;
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(int stateNameHash, int layer = -1, float fixedTime = kKeepTime);
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime) {
        CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f) {
        CrossFadeInFixedTime(StringToHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset);
    }
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    // Root motion of the last step.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 angularVelocity() const { return angularVelocity_; }
    Vector3 rootPosition() const { return rootPosition_; }
    void set_rootPosition(const Vector3& p) { rootPosition_ = p; }
    Quaternion rootRotation() const { return rootRotation_; }
    void set_rootRotation(const Quaternion& q) { rootRotation_ = q; }
    // The root motion applied to the transform, as the engine does when nobody handles
    // OnAnimatorMove; handlers call it to take the default.
    void ApplyBuiltinRootMotion();

    // IK goals and look-at: stored for the pose, readable afterwards (no solver runs).
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    // The goal set last, or the goal bone's position (the root's without one).
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeights_[0]; }
    // weight, body, head, eyes, clamp
    const std::array<float, 5>& lookAtWeights() const { return lookAtWeights_; }

    // The transform carrying a humanoid bone named by the component, its avatar or its
    // controller; unset when none is named or found.
    Ref<Transform> GetBoneTransform(HumanBodyBones bone) const;

    // Back to the controller's entry states and layer weights; bones are looked up again.
    void Rebind();
    // Steps the animator by deltaTime seconds now (scaled by speed), as a frame would.
    using Component::Update;
    void Update(float deltaTime);
    // Raises an animation event on this object as a state would.
    void FireEvent(const AnimationEvent& e);

    // The component's own bone names; they take precedence over the avatar's and controller's.
    std::vector<HumanBoneBinding> humanBones;

    // Engine use: every enabled animator of the given update mode, stepped by the frame.
    static void StepAll(AnimatorUpdateMode mode, float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        int state = -1;
        float time = 0.0f;  // normalised
        bool fresh = false; // entered this step: events at the start time fire
    };
    struct Pending {
        bool set = false;
        int state = -1;
        float time = 0.0f;  // normalised, or kKeepTime
        float duration = 0.0f;
        bool fixedDuration = false;
        bool fixedTime = false;  // time is in seconds
    };
    struct LayerRun {
        float weight = 0.0f;
        Slot current, next;
        float elapsed = 0.0f;       // seconds into the transition
        float durationSeconds = 0.0f;
        AnimatorTransitionInfo transition;
        TransitionInterruptionSource interruption = TransitionInterruptionSource::None;
        Pending pending;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float dampVelocity = 0.0f;
    };
    struct QueuedEvent {
        const AnimationEvent* event;
    };

    const AnimatorController* Bound() const;
    void Bind(const AnimatorController* c);
    // A parameter as the caller named it: the hash, and the name when it was given.
    struct ParamKey {
        ParamKey(int hash) : id(hash) {}
        ParamKey(int hash, std::string_view given) : id(hash), name(given), named(true) {}
        int id = 0;
        std::string_view name;
        bool named = false;
    };
    // What a fast read or write accepts: a bool and a trigger both read and write as a flag.
    enum ValueKind : uint32_t { kEmpty = 0, kFloatValue = 1, kIntValue = 2, kFlagValue = 3 };
    static ValueKind KindOf(AnimatorControllerParameterType t) {
        switch (t) {
        case AnimatorControllerParameterType::Float: return kFloatValue;
        case AnimatorControllerParameterType::Int: return kIntValue;
        default: return kFlagValue;
        }
    }
    // The hash and the kind in one word, so a fast read finds the entry and checks its type
    // in one compare.
    static uint64_t KindKey(int hash, ValueKind kind) { return uint64_t(kind) << 32 | uint32_t(hash); }
    // One entry of the table by hash: open addressing, at most half full, rebuilt by Bind.
    struct ParamSlot {
        uint64_t key = 0;  // KindKey of the parameter; kind kEmpty marks an empty entry
        int slot = -1;     // into params_ and the controller's parameters; -1 in an empty entry
        uint8_t type = 0;  // the AnimatorControllerParameterType
        bool curve = false;  // some state's curve drives it
        int hash() const { return int(uint32_t(key)); }
        AnimatorControllerParameterType parameterType() const { return AnimatorControllerParameterType(type); }
    };
    enum FlagWrite { kSetBool, kSetTrigger, kResetTrigger };
    // The entry of a parameter of the bound controller, of any type, or null.
    const ParamSlot* FindSlot(int hash) const {
        const ParamSlot* table = slotTable_.data();
        for (uint32_t i = uint32_t(hash) & slotMask_;; i = (i + 1u) & slotMask_) {
            const ParamSlot& e = table[i];
            if (e.hash() == hash && e.slot >= 0) [[likely]] return &e;
            if (e.slot < 0) return nullptr;
        }
    }
    // The entry of that hash and kind, or null. Hashes are unique in the table, so an entry of
    // the hash but another kind probes on to an empty one.
    const ParamSlot* FindKey(uint64_t key) const {
        const ParamSlot* table = slotTable_.data();
        for (uint32_t i = uint32_t(key) & slotMask_;; i = (i + 1u) & slotMask_) {
            const ParamSlot& e = table[i];
            if (e.key == key) [[likely]] return &e;
            if (e.slot < 0) return nullptr;
        }
    }
    // The entry when the animator is bound to its current controller and has the parameter of
    // that kind; null sends the caller down the checked path (binding, warnings). The binding
    // is checked in full (BindingLive) once, then holds while no object has been freed and the
    // controller field still names the same object: a controller set as a field, swapped or
    // destroyed since fails this test.
    const ParamSlot* LiveSlot(int hash, ValueKind kind) const {
        if (checkedReleases_ != ObjectReleaseCount() || checkedController_ != controller_.identity()) [[unlikely]]
            if (!BindingLive()) return nullptr;
        return FindKey(KindKey(hash, kind));
    }
    bool BindingLive() const;
    static bool IsFlag(AnimatorControllerParameterType t) {
        return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
    }
    // The fast paths take the hash alone; the key (with the name, when the caller gave one) is
    // made only on the checked path, so a read stores nothing before it finds its slot (a key
    // made first, even one passed by reference, cost more than the read itself).
    template <typename... Name>
    float ReadFloat(int hash, const Name&... name) const {
        const ParamSlot* s = LiveSlot(hash, kFloatValue);
        return s ? params_[size_t(s->slot)].f : GetFloatOf(ParamKey(hash, name...));
    }
    template <typename... Name>
    int ReadInteger(int hash, const Name&... name) const {
        const ParamSlot* s = LiveSlot(hash, kIntValue);
        return s ? params_[size_t(s->slot)].i : GetIntegerOf(ParamKey(hash, name...));
    }
    template <typename... Name>
    bool ReadBool(int hash, const Name&... name) const {
        const ParamSlot* s = LiveSlot(hash, kFlagValue);
        return s ? params_[size_t(s->slot)].b : GetBoolOf(ParamKey(hash, name...));
    }
    template <typename... Name>
    void WriteFloat(float value, int hash, const Name&... name) {
        const ParamSlot* s = LiveSlot(hash, kFloatValue);
        if (s && !s->curve) params_[size_t(s->slot)].f = value;
        else SetFloatOf(ParamKey(hash, name...), value);
    }
    template <typename... Name>
    void WriteInteger(int value, int hash, const Name&... name) {
        const ParamSlot* s = LiveSlot(hash, kIntValue);
        if (s) params_[size_t(s->slot)].i = value;
        else SetIntegerOf(ParamKey(hash, name...), value);
    }
    template <typename... Name>
    void WriteFlag(bool value, FlagWrite write, int hash, const Name&... name) {
        const ParamSlot* s = LiveSlot(hash, kFlagValue);
        if (s) params_[size_t(s->slot)].b = value;
        else SetFlagOf(ParamKey(hash, name...), value, write);
    }
    std::optional<AnimatorControllerParameterType> ParameterTypeOf(int hash, std::string_view name) const;
    // The checked paths: they bind when needed and warn about what they cannot do.
    int ParamIndex(ParamKey key, const char* what, AnimatorControllerParameterType wanted) const;
    float GetFloatOf(ParamKey key) const;
    int GetIntegerOf(ParamKey key) const;
    bool GetBoolOf(ParamKey key) const;
    void SetFloatOf(ParamKey key, float value);
    void SetFloatOf(ParamKey key, float value, float dampTime, float deltaTime);
    void SetIntegerOf(ParamKey key, int value);
    void SetFlagOf(ParamKey key, bool value, FlagWrite write);
    void Request(int stateHash, int layer, float time, bool fixedTime, float duration, bool fixedDuration,
                 const char* what);
    float StateSpeed(const AnimatorState& s) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float from, float to) const;
    const AnimatorStateTransition* FindTransition(const AnimatorControllerLayer& l, const LayerRun& run,
                                                  float from, float to) const;
    void StartTransition(const AnimatorControllerLayer& l, LayerRun& run, int dest, float offset,
                         float duration, bool fixed, const AnimatorStateTransition* t);
    void Advance(const AnimatorControllerLayer& l, Slot& slot, float dt, std::vector<QueuedEvent>* events);
    void StepLayer(const AnimatorControllerLayer& l, LayerRun& run, float dt, std::vector<QueuedEvent>& events);
    void WriteCurves(const AnimatorController& c);
    void ComputeRootMotion(const AnimatorController& c, float dt);
    // False once a handler destroyed the animator or swapped its controller.
    bool RunIK(const AnimatorController& c);
    static bool StillStepping(const Ref<Animator>& self, const AnimatorController* c);
    AnimatorStateInfo Info(int layer, bool next) const;
    void ResolveBones() const;

    Ref<RuntimeAnimatorController> controller_;
    Ref<Avatar> avatar_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    bool applyRootMotion_ = false;
    bool fireEvents_ = true;
    float speed_ = 1.0f;

    const AnimatorController* bound_ = nullptr;
    Ref<AnimatorController> boundRef_;
    std::vector<LayerRun> layers_;
    std::vector<ParamValue> params_;
    std::vector<char> curveParams_;  // per parameter: some state's curve drives it
    std::vector<ParamSlot> slotTable_ = std::vector<ParamSlot>(2);
    uint32_t slotMask_ = 1;  // the table's size - 1
    // The fast path's proof that the binding is live: the release count and the controller
    // field's object when BindingLive last held.
    mutable uint64_t checkedReleases_ = ~uint64_t(0);
    mutable const void* checkedController_ = nullptr;
    std::vector<QueuedEvent> eventScratch_;
    bool resetOnEnable_ = false;

    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity;
    Vector3 velocity_, angularVelocity_;
    Vector3 rootPosition_;
    Quaternion rootRotation_ = Quaternion::identity;

    struct IKGoal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity;
        float positionWeight = 0.0f, rotationWeight = 0.0f;
        bool positionSet = false, rotationSet = false;
    };
    std::array<IKGoal, 4> ik_;
    Vector3 lookAtPosition_;
    std::array<float, 5> lookAtWeights_ = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f};

    mutable std::vector<Ref<Transform>> bones_;
    mutable bool bonesResolved_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine
