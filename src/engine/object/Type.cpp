/*
 * Keeps one table of the engine's types and makes the names it is searched by. Static initialisers
 * in the type macros call Register, and lookups by short or full name share one map. Entries are
 * bare pointers, so a registered TypeInfo must stay alive.
 */
#include "engine/object/Type.h"

#include <map>

namespace engine {

namespace {
struct Registry {
    std::map<std::string, const TypeInfo*> byName;
    std::vector<const TypeInfo*> all;
};
// Built on first call, because static initialisers in different source files register types in no
// fixed order.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

int TypeRegistry::Register(const TypeInfo& type) {
    auto& r = registry();
    // A repeated full name changes nothing: the first registration stays.
    if (r.byName.count(type.fullName)) return 0;
    r.all.push_back(&type);
    r.byName[type.fullName] = &type;
    r.byName.emplace(type.name, &type);  // the first class of a short name keeps it
    return 1;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() { return registry().all; }

namespace detail {
std::string ShortName(const char* qualified) {
    std::string s(qualified);
    auto p = s.rfind("::");
    return p == std::string::npos ? s : s.substr(p + 2);
}

// From "... [with T = game::Fox]" or "T = game::Fox;" to "game.Fox".
std::string DottedName(const char* pretty) {
    std::string s(pretty);
    auto p = s.find("T = ");
    if (p != std::string::npos) {
        s = s.substr(p + 4);
        // GCC separates template arguments with ';' and closes the list with ']', so T's name ends
        // at either.
        auto e = s.find_first_of(";]");
        if (e != std::string::npos) s = s.substr(0, e);
    }
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace detail

}  // namespace engine
