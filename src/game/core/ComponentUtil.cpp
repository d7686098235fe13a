/*
 * Copies reflected members between two components of one run-time type, each looked up on its own
 * object. The header's templates supply that type; CopyWhole and CopyNamed find both components
 * and end in CopyMembers, which pairs members by name and type. BothCarry is the reporting gate
 * the checked copies pass first. No state is kept between calls.
 */
#include "game/core/ComponentUtil.h"

#include <cctype>

#include "engine/object/Reflection.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A member name matches as written or in the engine's serialised form ("m_Enabled" for
// "enabled").
bool NameMatches(const std::string& member, const std::string& wanted) {
    if (EqualsIgnoringCase(member, wanted)) return true;
    // With "enabled" wanted, "m_Enabled" fails the whole-name test, then its tail "Enabled"
    // matches; the prefix itself must be a lower-case m.
    return member.size() > 2 && member.compare(0, 2, "m_") == 0 && EqualsIgnoringCase(std::string_view(member).substr(2), wanted);
}
}  // namespace

void ComponentUtil::CopyMembers(Component& target, Component& source, const std::string* onlyName) {
    // Copying a component onto itself would empty its lists on the way (a list copy clears the
    // destination first), so there is nothing to do.
    if (&target == &source) return;
    const std::vector<FieldInfo> from = Reflection::Fields(source);
    const std::vector<FieldInfo> to = Reflection::Fields(target);
    const CloneContext keepReferences;
    for (const FieldInfo& field : from) {
        if (onlyName != nullptr && !NameMatches(field.name, *onlyName)) continue;
        for (const FieldInfo& into : to) {
            // Both must agree, since the copy works on bare field pointers through the type's own
            // routine.
            if (into.name != field.name || into.type != field.type) continue;
            try {
                into.type->Copy(into.ptr, field.ptr, keepReferences);
            } catch (const Exception& e) {
                // Caught per member, so those already copied stay and the loop goes on with the
                // next.
                DebugLog::Log(std::string("ComponentUtil: member ") + field.name + " not copied: " + e.what());
            }
            break;
        }
    }
}

void ComponentUtil::CopyWhole(const Ref<GameObject>& target, const Ref<GameObject>& source, const TypeInfo& type) {
    if (!target || !source) return;
    const Ref<Component> into = target->GetComponent(type);
    if (!into) return;
    const Ref<Component> from = source->GetComponent(type);
    if (!from) {
        Object::Destroy(into);
        return;
    }
    const Ref<Behaviour> fromBehaviour = from.As<Behaviour>();
    const Ref<Behaviour> intoBehaviour = into.As<Behaviour>();
    // Only switches off: an enabled source does not turn the target on at this step.
    if (fromBehaviour && intoBehaviour && !fromBehaviour->enabled()) intoBehaviour->set_enabled(false);
    CopyMembers(*into, *from, nullptr);
}

void ComponentUtil::CopyNamed(const std::string& name, const Ref<GameObject>& target, const Ref<GameObject>& source,
                              const TypeInfo& type) {
    if (!target || !source) return;
    const Ref<Component> into = target->GetComponent(type);
    const Ref<Component> from = source->GetComponent(type);
    if (!into || !from) return;
    CopyMembers(*into, *from, &name);
}

bool ComponentUtil::BothCarry(const Ref<GameObject>& target, const Ref<GameObject>& source, const TypeInfo& type) {
    // A null object gives false with no report; when both objects lack the component, only the
    // target is reported.
    if (!target || !source) return false;
    if (!target->GetComponent(type)) {
        SetupFault::Report(*target, kMissingTargetWarning + type.name);
        return false;
    }
    if (!source->GetComponent(type)) {
        SetupFault::Report(*source, kMissingSourceWarning + type.name);
        return false;
    }
    return true;
}

}  // namespace game
