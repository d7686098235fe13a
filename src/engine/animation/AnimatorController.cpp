/*
 * Turns a JSON description of an animator into a ready AnimatorController, and answers lookups on
 * the result by name hash. The FromJson and LoadFromFile overloads all end in Build, which fills
 * parameters, bone bindings and layers in one pass and then resolves transitions in a second.
 * Names in the JSON become indices into the parameter and state vectors, so those vectors must
 * keep their order once loading is done. Bad input stops the load through JsonWhere::Fail, which
 * carries the position of the faulty element.
 */
#include "engine/animation/AnimatorController.h"

#include <zlib.h>

#include <set>

#include "engine/animation/AnimationJson.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"

namespace engine {

namespace animation {
// The 32-bit CRC is reinterpreted as signed, so about half of all names hash to a negative number:
// "123456789" has CRC 0xCBF43926 and comes back as -873187034. A negative hash is therefore an
// ordinary value and must not be treated as "not found"; that meaning belongs to the indices
// returned by the Find methods.
int NameHash(std::string_view text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()));
    // uLong can be 64 bits wide, so it is cut to 32 bits first and the sign is applied after that.
    return static_cast<int>(static_cast<uint32_t>(crc));
}
}  // namespace animation

using animation::JsonWhere;

// One lookup serves both spellings of a state, "Idle" and "Base Layer.Idle". The first state that
// matches either hash wins.
int AnimatorControllerLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
    return -1;
}

// Also used while Build is still filling the vector, where it sees just the parameters added so
// far; the duplicate check relies on that.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return int(i);
    return -1;
}

// Looks through the states of every layer, not just those that may be playing, and hashes each
// curve's parameter name again on every call. The cost grows with the total number of curves, so a
// caller asking often may want to keep the answer.
bool AnimatorController::IsParameterControlledByCurve(int nameHash) const {
    for (const auto& l : layers)
        for (const auto& s : l.states)
            for (const auto& c : s.curves)
                if (animation::NameHash(c.parameter) == nameHash) return true;
    return false;
}

// One state with a nonzero linear or angular velocity, in any layer, is enough.
bool AnimatorController::hasRootMotion() const {
    for (const auto& l : layers)
        for (const auto& s : l.states)
            if (s.rootVelocity != Vector3::zero || s.rootAngularVelocity != Vector3::zero) return true;
    return false;
}

Ref<AnimatorController> AnimatorController::FromJson(const std::string& text, const std::string& sourceName) {
    return FromJson(animation::ParseJsonText(text, sourceName), sourceName);
}

Ref<AnimatorController> AnimatorController::FromJson(const Json& json, const std::string& sourceName) {
    // Built completely before it becomes an engine object, so a bad file leaves nothing behind.
    auto built = std::make_unique<AnimatorController>();
    built->Build(json, sourceName);
    // Reached only when Build did not throw. The three moves below carry over everything Build
    // fills; a new member filled there needs its own move here, or it is lost with the temporary.
    // Parameter and state references are indices, not pointers, so they stay correct after the
    // move.
    Ref<AnimatorController> c = Object::CreateObject<AnimatorController>();
    c->parameters = std::move(built->parameters);
    c->layers = std::move(built->layers);
    c->humanBones = std::move(built->humanBones);
    std::string name = sourceName;
    // The directory goes first, so a dot in a folder name cannot be taken for the extension:
    // "v1.2/Hero" gives "Hero".
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    // Only the last extension is dropped, so "Hero.controller.json" becomes "Hero.controller". The
    // dot > 0 test keeps a name such as ".json" whole instead of leaving it empty.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    c->set_name(name);
    return c;
}

// The path doubles as the source name, so it appears in format errors and supplies the object's
// name.
Ref<AnimatorController> AnimatorController::LoadFromFile(const std::string& path) {
    if (!File::Exists(path)) throw IOException("animator controller not found: " + path);
    return FromJson(File::ReadAllText(path), path);
}

