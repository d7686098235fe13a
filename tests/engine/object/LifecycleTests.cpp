// Message order and activation rules of game objects and components.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/io/Application.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Shared by all recorders, so the order of entries shows the order of messages across objects.
// Entries have the form id.Message.
std::vector<std::string> gLog;

// The overrides are public so that a test can also call one directly, without the engine.
class Recorder : public MonoBehaviour {
    ENGINE_COMPONENT(Recorder, MonoBehaviour)
public:
    // AddComponent on an active object wakes the component before the caller can set this, so
    // Awake and OnEnable are then logged under the default r.
    std::string id = "r";
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void FixedUpdate() override { gLog.push_back(id + ".FixedUpdate"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Overrides only Update: the frame must not call anything else on it.
class UpdateOnly : public MonoBehaviour {
    ENGINE_COMPONENT(UpdateOnly, MonoBehaviour)
public:
    int updates = 0;

private:
    // Private, yet its bit must still appear in messageMask and the engine must still reach it.
    void Update() override { ++updates; }
};

// Throws in each frame it is updated, so the number of logged exceptions equals the number of
// frames run.
class Thrower : public MonoBehaviour {
    ENGINE_COMPONENT(Thrower, MonoBehaviour)
public:
    void Update() override { throw InvalidOperationException("boom"); }
};

class Spawner : public MonoBehaviour {
    ENGINE_COMPONENT(Spawner, MonoBehaviour)
public:
    void Update() override {
        if (spawned) return;
        // Limits the spawner to one child, however many frames follow.
        spawned = true;
        auto r = GameObject::Create("child")->AddComponent<Recorder>();
        // Set after AddComponent has returned: the child's Awake is logged as r.Awake, its Start
        // and Update as spawned.Start and spawned.Update.
        r->id = "spawned";
    }
    bool spawned = false;
};

// A message method next to an overload of the same name, and a method that only hides the
// message's name with another parameter list.
class Overloaded : public MonoBehaviour {
    ENGINE_COMPONENT(Overloaded, MonoBehaviour)
public:
    void Update() override {}
    // Must neither displace the bit of the real override nor set one of its own.
    void Update(float) {}
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"  // the hiding is what is tested
class Hiding : public MonoBehaviour {
    ENGINE_COMPONENT(Hiding, MonoBehaviour)
public:
    void Update(float) {}
};
#pragma GCC diagnostic pop
// Keeps its override private; the subclass still has it.
class PrivateLate : public MonoBehaviour {
    ENGINE_COMPONENT(PrivateLate, MonoBehaviour)
    void LateUpdate() override {}
};
class InheritsLate : public PrivateLate {
    ENGINE_COMPONENT(InheritsLate, PrivateLate)
};

// Unloads the level it belongs to when it is destroyed (by that very unload, say).
class UnloadsItsLevel : public MonoBehaviour {
    ENGINE_COMPONENT(UnloadsItsLevel, MonoBehaviour)
public:
    // Uses the same number as the level made by the test, so the call arrives while that level is
    // already being unloaded.
    void OnDestroy() override { Application::UnloadLevel(7); }
};

// Static hooks registered out of priority order; they record only while a test listens.
std::vector<std::string>* gHookLog = nullptr;
// Does nothing while gHookLog is null, which keeps the hooks silent in the frames of other tests.
void HookSays(const char* what) {
    if (gHookLog) gHookLog->push_back(what);
}
// The initializer runs once, during static initialization, and registers the hooks for the whole
// program. The order default, 300, 100, 100 differs from the expected one, so a list run in order
// of registration would fail the test.
const bool kOrderHooks = [] {
    Runtime::AddStaticHook(FramePhase::EndOfFrame, [] { HookSays("default"); });
    Runtime::AddStaticHook(FramePhase::EndOfFrame, 300, [] { HookSays("300"); });
    Runtime::AddStaticHook(FramePhase::EndOfFrame, 100, [] {
        HookSays("100 throws");
        // Throws only for a listening test; otherwise each frame elsewhere would log an exception
        // and upset the tests that count them.
        if (gHookLog) throw InvalidOperationException("hook fault");
    });
    Runtime::AddStaticHook(FramePhase::EndOfFrame, 100, [] { HookSays("100 second"); });
    return true;
}();

// Compares whole entries, so r.Update does not count r.LateUpdate or r.FixedUpdate.
int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : gLog) n += e == entry;
    return n;
}

class Lifecycle : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log outlives each test, and recorders destroyed with an earlier player may have
        // written to it.
        gLog.clear();
    }
};
}  // namespace

