#include "engine/scene/ObjectLists.h"

#include <algorithm>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
using Entry = TypeObjectList::Entry;

bool Before(const Entry& a, const Entry& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.stamp != b.stamp) return a.stamp < b.stamp;
    return a.attach < b.attach;
}

// Every list made so far, so a reset can empty them all.
std::vector<std::unique_ptr<TypeObjectList>>& allLists() {
    static std::vector<std::unique_ptr<TypeObjectList>> lists;
    return lists;
}

void Compact(TypeObjectList& list) {
    std::erase_if(list.entries, [](const Entry& e) { return e.component == nullptr; });
    list.holes = 0;
}

bool IsAttached(const Component* c) {
    const GameObject* go = c->owner_();
    if (!go) return false;
    const auto& comps = go->components_();
    return std::find(comps.begin(), comps.end(), c) != comps.end();
}

// Loaded scenes: the runtime's, then the DontDestroyOnLoad one (never a prefab's own scene).
class LoadedScenes {
public:
    explicit LoadedScenes(Runtime& rt) : rt_(rt) {}
    bool Contains(Scene* s) {
        if (!s) return false;
        if (s == last_) return true;
        bool found = s == rt_.DontDestroyScene();
        for (size_t i = 0; !found && i < rt_.Scenes().size(); ++i) found = rt_.Scenes()[i].get() == s;
        if (found) last_ = s;
        return found;
    }

private:
    Runtime& rt_;
    Scene* last_ = nullptr;
};

// Game objects (and, for Object, their components too) are found by walking the scenes: that
// is the instances of those types already.
template <class F>
void ForEachActiveLoaded(const TypeInfo& type, F&& f) {
    Runtime& rt = Runtime::Get();
    const bool withComponents = &type == &Object::StaticType();
    auto visit = [&](Scene* s) {
        for (GameObject* go : s->objects) {
            if (!go->activeInHierarchy() || go->IsDestroyPending()) continue;
            if (!f(static_cast<Object*>(go))) return false;
            if (!withComponents) continue;
            for (Component* c : go->components_())  // disabled behaviours of active objects count
                if (!f(static_cast<Object*>(c))) return false;
        }
        return true;
    };
    for (auto& s : rt.Scenes())
        if (!visit(s.get())) return;
    visit(rt.DontDestroyScene());
}
}  // namespace

void ObjectLists::Join(GameObject* go, Scene* scene, uint64_t rank) {
    Changed();
    // A moved object's components take their new place in every list.
    for (Component* c : go->components_list) Detached(c);
    go->scene_ = scene;
    go->sceneRank_ = rank;
    go->sceneStamp_ = NextStamp();
    for (Component* c : go->components_list) Attached(c);
}

void ObjectLists::Attached(Component* c) {
    Changed();
    const GameObject* go = c->gameObject_;
    const Entry e{go->sceneRank_, go->sceneStamp_, c->attachStamp_, c};
    for (const TypeInfo* t = &c->GetType(); t; t = t->base) {
        TypeObjectList* list = t->objectList;
        if (!list) continue;
        if (list->holes > 32 && list->holes * 2 > list->entries.size()) Compact(*list);
        auto& entries = list->entries;
        // Most objects join after all the others, so this is nearly always an append.
        if (entries.empty() || Before(entries.back(), e)) entries.push_back(e);
        else entries.insert(std::upper_bound(entries.begin(), entries.end(), e, Before), e);
    }
}

void ObjectLists::Detached(Component* c) {
    Changed();
    const GameObject* go = c->gameObject_;
    const Entry key{go->sceneRank_, go->sceneStamp_, c->attachStamp_, c};
    for (const TypeInfo* t = &c->GetType(); t; t = t->base) {
        TypeObjectList* list = t->objectList;
        if (!list) continue;
        auto& entries = list->entries;
        auto it = std::lower_bound(entries.begin(), entries.end(), key, Before);
        if (it == entries.end() || it->component != c)
            it = std::find_if(entries.begin(), entries.end(), [c](const Entry& e) { return e.component == c; });
        if (it == entries.end()) continue;
        it->component = nullptr;
        ++list->holes;
    }
}

TypeObjectList& ObjectLists::ListFor(const TypeInfo& type) {
    if (type.objectList) return *type.objectList;
    auto list = std::make_unique<TypeObjectList>();
    // From here on the list is kept; what exists now is taken in once.
    ObjectRegistry::ForEach([&](Object* o) {
        auto* c = dynamic_cast<Component*>(o);
        if (!c || !c->GetType().IsA(type) || !IsAttached(c)) return;
        const GameObject* go = c->gameObject_;
        list->entries.push_back({go->sceneRank_, go->sceneStamp_, c->attachStamp_, c});
    });
    std::sort(list->entries.begin(), list->entries.end(), Before);
    type.objectList = list.get();
    allLists().push_back(std::move(list));
    return *type.objectList;
}

void ObjectLists::Collect(const TypeInfo& type, std::vector<Object*>& out, bool firstOnly) {
    if (type.objectList) {
        CollectListed(*type.objectList, out, firstOnly);
        return;
    }
    if (&type == &Object::StaticType() || type.IsA(GameObject::StaticType())) {
        ForEachActiveLoaded(type, [&](Object* o) {
            out.push_back(o);
            return !firstOnly;
        });
        return;
    }
    if (!type.IsA(Component::StaticType())) return;  // assets are never in a scene
    CollectListed(ListFor(type), out, firstOnly);
}

void ObjectLists::CollectListed(TypeObjectList& list, std::vector<Object*>& out, bool firstOnly) {
    if (list.foundAt != epoch_) {
        if (list.holes) Compact(list);
        list.found.clear();
        LoadedScenes loaded(Runtime::Get());
        for (const Entry& e : list.entries) {
            Component* c = e.component;
            const GameObject* go = c->gameObject_;
            // Disabled behaviours of active objects count.
            if (go->activeInHierarchy_ && !go->IsDestroyPending() && loaded.Contains(go->scene_)) list.found.push_back(c);
        }
        list.foundAt = epoch_;
    }
    if (firstOnly) {
        if (!list.found.empty()) out.push_back(list.found.front());
    } else {
        out.insert(out.end(), list.found.begin(), list.found.end());
    }
}

void ObjectLists::Reset() {
    // Everything in a scene has left by now; what remains (a prefab template, say) keeps its place.
    for (auto& list : allLists()) {
        Compact(*list);
        list->found.clear();
        list->found.shrink_to_fit();
        list->foundAt = 0;
    }
}

}  // namespace engine
