/*
 * Runs EventDelegateList through adding, removing, executing, loading from a scene and copying,
 * and judges the outcome by call counters and a shared log of strings. A DelegateTarget carries
 * such a list and can also be called by one, so the same component stands in for both sender and
 * receiver. Entries bind a member function, a plain callable or a method name; the names work
 * through what the target registers in Reflect. The log keeps the order of calls, which the
 * counters alone would not show.
 */
#include "kits/widgets/EventDelegate.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using kits::widgets::EventDelegate;
using kits::widgets::EventDelegateList;

// A target with one method registered by name and one that is not.
class DelegateTarget : public MonoBehaviour {
    ENGINE_COMPONENT(DelegateTarget, MonoBehaviour)
public:
    EventDelegateList onFire;
    // Null on targets that come from scene content, since nothing there hands them a log; Hit
    // tests it for that reason and still counts.
    std::vector<std::string>* log = nullptr;
    int hits = 0;
    int unregisteredHits = 0;

    // The string "onFire" is the key the scene text and Reflection::GetField use, and "Hit" is
    // what entries made by name look up. Unregistered is deliberately absent here, so renaming or
    // adding registrations changes what the tests below prove.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("onFire", onFire);
        r.Method("Hit", &DelegateTarget::Hit);
    }
    void Hit() {
        ++hits;
        if (log) log->push_back(gameObject()->name() + ".Hit");
    }
    void Unregistered() { ++unregisteredHits; }
};

class EventDelegateTest : public testsupport::EngineTest {
protected:
    Ref<DelegateTarget> Make(const std::string& name) {
        const Ref<DelegateTarget> t = GameObject::Create(name)->AddComponent<DelegateTarget>();
        t->log = &log;
        return t;
    }
    std::vector<std::string> log;
};

TEST_F(EventDelegateTest, EntriesOfEveryKindRunInOrder) {
    const Ref<DelegateTarget> a = Make("a"), b = Make("b");
    EventDelegateList list;
    list.Add(EventDelegate(a, &DelegateTarget::Hit));
    list.Add(EventDelegate([&] { log.push_back("plain"); }));
    list.Add(EventDelegate(Ref<MonoBehaviour>(b), "Hit"));
    list.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Hit", "plain", "b.Hit"}));
    // An equal entry is not added twice; Remove and Set work by equality.
    list.Add(EventDelegate(a, &DelegateTarget::Hit));
    EXPECT_EQ(list.size(), 3u);
    // The argument is a new delegate, not the stored one, so finding it depends on equality of
    // target and method name. The second call returns false because the first took the entry out.
    EXPECT_TRUE(list.Remove(EventDelegate(Ref<MonoBehaviour>(b), "Hit")));
    EXPECT_FALSE(list.Remove(EventDelegate(Ref<MonoBehaviour>(b), "Hit")));
    // Set replaces the remaining two entries, a's method and the plain callable, which is why the
    // next run logs b.Hit alone.
    list.Set(EventDelegate(b, &DelegateTarget::Hit));
    log.clear();
    list.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Hit"}));
}

// The one-shot calls Execute on its own list: if it were removed after its call instead of before,
// the inner run would call it again without end.
TEST_F(EventDelegateTest, OneShotEntriesRunOnceEvenWhenTheListRunsAgainFromACallback) {
    EventDelegateList list;
    int shots = 0, stays = 0;
    list.Add(EventDelegate([&] {
                 ++shots;
                 list.Execute();  // re-entrant run: the one-shot is already out
             }),
             true);
    list.Add(EventDelegate([&] { ++stays; }));
    list.Execute();
    list.Execute();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(stays, 3);  // twice from the outer runs, once from the inner one
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(EventDelegateTest, DestroyedTargetsAreSkippedAndACallbackMayFreeTheListsOwner) {
    const Ref<DelegateTarget> owner = Make("owner"), gone = Make("gone");
    // The lambdas capture the test's locals and fixture, not anything inside the owner, so they
    // can still be used once the owner is gone.
    owner->onFire.Add(EventDelegate([&] { Object::DestroyImmediate(owner->gameObject()); }));
    owner->onFire.Add(EventDelegate(gone, &DelegateTarget::Hit));
    owner->onFire.Add(EventDelegate([&] { log.push_back("after"); }));
    // Destroyed before the run starts, so its entry is in the list with a dead target; a call
    // would show up in the log as an extra line.
    Object::DestroyImmediate(gone->gameObject());
    owner->onFire.Execute();  // the list's memory goes with the owner during the call
    EXPECT_FALSE(owner);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(EventDelegateTest, NamesReachOnlyRegisteredMethodsAndFaultsDoNotStopTheList) {
    const Ref<DelegateTarget> t = Make("t");
    EventDelegateList list;
    list.Add(EventDelegate(Ref<MonoBehaviour>(t), "Unregistered"));
    list.Add(EventDelegate([] { throw InvalidOperationException("boom"); }));
    // Placed after the unknown name and the throwing callable, so one hit shows that the run got
    // past both.
    list.Add(EventDelegate(Ref<MonoBehaviour>(t), "Hit"));
    list.Execute();
    EXPECT_EQ(t->unregisteredHits, 0);
    EXPECT_EQ(t->hits, 1);
    EXPECT_TRUE(Debug::Contains("no registered method 'Unregistered'"));
    EXPECT_TRUE(Debug::Contains("boom"));
}

TEST_F(EventDelegateTest, ContentWiresNamedEntriesAndCopiesPointAtTheCopy) {
    // The first entry names object 2 and a component type, because that component has no id of its
    // own; the second refers to component 10, the button's own, directly.
    SceneFile::Load(R"({"objects": [
        {"id": 1, "name": "Button", "components": [{"type": "DelegateTarget", "id": 10,
            "fields": {"onFire": [{"target": {"ref": 2, "component": "DelegateTarget"}, "method": "Hit"},
                                  {"target": {"ref": 10}, "method": "Hit", "oneShot": true}]}}]},
        {"id": 2, "name": "Handler", "parent": 1, "components": [{"type": "DelegateTarget"}]}]})",
                    "delegates.scene.json");
    const Ref<DelegateTarget> button = GameObject::Find("Button")->GetComponent<DelegateTarget>();
    const Ref<DelegateTarget> handler = GameObject::Find("Button/Handler")->GetComponent<DelegateTarget>();
    ASSERT_EQ(button->onFire.size(), 2u);
    EXPECT_TRUE(button->onFire.entries()[1].oneShot());

    // Handler is a child of Button, so the copy brings its own handler along, and references
    // inside the copied tree must lead to the copied objects.
    const Ref<GameObject> copy = Object::Instantiate(button->gameObject());
    const Ref<DelegateTarget> copyButton = copy->GetComponent<DelegateTarget>();
    const Ref<DelegateTarget> copyHandler = copy->transform()->GetChild(0)->GetComponent<DelegateTarget>();
    copyButton->onFire.Execute();
    copyButton->onFire.Execute();
    EXPECT_EQ(copyHandler->hits, 2);
    EXPECT_EQ(copyButton->hits, 1);  // its one-shot self entry ran once
    EXPECT_EQ(handler->hits, 0);
    EXPECT_EQ(button->hits, 0);
    // The copy has dropped its one-shot by now, while the source list still holds two entries: the
    // two lists share no storage.
    EXPECT_EQ(Reflection::GetField(*button, "onFire").size(), 2u);
}

}  // namespace
