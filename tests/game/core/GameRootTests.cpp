/*
 * Checks how GameRoot comes into being, what it holds and how it ends. A lookup or Boot builds the
 * root with its managers in a fixed order, and root prefabs are instantiated beneath it when its
 * object awakes. Find only queries what exists, while the creating lookups may build the root
 * first. Later tests append recording managers and read the shared log to check the order of
 * update, GUI, settings and shutdown calls. The fixture restores the static prefab instantiator,
 * since several tests replace it.
 */
#include "game/core/GameRoot.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "engine/io/Application.h"
#include "engine/scene/Runtime.h"
#include "game/ai/AIRegistry.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/Boot.h"
#include "game/core/ComponentRegistry.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/OverlayHooks.h"
#include "game/core/platform/HandlerStack.h"
#include "game/state/InsightGallery.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/data/LocalisationManager.h"
#include "game/data/VoiceLineTable.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DebugEventTracer.h"
#include "game/tools/diagnostics/DebugGuiWindow.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "game/tools/diagnostics/RuntimeObjectBrowser.h"
#include "game/fx/quality/QualityManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/NamedObjectRegistry.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/GameStateDebugDisplay.h"
#include "game/state/GameStateVariables.h"
#include "game/state/GameVariables.h"
#include "game/state/SaveEventListener.h"
#include "game/state/ZoneManager.h"
#include "game/core/ManagerTestSupport.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace gametest {

// A minimal component for prefab instances; the tag tells apart several instances of the same
// class.
class RootPart : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RootPart, MonoBehaviour)
public:
    int tag = 0;
};
// Exists to show that a root component is found under its own class and not under its base class.
class DerivedRootPart : public RootPart {
    ENGINE_COMPONENT(DerivedRootPart, RootPart)
};

}  // namespace gametest

namespace {

using namespace game;
using engine::Application;
using engine::GameObject;
using engine::Ref;
using engine::RuntimePlatform;
using gametest::HookLog;
using gametest::RecordingManager;
using gametest::RootPart;

class GameRootTest : public testsupport::EngineTest {
protected:
    HookLog log;  // outlives the player, whose tear-down shuts the managers down
    // The tests put their own instantiator in; the program's goes back for the tests after.
    GameRoot::PrefabInstantiator savedInstantiator_ = GameRoot::prefabInstantiator();
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        // The accessor returns a reference to shared state, so assigning through it changes the
        // instantiator for whatever runs next. This happens after the base tear-down, when the
        // player is already gone.
        GameRoot::prefabInstantiator() = savedInstantiator_;
        Application::ResetForTests();
    }
    // A root on an inactive object, so that its prefab list is filled before its awake.
    Ref<GameRoot> RootWithPrefabs(int count) {
        Ref<GameObject> go = GameObject::Create("GameRoot");
        go->SetActive(false);
        Ref<GameRoot> root = go->AddComponent<GameRoot>();
        // Names count from 0, and some instantiators below choose their behaviour by them: a count
        // of 3 gives Prefab0, Prefab1 and Prefab2.
        for (int i = 0; i < count; ++i) root->rootPrefabs().push_back(GameObject::Create("Prefab" + std::to_string(i)));
        // Activation triggers the awake, which turns the filled list into instances.
        go->SetActive(true);
        return root;
    }
};

// The 32 managers expected on each tested platform, in list order. Position matters: other tests
// address entries by index, counted from 0, so inserting or moving a manager here means adjusting
// the indices 13 and 22 and the count that Boot answers.
std::vector<std::type_index> CommonOrder() {
    return {typeid(QualityManager),     typeid(InsightGallery),       typeid(GameOptions),
            typeid(FrameRateMonitor),   typeid(GameVariables),        typeid(DevConsole),
            typeid(EventTraceRecorder), typeid(DebugEventTracer),     typeid(DelayedCallScheduler),
            typeid(LocalPlayerManager), typeid(EventManager),         typeid(InputWrapper),
            typeid(DebugGuiWindow),     typeid(PlatformMisc),         typeid(HandlerStack),
            typeid(GameStateVariables), typeid(InputService),         typeid(TargetPointRegistry),
            typeid(PlayerAvatarManager), typeid(CESUpdateScheduler),  typeid(AIRegistry),
            typeid(AiAreaMarkerRegistry), typeid(PlainComponentRegistry), typeid(LocalisationManager),
            typeid(VoiceLineTable),     typeid(CharacterLookup),      typeid(ZoneManager),
            typeid(NamedObjectRegistry), typeid(CharacterTargetPointRegistry), typeid(DialogManager),
            typeid(OverlayHooks),       typeid(SaveEventListener)};
}

