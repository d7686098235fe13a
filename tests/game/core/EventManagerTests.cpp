/*
 * Runs the event bus inside a test player and checks who hears an event, in what order and with
 * which values. The fixture tests dispatch on the bus directly; the later ones build their own
 * player, so they begin with no game root and can show that raising or subscribing does not make
 * one. Delivery needs both the root's bus and a GameManager instance. EventSubscription sits on
 * top of the bus and adds and removes a set of handlers as a unit.
 */
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventSubscription.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using engine::GameObject;
using engine::Ref;

constexpr GameEventId kId = GameEventId::CheckpointReached;
constexpr GameEventId kOtherId = GameEventId::ZoneSet;

class EventManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        bus = testsupport::Bus();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the bus
        // without checking it again.
        ASSERT_NE(bus, nullptr);
        // Called for its side effect: it makes the game manager, and without one Dispatch delivers
        // nothing.
        GameManager::get_Instance();
    }
    // A removable handler that records its name and what it was given.
    GameEventHandler Recorder(const std::string& name) {
        // A test that wants to remove a handler later keeps it in a variable and passes that same
        // one to the removal.
        return GameEventHandler::Handler([this, name](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
            calls.push_back(name);
            lastId = id;
            lastSender = sender;
            lastArgs = args;
        });
    }
    EventManager* bus = nullptr;
    std::vector<std::string> calls;
    GameEventId lastId = GameEventId::First;
    Ref<GameObject> lastSender;
    // A non-null marker that is never dereferenced. It lets a test tell a delivered null from a
    // handler that was never called.
    GameEventArgs* lastArgs = reinterpret_cast<GameEventArgs*>(1);
};

TEST_F(EventManagerTest, GlobalListenersRunBeforeTheIdsListenersWithTheSameValues) {
    bus->AddListener(Recorder("id"), kId);
    // Added second but called first, so the kind of listener decides here and not the order of
    // adding.
    bus->AddGlobalListener(Recorder("global"), EventManager::kGlobalListenerMode);
    Ref<GameObject> sender = GameObject::Create("Sender");
    GameEventArgs args;
    bus->Dispatch(kId, sender, &args);
    EXPECT_EQ(calls, (std::vector<std::string>{"global", "id"}));
    EXPECT_EQ(lastId, kId);
    EXPECT_EQ(lastSender, sender);
    EXPECT_EQ(lastArgs, &args);

    calls.clear();
    bus->Dispatch(kOtherId, Ref<GameObject>(), EventManager::get_EmptyArgs());
    EXPECT_EQ(calls, (std::vector<std::string>{"global"}));  // global listeners hear every id
    // Listeners must therefore check the arguments for null before reading them.
    EXPECT_EQ(lastArgs, nullptr);                              // no payload: a null argument object
}

TEST_F(EventManagerTest, NothingIsDispatchedWithoutAGameManager) {
    // Reset first, so the old player is fully gone before the new one is built; a plain assignment
    // would construct the new one while the old still exists. The fixture's bus came from the old
    // player and must not be used after this.
    player.reset();
    player = std::make_unique<engine::Player>();
    EventManager* fresh = testsupport::Bus();
    ASSERT_FALSE(GameManager::get_HasInstance());
    fresh->AddListener(Recorder("id"), kId);
    fresh->AddGlobalListener(Recorder("global"), EventManager::kGlobalListenerMode);
    fresh->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, RemovalTakesTheLastOccurrenceAndLeavesAnEmptyEntry) {
    const GameEventHandler a = Recorder("A"), b = Recorder("B");
    bus->AddListener(a, kId);
    bus->AddListener(b, kId);
    bus->AddListener(a, kId);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));  // added twice: runs twice

    calls.clear();
    bus->RemoveListener(a, kId);
    // Each removal takes off one occurrence, so the list A, B, A needs two calls to come down to
    // B.
    bus->RemoveListener(a, kId);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));

    calls.clear();
    bus->RemoveListener(b, kId);
    bus->RemoveListener(b, kId);         // not registered: no change
    // Removing under an id that never had a listener must be harmless too.
    bus->RemoveListener(b, kOtherId);    // no entry at all
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, GlobalListenersRegisterOnlyUnderModeThree) {
    // These modes are ignored silently: nothing is registered and nothing is thrown, so a wrong
    // mode shows only as a listener that never runs.
    for (int mode : {0, 1, 2, 4, -3}) bus->AddGlobalListener(Recorder("mode" + std::to_string(mode)), mode);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
    const GameEventHandler g = Recorder("global");
    bus->AddGlobalListener(g, 3);
    bus->RemoveGlobalListener(g);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
}

