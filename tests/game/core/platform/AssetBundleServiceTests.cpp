/*
 * Tests the asset bundle service against an HTTP server on the local machine. A JSON table maps
 * ids to files; Request accepts or refuses an id at once, and repeated calls to Update then carry
 * out the load or unload and report through a callback. The service holds one pending request at a
 * time. The server can hold back its answer, which lets a test look at the service in the middle
 * of a transfer.
 */
#include "game/core/platform/AssetBundleService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/io/LoopbackHttpServer.h"
#include "engine/object/Debug.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using namespace game;
using engine::File;

// Holds the cases the tests need: an id that appears twice, a file the server has no route for,
// and a record with id 0. Three entries lack names and still count as records.
constexpr const char* kTable = R"([
  {"id": 3, "file": "forest.bundle", "names": ["Forest/Tree", "Forest/Rock"]},
  {"id": 3, "file": "shadowed.bundle"},
  {"id": 5, "file": "missing.bundle"},
  {"id": 0, "file": "zero.bundle"}
])";

struct Outcome {
    int calls = 0;
    bool last = false;
    // The callback keeps a pointer to this object, so an Outcome must stay where it is until its
    // request is answered or replaced.
    AssetBundleCallback Callback() {
        return AssetBundleCallback([this](bool ok) {
            ++calls;
            last = ok;
        });
    }
};

class AssetBundleServiceTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The handler runs on a server thread while the test thread changes the flag, which is why
        // holdResponse is atomic.
        server.server().Get("/forest.bundle", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test lets it go, so that the service must wait for the transfer.
            while (holdResponse.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            res.set_content("BUNDLE-BYTES", "application/octet-stream");
        });
        server.Start();
        // The table is read when the service is constructed, so the file has to exist before the
        // next line.
        File::WriteAllText(temp / "bundles.json", kTable);
        service = std::make_unique<AssetBundleServiceVariantA>(temp / "bundles.json", server.Url("/"));
    }
    void TearDown() override {
        // Lets go of a handler that is still waiting, as when a test fails halfway; otherwise it
        // would go on looping while the server is being stopped. The service goes before the
        // server it downloads from.
        holdResponse = false;
        service.reset();
        server.Stop();
        PlatformTest::TearDown();
    }
    // Runs frames, stepping the service once in each, until the outcome has an answer.
    bool RunUntilAnswered(const Outcome& outcome) {
        return engine::testing::WaitFor([&] {
            Step(1);
            service->Update();
            return outcome.calls > 0;
        });
    }

    engine::testing::LoopbackHttpServer server;
    std::atomic<bool> holdResponse{false};
    std::unique_ptr<AssetBundleServiceVariantA> service;
};

TEST_F(AssetBundleServiceTest, ReadsTheTableAndFindsTheFirstRecordOfAnId) {
    ASSERT_EQ(service->get_RecordCount(), 4);
    EXPECT_EQ(service->FindRecord(3).name, "forest.bundle");
    // The first of the two records with id 3 wins. The second can be reached by position only, as
    // GetRecord(1) does below.
    EXPECT_EQ(service->FindRecord(3).values, (std::vector<std::string>{"Forest/Tree", "Forest/Rock"}));
    EXPECT_EQ(service->FindRecord(5).values.size(), 0u);
    // A search that finds nothing returns an empty record with id 0 and no name. GetRecord takes a
    // position instead, and throws outside 0 to 3.
    EXPECT_EQ(service->FindRecord(-3).id, 0);
    EXPECT_EQ(service->FindRecord(42).name, "");
    EXPECT_EQ(service->GetRecord(1).name, "shadowed.bundle");
    EXPECT_THROW(service->GetRecord(4), engine::IndexOutOfRangeException);

    // Empty, malformed and cut-off text all give an empty table, and so does "42", which is valid
    // JSON but not a list. Construction does not throw in these cases.
    for (const char* broken : {"", "not json", "[1, 2", "42"}) {
        File::WriteAllText(temp / "broken.json", broken);
        AssetBundleServiceVariantA empty(temp / "broken.json", server.Url("/"));
        EXPECT_EQ(empty.get_RecordCount(), 0) << broken;
    }
    AssetBundleServiceVariantA missing(temp / "absent.json", server.Url("/"));
    EXPECT_EQ(missing.get_RecordCount(), 0);
}

