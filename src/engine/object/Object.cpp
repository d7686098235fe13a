/*
 * Implements the basic operations of engine objects and the slot table that owns them. Adopt
 * places an object in a free or new slot and stamps it with slot and generation, the pair a Ref
 * later checks. Release makes that pair stale and then frees the object, while Destroy and
 * DestroyImmediate pass live objects to the Runtime.
 */
#include "engine/object/Object.h"

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReleaseCount.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace detail {
// Rises with each object Release frees and once when the table is torn down.
uint64_t objectReleases = 0;
}

namespace {
int nextInstanceId = 1;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Object";
        t.fullName = "engine.Object";
        return t;
    }();
    return info;
}
static const int objectTypeRegistered = TypeRegistry::Register(Object::StaticType());

Object::Object() : instanceId_(nextInstanceId++) {}
Object::~Object() = default;

void Object::Reflect(Reflector& r) { r.Field("m_Name", name_); }

std::string Object::ToString() const { return name() + " (" + GetType().fullName + ")"; }

void Object::Destroy(const Ref<Object>& obj, float delay) {
    if (Object* o = obj.get()) Runtime::Get().ScheduleDestroy(o, delay);
}

void Object::DestroyImmediate(const Ref<Object>& obj) {
    if (Object* o = obj.get()) Runtime::Get().DestroyImmediate(o);
}

void Object::DontDestroyOnLoad(const Ref<Object>& obj) {
    Object* o = obj.get();
    if (!o) return;
    GameObject* go = dynamic_cast<GameObject*>(o);
    // A component stands for its game object, so the whole object moves.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = c->owner_();
    if (!go) return;  // assets survive anyway
    if (go->transformPtr_()->parentPtr_()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Runtime::Get().MoveToScene(go, Runtime::Get().DontDestroyScene());
}

// ---- registry ----------------------------------------------------------------------------

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    struct Table {
        std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty so that {0, 0} never names an object
        Table() { view_ = {slots.data(), slots.size()}; }
        // Closed before the slots go: the objects they free may still drop Refs.
        ~Table() {
            view_ = {nullptr, 0};
            ++detail::objectReleases;
        }
    };
    static Table t;
    return t.slots;
}
std::vector<uint32_t>& ObjectRegistry::freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

Object* ObjectRegistry::Adopt(std::unique_ptr<Object> obj) {
    auto& s = slots();
    auto& f = freeSlots();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = uint32_t(s.size());
        s.emplace_back();
        // Growing may move the slots, and the inline Ref paths would read freed memory through an
        // old view.
        view_ = {s.data(), s.size()};
    }
    Object* raw = obj.get();
    raw->slot = index;
    // A reused slot keeps its raised generation: if slot 1 held an object at generation 1, the
    // next one there gets 2, and old Refs to {1, 1} stay dead.
    raw->generation = s[index].generation;
    s[index].object = std::move(obj);
    return raw;
}

void ObjectRegistry::Release(Object* obj) {
    auto& s = slots();
    uint32_t index = obj->slot;
    // An object that was never adopted has slot 0, which is empty, so it is left alone.
    if (index >= s.size() || s[index].object.get() != obj) return;
    // Refs to the object still resolve during this call. It may grow the table, so the slot is
    // indexed again afterwards.
    obj->OnObjectDestroy();
    // Bump the generation first, so refs are dead while the destructor runs.
    ++s[index].generation;
    ++detail::objectReleases;
    s[index].holds = 0;
    // Taken out of the slot first, so a destructor that adopts or releases other objects finds the
    // table consistent.
    std::unique_ptr<Object> dying = std::move(s[index].object);
    freeSlots().push_back(index);
    dying.reset();
}

uint32_t ObjectRegistry::HoldCount(const Object* obj) {
    auto& s = slots();
    if (!obj || obj->slot >= s.size()) return 0;
    const Slot& e = s[obj->slot];
    return e.generation == obj->generation && e.object.get() == obj ? e.holds : 0;
}

size_t ObjectRegistry::LiveCount() {
    size_t n = 0;
    for (auto& e : slots()) n += e.object != nullptr;
    return n;
}

namespace detail {
void ThrowNullReference(const TypeInfo* type) {
    throw NullReferenceException("Object reference not set to an instance of an object" +
                                 (type ? " (" + type->name + ")" : std::string()));
}
void ThrowMissingReference(const TypeInfo* type) {
    throw MissingReferenceException("The object of type '" + (type ? type->name : std::string("Object")) +
                                    "' has been destroyed but you are still trying to access it.");
}
}  // namespace detail

}  // namespace engine
