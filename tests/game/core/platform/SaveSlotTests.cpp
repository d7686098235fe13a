/*
 * Drives a save slot through load, save and clear requests and checks the codes reaching the
 * fixture's recording handler, the store the slot holds and the bytes left on disk. Requests are
 * made first and the fixture's Step then runs the updates that carry them out. File writes run in
 * the background, so tests wait for the store before they read a file back. Further tests run the
 * start-up restore between the desktop save and its default copy, the bindings script applied with
 * it, and the console reload. Most tests begin with StartUp, which leaves a loaded slot and an
 * empty message list.
 */
#include "game/core/platform/SaveSlot.h"

#include <gtest/gtest.h>

#include "game/core/StringUtils.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputWrapper.h"

namespace {

using namespace game;
using engine::File;
using engine::KeyCode;
using gametest::Message;

// Plain("\"k\":\"v\"") gives three lines: an opening brace, the member and a closing brace, with a
// newline at the end.
std::string Plain(const std::string& body) { return "{\n" + body + "\n}\n"; }
// The key is taken from the writer itself, so a file made here is one its Load can read.
engine::Bytes Mixed(const std::string& text) {
    return StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey()));
}

class SaveSlotTest : public gametest::PlatformTest {
protected:
    // The root up and its start-up load done, with the file it began (a missing save file is
    // started with the format markers) written: a save asked meanwhile would wait for the next
    // update.
    SaveSlot* StartUp() {
        MakeRoot();
        Step(1);
        // Messages sent during start-up are dropped, so the code lists the tests expect begin with
        // their own first request.
        handler.messages.clear();
        SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
        if (slot != nullptr) slot->get_Store()->WaitForWrite();
        return slot;
    }
    void WriteText(const std::string& path, const std::string& text) { File::WriteAllText(path, text); }
};

TEST_F(SaveSlotTest, ALoadAnnouncesTheNewStoreAtOnceAndLoadsOnTheNextUpdate) {
    SaveSlot* slot = StartUp();
    ASSERT_NE(slot, nullptr);
    // Kept for its address alone: RequestLoad puts another store in the slot, and the test does
    // not rely on the old one living on.
    const AsyncSaveWriter* before = slot->get_Store();
    EXPECT_TRUE(slot->RequestLoad());
    EXPECT_NE(slot->get_Store(), before);
    EXPECT_EQ(handler.Codes(), (std::vector<int>{12}));
    EXPECT_TRUE(slot->get_IsBusy());

    // While it is pending every other request is refused, and nothing is announced.
    EXPECT_FALSE(slot->RequestLoad());
    EXPECT_FALSE(slot->RequestSave());
    EXPECT_FALSE(slot->RequestClear());
    EXPECT_EQ(handler.Codes(), (std::vector<int>{12}));

    // Code 12 came with the request itself; the update then does the loading, which adds 5 and 6
    // and frees the slot for new requests.
    Step(1);
    EXPECT_EQ(handler.Codes(), (std::vector<int>{12, 5, 6}));
    EXPECT_FALSE(slot->get_IsBusy());
    EXPECT_EQ(handler.messages[1], (Message{5, 0, -2}));
}

TEST_F(SaveSlotTest, SaveAndClearAnnounce8And13OneRequestPerUpdate) {
    SaveSlot* slot = StartUp();
    slot->get_Store()->Set("coins", int32_t{3});
    EXPECT_TRUE(slot->RequestSave());
    Step(1);
    EXPECT_EQ(handler.Codes(), (std::vector<int>{8}));
    slot->get_Store()->WaitForWrite();
    // A second writer reads the file from disk, so finding 3 proves what was written and not just
    // what the slot's store holds in memory. Without the wait above, the read could come before
    // the write had ended.
    AsyncSaveWriter check;
    check.Load(slot->get_Path());
    EXPECT_EQ(check.GetInt("coins"), 3);

    EXPECT_TRUE(slot->RequestClear());
    Step(1);
    EXPECT_EQ(handler.Codes(), (std::vector<int>{8, 13}));
    EXPECT_FALSE(slot->get_Store()->HasKey("coins"));
    Step(2);  // idle updates announce nothing
    EXPECT_EQ(handler.Codes(), (std::vector<int>{8, 13}));
    slot->ResetRequest();
    EXPECT_FALSE(slot->get_IsBusy());
}

