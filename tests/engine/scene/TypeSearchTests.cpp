// The scene searches (FindObjectsOfType, FindObjectOfType) against a walk over every object of
// every loaded scene, through a script of changes: objects made, destroyed, switched on and off,
// re-parented, moved between scenes, components added and removed, also from inside callbacks.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "engine/scene/Runtime.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SearchProbe : public MonoBehaviour {
    ENGINE_COMPONENT(SearchProbe, MonoBehaviour)
};
// Derived from SearchProbe, so a search for SearchProbe must return both kinds, while a search for
// SearchProbeKid must leave plain probes out.
class SearchProbeKid : public SearchProbe {
    ENGINE_COMPONENT(SearchProbeKid, SearchProbe)
};
class SearchOther : public MonoBehaviour {
    ENGINE_COMPONENT(SearchOther, MonoBehaviour)
};
// Runs what a step gives it from inside the engine's own passes.
class SearchHook : public MonoBehaviour {
    ENGINE_COMPONENT(SearchHook, MonoBehaviour)
public:
    // Each starts empty and stays so unless a step sets it. The callbacks below test before
    // calling, because calling an empty std::function throws std::bad_function_call.
    std::function<void()> onUpdate, onDisable, onDestroy;

private:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

// What the searches found before they had lists: every object of the loaded scenes in order.
std::vector<const void*> WalkEverything(const TypeInfo& type) {
    // The order of this list is part of the expected result: scene by scene, then object by
    // object, then component by component.
    std::vector<const void*> out;
    Runtime& rt = Runtime::Get();
    auto visit = [&](Scene* s) {
        for (GameObject* go : s->objects) {
            // activeInHierarchy also drops objects under an inactive parent. Only the object's own
            // pending destruction is tested, so a single component waiting for Destroy still
            // counts until it is really removed.
            if (!go->activeInHierarchy() || go->IsDestroyPending()) continue;
            // Three cases: a search for GameObject takes the object and skips its components, one
            // for Object takes the object and then its components, and one for a component type
            // goes straight to the loop.
            if (type.IsA(GameObject::StaticType()) || &type == &Object::StaticType()) {
                // Converted to Object* before it becomes a void*, since a base subobject may have
                // another address than the whole object. Identities goes through Object too, so
                // the addresses can be compared.
                out.push_back(static_cast<Object*>(go));
                if (&type != &Object::StaticType()) continue;
            }
            // The enabled flag is not looked at, so a disabled behaviour on an active object is
            // expected in the results.
            for (Component* c : go->components_())
                if (c->GetType().IsA(type)) out.push_back(static_cast<Object*>(c));
        }
    };
    for (auto& s : rt.Scenes()) visit(s.get());
    // Visited after the loaded scenes, which is why objects kept across loads are expected last.
    visit(rt.DontDestroyScene());
    return out;
}

template <class T>
std::vector<const void*> Identities(const std::vector<Ref<T>>& refs) {
    std::vector<const void*> out;
    for (const auto& r : refs) out.push_back(static_cast<const Object*>(static_cast<const T*>(r.identity())));
    return out;
}

class TypeSearchTest : public testsupport::EngineTest {
protected:
    // Every search form against the walk, for each type; a mismatch is recorded with `where`.
    void Check(const std::string& where) {
        const TypeInfo* types[] = {&SearchProbe::StaticType(), &SearchProbeKid::StaticType(),
                                   &SearchOther::StaticType(), &SearchHook::StaticType(),
                                   &MonoBehaviour::StaticType(), &Component::StaticType(),
                                   &Transform::StaticType(), &GameObject::StaticType(),
                                   &Object::StaticType()};
        for (const TypeInfo* type : types) {
            const std::vector<const void*> expected = WalkEverything(*type);
            const std::vector<const void*> found = Identities(Object::FindObjectsOfType(*type));
            // Vector comparison covers order and duplicates as well as membership, so the right
            // objects in the wrong order also count as a mismatch.
            if (found != expected)
                mismatches.push_back(where + ": " + type->name + " found " + std::to_string(found.size()) +
                                     ", the walk " + std::to_string(expected.size()));
            const Ref<Object> first = Object::FindObjectOfType(*type);
            // An unset result becomes nullptr, which is what the comparison below expects when the
            // walk found nothing.
            const void* firstId = first ? static_cast<const void*>(first.get()) : nullptr;
            if (firstId != (expected.empty() ? nullptr : expected[0]))
                mismatches.push_back(where + ": " + type->name + ": another first object");
        }
        // The tag is an empty value that only carries a type: the lambda reads T back from it to
        // call the templated searches, and gets the matching TypeInfo for the walk separately.
        auto typed = [&](auto tag, const TypeInfo& type) {
            using T = typename decltype(tag)::type;
            // Starts with three unset entries on purpose: a search that appended instead of
            // replacing would return three entries too many and fail the comparison.
            std::vector<Ref<T>> reused(3);  // emptied by the search, its storage kept
            Object::FindObjectsOfType(reused);
            if (Identities(Object::FindObjectsOfType<T>()) != WalkEverything(type) ||
                Identities(reused) != WalkEverything(type))
                mismatches.push_back(where + ": typed search for " + type.name);
        };
        typed(std::type_identity<SearchProbe>{}, SearchProbe::StaticType());
        typed(std::type_identity<SearchProbeKid>{}, SearchProbeKid::StaticType());
        typed(std::type_identity<Transform>{}, Transform::StaticType());
        typed(std::type_identity<GameObject>{}, GameObject::StaticType());
        ++checks;
    }