TEST_F(Lifecycle, MessageMaskHoldsOnlyOverriddenMessages) {
    // Equality, not a bit test: one additional bit would mean a message the class does not
    // override.
    EXPECT_EQ(UpdateOnly::StaticType().messageMask, uint32_t(kMsgUpdate));
    uint32_t rec = Recorder::StaticType().messageMask;
    for (uint32_t bit : {kMsgAwake, kMsgOnEnable, kMsgStart, kMsgFixedUpdate, kMsgUpdate, kMsgLateUpdate, kMsgOnDisable,
                         kMsgOnDestroy})
        EXPECT_TRUE(rec & bit) << bit;
    EXPECT_FALSE(rec & kMsgOnGUI);
    EXPECT_TRUE(Recorder::StaticType().IsA(MonoBehaviour::StaticType()));
    EXPECT_EQ(TypeRegistry::Find("Recorder"), &Recorder::StaticType());
}

TEST_F(Lifecycle, MessagesAreFoundByExactSignature) {
    EXPECT_TRUE(Overloaded::StaticType().messageMask & kMsgUpdate);
    // Update(float) has the right name but the wrong parameters, so no bit may be set at all.
    EXPECT_EQ(Hiding::StaticType().messageMask, 0u);
    EXPECT_FALSE(Animator::StaticType().messageMask & kMsgUpdate);  // Update(float) steps it by hand
    EXPECT_TRUE(Animator::StaticType().messageMask & kMsgOnEnable);
    // The class declares nothing itself; the bit comes from the override it inherits, private
    // though that is.
    EXPECT_EQ(InheritsLate::StaticType().messageMask, uint64_t(kMsgLateUpdate));
    auto go = GameObject::Create("a");
    go->AddComponent<Hiding>();
    go->AddComponent<Animator>();
    // Shows that the mask is acted on: neither component takes a place in the per-frame Update
    // list.
    EXPECT_EQ(Runtime::Get().CountBehaviours(Runtime::kUpdate), 0u);
}

TEST_F(Lifecycle, HooksRunByPriorityAndAThrowingHookStopsNoOther) {
    (void)kOrderHooks;
    std::vector<std::string> log;
    // Points at a local, so it must be null again before the test returns.
    gHookLog = &log;
    Step();
    gHookLog = nullptr;
    // Lower numbers run first, equal ones in the order of registration, and a hook without a
    // number after 300. The second 100 also proves that the throw before it stopped nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"100 throws", "100 second", "300", "default"}));
    EXPECT_TRUE(Debug::Contains("hook fault"));
}

