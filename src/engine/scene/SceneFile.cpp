#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <unordered_map>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

std::string Describe(const Json& entry, size_t index) {
    std::string s = "object #" + std::to_string(index);
    if (entry.is_object()) {
        auto n = entry.find("name");
        if (n != entry.end() && n->is_string()) s = "object '" + n->get<std::string>() + "'";
        auto i = entry.find("id");
        if (i != entry.end() && i->is_number_integer()) s += " (id " + std::to_string(i->get<long long>()) + ")";
    }
    return s;
}

// Keys of a file that are comments: "//..." and "_...".
bool IsComment(const std::string& key) { return detail::IsCommentKey(key); }

// Levels of lists and objects in a value (a scalar is 0), counted without recursion and
// given up once past `limit`.
size_t Depth(const Json& j, size_t limit) {
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> stack{{&j, 0}};
    while (!stack.empty()) {
        auto [v, d] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        if (deepest > limit) return deepest;
        for (const Json& child : *v) stack.push_back({&child, d + 1});
    }
    return deepest;
}

// Files being built, outermost first: a prefab that reaches itself through "prefab" or an
// asset reference would otherwise load forever.
thread_local std::vector<std::string> filesInProgress;

struct FileInProgress {
    explicit FileInProgress(const std::string& file) {
        if (std::find(filesInProgress.begin(), filesInProgress.end(), file) != filesInProgress.end()) {
            std::string chain;
            auto from = std::find(filesInProgress.begin(), filesInProgress.end(), file);
            for (auto it = from; it != filesInProgress.end(); ++it) chain += *it + " -> ";
            throw FormatException(file + ": the prefab contains itself: " + chain + file);
        }
        filesInProgress.push_back(file);
    }
    ~FileInProgress() { filesInProgress.pop_back(); }
    FileInProgress(const FileInProgress&) = delete;
    FileInProgress& operator=(const FileInProgress&) = delete;
};

class Builder {
public:
    Builder(const Json& doc, const std::string& file) : doc_(doc), file_(file) {}

    BuiltContent Run() {
        try {
            Build();
        } catch (...) {
            built_.Discard();
            throw;
        }
        return std::move(built_);
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw FormatException(file_ + ": " + where + ": " + what);
    }

    void Build() {
        if (!doc_.is_object()) Fail("document", "expected a JSON object with an \"objects\" list");
        CheckDepth();
        auto objs = doc_.find("objects");
        if (objs == doc_.end() || !objs->is_array()) Fail("document", "expected an \"objects\" list");
        const Json& list = *objs;
        entries_.resize(list.size());

        // 1. Every object, inactive.
        for (size_t i = 0; i < list.size(); ++i) CreateObject(list[i], i);
        // 2. Hierarchy, then local poses (local to the parent).
        for (size_t i = 0; i < list.size(); ++i) SetParent(list[i], i);
        for (size_t i = 0; i < list.size(); ++i) SetTransform(list[i], i);
        // 3. Components, so that references can name any of them.
        for (size_t i = 0; i < list.size(); ++i) AddComponents(list[i], i);
        // 4. Fields and references.
        for (auto& pc : pendingComponents_) LoadFields(pc);
        for (size_t i = 0; i < list.size(); ++i)
            if (!entries_[i].hasParent) built_.roots.push_back(built_.objects[i].object);
    }