TEST_F(SaveSlotTest, AnIdleSlotStillRunsTheStoresUpdate) {
    SaveSlot* slot = StartUp();
    AsyncSaveWriter* store = slot->get_Store();
    // 64 << 10 is 65536 characters.
    store->Set("blob", std::string(64 << 10, 'x'));  // long enough to still be writing on return
    store->Save();
    // Set after the first save was sent, so reading 2 back from the file proves that the second,
    // queued save reached the disk.
    store->Set("n", int32_t{2});
    store->Save();  // queued behind the write in flight
    // Whether the second save has to queue depends on timing. If the first write had already ended
    // there is nothing queued to test, so the test is skipped, not failed.
    if (!store->get_HasQueuedSave()) GTEST_SKIP() << "every write ended before the next save";
    // The first write must be over before the update, or the queued save would still find it in
    // flight. The wait after the update covers the write that the update starts.
    store->WaitForWrite();
    Step(1);  // only the slot's update sends a queued save
    store->WaitForWrite();
    EXPECT_FALSE(store->get_HasQueuedSave());
    AsyncSaveWriter written;
    written.Load(store->get_Path());
    EXPECT_EQ(written.GetInt("n"), 2);
}

TEST_F(SaveSlotTest, TheDesktopRestoreCases) {
    // The two texts carry the same format markers and differ in "from", which shows whose content
    // was loaded whatever path it was loaded from.
    const std::string plainDefault = Plain("\"from\":\"default\",\n\"SaveFormatVersion\":\"2\",\n\"SaveFormatRevision\":\"1\"");
    const std::string desktopText = Plain("\"from\":\"desktop\",\n\"SaveFormatVersion\":\"2\",\n\"SaveFormatRevision\":\"1\"");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string loadedPath;  // "desktop" or "default"
        std::string from;        // the loaded store's "from" value
        bool refusedAgain = true;  // for a loaded default: the next restore still refuses it
    };
    const std::vector<Case> cases = {
        {"both present: the desktop file, unchanged",
         [&] {
             File::WriteAllBytes(PlatformPaths::GetSaveCopyPath(), Mixed(plainDefault));
             File::WriteAllBytes(PlatformPaths::GetSaveFilePath(), Mixed(desktopText));
         },
         "desktop", "desktop"},
        {"only a plain default: mixed into the desktop file",
         [&] { WriteText(PlatformPaths::GetSaveCopyPath(), plainDefault); }, "desktop", "default"},
        {"only a default the store wrote: copied as it is",
         [&] { File::WriteAllBytes(PlatformPaths::GetSaveCopyPath(), Mixed(plainDefault)); }, "desktop", "default"},
        // The format check is on: the load starts the empty file with the markers, so the next
        // restore finds a save in it.
        {"an empty default: the start-up load reads the default",
         [&] { WriteText(PlatformPaths::GetSaveCopyPath(), ""); }, "default", "", false},
        {"a default that is no save: left alone",
         [&] { WriteText(PlatformPaths::GetSaveCopyPath(), "not a save \x01\x02"); }, "default", ""},
        {"neither file: the desktop path", [] {}, "desktop", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go before each case prepares its own, so nothing written by the case before
        // can decide this one.
        File::Delete(PlatformPaths::GetSaveCopyPath());
        File::Delete(PlatformPaths::GetSaveFilePath());
        c.prepare();
        const bool desktopBefore = File::Exists(PlatformPaths::GetSaveFilePath());
        // Just the first case has a desktop file at this point; its bytes are compared after
        // start-up to show that the restore did not rewrite it.
        const engine::Bytes desktopBytes = desktopBefore ? File::ReadAllBytes(PlatformPaths::GetSaveFilePath()) : engine::Bytes{};

        // The old player has to be gone first: assigning the new one directly would construct it
        // while the old one was still alive.
        player.reset();
        player = std::make_unique<engine::Player>();
        SaveSlot* slot = StartUp();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->get_Path(),
                  c.loadedPath == "desktop" ? PlatformPaths::GetSaveFilePath() : PlatformPaths::GetSaveCopyPath());
        EXPECT_EQ(slot->get_Store()->GetString("from"), c.from);
        if (desktopBefore) EXPECT_EQ(File::ReadAllBytes(PlatformPaths::GetSaveFilePath()), desktopBytes);

        if (c.loadedPath == "default" && c.refusedAgain) {
            // The restore refuses again, and says so with message 7.
            EXPECT_FALSE(DesktopAchievements::RestoreSaveFromCopy());
            EXPECT_EQ(handler.Codes(), (std::vector<int>{7}));
            EXPECT_FALSE(File::Exists(PlatformPaths::GetSaveFilePath()));
        } else if (c.loadedPath == "default") {
            // The start-up load wrote the format markers into the empty default, so this second
            // restore has a save to copy and creates the desktop file.
            EXPECT_TRUE(DesktopAchievements::RestoreSaveFromCopy());
            EXPECT_TRUE(File::Exists(PlatformPaths::GetSaveFilePath()));
        }
        // The handler belongs to the fixture and outlives this case's player, so it is taken off
        // the stack before the player goes.
        if (auto* stack = HandlerStack::Get()) stack->Unregister(&handler);
        player.reset();
        // A write still in flight could put a file back after the next case has deleted it.
        engine::AsyncFileWrite::WaitForAll();
    }
}