TEST_F(Lifecycle, NewObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Recorder>();
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    gLog.clear();
    // Equal to the frame's delta, which gives exactly one FixedUpdate per frame and lets the whole
    // log be compared.
    Time::set_fixedDeltaTime(0.02f);
    Step(1, 0.02f);
    // Start comes before the frame's first FixedUpdate as well, not just before Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    gLog.clear();
    Step(1, 0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsPerFrameFollowDeltaAndFixedDelta) {
    struct Case {
        float dt, fixed, timeScale;
        int frames, expectedFixed;
    };
    // The expected count is the number of whole fixed steps in frames x dt x timeScale. With 10 x
    // 0.02 x 0.5 = 0.1 s there is room for 5 steps of 0.02; in the last row 1 s counts as 1/3 s,
    // which holds 16 steps and leaves a remainder.
    const Case cases[] = {
        {0.02f, 0.02f, 1.0f, 10, 10},   // one per frame
        {0.05f, 0.02f, 1.0f, 4, 10},    // 0.2 s of 0.02 steps
        {1.0f / 60, 0.02f, 1.0f, 60, 50},
        {0.02f, 0.02f, 0.0f, 10, 0},    // paused: no fixed steps
        {0.02f, 0.02f, 0.5f, 10, 5},
        {1.0f, 0.02f, 1.0f, 1, 16},     // clamped by maximumDeltaTime (1/3 s)
    };
    for (const auto& c : cases) {
        // A new player for each row leaves no recorder behind from the row before, which would add
        // to the counts.
        player.reset();
        player = std::make_unique<Player>();
        gLog.clear();
        Time::set_fixedDeltaTime(c.fixed);
        Time::set_timeScale(c.timeScale);
        GameObject::Create("a")->AddComponent<Recorder>();
        Step(c.frames, c.dt);
        EXPECT_EQ(Count("r.FixedUpdate"), c.expectedFixed) << c.dt << " " << c.fixed << " " << c.timeScale;
        // Update follows frames, not time: it still runs once per frame at a time scale of 0 or
        // with a clamped delta.
        EXPECT_EQ(Count("r.Update"), c.frames);
    }
}

TEST_F(Lifecycle, OnlyOverriddenMessagesAreCalled) {
    auto u = GameObject::Create("u")->AddComponent<UpdateOnly>();
    Step(3);
    EXPECT_EQ(u->updates, 3);
}

TEST_F(Lifecycle, LateUpdateRunsAfterEveryUpdate) {
    auto a = GameObject::Create("a")->AddComponent<Recorder>();
    auto b = GameObject::Create("b")->AddComponent<Recorder>();
    a->id = "a";
    b->id = "b";
    // Gets the Start messages out of the way, so the next frame shows the steady order.
    Step();
    gLog.clear();
    Step();
    std::vector<std::string> perFrame;
    // LateUpdate contains Update and passes the first test; FixedUpdate does too and is thrown out
    // by the second.
    for (auto& e : gLog)
        if (e.find("Update") != std::string::npos && e.find("Fixed") == std::string::npos) perFrame.push_back(e);
    EXPECT_EQ(perFrame, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Recorder>();
    Step();
    gLog.clear();
    Object::Destroy(go);
    EXPECT_TRUE(bool(go));  // still there until the frame ends
    Step();
    EXPECT_FALSE(bool(go));
    EXPECT_FALSE(bool(r));
    ASSERT_GE(gLog.size(), 2u);
    // Only the tail is compared, because the number of FixedUpdate entries before it depends on
    // the fixed step.
    EXPECT_EQ(gLog[gLog.size() - 2], "r.OnDisable");
    EXPECT_EQ(gLog.back(), "r.OnDestroy");
    EXPECT_EQ(Count("r.Update"), 1);  // it still got this frame's Update
}

TEST_F(Lifecycle, DestroyWithDelayWaitsScaledTime) {
    auto go = GameObject::Create("a");
    Object::Destroy(go, 0.5f);
    // 29 frames make about 0.483 s, short of the delay, and 31 make about 0.517 s, past it. Frame
    // 30 lands on 0.5 s itself, where rounding could decide either way, so nothing is checked
    // there.
    Step(29, 1.0f / 60);
    EXPECT_TRUE(bool(go));
    Step(2, 1.0f / 60);
    EXPECT_FALSE(bool(go));
}

TEST_F(Lifecycle, DeactivatingAParentSilencesChildrenUntilReactivated) {
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto r = child->AddComponent<Recorder>();
    Step();
    gLog.clear();
    parent->SetActive(false);
    // OnDisable arrives within SetActive, without waiting for a frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable"}));
    // Only the parent's flag changed. The child keeps its own, and that is why it comes back when
    // the parent does.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    gLog.clear();
    Step(3);
    EXPECT_TRUE(gLog.empty());
    // Components on an inactive object can still be called directly.
    r->Update();
    EXPECT_EQ(Count("r.Update"), 1);
    gLog.clear();
    parent->SetActive(true);
    // No second Awake: waking happens once, enabling with each activation.
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnEnable"}));
    Step();
    EXPECT_EQ(Count("r.Start"), 0);  // Start only ever runs once
    EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(Lifecycle, ComponentOnInactiveObjectAwakesWhenActivated) {
    auto go = GameObject::Create("a");
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>();
    // Adding a component to an inactive object sends nothing, not even Awake.
    EXPECT_TRUE(gLog.empty());
    go->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStart) {
    auto go = GameObject::Create("a");
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>();
    // Done before activation, while the component is still asleep, so it wakes already disabled.
    r->set_enabled(false);
    go->SetActive(true);
    // Awake depends on the object being active, OnEnable on the component being enabled too.
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake"}));
    Step();
    EXPECT_EQ(gLog.size(), 1u);
    r->set_enabled(true);
    Step();
    // The Start held back so far is delivered in the first frame after enabling, together with
    // that frame's Update.
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    // The child is created in the middle of the Update pass; it wakes at once but must not join
    // the pass under way.
    Step();
    EXPECT_EQ(Count("r.Awake"), 1);  // woke inside AddComponent, before its id was set
    EXPECT_EQ(Count("spawned.Update"), 0);
    Step();
    EXPECT_EQ(Count("spawned.Start"), 1);
    EXPECT_EQ(Count("spawned.Update"), 1);
}

TEST_F(Lifecycle, AThrowingMessageIsLoggedAndTheFrameGoesOn) {
    // Created before the recorder, so its fault comes up ahead of the recorder's Update in the
    // pass.
    GameObject::Create("t")->AddComponent<Thrower>();
    auto r = GameObject::Create("a")->AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(Count("r.Update"), 2);
    // One for each frame: a component that throws is not switched off and is called again next
    // time.
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 2);
    EXPECT_TRUE(Debug::Contains("InvalidOperationException: boom"));
}

TEST_F(Lifecycle, TeardownDeliversDisableAndDestroy) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Step();
    gLog.clear();
    // Destroying the player destroys the objects that are left, with the same two messages as an
    // ordinary Destroy.
    player.reset();
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(ObjectRegistry::LiveCount(), 0u);
}

TEST_F(Lifecycle, GetComponentFamily) {
    auto root = GameObject::Create("root");
    auto mid = GameObject::Create("mid");
    auto leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto r1 = root->AddComponent<Recorder>();
    auto r2 = leaf->AddComponent<Recorder>();
    auto u = leaf->AddComponent<UpdateOnly>();
    EXPECT_TRUE(root->GetComponent<Recorder>() == r1);
    EXPECT_FALSE(root->GetComponent<UpdateOnly>().IsSet());
    EXPECT_TRUE(leaf->GetComponent<MonoBehaviour>() == r2);  // first in component order
    // r2 and u; the transform is a component too but no MonoBehaviour.
    EXPECT_EQ(leaf->GetComponents<MonoBehaviour>().size(), 2u);
    EXPECT_TRUE(root->GetComponentInChildren<UpdateOnly>() == u);
    // The search starts at the object itself, so leaf finds its own recorder and not the one on
    // root. In the next check mid has none and the search climbs to root.
    EXPECT_TRUE(leaf->GetComponentInParent<Recorder>() == r2);
    EXPECT_TRUE(mid->GetComponentInParent<Recorder>() == r1);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    mid->SetActive(false);
    // The leaf's own flag is still on, but its parent is inactive, so its recorder is left out
    // unless inactive objects are asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_TRUE(root->GetComponent("Recorder") == r1);

    // Into a kept list: emptied first, its storage reused.
    std::vector<Ref<Recorder>> kept = {r2, r2, r2, r2};
    // The list already holds four elements, so two results fit without a new allocation and the
    // address must stay the same.
    const Ref<Recorder>* storage = kept.data();
    root->GetComponentsInChildren<Recorder>(true, kept);
    EXPECT_EQ(kept.size(), 2u);
    // The parent's component comes before the child's.
    EXPECT_TRUE(kept[0] == r1 && kept[1] == r2);
    EXPECT_EQ(kept.data(), storage);
    root->GetComponentsInChildren<Recorder>(false, kept);
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(Lifecycle, AComponentsNameIsItsObjects) {
    auto go = GameObject::Create("Lamp");
    auto r = go->AddComponent<Recorder>();
    EXPECT_EQ(r->name(), "Lamp");
    EXPECT_EQ(go->transform()->name(), "Lamp");
    // There is one name, kept by the object: setting it through any component changes what the
    // others report.
    r->set_name("Lantern");
    EXPECT_EQ(go->name(), "Lantern");
    EXPECT_EQ(go->transform()->name(), "Lantern");
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
    auto a = GameObject::Create("Level");
    auto b = GameObject::Create("Door");
    auto c = GameObject::Create("Handle");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    c->set_tag("Player");
    // A bare name matches at any depth, while a leading slash ties the path to a root. Door is a
    // child of Level, so /Door finds nothing.
    EXPECT_TRUE(GameObject::Find("Handle") == c);
    EXPECT_TRUE(GameObject::Find("Level/Door/Handle") == c);
    EXPECT_TRUE(GameObject::Find("/Level") == a);
    EXPECT_FALSE(GameObject::Find("/Door").IsSet());
    EXPECT_TRUE(GameObject::FindWithTag("Player") == c);
    // A tag has to be known before it can be set; Player is accepted without being defined here.
    EXPECT_THROW(c->set_tag("NoSuchTag"), ArgumentException);
    // Switches off Handle along with its parent Door, so both the search by name and the one by
    // tag must miss it.
    b->SetActive(false);
    EXPECT_FALSE(GameObject::Find("Handle").IsSet());  // inactive objects are not found
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Player").empty());
}

TEST_F(Lifecycle, UnloadingALevelFromItsOwnObjectsOnDestroyIsIgnored) {
    Runtime& rt = Runtime::Get();
    Scene* kept = rt.ActiveScene();
    // Made active so that the two objects created next belong to this level and go with it.
    rt.SetActiveScene(rt.CreateScene("Level", 7));
    GameObject::Create("a")->AddComponent<UnloadsItsLevel>();
    GameObject::Create("b")->AddComponent<Recorder>()->id = "b";
    // The level is no longer the active scene when it is unloaded.
    rt.SetActiveScene(kept);
    // Destroying a calls UnloadLevel(7) again from inside this call. The outer unload must still
    // succeed and go on to b, whose OnDestroy is expected exactly once.
    EXPECT_TRUE(Application::UnloadLevel(7));
    EXPECT_EQ(Count("b.OnDestroy"), 1);
    EXPECT_EQ(SceneManager::FindLoaded(7), nullptr);
    // The level is gone by now, so there is nothing to unload and the call reports false.
    EXPECT_FALSE(Application::UnloadLevel(7));
}