    // Refuses a file nested deeper than SceneFile::kMaxDepth, naming the field that does it.
    void CheckDepth() const {
        const size_t limit = SceneFile::kMaxDepth;
        if (Depth(doc_, limit) <= limit) return;
        const std::string what = "nested deeper than " + std::to_string(limit) + " levels of lists and objects";
        // `base`: the levels above the value's own, counting the document's object as one.
        auto tooDeep = [&](const Json& v, size_t base) { return base + Depth(v, limit) > limit; };
        for (auto top = doc_.begin(); top != doc_.end(); ++top) {
            if (!tooDeep(*top, 1)) continue;
            if (top.key() != "objects" || !top->is_array()) Fail("document", "field '" + top.key() + "': " + what);
            for (size_t i = 0; i < top->size(); ++i) {
                const Json& e = (*top)[i];
                const std::string where = Describe(e, i);
                if (!tooDeep(e, 2)) continue;
                if (!e.is_object()) Fail(where, what);
                for (auto k = e.begin(); k != e.end(); ++k) {
                    if (!tooDeep(*k, 3)) continue;
                    if (k.key() == "transform" && k->is_object())
                        for (auto t = k->begin(); t != k->end(); ++t)
                            if (tooDeep(*t, 4)) Fail(where, "field 'transform." + t.key() + "': " + what);
                    if (k.key() == "components" && k->is_array())
                        for (size_t m = 0; m < k->size(); ++m) {
                            const Json& c = (*k)[m];
                            if (!tooDeep(c, 4)) continue;
                            std::string cwhere = where + ", component #" + std::to_string(m);
                            if (c.is_object() && c.contains("type") && c["type"].is_string())
                                cwhere = where + ", component " + c["type"].get<std::string>();
                            if (!c.is_object()) Fail(cwhere, what);
                            for (auto ck = c.begin(); ck != c.end(); ++ck) {
                                if (!tooDeep(*ck, 5)) continue;
                                if (ck.key() == "fields" && ck->is_object())
                                    for (auto f = ck->begin(); f != ck->end(); ++f)
                                        if (tooDeep(*f, 6)) Fail(cwhere, "field '" + f.key() + "': " + what);
                                Fail(cwhere, "field '" + ck.key() + "': " + what);
                            }
                        }
                    Fail(where, "field '" + k.key() + "': " + what);
                }
            }
        }
        Fail("document", what);
    }

    struct EntryState {
        std::string where;
        bool hasParent = false;
    };
    struct PendingComponent {
        Component* component;
        const Json* fields;
        std::string where;
    };

    void CreateObject(const Json& e, size_t i) {
        std::string where = Describe(e, i);
        entries_[i].where = where;
        if (!e.is_object()) Fail(where, "expected a JSON object");
        static const char* const known[] = {"id", "name", "tag", "layer", "active", "static",
                                            "parent", "transform", "components", "prefab"};
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!IsComment(it.key()) && std::find_if(std::begin(known), std::end(known), [&](const char* k) {
                                             return it.key() == k;
                                         }) == std::end(known))
                Fail(where, "unknown key '" + it.key() + "'");

        std::string name = "GameObject";
        if (auto n = e.find("name"); n != e.end()) {
            if (!n->is_string()) Fail(where, "field 'name': expected a string");
            name = n->get<std::string>();
        }
        GameObject* go = nullptr;
        bool active = true;
        if (auto p = e.find("prefab"); p != e.end()) {
            if (!p->is_string()) Fail(where, "field 'prefab': expected an asset path");
            Ref<Object> asset;
            try {
                asset = Assets::Load(p->get<std::string>(), &GameObject::StaticType());
            } catch (const Exception& ex) {
                Fail(where, "field 'prefab': " + std::string(ex.what()));
            }
            auto tmpl = asset.As<GameObject>();
            if (!tmpl) Fail(where, "field 'prefab': no prefab '" + p->get<std::string>() + "'");
            CloneContext ctx;
            go = detail::CloneHierarchy(tmpl.get(), ctx, &active);
            if (e.find("name") == e.end()) name = tmpl->name();
        } else {
            Ref<GameObject> made = GameObject::Create(name);
            go = made.get();
            go->SetActive(false);
        }
        go->set_name(name);
        built_.objects.push_back({Ref<GameObject>(go), active});