TEST_F(AssetBundleServiceTest, DownloadsInTwoStepsWaitingForTheTransfer) {
    // Set before the request, so that the transfer can't finish ahead of the five frames below.
    holdResponse = true;
    Outcome outcome;
    ASSERT_TRUE(service->Request(3, true, outcome.Callback()));
    // Update must return at once while the transfer runs. If it waited for the body, this loop
    // would hang, because the flag is cleared only after it.
    for (int frame = 0; frame < 5; ++frame) {
        Step(1);
        service->Update();
    }
    EXPECT_EQ(outcome.calls, 0);  // the transfer has not ended, so nothing is read yet
    EXPECT_TRUE(service->get_HasPending());
    holdResponse = false;
    ASSERT_TRUE(RunUntilAnswered(outcome));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.last);
    EXPECT_FALSE(service->get_HasPending());
    ASSERT_TRUE(service->IsLoaded(3));
    const LoadedAssetBundle* bundle = service->GetLoaded(3);
    EXPECT_EQ(std::string(bundle->get_Bytes().begin(), bundle->get_Bytes().end()), "BUNDLE-BYTES");
    // The served bytes are plain text with no names in them, so the two names come from the
    // table's record.
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 2u);
}

TEST_F(AssetBundleServiceTest, AFailedDownloadIsReportedAndLoadsNothing) {
    Outcome outcome;
    // The id is in the table, so the request itself is accepted. That the file is missing shows
    // only later, through the callback and the log.
    ASSERT_TRUE(service->Request(5, true, outcome.Callback()));
    ASSERT_TRUE(RunUntilAnswered(outcome));
    EXPECT_FALSE(outcome.last);
    EXPECT_FALSE(service->IsLoaded(5));
    EXPECT_TRUE(engine::Debug::Contains("missing.bundle"));
}

// The body is held in memory, so an answer over the limit fails the download.
TEST_F(AssetBundleServiceTest, ABundleOverTheSizeLimitIsRefused) {
    EXPECT_EQ(service->get_MaxBundleBytes(), AssetBundleService::kMaxBundleBytes);
    // The limit is lowered below the body's length before the request starts, so no large file is
    // needed to go over it.
    service->set_MaxBundleBytes(8);  // "BUNDLE-BYTES" is 12
    Outcome outcome;
    ASSERT_TRUE(service->Request(3, true, outcome.Callback()));
    ASSERT_TRUE(RunUntilAnswered(outcome));
    EXPECT_FALSE(outcome.last);
    EXPECT_FALSE(service->IsLoaded(3));
}