TEST_F(SaveSlotTest, TheDesktopRestoreAppliesATamperedBindingsFileAsBindingsOnly) {
    // The script must exist before StartUp, as the restore applies it there. It mixes binding
    // lines with quit, exec and a binding line that has quit chained on after a semicolon.
    File::WriteAllText(SaveSlotStartup::BindingsScriptPath(),
                       "bind_table 0\nbind H Jump 1\nquit\nexec other.cfg\nbind_table 1; quit\n");
    SaveSlot* slot = StartUp();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->get_Path(), PlatformPaths::GetSaveFilePath()) << "the desktop restore ran";
    Step(3);  // the console runs whatever was queued on its updates
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_EQ(DevConsole::get_Instance()->get_PendingCount(), 0u);
    InputManager* input = InputWrapper::get_InputManager();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->get_Device().ActionForKey(0, static_cast<int>(KeyCode::H)), 1) << "the binding lines still apply";
    EXPECT_TRUE(engine::Debug::Contains("lines of " + SaveSlotStartup::BindingsScriptPath() + " were refused"));
}

TEST_F(SaveSlotTest, TheConsoleReloadPointsTheSlotAtTheDefaultFile) {
    File::WriteAllBytes(PlatformPaths::GetSaveCopyPath(),
                        Mixed(Plain("\"k\":\"v\",\n\"SaveFormatVersion\":\"2\",\n\"SaveFormatRevision\":\"1\"")));
    SaveSlot* slot = StartUp();
    // A path that neither save uses, so the check after Start can pass only if the reload set the
    // path.
    slot->set_Path("elsewhere.sav");
    ConsoleAchievements console;
    console.Start();
    EXPECT_EQ(slot->get_Path(), PlatformPaths::GetSaveCopyPath());
    // Start merely asks for the load; the value is readable after the next update.
    EXPECT_TRUE(slot->get_IsBusy());
    Step(1);
    EXPECT_EQ(slot->get_Store()->GetString("k"), "v");
}

TEST_F(SaveSlotTest, TheStartUpRoutinesAnswerFalseWithoutTheServices) {
    // StartUp is not called in this test, so no root exists, and the last check would fail if a
    // routine made one while looking for its services.
    EXPECT_FALSE(PlatformMisc::LoadCurrentSlot());
    EXPECT_FALSE(DesktopAchievements::RestoreSaveFromCopy());
    EXPECT_FALSE(ConsoleAchievements::ReloadDefaultSave());
    EXPECT_EQ(SaveSlotStartup::FindCurrentSlot(), nullptr);
    EXPECT_FALSE(GameRoot::get_HasInstance());  // asking made no root
}

TEST_F(SaveSlotTest, TheTestStoreAnnouncesEverySave) {
    StartUp();
    NotifyingSaveWriter store;
    store.set_Path(temp / "test.sav");
    // This store is not the slot's, and code 8 arrives without a Step, so the announcement comes
    // from the store's own save.
    store.Save();
    store.WaitForWrite();
    EXPECT_EQ(handler.Codes(), (std::vector<int>{8}));
}

}  // namespace