        if (auto v = e.find("active"); v != e.end()) {
            if (!v->is_boolean()) Fail(where, "field 'active': expected true or false");
            built_.objects.back().active = v->get<bool>();
        }
        if (auto v = e.find("static"); v != e.end()) {
            if (!v->is_boolean()) Fail(where, "field 'static': expected true or false");
            go->set_isStatic(v->get<bool>());
        }
        if (auto v = e.find("tag"); v != e.end()) {
            if (!v->is_string()) Fail(where, "field 'tag': expected a string");
            if (!Tags::IsDefined(v->get<std::string>()))
                Fail(where, "field 'tag': tag '" + v->get<std::string>() + "' is not defined (add it to ProjectSettings.json)");
            go->set_tag(v->get<std::string>());
        }
        if (auto v = e.find("layer"); v != e.end()) {
            int layer = -1;
            if (v->is_number_integer()) layer = int(v->get<long long>());
            else if (v->is_string()) layer = Layers::Index(v->get<std::string>());
            if (layer < 0 || layer >= Layers::kCount) Fail(where, "field 'layer': no layer " + detail::Excerpt(*v));
            go->set_layer(layer);
        }
        if (auto v = e.find("id"); v != e.end()) {
            if (!v->is_number_integer()) Fail(where, "field 'id': expected an integer");
            RegisterId(v->get<long long>(), go, where);
        }
    }

    void RegisterId(long long id, Object* o, const std::string& where) {
        if (!ids_.emplace(id, o).second) Fail(where, "field 'id': id " + std::to_string(id) + " is used twice");
    }

    GameObject* ObjectAt(size_t i) const { return built_.objects[i].object.get(); }

    void SetParent(const Json& e, size_t i) {
        auto p = e.find("parent");
        if (p == e.end() || p->is_null()) return;
        const std::string& where = entries_[i].where;
        if (!p->is_number_integer()) Fail(where, "field 'parent': expected an object id");
        auto it = ids_.find(p->get<long long>());
        auto* parent = it == ids_.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        if (!parent) Fail(where, "field 'parent': no object with id " + p->dump() + " in this file");
        GameObject* go = ObjectAt(i);
        for (Transform* t = parent->transformPtr_(); t; t = t->parentPtr_())
            if (t == go->transformPtr_()) Fail(where, "field 'parent': the parent chain loops back to this object");
        go->transformPtr_()->SetParent(parent->transform(), false);
        entries_[i].hasParent = true;
    }

    void SetTransform(const Json& e, size_t i) {
        auto t = e.find("transform");
        if (t == e.end()) return;
        const std::string& where = entries_[i].where;
        if (!t->is_object()) Fail(where, "field 'transform': expected an object");
        Transform* tr = ObjectAt(i)->transformPtr_();
        LoadContext ctx;
        ctx.strict = true;
        for (auto it = t->begin(); it != t->end(); ++it) {
            const std::string& key = it.key();
            if (IsComment(key)) continue;
            try {
                if (key == "position") {
                    Vector3 v;
                    FieldTraits<Vector3>::Load(v, *it, ctx);
                    tr->set_localPosition(v);
                } else if (key == "rotation") {
                    Quaternion q;
                    FieldTraits<Quaternion>::Load(q, *it, ctx);
                    tr->set_localRotation(q);
                } else if (key == "scale") {
                    Vector3 v;
                    if (it->is_number()) v = Vector3::one * it->get<float>();
                    else FieldTraits<Vector3>::Load(v, *it, ctx);
                    tr->set_localScale(v);
                } else {
                    Fail(where, "field 'transform." + key + "': unknown (use position, rotation, scale)");
                }
            } catch (const detail::FieldError& ex) {
                Fail(where, "field 'transform." + key + "." + ex.path() + "': " + ex.reason());
            } catch (const ArgumentException& ex) {
                Fail(where, "field 'transform." + key + "': " + ex.what());
            }
        }
    }

    void AddComponents(const Json& e, size_t i) {
        auto cs = e.find("components");
        if (cs == e.end()) return;
        const std::string& where = entries_[i].where;
        if (!cs->is_array()) Fail(where, "field 'components': expected a list");
        GameObject* go = ObjectAt(i);
        for (size_t k = 0; k < cs->size(); ++k) {
            const Json& c = (*cs)[k];
            std::string cwhere = where + ", component #" + std::to_string(k);
            if (!c.is_object()) Fail(cwhere, "expected a JSON object");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) Fail(cwhere, "field 'type': expected a component type name");
            const std::string typeName = type->get<std::string>();
            cwhere = where + ", component " + typeName;
            for (auto it = c.begin(); it != c.end(); ++it)
                if (!IsComment(it.key()) && it.key() != "type" && it.key() != "id" && it.key() != "enabled" &&
                    it.key() != "fields")
                    Fail(cwhere, "unknown key '" + it.key() + "' (fields go under \"fields\")");
            const TypeInfo* info = TypeRegistry::Find(typeName);
            if (!info) Fail(cwhere, "field 'type': unknown component type '" + typeName + "'");
            if (!info->isComponent) Fail(cwhere, "field 'type': '" + typeName + "' is not a component type");
            if (info->IsA(Transform::StaticType()))
                Fail(cwhere, "field 'type': the Transform is written as the object's \"transform\"");
            if (!info->factory) Fail(cwhere, "field 'type': '" + typeName + "' is abstract");
            Ref<Component> comp = go->AddComponent(*info);
            if (!comp) Fail(cwhere, "could not add the component");
            if (auto id = c.find("id"); id != c.end()) {
                if (!id->is_number_integer()) Fail(cwhere, "field 'id': expected an integer");
                RegisterId(id->get<long long>(), comp.get(), cwhere);
            }
            if (auto en = c.find("enabled"); en != c.end()) {
                if (!en->is_boolean()) Fail(cwhere, "field 'enabled': expected true or false");
                if (auto* b = dynamic_cast<Behaviour*>(comp.get())) b->set_enabled(en->get<bool>());
                else Fail(cwhere, "field 'enabled': '" + typeName + "' can't be switched off");
            }
            auto f = c.find("fields");
            if (f != c.end()) {
                if (!f->is_object()) Fail(cwhere, "field 'fields': expected an object of field values");
                pendingComponents_.push_back({comp.get(), &*f, cwhere});
            }
        }
    }

    void LoadFields(const PendingComponent& pc) {
        Component* c = pc.component;
        LoadContext ctx;
        ctx.where = file_ + ": " + pc.where;
        ctx.strict = true;  // a misspelt field, however deep, is an error rather than a default
        ctx.resolve = [this](const Json& j, const TypeInfo* wanted) { return Resolve(j, wanted); };
        try {
            Reflection::Load(*c, *pc.fields, ctx);
        } catch (const ArgumentException& ex) {
            // The reflection layer names the field and ctx.where already.
            throw FormatException(ex.what());
        }
    }

    // {"ref": id}, {"ref": id, "component": "Type"}, {"asset": "path"} or a bare id.
    Object* Resolve(const Json& j, const TypeInfo* wanted) {
        const std::string wantedName = wanted ? wanted->name : "Object";
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!IsComment(it.key()) && it.key() != "ref" && it.key() != "component" && it.key() != "asset")
                    throw ArgumentException("a reference has no member '" + it.key() + "' (use ref, component or asset)");
        if (j.is_object() && j.contains("asset")) {
            const Json& a = j["asset"];
            if (!a.is_string()) throw ArgumentException("\"asset\" must be a path");
            Ref<Object> asset;
            try {
                asset = Assets::Load(a.get<std::string>(), wanted);
            } catch (const Exception& ex) {
                throw ArgumentException(std::string("asset '") + a.get<std::string>() + "': " + ex.what());
            }
            if (!asset) throw ArgumentException("no asset '" + a.get<std::string>() + "' of type " + wantedName);
            return asset.get();
        }
        const Json* idJson = &j;
        if (j.is_object()) {
            auto r = j.find("ref");
            if (r == j.end()) throw ArgumentException("a reference is {\"ref\": id} or {\"asset\": \"path\"}, found " + detail::Excerpt(j));
            idJson = &*r;
        }
        if (!idJson->is_number_integer()) throw ArgumentException("a reference id must be an integer, found " + detail::Excerpt(*idJson));
        auto it = ids_.find(idJson->get<long long>());
        if (it == ids_.end())
            throw ArgumentException("dangling reference: no object or component with id " + idJson->dump() + " in this file");
        Object* target = it->second;
        if (j.is_object() && j.contains("component")) {
            const Json& cn = j["component"];
            if (!cn.is_string()) throw ArgumentException("\"component\" must be a type name");
            GameObject* go = dynamic_cast<GameObject*>(target);
            if (!go) go = static_cast<Component*>(target)->owner_();
            Ref<Component> c = go->GetComponent(cn.get<std::string>());
            if (!c) throw ArgumentException("object id " + idJson->dump() + " has no " + cn.get<std::string>());
            target = c.get();
        }
        if (!wanted || target->GetType().IsA(*wanted)) return target;
        // An object stands for its component of the wanted type, a component for its object.
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (wanted->isComponent)
                if (Ref<Component> c = go->GetComponent(*wanted)) return c.get();
        } else if (auto* comp = dynamic_cast<Component*>(target)) {
            if (wanted == &GameObject::StaticType()) return comp->owner_();
            if (Ref<Component> c = comp->owner_()->GetComponent(*wanted)) return c.get();
        }
        throw ArgumentException("id " + idJson->dump() + " is a " + target->GetType().name + ", not a " + wantedName);
    }

    const Json& doc_;
    const std::string& file_;
    BuiltContent built_;
    std::vector<EntryState> entries_;
    std::vector<PendingComponent> pendingComponents_;
    std::unordered_map<long long, Object*> ids_;
};

}  // namespace