namespace {

AnimatorControllerParameterType ParseParameterType(const Json& p, const JsonWhere& w) {
    static const std::pair<const char*, AnimatorControllerParameterType> table[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger},
    };
    // Checked before the enum is read, so that a missing type is an error and does not end up as
    // the Float passed below.
    if (!p.contains("type")) w.Fail("a parameter needs a \"type\" (Float, Int, Bool or Trigger)");
    return animation::JsonEnumOr(p, "type", AnimatorControllerParameterType::Float, table, w);
}

// Resolves the names in one layer's transitions to indices. It holds references to the controller
// and layer, so it must not outlive them, and the controller's parameters must be complete before
// Read is called. stateNames must list the names in the same order as layer.states, because a
// position in one is used as an index into the other.
struct TransitionReader {
    const AnimatorController& controller;
    const AnimatorControllerLayer& layer;
    std::vector<std::string> stateNames;

    // Compares the full text rather than hashes, and searches this layer alone, so a transition
    // cannot lead into another layer. No return follows Fail: the method depends on Fail throwing.
    int StateIndex(const std::string& name, const JsonWhere& w) const {
        for (size_t i = 0; i < stateNames.size(); ++i)
            if (stateNames[i] == name) return int(i);
        w.Fail("no state named '" + name + "' in layer '" + layer.name + "'");
    }

    // Builds one transition. source is the index of the state it leaves, or -1 when it may start
    // from any state.
    AnimatorStateTransition Read(const Json& t, int source, const JsonWhere& w) const {
        static const std::pair<const char*, AnimatorConditionMode> modes[] = {
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
        };
        static const std::pair<const char*, TransitionInterruptionSource> sources[] = {
            {"None", TransitionInterruptionSource::None},
            {"Source", TransitionInterruptionSource::Source},
            {"Destination", TransitionInterruptionSource::Destination},
            {"SourceThenDestination", TransitionInterruptionSource::SourceThenDestination},
            {"DestinationThenSource", TransitionInterruptionSource::DestinationThenSource},
        };
        animation::RequireObject(t, w);
        animation::RequireKnownKeys(t, {"to", "conditions", "hasExitTime", "exitTime", "duration", "hasFixedDuration",
                                        "offset", "interruptionSource", "canTransitionToSelf", "name"}, w);
        AnimatorStateTransition tr;
        tr.sourceState = source;
        std::string to = animation::JsonStringOr(t, "to", "", w);
        if (to.empty()) w.Fail("a transition needs a destination state (\"to\")");
        tr.destinationState = StateIndex(to, w.Child("to"));
        tr.name = animation::JsonStringOr(t, "name", "", w);
        tr.hasExitTime = animation::JsonBoolOr(t, "hasExitTime", false, w);
        // The struct's own initial values serve as fallbacks here and for duration: 0.75 and 0.25.
        tr.exitTime = animation::JsonFloatOr(t, "exitTime", tr.exitTime, w);
        tr.duration = animation::JsonFloatOr(t, "duration", tr.duration, w);
        tr.hasFixedDuration = animation::JsonBoolOr(t, "hasFixedDuration", false, w);
        tr.offset = animation::JsonFloatOr(t, "offset", 0.0f, w);
        tr.interruptionSource =
            animation::JsonEnumOr(t, "interruptionSource", TransitionInterruptionSource::None, sources, w);
        tr.canTransitionToSelf = animation::JsonBoolOr(t, "canTransitionToSelf", true, w);
        if (tr.duration < 0.0f) w.Child("duration").Fail("a duration cannot be negative");
        if (const Json* conds = animation::JsonArray(t, "conditions", w))
            for (size_t i = 0; i < conds->size(); ++i) {
                const Json& c = (*conds)[i];
                JsonWhere cw = w.Index("conditions", i);
                animation::RequireObject(c, cw);
                animation::RequireKnownKeys(c, {"parameter", "mode", "threshold"}, cw);
                AnimatorCondition cond;
                cond.parameter = animation::JsonStringOr(c, "parameter", "", cw);
                cond.parameterIndex = controller.FindParameter(animation::NameHash(cond.parameter));
                if (cond.parameterIndex < 0) cw.Fail("no parameter named '" + cond.parameter + "'");
                cond.mode = animation::JsonEnumOr(c, "mode", AnimatorConditionMode::If, modes, cw);
                cond.threshold = animation::JsonFloatOr(c, "threshold", 0.0f, cw);
                // The index was checked just above, so the cast cannot turn -1 into a huge
                // subscript.
                auto type = controller.parameters[size_t(cond.parameterIndex)].type;
                bool flag = type == AnimatorControllerParameterType::Bool ||
                            type == AnimatorControllerParameterType::Trigger;
                bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                // Bool and Trigger accept only If and IfNot; Int accepts the four comparisons;
                // Float accepts only Greater and Less. For example, Int with Equals passes, Float
                // with Equals is caught by the second half, and Bool with Greater by the first. An
                // omitted mode reads as If, so a condition on a number has to state its mode.
                if (flag != flagMode ||
                    (type == AnimatorControllerParameterType::Float &&
                     (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual)))
                    cw.Fail("mode does not suit parameter '" + cond.parameter + "'");
                tr.conditions.push_back(cond);
            }
        if (tr.conditions.empty() && !tr.hasExitTime)
            w.Fail("a transition needs conditions or an exit time, or it could never be taken");
        // The sign is tested before the cast, since -1 is a valid source but not a valid
        // subscript. The hashed text is then "Idle -> Run" for a state's own transition, or
        // "AnyState -> Run".
        std::string from = source < 0 ? "AnyState" : stateNames[size_t(source)];
        tr.nameHash = animation::NameHash(from + " -> " + to);
        tr.userNameHash = animation::NameHash(tr.name);
        return tr;
    }
};

}  // namespace