TEST_F(GameRootTest, LookupBuildsTheRootWithThePlatformsManagersInTableOrder) {
    // Where debugManagers is set, two more managers follow the common ones, so 34 are expected
    // instead of 32.
    const struct {
        int platform;
        bool debugManagers;
    } cases[] = {{8, false}, {0, true}, {1, true}, {2, true}, {7, true}, {13, false}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // The old player goes first, and its root with it; otherwise the next lookup would find
        // the root built for the previous platform.
        player.reset();
        Application::set_platform(RuntimePlatform(c.platform));
        player = std::make_unique<engine::Player>();
        EXPECT_FALSE(GameRoot::get_HasInstance());
        // This lookup is what builds the root: the line above has just confirmed that there was
        // none.
        ASSERT_NE(testsupport::RootManager<EventManager>(), nullptr);
        ManagerList<IManager>* managers = GameRoot::get_Instance()->get_Managers();
        std::vector<std::type_index> expected = CommonOrder();
        if (c.debugManagers) {
            expected.emplace_back(typeid(RuntimeObjectBrowser));
            expected.emplace_back(typeid(GameStateDebugDisplay));
        }
        // Fatal on a mismatch, because the loop below indexes the expected list by the manager
        // count and could run past its end.
        ASSERT_EQ(managers->get_Count(), int(expected.size()));
        for (int i = 0; i < managers->get_Count(); ++i) {
            // Applied to a reference to a polymorphic object, typeid gives the object's dynamic
            // class, so concrete managers are compared and not the interface.
            const auto& each = *managers->Get(i);
            EXPECT_EQ(std::type_index(typeid(each)), expected[size_t(i)]) << "manager " << i + 1;
        }
        // This one is not in the manager list checked above, yet it has to be reachable as an
        // object of the root.
        EXPECT_NE(testsupport::RootObjectOf<DamageInfoTableManager>(), nullptr);
    }
}

TEST_F(GameRootTest, BootAnswersTheManagerCountAndBuildsOnce) {
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    // The length of CommonOrder, as this platform adds no debug managers.
    EXPECT_EQ(Boot(), 32);
    EXPECT_EQ(Boot(), 32);
    // One persistent root object after two calls shows that the second Boot reused the first root.
    EXPECT_EQ(engine::Runtime::Get().DontDestroyScene()->GetRootGameObjects().size(), 1u);
}

TEST_F(GameRootTest, SecondRootDestroysItsOwnObjectAndBuildsNothing) {
    Ref<GameRoot> first = GameRoot::get_Instance();
    const int count = first->get_Managers()->get_Count();
    Ref<GameObject> other = GameObject::Create("AnotherRoot");
    Ref<GameRoot> second = other->AddComponent<GameRoot>();
    // The awake of a second root finds the first one and stops before creating a manager list, so
    // the list stays null and not merely empty.
    EXPECT_EQ(second->get_Managers(), nullptr);
    // Destruction is deferred to the end of a frame, so the surplus object is gone only after
    // stepping.
    Step(2);
    // The reference is still held here, but it tests false once its object has been destroyed.
    EXPECT_FALSE(other);
    EXPECT_EQ(GameRoot::get_Instance(), first);
    EXPECT_EQ(first->get_Managers()->get_Count(), count);
}

// Find matches the exact class of a root component, and the first manager that is a T.
TEST_F(GameRootTest, FindIsExactForRootComponentsWhileAManagerMayBeASubclass) {
    // Ignores the prefab it is given; what counts is that the instance carries the derived class
    // and no plain RootPart.
    GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<engine::Object> {
        Ref<GameObject> go = GameObject::Create("Instance");
        go->AddComponent<gametest::DerivedRootPart>();
        return go;
    };
    RootWithPrefabs(1);
    EXPECT_TRUE(GameRoot::Find<gametest::DerivedRootPart>());
    EXPECT_FALSE(GameRoot::Find<RootPart>());
    EXPECT_FALSE(GameRoot::Find<engine::MonoBehaviour>());

    ManagerList<IManager>* managers = GameRoot::get_Instance()->get_Managers();
    EXPECT_EQ(GameRoot::Find<ManagerBase>(), managers->Get(0));
    // Entry 13 is PlatformMisc, found here through a base class.
    EXPECT_EQ(GameRoot::Find<PlatformServicesManager>(), managers->Get(13));
    // Entry 22 is PlainComponentRegistry. TargetPointRegistry stands earlier, at 17, and would
    // have been the answer if it counted as this type.
    EXPECT_EQ(GameRoot::Find<ComponentRegistry<TargetPoint>>(), managers->Get(22));
    // A type that no manager has, so the search runs through the whole list and ends in null.
    struct NotBuilt : ManagerBase {};
    EXPECT_EQ(GameRoot::Find<NotBuilt>(), nullptr);
}