void BuiltContent::Activate() {
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].object.get();
        if (go && go->transformPtr_()->parentPtr_()) go->SetActive(objects[i].active);
    }
    // Roots last: each root's activation wakes its whole finished subtree.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].object.get();
        if (go && !go->transformPtr_()->parentPtr_()) go->SetActive(objects[i].active);
    }
}

void BuiltContent::Discard() {
    for (auto& e : objects)
        if (e.object && !e.object->transformPtr_()->parentPtr_()) Object::DestroyImmediate(e.object);
    objects.clear();
    roots.clear();
}

Json SceneFile::Parse(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw FormatException(file + ": bad JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const Json::exception& e) {
        // A number too large for a double, among others: the parser gives no byte for these.
        throw FormatException(file + ": bad JSON: " + e.what());
    }
}

Json SceneFile::ReadFile(const std::string& path, const std::string& displayName) {
    std::string text;
    try {
        text = File::ReadAllText(path);
    } catch (const Exception& e) {
        throw FormatException(displayName + ": can't read the file: " + e.what());
    }
    return Parse(text, displayName);
}

BuiltContent SceneFile::Build(const Json& doc, const std::string& file) {
    FileInProgress building(file);
    ProjectSettings::EnsureApplied();
    return Builder(doc, file).Run();
}

