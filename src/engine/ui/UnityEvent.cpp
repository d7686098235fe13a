/*
 * Saves, loads, edits and runs the persistent calls of an event. InvokePersistent takes the calls
 * in list order, finds each method by name in the target's reflected methods, picks the argument
 * by the call's mode, and either starts a coroutine or calls the method directly.
 */
#include "engine/ui/UnityEvent.h"

#include "engine/object/Component.h"
#include "engine/object/Debug.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match PersistentListenerMode, and the bound 7 in
// Save and Load must follow the number of names.
const char* const kModeNames[] = {"EventDefined", "Void", "Object", "Int", "Float", "String", "Bool"};
}

Json FieldTraits<PersistentListenerMode>::Save(PersistentListenerMode v, const SaveContext&) {
    const int i = int(v);
    // A value in range is written by name, 3 as "Int"; one outside is written as its number, so
    // the table is not read past its end.
    return i >= 0 && i < 7 ? Json(kModeNames[i]) : Json(i);
}

void FieldTraits<PersistentListenerMode>::Load(PersistentListenerMode& v, const Json& j, const LoadContext&) {
    if (j.is_number_integer()) {
        const long long i = j.get<long long>();
        if (i >= 0 && i < 7) {
            v = PersistentListenerMode(i);
            return;
        }
    } else if (j.is_string()) {
        for (int i = 0; i < 7; ++i)
            if (j.get<std::string>() == kModeNames[i]) {
                v = PersistentListenerMode(i);
                return;
            }
    }
    detail::ThrowFieldMismatch("PersistentListenerMode (EventDefined, Void, Object, Int, Float, String, Bool)", j);
}

void PersistentCall::Reflect(Reflector& r) {
    // These keys are the stored format, so renaming one would cut existing content off from its
    // field; "method" and "int" already differ from their members' names.
    r.Field("target", target);
    r.Field("method", methodName);
    r.Field("mode", mode);
    r.Field("int", intArgument);
    r.Field("float", floatArgument);
    r.Field("string", stringArgument);
    r.Field("bool", boolArgument);
    r.Field("object", objectArgument);
}

Ref<Object> UnityEventBase::GetPersistentTarget(int index) const {
    if (index < 0 || index >= int(calls_.size())) return {};
    return calls_[size_t(index)].target;
}

std::string UnityEventBase::GetPersistentMethodName(int index) const {
    if (index < 0 || index >= int(calls_.size())) return {};
    return calls_[size_t(index)].methodName;
}

void UnityEventBase::AddPersistentListener(const Ref<Object>& target, const std::string& methodName,
                                           PersistentListenerMode mode) {
    PersistentCall c;
    c.target = target;
    c.methodName = methodName;
    c.mode = mode;
    calls_.push_back(c);
}

void UnityEventBase::RemovePersistentListener(int index) {
    // An index out of range is ignored; a valid removal moves the later calls down by one.
    if (index >= 0 && index < int(calls_.size())) calls_.erase(calls_.begin() + index);
}

void UnityEventBase::InvokePersistent(const std::any& arg) const {
    if (calls_.empty()) return;
    // A call may edit this event (or destroy its owner): run a copy.
    const std::vector<PersistentCall> calls = calls_;
    for (const PersistentCall& call : calls) {
        // Resolved just before its own call rather than ahead of the loop, so a target that an
        // earlier call destroyed is skipped.
        Object* target = call.target.get();
        if (!target || call.methodName.empty()) continue;
        const MethodEntry* m = Reflection::Methods(*target).Find(call.methodName);
        if (!m) {
            Debug::LogError("The event's method '" + call.methodName + "' has no receiver on " +
                            target->GetType().name + " '" + target->name() + "'");
            continue;
        }
        std::any value;
        switch (call.mode) {
            // Passes on the event's first argument, which is empty for an event without arguments.
            case PersistentListenerMode::EventDefined: value = arg; break;
            case PersistentListenerMode::Void: break;
            case PersistentListenerMode::Object: value = call.objectArgument; break;
            case PersistentListenerMode::Int: value = call.intArgument; break;
            case PersistentListenerMode::Float: value = call.floatArgument; break;
            case PersistentListenerMode::String: value = call.stringArgument; break;
            case PersistentListenerMode::Bool: value = call.boolArgument; break;
        }
        // The method gets null when it takes no argument or there is none to give, as in Void
        // mode. With mode Int and a stored 2, a method with a parameter gets a pointer to 2, one
        // without gets null.
        const std::any* a = m->argCount > 0 && value.has_value() ? &value : nullptr;
        if (m->coroutine) {
            // Only a MonoBehaviour can run the coroutine; for another target control falls through
            // to the plain call below.
            if (auto* mb = dynamic_cast<MonoBehaviour*>(target)) {
                mb->StartCoroutine(m->coroutine(target, a));
                continue;
            }
        }
        m->call(target, a);
    }
}

}  // namespace engine
