/*
 * Forwards most calls on a component to one of two places: the game object that owns it, or the
 * Runtime that schedules its work. Names, tags, lookups and messages go through gameObject_, while
 * enabling, coroutines and timed invokes go to the Runtime with this as the key. Type descriptions
 * for the three base classes are built on first use and registered during static initialisation.
 * Methods named by string are resolved through reflection here only for coroutines; invokes pass
 * the name on.
 */
#include "engine/object/Component.h"

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
// Describes one engine base class; "Behaviour" gets the full name "engine.Behaviour" and the type
// before it in the chain as its base.
TypeInfo MakeBaseType(const char* name, const TypeInfo& base) {
    TypeInfo t;
    t.name = name;
    t.fullName = std::string("engine.") + name;
    t.SetBase(base);
    t.isComponent = true;
    return t;
}
}  // namespace

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = MakeBaseType("Component", Object::StaticType());
    return info;
}
const TypeInfo& Behaviour::StaticType() {
    static const TypeInfo info = MakeBaseType("Behaviour", Component::StaticType());
    return info;
}
const TypeInfo& MonoBehaviour::StaticType() {
    static const TypeInfo info = MakeBaseType("MonoBehaviour", Behaviour::StaticType());
    return info;
}
// The sum only gives one initialiser that runs all three registrations. Operand order doesn't
// matter, because each StaticType() first builds the type it derives from.
static const int componentTypesRegistered = TypeRegistry::Register(Component::StaticType()) +
                                            TypeRegistry::Register(Behaviour::StaticType()) +
                                            TypeRegistry::Register(MonoBehaviour::StaticType());

// ---- Component -------------------------------------------------------------------------

void Component::Reflect(Reflector&) {}

Ref<GameObject> Component::gameObject() const { return Ref<GameObject>(gameObject_); }
// Without an object this yields an unset Ref instead of dereferencing null.
Ref<Transform> Component::transform() const {
    return gameObject_ ? Ref<Transform>(gameObject_->transformPtr_()) : Ref<Transform>();
}
// The tag calls, GetComponent by name and the message senders dereference gameObject_ directly, so
// the component must be attached to an object.
const std::string& Component::tag() const { return gameObject_->tag(); }
void Component::set_tag(const std::string& t) { gameObject_->set_tag(t); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }
// Returns a reference, so the detached case needs a string that outlives the call.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}
void Component::set_name(const std::string& n) {
    if (gameObject_) gameObject_->set_name(n);
}
// An object named Door gives "Door (engine.Behaviour)" for a plain Behaviour; without an object
// the text starts at the space.
std::string Component::ToString() const {
    return (gameObject_ ? gameObject_->name() : std::string()) + " (" + GetType().fullName + ")";
}

Ref<Component> Component::GetComponent(const std::string& typeName) const {
    return gameObject_->GetComponent(typeName);
}

void Component::SendMessage(const std::string& method, std::any value, SendMessageOptions options) const {
    gameObject_->SendMessage(method, std::move(value), options);
}
void Component::SendMessageUpwards(const std::string& method, std::any value, SendMessageOptions options) const {
    gameObject_->SendMessageUpwards(method, std::move(value), options);
}
void Component::BroadcastMessage(const std::string& method, std::any value, SendMessageOptions options) const {
    gameObject_->BroadcastMessage(method, std::move(value), options);
}

// Setting the value it already has does nothing, so the Runtime is refreshed only on a real
// change. The flag is stored first, so the refresh sees the new value.
void Component::SetEnabledFlag(bool e) {
    if (enabledFlag_ == e) return;
    enabledFlag_ = e;
    // Until its destruction is under way a component still switches on and off.
    if (gameObject_) Runtime::Get().RefreshComponent(this);
}

// ---- Behaviour -------------------------------------------------------------------------

void Behaviour::Reflect(Reflector& r) {
    Component::Reflect(r);
    // Binds the switch field rather than the bare bool, so a write through reflection goes through
    // SetEnabledFlag and refreshes the Runtime.
    r.Field("m_Enabled", enabledFlagRef());
}

// Reads the delivered state, not the flag: true from OnEnable until OnDisable.
bool Behaviour::isActiveAndEnabled() const { return enabledState_(); }

// ---- MonoBehaviour ---------------------------------------------------------------------

void MonoBehaviour::Reflect(Reflector& r) { Behaviour::Reflect(r); }

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    return {Runtime::Get().StartCoroutine(this, std::move(routine))};
}

// The name must belong to a method registered as a coroutine; otherwise an error is logged and the
// handle has id 0, so IsSet() is false.
CoroutineHandle MonoBehaviour::StartCoroutine(const std::string& methodName) {
    const MethodEntry* m = Reflection::Methods(*this).Find(methodName);
    if (!m || !m->coroutine) {
        Debug::LogError("Coroutine '" + methodName + "' couldn't be started!");
        return {};
    }
    return {Runtime::Get().StartCoroutine(this, m->coroutine(this, nullptr), methodName)};
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) { Runtime::Get().StopCoroutine(this, handle.id); }
// A pointer to the name selects by method; the null used by StopAllCoroutines selects no
// particular name. CancelInvoke and IsInvoking follow the same convention.
void MonoBehaviour::StopCoroutine(const std::string& methodName) { Runtime::Get().StopCoroutines(this, &methodName); }
void MonoBehaviour::StopAllCoroutines() { Runtime::Get().StopCoroutines(this, nullptr); }

void MonoBehaviour::Invoke(const std::string& methodName, float time) {
    // A repeat rate of -1 marks a single call.
    Runtime::Get().AddInvoke(this, methodName, time, -1.0f);
}
// Negative rates and tiny positive ones up to 0.00001 are refused with an error. Zero is let
// through and becomes -1, so it acts like Invoke; 0.5 is passed on unchanged.
void MonoBehaviour::InvokeRepeating(const std::string& methodName, float time, float repeatRate) {
    if (repeatRate <= 0.00001f && repeatRate != 0.0f) {
        Debug::LogError("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    Runtime::Get().AddInvoke(this, methodName, time, repeatRate > 0.0f ? repeatRate : -1.0f);
}
void MonoBehaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }
void MonoBehaviour::CancelInvoke(const std::string& methodName) { Runtime::Get().CancelInvokes(this, &methodName); }
bool MonoBehaviour::IsInvoking() const { return Runtime::Get().IsInvoking(this, nullptr); }
bool MonoBehaviour::IsInvoking(const std::string& methodName) const {
    return Runtime::Get().IsInvoking(this, &methodName);
}

void MonoBehaviour::print(const std::string& message) { Debug::Log(message); }

}  // namespace engine
