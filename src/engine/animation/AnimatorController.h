#pragma once
// Animator controller assets: parameters, and layers of states joined by transitions. The
// Animator component runs one; the asset itself is shared and does not change while playing.
//
// File format (JSON):
//   { "parameters": [ {"name": "Speed", "type": "Float", "default": 0} , ... ],
//     "humanBones": { "Head": "Hips/Spine/Head", ... },
//     "layers": [ { "name": "Base Layer", "weight": 1, "blending": "Override", "ikPass": false,
//                   "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "tag": "", "length": 1, "speed": 1,
//                                 "speedParameter": "", "loop": true,
//                                 "rootVelocity": [0,0,0], "rootAngularVelocity": [0,0,0],
//                                 "curves": { "Param": [[0, 0], [1, 1]] },
//                                 "events": [ {"time": 0.5, "function": "Step", "int": 1} ],
//                                 "transitions": [ <transition> ] } ],
//                   "anyStateTransitions": [ <transition> ] } ] }
//   <transition>: { "to": "Run", "conditions": [ {"parameter": "Speed", "mode": "Greater",
//                   "threshold": 0.1} ], "hasExitTime": false, "exitTime": 0.75,
//                   "duration": 0.25, "hasFixedDuration": false, "offset": 0,
//                   "interruptionSource": "None", "canTransitionToSelf": true, "name": "" }
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Reflection.h"

namespace engine {

namespace animation {
// CRC-32 of the text, as a signed int: the hash of state, tag and parameter names.
int NameHash(std::string_view text);
}  // namespace animation

// The values follow the engine's numbering.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterIndex = -1;  // into AnimatorController::parameters
};

enum class TransitionInterruptionSource { None = 0, Source = 1, Destination = 2, SourceThenDestination = 3,
                                          DestinationThenSource = 4 };

struct AnimatorStateTransition {
    std::string name;
    int destinationState = -1;  // index into the layer's states
    int sourceState = -1;       // -1 for a transition from any state
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;
    float duration = 0.25f;  // normalised to the source state's length unless fixed
    bool hasFixedDuration = false;
    float offset = 0.0f;  // the destination's starting normalised time
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    bool canTransitionToSelf = true;  // any-state transitions only
    int nameHash = 0;                 // of "Source -> Destination"
    int userNameHash = 0;             // of `name`
    bool isAnyState() const { return sourceState < 0; }
};

struct AnimatorStateCurve {
    std::string parameter;
    int parameterIndex = -1;
    AnimationCurve curve;  // over normalised time 0..1
};

struct AnimatorState {
    std::string name;
    std::string tag;
    int nameHash = 0;      // of the name
    int fullPathHash = 0;  // of "Layer.Name"
    int tagHash = 0;
    float length = 1.0f;  // seconds of motion
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying speed, when set
    int speedParameterIndex = -1;
    bool loop = false;
    Vector3 rootVelocity;         // metres per second, in the object's local axes
    Vector3 rootAngularVelocity;  // degrees per second (Euler)
    std::vector<AnimatorStateCurve> curves;
    std::vector<AnimationEvent> events;  // times in normalised time
    std::vector<AnimatorStateTransition> transitions;
};

enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    bool iKPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // By name hash or full path hash; -1 when absent.
    int FindState(int hash) const;
};

// A humanoid bone named in an asset: the bone ("Head", "LeftHand", ...) and the child
// transform carrying it (a name searched in the hierarchy, or a path from the animator).
struct HumanBoneBinding {
    std::string bone;
    std::string path;
    void Reflect(Reflector& r) {
        r.Field("bone", bone);
        r.Field("path", path);
    }
};

class AnimatorController : public Object {
    ENGINE_TYPE(AnimatorController, Object)
public:
    AnimatorController() = default;

    // Throws FormatException naming `sourceName` and the element at fault.
    static Ref<AnimatorController> FromJson(const std::string& text, const std::string& sourceName);
    static Ref<AnimatorController> FromJson(const Json& json, const std::string& sourceName);
    static Ref<AnimatorController> FromJson(const char* text, const std::string& sourceName) {
        return FromJson(std::string(text), sourceName);
    }
    // Reads a controller file; IOException when it cannot be read, FormatException when it is wrong.
    static Ref<AnimatorController> LoadFromFile(const std::string& path);

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<HumanBoneBinding> humanBones;

    // Index into parameters, or -1.
    int FindParameter(int nameHash) const;
    bool IsParameterControlledByCurve(int nameHash) const;
    // Any state moves the root.
    bool hasRootMotion() const;

private:
    void Build(const Json& j, const std::string& source);
};

// The engine's name for the asset an Animator runs.
using RuntimeAnimatorController = AnimatorController;

}  // namespace engine