// A dispatch works on the listeners as they were when it started.
TEST_F(EventManagerTest, ChangesDuringADispatchApplyToLaterDispatches) {
    GameEventHandler b = Recorder("B");
    GameEventHandler late = Recorder("late");
    GameEventHandler a = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) {
        calls.push_back("A");
        // The list goes from A, B to A, late while the dispatch is running. That dispatch still
        // calls B and does not reach late, so a listener can be called once more after its removal
        // and has to tolerate it.
        bus->RemoveListener(b, kId);
        bus->AddListener(late, kId);
    });
    bus->AddListener(a, kId);
    bus->AddListener(b, kId);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    calls.clear();
    // A goes first, or it would run again and add late a second time.
    bus->RemoveListener(a, kId);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventManagerTest, ListenerRemovingItselfIsNotCalledAgain) {
    // Declared before it is assigned so that the lambda can refer to it; a capture by value would
    // copy the handler while it is still empty.
    GameEventHandler self;
    self = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) {
        calls.push_back("self");
        bus->RemoveGlobalListener(self);
    });
    bus->AddGlobalListener(self, 3);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
}

TEST_F(EventManagerTest, NestedDispatchCompletesBeforeTheOuterOneContinues) {
    bus->AddListener(GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) {
                         calls.push_back("outer-1");
                         // The inner event is delivered in full inside this call, so outer-2
                         // already sees whatever the inner listeners changed.
                         bus->Dispatch(kOtherId, Ref<GameObject>(), nullptr);
                     }),
                     kId);
    bus->AddListener(Recorder("outer-2"), kId);
    bus->AddListener(Recorder("inner"), kOtherId);
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer-1", "inner", "outer-2"}));
}

TEST_F(EventManagerTest, AThrowingListenerEndsTheDispatchAndReachesTheDispatcher) {
    bus->AddGlobalListener(GameEventHandler::Handler([](GameEventId, Ref<GameObject>, GameEventArgs*) {
                               throw engine::InvalidOperationException("listener failed");
                           }),
                           3);
    bus->AddGlobalListener(Recorder("global-after"), 3);
    bus->AddListener(Recorder("id"), kId);
    // Dispatch does not catch the exception: the remaining global listener and the id's own
    // listener are both skipped, and code after a dispatch must expect that it may not run.
    EXPECT_THROW(bus->Dispatch(kId, Ref<GameObject>(), nullptr), engine::InvalidOperationException);
    EXPECT_TRUE(calls.empty());
}

// Raise is the one way to raise: it delivers like Dispatch, and without a root it does nothing
// and makes no root; without a game manager nothing is delivered.
TEST(EventManagerRaise, DeliversThroughTheRootsBusAndDoesNothingWithoutARootOrGameManager) {
    // A bare player instead of the fixture, whose SetUp already makes the root.
    engine::Player player;
    EventManager::Raise(kId);
    EXPECT_FALSE(GameRoot::get_HasInstance()) << "raising made a root";

    // Unlike Raise, this helper makes the root when there is none. There is still no game manager,
    // so the next raise reaches the bus's listener list but nobody on it.
    EventManager* bus = testsupport::Bus();
    ASSERT_NE(bus, nullptr);
    std::vector<Ref<GameObject>> heard;
    GameEventArgs* heardArgs = reinterpret_cast<GameEventArgs*>(1);
    bus->AddListener(GameEventHandler::Handler([&](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                         heard.push_back(sender);
                         heardArgs = args;
                     }),
                     kId);
    EventManager::Raise(kId);
    EXPECT_TRUE(heard.empty()) << "no game manager yet";

    GameManager::get_Instance();
    const Ref<GameObject> sender = GameObject::Create("Sender");
    GameEventArgs args;
    EventManager::Raise(kId, sender, &args);
    EventManager::Raise(kOtherId, sender, &args);
    // Two events were raised, but the one under the other id does not reach this listener.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], sender);
    EXPECT_EQ(heardArgs, &args);
    EventManager::Raise(kId);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].IsSet()) << "no sender by default";
    EXPECT_EQ(heardArgs, nullptr) << "and the empty arguments";
}

