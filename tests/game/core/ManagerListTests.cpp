/*
 * Checks the order in which ManagerList runs its managers' hooks, how it contains their exceptions
 * and how lookups follow changes. Recording managers write each hook into a shared log, so most
 * tests run some passes and compare the log's lines. Initialise, start, update and shutdown are
 * guarded: a throwing manager does not stop the others. Drawing and the settings passes let the
 * exception out and end there.
 */
#include "game/core/ManagerList.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/core/ManagerTestSupport.h"

namespace {

using game::IManager;
using game::ManagerList;
using gametest::HookLog;
using gametest::RecordingManager;

struct ManagerListTest : ::testing::Test {
    // Declared before the list so that it is destroyed after it, because the managers in the list
    // keep a reference to it.
    HookLog log;
    ManagerList<IManager> list;
    // The manager that may throw sits in the middle, so a test can see both what ran before the
    // fault and whether anything ran after it.
    void AddThree(const std::string& throwingHookOfB = {}) {
        list.Add(std::make_unique<RecordingManager>(log, "A"));
        list.Add(std::make_unique<RecordingManager>(log, "B", throwingHookOfB));
        list.Add(std::make_unique<RecordingManager>(log, "C"));
    }
};

TEST_F(ManagerListTest, StartUpRunsEveryInitialiseBeforeAnyStartInCreationOrder) {
    AddThree();
    list.InitialiseAll();
    list.StartAll();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:init", "B:init", "C:init", "A:start", "B:start", "C:start"}));
}

TEST_F(ManagerListTest, ShutdownRunsLastCreatedFirst) {
    AddThree();
    // Reverse order lets a manager still rely on those created before it while it shuts down.
    list.ShutdownAllReverse();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"C:shutdown", "B:shutdown", "A:shutdown"}));
}

// A throwing manager is isolated in every guarded pass, and still gets its later hooks.
TEST_F(ManagerListTest, GuardedPassesIsolateAThrowingManager) {
    for (const char* hook : {"init", "start", "update", "shutdown"}) {
        SCOPED_TRACE(hook);
        log.lines.clear();
        // The list owns its managers, so the last round's three must go before new ones are added,
        // or each hook would be logged twice.
        list.Clear();
        AddThree(hook);
        EXPECT_NO_THROW({
            list.InitialiseAll();
            list.StartAll();
            list.UpdateAll();
            list.ShutdownAllReverse();
        });
        // B logs its line before it throws, so its count is 1 even for the failing hook. The
        // counts for its other hooks show that a fault does not drop it from later passes.
        for (const char* name : {"A", "B", "C"})
            for (const char* h : {"init", "start", "update", "shutdown"})
                EXPECT_EQ(log.Count(std::string(name) + ":" + h), 1) << name << ":" << h;
    }
}

TEST_F(ManagerListTest, UnguardedPassesLetAFaultReachTheCaller) {
    for (const char* hook : {"gui", "save", "load"}) {
        SCOPED_TRACE(hook);
        log.lines.clear();
        list.Clear();
        AddThree(hook);
        EXPECT_THROW(
            {
                if (std::string(hook) == "gui") list.DrawGuiAll();
                else if (std::string(hook) == "save") list.SaveSettingsAll(nullptr);
                else list.LoadSettingsAll(nullptr);
            },
            engine::InvalidOperationException);
        // C comes after the throwing B, so a missing line shows that the pass ended at the fault.
        EXPECT_EQ(log.Count(std::string("C:") + hook), 0);
    }
}