BuiltContent SceneFile::Load(const std::string& text, const std::string& file) {
    BuiltContent built = Build(Parse(text, file), file);
    built.Activate();
    return built;
}

// ---- project settings ------------------------------------------------------------------

namespace {
std::string appliedFor;  // assets folder whose settings are applied; cleared when the player resets
const bool settingsResetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetAssets, [] { appliedFor.clear(); });
    return true;
}();
}  // namespace

void ProjectSettings::EnsureApplied() {
    const std::string dir = Application::dataPath();
    if (appliedFor == dir) return;
    appliedFor = dir;
    const std::string path = Path::Combine(dir, "ProjectSettings.json");
    if (!File::Exists(path)) return;
    try {
        Apply(SceneFile::ReadFile(path, "ProjectSettings.json"), "ProjectSettings.json");
    } catch (const Exception& e) {
        Debug::LogError(e.what());
    }
}

void ProjectSettings::Apply(const Json& s, const std::string& file) {
    if (!s.is_object()) throw FormatException(file + ": expected a JSON object");
    if (auto tags = s.find("tags"); tags != s.end()) {
        if (!tags->is_array()) throw FormatException(file + ": field 'tags': expected a list of names");
        for (const auto& t : *tags) {
            if (!t.is_string()) throw FormatException(file + ": field 'tags': " + t.dump() + " is not a name");
            Tags::AddTag(t.get<std::string>());
        }
    }
    if (auto layers = s.find("layers"); layers != s.end()) {
        if (!layers->is_object()) throw FormatException(file + ": field 'layers': expected {\"8\": \"Name\", ...}");
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            int index = -1;
            try {
                index = std::stoi(it.key());
            } catch (...) {
            }
            if (index < 8 || index >= Layers::kCount || !it->is_string())
                throw FormatException(file + ": field 'layers." + it.key() + "': user layers are 8 to 31 with a name");
            Layers::SetName(index, it->get<std::string>());
        }
    }
}

}  // namespace engine