TEST_F(AssetBundleServiceTest, UnknownIdsAndIdZeroAreRefused) {
    Outcome outcome;
    EXPECT_FALSE(service->Request(42, true, outcome.Callback()));
    // Id 0 is refused even though the table has a record for it.
    EXPECT_FALSE(service->Request(0, true, outcome.Callback()));
    EXPECT_FALSE(service->get_HasPending());
    service->Update();
    // For a refused request the return value is the only answer; the callback is not called, even
    // after an Update.
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(AssetBundleServiceTest, ANewRequestReplacesThePendingOne) {
    Outcome dropped, kept;
    ASSERT_TRUE(service->Request(5, true, dropped.Callback()));
    ASSERT_TRUE(service->Request(3, true, kept.Callback()));
    ASSERT_TRUE(RunUntilAnswered(kept));
    EXPECT_TRUE(kept.last);
    // The replaced request is dropped silently, without a failure report. A caller can't count on
    // its callback being called once another request has been made.
    EXPECT_EQ(dropped.calls, 0);
}

TEST_F(AssetBundleServiceTest, UnloadTakesAFrameAndReportsAnIdThatIsNotLoaded) {
    Outcome load;
    ASSERT_TRUE(service->Request(3, true, load.Callback()));
    ASSERT_TRUE(RunUntilAnswered(load));

    Outcome unload;
    // False as the second argument asks for an unload. The first Update only moves the request on,
    // and the bundle stays loaded; the second removes it and reports.
    ASSERT_TRUE(service->Request(3, false, unload.Callback()));
    service->Update();
    EXPECT_EQ(unload.calls, 0);
    EXPECT_TRUE(service->IsLoaded(3));
    service->Update();
    EXPECT_EQ(unload.calls, 1);
    EXPECT_TRUE(unload.last);
    EXPECT_FALSE(service->IsLoaded(3));

    Outcome again;
    // The bundle is already gone, so this unload fails, and the failure comes through the callback
    // after the same two updates.
    service->Request(3, false, again.Callback());
    service->Update();
    service->Update();
    EXPECT_EQ(again.calls, 1);
    EXPECT_FALSE(again.last);
}

TEST_F(AssetBundleServiceTest, RequestsWithoutACallbackStillRun) {
    ASSERT_TRUE(service->Request(3, true, nullptr));
    // With no callback to wait for, the end of the request shows in the pending flag.
    ASSERT_TRUE(engine::testing::WaitFor([&] {
        service->Update();
        return !service->get_HasPending();
    }));
    EXPECT_TRUE(service->IsLoaded(3));
    service->Request(3, false, nullptr);
    service->Update();
    service->Update();
    EXPECT_FALSE(service->IsLoaded(3));
    // Id 77 is not in the table either. Whatever Request makes of it, nothing may be left pending.
    service->Request(77, false, nullptr);
    service->Update();
    service->Update();
    EXPECT_FALSE(service->get_HasPending());
}

TEST_F(AssetBundleServiceTest, ACallbackMayMakeTheNextRequest) {
    Outcome second;
    // The callback runs inside Update and makes a new request there. The finished request must be
    // cleared before the callback is called: clearing it afterwards would wipe out the new one,
    // and second would never get its answer.
    ASSERT_TRUE(service->Request(3, true, AssetBundleCallback([&](bool) { service->Request(3, false, second.Callback()); })));
    ASSERT_TRUE(engine::testing::WaitFor([&] {
        service->Update();
        return second.calls > 0;
    }));
    EXPECT_TRUE(second.last);
    EXPECT_FALSE(service->IsLoaded(3));
}

TEST_F(AssetBundleServiceTest, TheVariantsPlatformOperations) {
    AssetBundleServiceStub stub;
    EXPECT_EQ(stub.get_RecordCount(), 0);
    EXPECT_FALSE(stub.Request(3, true, nullptr));
    EXPECT_FALSE(stub.PlatformQueryA());
    EXPECT_FALSE(stub.PlatformQueryB());
    Outcome a, b;
    stub.PlatformOperationA(1, 2, a.Callback());
    stub.PlatformOperationB(1, 2, b.Callback());
    // The stub answers both operations before they return, with no Update in between, and both
    // answers are false.
    EXPECT_EQ(a.calls + b.calls, 2);
    EXPECT_FALSE(a.last || b.last);
    service->PlatformOperationA(1, 2, a.Callback());
    // The full service also answers during the call, which brings the count for a from 1 to 2.
    EXPECT_EQ(a.calls, 2);

    AssetBundleServiceVariantB unsupported;
    EXPECT_THROW(unsupported.PlatformQueryA(), NotImplementedException);
    EXPECT_THROW(unsupported.PlatformOperationB(1, 2, nullptr), NotImplementedException);
    AssetBundleServiceVariantC alsoUnsupported;
    EXPECT_THROW(alsoUnsupported.PlatformQueryB(), NotImplementedException);
}

}  // namespace

TEST_F(AssetBundleServiceTest, AnEntryWithoutItsNamesIsReportedByNameAndTheOthersLoad) {
    File::WriteAllText(temp / "partly.json", R"([
      {"id": 1, "file": "one.bundle", "names": ["One/A"]},
      {"id": 2, "file": "two.bundle"},
      {"id": 3, "file": "three.bundle", "names": ["Three/A", "Three/B"]}
    ])");
    // The service made in SetUp has read a table with nameless entries too, so its messages are
    // cleared before the ones tested here are written.
    engine::Debug::ClearEntries();
    AssetBundleServiceVariantA partly(temp / "partly.json", server.Url("/"));
    // The entry without names keeps its place in the table, so three.bundle is still at position
    // 2.
    ASSERT_EQ(partly.get_RecordCount(), 3);
    EXPECT_EQ(partly.FindRecord(1).values, (std::vector<std::string>{"One/A"}));
    EXPECT_EQ(partly.FindRecord(3).values, (std::vector<std::string>{"Three/A", "Three/B"}));
    EXPECT_EQ(partly.GetRecord(2).name, "three.bundle");
    const std::string errors = testsupport::LoggedText(engine::LogType::Error);
    // Entries are counted from 0 in the message, so entry 1 is the one with id 2. The id and the
    // file name are there to help find it in the table.
    EXPECT_NE(errors.find("entry 1 (id 2, file 'two.bundle')"), std::string::npos) << errors;
    EXPECT_NE(errors.find("'names'"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("entry 0"), std::string::npos) << errors;
}