TEST_F(ManagerListTest, NullEntriesAreSkippedByGuardedAndSettingsPassesButEndTheDrawingPass) {
    list.Add(std::make_unique<RecordingManager>(log, "A"));
    list.Add(nullptr);
    list.Add(std::make_unique<RecordingManager>(log, "C"));
    list.InitialiseAll();
    list.UpdateAll();
    list.ShutdownAllReverse();
    list.SaveSettingsAll(nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:init", "C:init", "A:update", "C:update", "C:shutdown",
                                                   "A:shutdown", "A:save", "C:save"}));
    log.lines.clear();
    // Drawing does not skip the empty slot: A has drawn by the time the exception leaves the pass,
    // and C is never reached.
    EXPECT_THROW(list.DrawGuiAll(), engine::NullReferenceException);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A:gui"}));
}

// A manager created by a hook during a forward pass is visited in the same pass.
TEST_F(ManagerListTest, EntryAddedDuringAForwardPassIsVisitedInThatPass) {
    struct Spawner : game::ManagerBase {
        ManagerList<IManager>* list;
        HookLog* log;
        // Adds to the list while the list is running this very hook, so the pass must cope with
        // its storage growing and must check the count again at each step.
        void OnInitialise() override { list->Add(std::make_unique<RecordingManager>(*log, "late")); }
    };
    auto spawner = std::make_unique<Spawner>();
    // The pointers are set before the move, since the list owns the spawner afterwards.
    spawner->list = &list;
    spawner->log = &log;
    list.Add(std::move(spawner));
    list.InitialiseAll();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"late:init"}));
    EXPECT_EQ(list.get_Count(), 2);
}

TEST_F(ManagerListTest, LookupsByIndexAndByClass) {
    AddThree();
    // An index below zero or past the end gives null, not an exception.
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_NE(list.Get(2), nullptr);
    EXPECT_EQ(list.Get<RecordingManager>(), list.Get(0));
    // A lookup by base class also matches derived managers and returns the first in creation
    // order.
    EXPECT_EQ(list.Get<game::ManagerBase>(), list.Get(0));
    struct Unlisted : game::ManagerBase {};
    EXPECT_EQ(list.Get<Unlisted>(), nullptr);
    list.Remove(list.Get(0));
    EXPECT_EQ(list.get_Count(), 2);
    list.Clear();
    EXPECT_EQ(list.get_Count(), 0);
}

// Typed lookups are kept between calls: every change of the list must be seen by the next one.
TEST_F(ManagerListTest, TypedLookupsFollowEveryChangeOfTheList) {
    // Also a RecordingManager, so one entry can answer two different typed lookups.
    struct Late : RecordingManager {
        using RecordingManager::RecordingManager;
    };
    EXPECT_EQ(list.Get<Late>(), nullptr);  // a miss is not kept past an Add
    AddThree();
    EXPECT_EQ(list.Get<Late>(), nullptr);
    // Add returns the stored manager, which gives the test a pointer to compare with after
    // ownership has passed to the list.
    Late* late = static_cast<Late*>(list.Add(std::make_unique<Late>(log, "late")));
    EXPECT_EQ(list.Get<Late>(), late);
    EXPECT_EQ(list.Get<RecordingManager>(), list.Get(0));
    list.Remove(list.Get(0));
    EXPECT_EQ(list.Get<RecordingManager>(), list.Get(0));  // the next one in creation order
    list.Remove(late);
    EXPECT_EQ(list.Get<Late>(), nullptr);
    list.Clear();
    // Remembered answers must be dropped on Clear, or this lookup would return a destroyed
    // manager.
    EXPECT_EQ(list.Get<RecordingManager>(), nullptr);
    // Two lists keep separate answers for the same type.
    ManagerList<IManager> other;
    // An answer kept per type but shared by all lists would make one of these two lookups return
    // the other list's manager.
    RecordingManager* mine = static_cast<RecordingManager*>(list.Add(std::make_unique<RecordingManager>(log, "mine")));
    RecordingManager* theirs = static_cast<RecordingManager*>(other.Add(std::make_unique<RecordingManager>(log, "theirs")));
    EXPECT_EQ(list.Get<RecordingManager>(), mine);
    EXPECT_EQ(other.Get<RecordingManager>(), theirs);
}

}  // namespace