// No lookup makes the root: raising and finding the bus without one leave the world as it was.
TEST(EventManagerRaise, NoLookupMakesTheRoot) {
    engine::Player player;
    EventManager::Raise(kId);
    EXPECT_EQ(GameRoot::Find<EventManager>(), nullptr);
    EXPECT_FALSE(GameRoot::Find<GameManager>().IsSet());
    // Checked after the lookups, so it covers a root made by either of them as well as by the
    // raise.
    EXPECT_FALSE(GameRoot::get_HasInstance()) << "a root was made";
    EXPECT_FALSE(GameManager::get_HasInstance()) << "a game manager was made";
}

// A listener's subscription: each pair once however often it subscribes, all removed together,
// and without a bus nothing is kept (no root is made for it).
TEST(EventSubscription, SubscribesEachPairOnceAndUnsubscribesThemTogether) {
    engine::Player player;
    std::vector<std::string> calls;
    const GameEventHandler a = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { calls.push_back("a"); });
    const GameEventHandler b = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { calls.push_back("b"); });
    EventSubscription events;
    // False means that nothing was kept, so the caller can try again later; the same object
    // succeeds below once a bus exists.
    EXPECT_FALSE(events.Subscribe({{kId, a}}));
    EXPECT_FALSE(events.get_Subscribed());
    EXPECT_FALSE(GameRoot::get_HasInstance()) << "subscribing made a root";

    EventManager* bus = testsupport::Bus();
    GameManager::get_Instance();
    EXPECT_TRUE(events.Subscribe({{kId, a}, {kOtherId, b}}));
    // True reports that the set is subscribed, not that something was added. A second registration
    // would make the calls below read a, a, b, b.
    EXPECT_TRUE(events.Subscribe({{kId, a}, {kOtherId, b}}));  // subscribed already: nothing added
    EXPECT_TRUE(events.get_Subscribed());
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    bus->Dispatch(kOtherId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    events.Unsubscribe();
    // Unsubscribing twice is allowed, so an owner need not track whether it has already done so.
    events.Unsubscribe();
    EXPECT_FALSE(events.get_Subscribed());
    calls.clear();
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    bus->Dispatch(kOtherId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
}

// The handler of every id: heard for any id, once however often it subscribes, and gone with
// the rest of the set.
TEST(EventSubscription, HandlerOfEveryIdIsAddedOnceAndRemovedWithTheSet) {
    engine::Player player;
    std::vector<std::string> calls;
    const GameEventHandler all = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { calls.push_back("all"); });
    EventSubscription events;
    EXPECT_FALSE(events.SubscribeAll(all));
    EXPECT_FALSE(GameRoot::get_HasInstance()) << "subscribing made a root";

    EventManager* bus = testsupport::Bus();
    GameManager::get_Instance();
    EXPECT_TRUE(events.SubscribeAll(all));
    EXPECT_TRUE(events.SubscribeAll(all));
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    bus->Dispatch(kOtherId, Ref<GameObject>(), nullptr);
    // One call for each of the two ids; a double registration would give four.
    EXPECT_EQ(calls, (std::vector<std::string>{"all", "all"}));

    events.Unsubscribe();
    calls.clear();
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(calls.empty());
    // Unsubscribing brings the object back to its starting state, so one subscription can be
    // switched on and off repeatedly.
    EXPECT_TRUE(events.SubscribeAll(all)) << "a set unsubscribed subscribes again";
    bus->Dispatch(kId, Ref<GameObject>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"all"}));
    // Locals are destroyed in reverse order, so calls goes before the player does. Unsubscribing
    // here leaves no handler on the bus that could still write to it.
    events.Unsubscribe();
}

}  // namespace