// Appends to the member vectors, so it expects a freshly made controller. Parameters must come
// first, because speed parameters, curves and conditions look them up. An exception leaves the
// object half filled, which is why FromJson runs this on a temporary.
void AnimatorController::Build(const Json& j, const std::string& source) {
    JsonWhere root{source, ""};
    animation::RequireObject(j, root);
    // A new key in the format must be added to the matching list as well as read below, or files
    // using it are refused.
    animation::RequireKnownKeys(j, {"parameters", "humanBones", "layers"}, root);

    if (const Json* params = animation::JsonArray(j, "parameters", root))
        for (size_t i = 0; i < params->size(); ++i) {
            const Json& p = (*params)[i];
            JsonWhere w = root.Index("parameters", i);
            animation::RequireObject(p, w);
            animation::RequireKnownKeys(p, {"name", "type", "default"}, w);
            AnimatorControllerParameter par;
            par.name = animation::JsonStringOr(p, "name", "", w);
            if (par.name.empty()) w.Fail("a parameter needs a \"name\"");
            par.nameHash = animation::NameHash(par.name);
            // Runs before the push, so a parameter does not find itself. The comparison is by
            // hash, so two different names with the same CRC are refused too; later lookups could
            // not tell them apart.
            if (FindParameter(par.nameHash) >= 0) w.Fail("parameter '" + par.name + "' is declared twice");
            par.type = ParseParameterType(p, w);
            // The default is read according to the type and stored only in that type's field. Bool
            // and Trigger share defaultBool.
            if (par.type == AnimatorControllerParameterType::Float) par.defaultFloat = animation::JsonFloatOr(p, "default", 0, w);
            else if (par.type == AnimatorControllerParameterType::Int) par.defaultInt = animation::JsonIntOr(p, "default", 0, w);
            else par.defaultBool = animation::JsonBoolOr(p, "default", false, w);
            parameters.push_back(par);
        }

    if (auto it = j.find("humanBones"); it != j.end()) {
        if (!it->is_object()) root.Child("humanBones").Fail("expected an object of bone: path");
        for (auto& [bone, path] : it->items()) {
            if (!path.is_string()) root.Child("humanBones").Child(bone).Fail("expected a path");
            humanBones.push_back({bone, path.get<std::string>()});
        }
    }

    const Json* ls = animation::JsonArray(j, "layers", root);
    if (!ls || ls->empty()) root.Fail("a controller needs at least one layer (\"layers\")");
    // One row per layer and one entry per state, parallel to layers and their states. The pointers
    // refer into j, which stays alive and unchanged until Build returns.
    std::vector<std::vector<const Json*>> stateJson;
    for (size_t li = 0; li < ls->size(); ++li) {
        const Json& lj = (*ls)[li];
        JsonWhere lw = root.Index("layers", li);
        animation::RequireObject(lj, lw);
        animation::RequireKnownKeys(
            lj, {"name", "weight", "blending", "ikPass", "defaultState", "states", "anyStateTransitions"}, lw);
        AnimatorControllerLayer layer;
        layer.name = animation::JsonStringOr(lj, "name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li), lw);
        // The first layer has full weight whatever the file says. Others start at 0 when no weight
        // is given and are clamped to 0..1, so 1.5 becomes 1.
        layer.defaultWeight = li == 0 ? 1.0f : Mathf::Clamp01(animation::JsonFloatOr(lj, "weight", 0.0f, lw));
        static const std::pair<const char*, AnimatorLayerBlendingMode> blends[] = {
            {"Override", AnimatorLayerBlendingMode::Override}, {"Additive", AnimatorLayerBlendingMode::Additive}};
        layer.blendingMode = animation::JsonEnumOr(lj, "blending", AnimatorLayerBlendingMode::Override, blends, lw);
        layer.iKPass = animation::JsonBoolOr(lj, "ikPass", false, lw);
        const Json* ss = animation::JsonArray(lj, "states", lw);
        if (!ss || ss->empty()) lw.Fail("a layer needs at least one state (\"states\")");
        // Starts empty for each layer: names must be unique within a layer, but two layers may
        // both have an "Idle".
        std::set<std::string> seen;
        for (size_t si = 0; si < ss->size(); ++si) {
            const Json& sj = (*ss)[si];
            JsonWhere sw = lw.Index("states", si);
            animation::RequireObject(sj, sw);
            animation::RequireKnownKeys(sj, {"name", "tag", "length", "speed", "speedParameter", "loop", "rootVelocity",
                                             "rootAngularVelocity", "curves", "events", "transitions"}, sw);
            AnimatorState st;
            st.name = animation::JsonStringOr(sj, "name", "", sw);
            if (st.name.empty()) sw.Fail("a state needs a \"name\"");
            if (!seen.insert(st.name).second) sw.Fail("state '" + st.name + "' is declared twice");
            st.tag = animation::JsonStringOr(sj, "tag", "", sw);
            st.nameHash = animation::NameHash(st.name);
            // Needs layer.name, which is why the layer's name is read before its states.
            st.fullPathHash = animation::NameHash(layer.name + "." + st.name);
            st.tagHash = animation::NameHash(st.tag);
            st.length = animation::JsonFloatOr(sj, "length", 1.0f, sw);
            // Written as "not above 0" rather than "at most 0", so that NaN would be refused as
            // well.
            if (!(st.length > 0.0f)) sw.Child("length").Fail("a state's length must be above 0 seconds");
            st.speed = animation::JsonFloatOr(sj, "speed", 1.0f, sw);
            st.loop = animation::JsonBoolOr(sj, "loop", false, sw);
            st.speedParameter = animation::JsonStringOr(sj, "speedParameter", "", sw);
            if (!st.speedParameter.empty()) {
                // The index stays at -1 when no speed parameter is named, so a reader has to test
                // it before use.
                st.speedParameterIndex = FindParameter(animation::NameHash(st.speedParameter));
                if (st.speedParameterIndex < 0 ||
                    parameters[size_t(st.speedParameterIndex)].type != AnimatorControllerParameterType::Float)
                    sw.Child("speedParameter").Fail("no float parameter named '" + st.speedParameter + "'");
            }
            st.rootVelocity = animation::JsonVector3Or(sj, "rootVelocity", Vector3::zero, sw);
            st.rootAngularVelocity = animation::JsonVector3Or(sj, "rootAngularVelocity", Vector3::zero, sw);
            if (auto it = sj.find("curves"); it != sj.end()) {
                if (!it->is_object()) sw.Child("curves").Fail("expected an object of parameter: keys");
                for (auto& [param, keys] : it->items()) {
                    JsonWhere cw = sw.Child("curves").Child(param);
                    AnimatorStateCurve c;
                    c.parameter = param;
                    c.parameterIndex = FindParameter(animation::NameHash(param));
                    // The index test comes first and short-circuits, so parameters is never
                    // subscripted with -1.
                    if (c.parameterIndex < 0 ||
                        parameters[size_t(c.parameterIndex)].type != AnimatorControllerParameterType::Float)
                        cw.Fail("a curve drives a float parameter of the same name; there is none");
                    c.curve = animation::JsonCurve(keys, cw);
                    st.curves.push_back(std::move(c));
                }
            }
            if (const Json* evs = animation::JsonArray(sj, "events", sw))
                for (size_t ei = 0; ei < evs->size(); ++ei)
                    st.events.push_back(animation::JsonEvent((*evs)[ei], sw.Index("events", ei)));
            layer.states.push_back(std::move(st));
        }
        // Falls back to the first state, which exists because an empty list was refused above.
        // Since FindState accepts both hashes, the file may write "Idle" or "Base Layer.Idle".
        std::string def = animation::JsonStringOr(lj, "defaultState", layer.states[0].name, lw);
        layer.defaultState = layer.FindState(animation::NameHash(def));
        if (layer.defaultState < 0) lw.Child("defaultState").Fail("no state named '" + def + "'");
        // layer is moved from here and must not be read afterwards.
        layers.push_back(std::move(layer));
        stateJson.emplace_back();
        for (const auto& sj : *ss) stateJson.back().push_back(&sj);
    }

    // Transitions last: they name states and parameters declared anywhere in their layer.
    for (size_t li = 0; li < layers.size(); ++li) {
        // This reference, and the reader's, stay valid because neither layers nor layer.states
        // grows in this pass; only the transition lists do.
        AnimatorControllerLayer& layer = layers[li];
        JsonWhere lw = root.Index("layers", li);
        TransitionReader reader{*this, layer, {}};
        for (const auto& s : layer.states) reader.stateNames.push_back(s.name);
        for (size_t si = 0; si < layer.states.size(); ++si) {
            JsonWhere sw = lw.Index("states", si);
            // Row li, column si is the JSON that produced layer.states[si], so the transitions
            // land on the state that declared them.
            if (const Json* ts = animation::JsonArray(*stateJson[li][si], "transitions", sw))
                for (size_t ti = 0; ti < ts->size(); ++ti)
                    layer.states[si].transitions.push_back(reader.Read((*ts)[ti], int(si), sw.Index("transitions", ti)));
        }
        // The -1 passed as source is what makes isAnyState() true for these transitions.
        if (const Json* ts = animation::JsonArray((*ls)[li], "anyStateTransitions", lw))
            for (size_t ti = 0; ti < ts->size(); ++ti)
                layer.anyStateTransitions.push_back(reader.Read((*ts)[ti], -1, lw.Index("anyStateTransitions", ti)));
    }
}

}  // namespace engine