    // A parent must have been made earlier under that name, as at() throws std::out_of_range for
    // an unknown one. Using a name again replaces its map entry but does not destroy the earlier
    // object.
    Ref<GameObject> Make(const std::string& name, const std::string& parent = {}) {
        Ref<GameObject> go = GameObject::Create(name);
        if (!parent.empty()) go->transform()->SetParent(objects.at(parent)->transform(), false);
        objects[name] = go;
        return go;
    }
    GameObject& At(const std::string& name) { return *objects.at(name); }

    // Entries stay here after their objects are destroyed, so a step may only use names whose
    // objects are still alive at that point.
    std::map<std::string, Ref<GameObject>> objects;
    std::vector<std::string> mismatches;
    int checks = 0;
    int updateRuns = 0;
};

}  // namespace

TEST_F(TypeSearchTest, ListsAgreeWithAWalkOfEveryObjectThroughEveryKindOfChange) {
    Runtime& rt = Runtime::Get();
    Scene* first = rt.ActiveScene();
    // Null until the step that creates the scene runs. The steps capture it by reference, so the
    // unloading step sees the value set by then.
    Scene* second = nullptr;
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on each other and cannot be reordered freely. For example, d has to be
    // detached from b before b is destroyed, because later steps still use d.
    const std::vector<Change> steps = {
        {"objects with components, before any search",
         [&] {
             // After this step a search for SearchProbe should give three components (on a, b and
             // c) and one for SearchProbeKid just the one on b.
             Make("a")->AddComponent<SearchProbe>();
             Make("b")->AddComponent<SearchProbeKid>();
             Make("c", "a")->AddComponent<SearchOther>();
             At("c").AddComponent<SearchProbe>();
         }},
        {"a component added to an older object goes after its others",
         [&] { At("a").AddComponent<SearchProbeKid>(); }},
        {"a new object goes last", [&] { Make("d")->AddComponent<SearchProbe>(); }},
        {"deactivated object and its children drop out", [&] { At("a").SetActive(false); }},
        {"switched on again, back in place", [&] { At("a").SetActive(true); }},
        {"deactivated child only", [&] { At("c").SetActive(false); }},
        {"child on again", [&] { At("c").SetActive(true); }},
        {"a disabled behaviour still counts", [&] { At("b").GetComponent<SearchProbeKid>()->set_enabled(false); }},
        {"re-parenting keeps the scene order", [&] { At("d").transform()->SetParent(At("b").transform(), true); }},
        {"detached again", [&] { At("d").transform()->SetParent(Ref<Transform>(), false); }},
        {"a second scene's objects come after the first's",
         [&] {
             second = rt.CreateScene("Second");
             rt.SetActiveScene(second);
             Make("s1")->AddComponent<SearchProbe>();
             Make("s2", "s1")->AddComponent<SearchProbeKid>();
             // Puts the first scene back as the active one, so that the next step's object is made
             // there and has to be listed ahead of s1 and s2.
             rt.SetActiveScene(first);
         }},
        {"an object made in the first scene later still comes before the second's",
         [&] { Make("e")->AddComponent<SearchProbe>(); }},
        {"a subtree moved into the second scene by its parent goes to its end",
         [&] { At("a").transform()->SetParent(At("s1").transform(), true); }},
        {"kept across loads: last of all",
         [&] {
             Make("kept")->AddComponent<SearchProbe>();
             // Added before the DontDestroyOnLoad call, so a hierarchy is kept and not a lone
             // object.
             Make("keptKid", "kept")->AddComponent<SearchOther>();
             Object::DontDestroyOnLoad(Ref<Object>(objects.at("kept")));
         }},
        {"an object made after it goes before it", [&] { Make("f")->AddComponent<SearchProbeKid>(); }},
        {"a component Destroy will take is found until the frame ends",
         [&] { Object::Destroy(Ref<Object>(At("e").GetComponent<SearchProbe>())); }},
        {"the frame ends", [&] { Step(); }},
        {"an object Destroy will take is out at once", [&] { Object::Destroy(Ref<Object>(objects.at("b"))); }},
        {"and gone after the frame", [&] { Step(); }},
        {"a component removed at once", [&] { Object::DestroyImmediate(Ref<Object>(At("f").GetComponent<SearchProbeKid>())); }},
        {"an object and its children removed at once", [&] { Object::DestroyImmediate(Ref<Object>(objects.at("kept"))); }},
        {"a copy of a hierarchy joins in the copies' order",
         [&] {
             // By now s1 has s2 and a below it, and c below a. The copy therefore adds four
             // objects holding five components that count as SearchProbe: one each from s1, s2 and
             // c, and two from a.
             Ref<GameObject> copy = Object::Instantiate(objects.at("s1"));
             objects["copy"] = copy;
         }},
        {"changes from inside Update, searched in the same call",
         [&] {
             Ref<SearchHook> hook = Make("hook")->AddComponent<SearchHook>();
             // Runs before onUpdate is set, so this frame does not touch updateRuns.
             Step();  // started
             hook->onUpdate = [this] {
                 // The first call sees 0 and goes on, leaving 1. A further call would return here
                 // but still raise the count, which the test expects to end at exactly 1.
                 if (updateRuns++ > 0) return;
                 At("d").AddComponent<SearchOther>();
                 // Immediate, so that f is already gone when Check runs a few lines down in the
                 // same callback.
                 Object::DestroyImmediate(Ref<Object>(objects.at("f")));
                 // s2 is in the second scene, so e changes scene here as well as parent.
                 At("e").transform()->SetParent(At("s2").transform(), false);
                 At("copy").SetActive(false);
                 Make("born")->AddComponent<SearchProbe>();
                 Check("inside Update");
             };
             Step();
         }},
        {"searches from OnDisable and OnDestroy while a hierarchy dies",
         [&] {
             Ref<SearchHook> top = Make("dying")->AddComponent<SearchHook>();
             Ref<SearchHook> kid = Make("dyingKid", "dying")->AddComponent<SearchHook>();
             Make("dyingKid2", "dying")->AddComponent<SearchProbe>();
             // The walk runs at the same moment as the searches, so they must agree even with the
             // hierarchy half torn down.
             top->onDisable = [&] { Check("OnDisable of a dying root"); };
             kid->onDestroy = [&] {
                 // d is outside the dying hierarchy, so a component is gained while others are
                 // being removed.
                 At("d").AddComponent<SearchProbeKid>();
                 Check("OnDestroy of a dying child");
             };
             Object::DestroyImmediate(Ref<Object>(objects.at("dying")));
         }},
        {"deactivation whose OnDisable destroys a sibling",
         [&] {
             Ref<SearchHook> hook = Make("switcher")->AddComponent<SearchHook>();
             Make("victim")->AddComponent<SearchProbe>();
             hook->onDisable = [&] {
                 // victim is destroyed while the SetActive call on switcher below is still under
                 // way.
                 Object::DestroyImmediate(Ref<Object>(objects.at("victim")));
                 Check("OnDisable destroying another");
             };
             At("switcher").SetActive(false);
         }},
        {"the second scene unloaded", [&] { rt.UnloadScene(second); }},
    };
    // No probe exists yet, so this covers empty results and an unset first object for the probe
    // types.
    Check("empty");
    for (const Change& s : steps) {
        s.run();
        Check(s.what);
    }
    EXPECT_EQ(updateRuns, 1);
    EXPECT_GE(checks, int(steps.size()) + 4);  // the checks from inside the callbacks ran too
    std::string all;
    for (const std::string& m : mismatches) all += m + "\n";
    EXPECT_TRUE(mismatches.empty()) << all;
}

TEST_F(TypeSearchTest, AssetTypesAreNeverFoundAndATypeWithoutItsOwnInfoFindsOnlyItself) {
    // Without ENGINE_COMPONENT it inherits SearchProbe's StaticType, so a search by type
    // information matches plain probes that cannot be given out as Borrowed.
    class Borrowed : public SearchProbe {};  // no type of its own: its searches are SearchProbe's
    GameObject::Create("plain")->AddComponent<SearchProbe>();
    EXPECT_TRUE(Object::FindObjectsOfType(ScriptableObject::StaticType()).empty());
    const std::vector<Ref<Borrowed>> borrowed = Object::FindObjectsOfType<Borrowed>();
    // ASSERT stops the test here on a wrong size, since indexing an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(borrowed.size(), 1u);  // the probe, which is no Borrowed: an unset entry, as before
    EXPECT_FALSE(borrowed[0].IsSet());
    EXPECT_FALSE(Object::FindObjectOfType<Borrowed>().IsSet());
}