// Find answers what the creating lookups answer once a root exists, and makes nothing before.
TEST_F(GameRootTest, FindNeverCreatesAndAnswersLikeTheLookupsOnceARootExists) {
    // These queries run before a root exists. They cover a manager, a root component, a root
    // object and the game manager, since none of those paths may create anything.
    EXPECT_EQ(GameRoot::Find<EventManager>(), nullptr);
    EXPECT_FALSE(GameRoot::Find<gametest::DerivedRootPart>().IsSet());
    EXPECT_EQ(GameRoot::Find<DamageInfoTableManager>(), nullptr);
    EXPECT_FALSE(GameRoot::Find<GameManager>().IsSet());
    EXPECT_FALSE(GameRoot::get_HasInstance()) << "asking made a root";
    EXPECT_FALSE(GameManager::get_HasInstance()) << "asking made a game manager";
    EXPECT_FALSE(GameObject::Find("GameRoot"));

    GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<engine::Object> {
        Ref<GameObject> go = GameObject::Create("Instance");
        go->AddComponent<gametest::DerivedRootPart>();
        return go;
    };
    RootWithPrefabs(1);
    // The creating lookup is compared only now that a root exists; used earlier, it would have
    // built one and spoiled the checks above.
    EXPECT_EQ(GameRoot::Find<EventManager>(), testsupport::RootManager<EventManager>());
    EXPECT_NE(GameRoot::Find<EventManager>(), nullptr);
    EXPECT_EQ(GameRoot::Find<ManagerBase>(), GameRoot::get_Instance()->get_Managers()->Get(0)) << "a subclass counts";
    EXPECT_TRUE(GameRoot::Find<gametest::DerivedRootPart>() == testsupport::RootComponent<gametest::DerivedRootPart>());
    EXPECT_FALSE(GameRoot::Find<RootPart>().IsSet()) << "root components by exact class";
    EXPECT_EQ(GameRoot::Find<DamageInfoTableManager>(), testsupport::RootObjectOf<DamageInfoTableManager>());
    EXPECT_NE(GameRoot::Find<DamageInfoTableManager>(), nullptr);
    EXPECT_FALSE(GameRoot::Find<GameManager>().IsSet()) << "no prefab carried one";
}

// The game manager is a scene singleton: Find answers its instance, not the root's component.
TEST_F(GameRootTest, FindAnswersTheGameManagerInstanceWithoutARoot) {
    // Sits on an ordinary object with no root around, so a search among root components could not
    // find it.
    const Ref<GameManager> manager = GameObject::Create("Manager")->AddComponent<GameManager>();
    EXPECT_TRUE(GameRoot::Find<GameManager>() == manager);
    EXPECT_EQ(GameRoot::Find<GameManager>().get(), GameManager::get_ExistingInstance());
}

TEST_F(GameRootTest, RootPrefabsAreInstantiatedUnderTheRootAndRegisteredByExactClass) {
    int made = 0;
    // Prefab0 yields tag 1 and a GameManager, Prefab1 yields nothing, and Prefab2 yields tag 2.
    // The counter is not advanced for the missing instance, which is why the winning part is
    // expected to carry 2 and not 3.
    GameRoot::prefabInstantiator() = [&made](const Ref<GameObject>& prefab) -> Ref<engine::Object> {
        if (prefab->name() == "Prefab1") return Ref<engine::Object>();  // a missing instance is skipped
        Ref<GameObject> go = GameObject::Create(prefab->name() + "(Clone)");
        go->AddComponent<RootPart>()->tag = ++made;
        if (prefab->name() == "Prefab0") go->AddComponent<GameManager>();
        return go;
    };
    Ref<GameRoot> root = RootWithPrefabs(3);
    // Two prefabs carry a RootPart: the one instantiated last wins.
    Ref<RootPart> part = testsupport::RootComponent<RootPart>();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->tag, 2);
    EXPECT_EQ(part->transform()->parent(), root->transform());
    Ref<GameManager> gameManager = testsupport::RootComponent<GameManager>();
    ASSERT_TRUE(gameManager);
    EXPECT_TRUE(GameManager::get_HasInstance());

    // Destroying the root takes its prefab instances with it and empties its lists.
    engine::Object::Destroy(root->gameObject());
    Step();
    EXPECT_FALSE(gameManager);
    EXPECT_FALSE(part);
    // After its root has been destroyed, the lookup answers null and does not build a replacement.
    EXPECT_EQ(testsupport::RootManager<EventManager>(), nullptr);
}

TEST_F(GameRootTest, ManagersAreUpdatedEachFrameAndShutDownInReverseWhenTheRootGoes) {
    Ref<GameRoot> root = GameRoot::get_Instance();
    ManagerList<IManager>* managers = root->get_Managers();
    // The list takes ownership of each manager. Additions go to the end, so A, B and C keep this
    // order behind the built-in managers.
    managers->Add(std::make_unique<RecordingManager>(log, "A"));
    managers->Add(std::make_unique<RecordingManager>(log, "B", "update"));
    managers->Add(std::make_unique<RecordingManager>(log, "C"));
    Step(3);
    EXPECT_EQ(log.Count("A:update"), 3);
    EXPECT_EQ(log.Count("B:update"), 3);
    EXPECT_EQ(log.Count("C:update"), 3);

    engine::Object::Destroy(root->gameObject());
    // Cleared after the destroy request, so the log holds only the root's last frame.
    log.lines.clear();
    Step();  // still updated in this frame; destroyed at its end
    // The GUI pass runs between the update and the end of the frame, once per GUI event
    // (a layout and a repaint in a frame without input).
    std::vector<std::string> withoutGui;
    for (const std::string& line : log.lines)
        if (line.find(":gui") == std::string::npos) withoutGui.push_back(line);
    // Updates run in list order and shutdown in reverse, so a manager is shut down before those
    // added ahead of it.
    EXPECT_EQ(withoutGui, (std::vector<std::string>{"A:update", "B:update", "C:update", "C:shutdown", "B:shutdown",
                                                    "A:shutdown"}));
    // Entries 0 to 2 are the three updates, so the first GUI call has index 3.
    EXPECT_EQ(log.lines[3], "A:gui");
    EXPECT_EQ(log.Count("A:gui"), 2);
    EXPECT_EQ(log.Count("C:gui"), 2);
    // The held reference compares equal to null once the root has been destroyed.
    EXPECT_EQ(root, nullptr);
}

// A manager's shutdown has to tolerate a second call: one comes from the quit pass and one from
// the destruction, and both have happened by the time Quit returns.
TEST_F(GameRootTest, QuitRunsTheShutDownPassAndDestructionRunsItAgain) {
    GameRoot::get_Instance()->get_Managers()->Add(std::make_unique<RecordingManager>(log, "A"));
    player->Quit();
    EXPECT_EQ(log.Count("A:shutdown"), 2);
}

TEST_F(GameRootTest, SettingsBroadcastsReachEveryManagerOnlyWhenARootExists) {
    GameRoot::BroadcastSaveSettings(nullptr);  // no root: nothing, and none is built
    EXPECT_FALSE(GameRoot::get_HasInstance());
    // Asking for the instance builds the root, so from here on the broadcasts have managers to
    // reach.
    GameRoot::get_Instance()->get_Managers()->Add(std::make_unique<RecordingManager>(log, "A"));
    GameRoot::BroadcastSaveSettings(nullptr);
    GameRoot::BroadcastLoadSettings(nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:save", "A:load"}));
}

TEST_F(GameRootTest, OverlayHooksArePresentAndAnswerMinusOne) {
    testsupport::MakeGameRoot();
    // Fatal when null, because the next line calls through the pointer.
    ASSERT_NE(OverlayHooks::get_Instance(), nullptr);
    EXPECT_EQ(OverlayHooks::get_Instance()->GetOverlayState(), -1);
}

}  // namespace
