/*
 * Checks how analytics hits are encoded, queued, batched, retried and dropped, from a single
 * client up to the component that runs one for the game. A hit is begun, given its fields and
 * sent, which only queues it; repeated updates with the current time then post it and collect the
 * answer. Encoding tests read the open hit directly, scripted tests answer from a fake backend,
 * and loopback tests use a real local server. The HTTP backend is shared by the process, so tests
 * that depend on it set or reset it themselves.
 */
#include "kits/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "engine/io/LoopbackHttpServer.h"
#include "support/EngineFixture.h"

using namespace kits::analytics;
using engine::Http;
using engine::ScriptedHttpBackend;
using engine::testing::LoopbackHttpServer;
using engine::testing::WaitFor;

namespace {

// The client id is fixed so that payloads can be compared as whole strings. Single hits and
// batches go to different endpoints, which lets a test script a different answer for each. The
// retry delay of 1 second is what the retry times below are measured against.
AnalyticsSettings TestSettings() {
    AnalyticsSettings s;
    s.trackingId = "UA-000000-1";
    s.clientId = "35009a79-1a05-49d7-b876-2b884d0f825b";
    s.endpoint = "http://collector/collect";
    s.batchEndpoint = "http://collector/batch";
    s.retryDelay = 1.0f;
    return s;
}

// The checkpoint report's hit, field for field.
void CheckpointHit(AnalyticsClient& c, const std::string& level, const std::string& object) {
    c.BeginHit(2);
    c.AddEventCategory(level);
    c.AddEventAction(object);
    c.AddEventLabel(level);
    c.AddEventValue(300);
    // Dimensions and metrics are added out of numeric order on purpose of the comparison: the
    // payload keeps the order of the calls, so cd3 comes before cd1 and cm5 before cm1.
    c.AddCustomDimension(3, "iPad3Gen");
    c.AddCustomDimension(1, level);
    c.AddCustomDimension(2, object);
    c.AddCustomMetric(5, 0);
    c.AddCustomMetric(1, 300);
    c.AddCustomMetric(2, 0);
    c.AddCustomMetric(3, 0);
    c.AddCustomMetric(4, 0);
}

// Values are form-encoded: a space becomes "+", "&" becomes %26, "/" becomes %2F, and "ä" becomes
// its two UTF-8 bytes, %C3%A4. Unescaped, the "&" in "Cave & Lake 2" would end the field early. A
// negative event value keeps its sign.
TEST(AnalyticsClientTest, EncodedPayloads) {
    const std::string base = "v=1&tid=UA-000000-1&cid=35009a79-1a05-49d7-b876-2b884d0f825b";
    struct Case {
        std::function<void(AnalyticsClient&)> build;
        std::string payload;
    };
    const Case cases[] = {
        {[](AnalyticsClient& c) { CheckpointHit(c, "Forest", "Checkpoint_01"); },
         base + "&t=event&ec=Forest&ea=Checkpoint_01&el=Forest&ev=300&cd3=iPad3Gen&cd1=Forest&cd2=Checkpoint_01"
                "&cm5=0&cm1=300&cm2=0&cm3=0&cm4=0"},
        {[](AnalyticsClient& c) { CheckpointHit(c, "Cave & Lake 2", "Gate/ä"); },
         base + "&t=event&ec=Cave+%26+Lake+2&ea=Gate%2F%C3%A4&el=Cave+%26+Lake+2&ev=300&cd3=iPad3Gen"
                "&cd1=Cave+%26+Lake+2&cd2=Gate%2F%C3%A4&cm5=0&cm1=300&cm2=0&cm3=0&cm4=0"},
        {[](AnalyticsClient& c) {
             c.BeginHit(HitType::ScreenView);
             c.AddScreenName("Main Menu");
         },
         base + "&t=screenview&cd=Main+Menu"},
        {[](AnalyticsClient& c) {
             c.BeginHit(HitType::Event);
             c.AddEventCategory("a=b");
             c.AddEventValue(-1);
         },
         base + "&t=event&ec=a%3Db&ev=-1"},
    };
    for (const auto& c : cases) {
        // A fresh client for each case, so no field of an earlier hit can show up in the payload.
        AnalyticsClient client(TestSettings());
        c.build(client);
        EXPECT_EQ(client.CurrentPayload(), c.payload);
    }

    // Application name and version follow the hit type. The cases above leave them unset, and
    // their payloads carry neither key.
    AnalyticsSettings named = TestSettings();
    named.appName = "Tandem";
    named.appVersion = "1.0";
    AnalyticsClient app(named);
    app.BeginHit(HitType::PageView);
    EXPECT_EQ(app.CurrentPayload(), base + "&t=pageview&an=Tandem&av=1.0");
}

// Both sends are refused and leave the queue empty, yet the drop count ends at 1, not 2.
TEST(AnalyticsClientTest, WithoutTrackingIdOrHitNothingIsQueued) {
    AnalyticsSettings s = TestSettings();
    s.trackingId = "";
    AnalyticsClient client(s);
    EXPECT_FALSE(client.SendHit());  // no hit begun
    client.BeginHit(HitType::Event);
    EXPECT_FALSE(client.SendHit());
    EXPECT_EQ(client.QueuedHits(), 0u);
    EXPECT_EQ(client.HitsDropped(), 1);

    AnalyticsClient anonymous(AnalyticsSettings{});
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(anonymous.settings().clientId.size(), 36u);  // a random id, not a person's
}

class AnalyticsScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is shared with Http, so the fixture can still script answers and read the
        // recorded requests after handing it over.
        backend = std::make_shared<ScriptedHttpBackend>();
        Http::SetBackend(backend);
    }
    void TearDown() override { Http::ResetForTests(); }
    std::shared_ptr<ScriptedHttpBackend> backend;
};

TEST_F(AnalyticsScriptedTest, BatchesRetriesAndGivesUp) {
    backend->Respond("http://collector/collect", ScriptedHttpBackend::Response::Status(503));
    backend->Respond("http://collector/batch", ScriptedHttpBackend::Response::Ok(""));
    AnalyticsClient client(TestSettings());
    for (const char* level : {"A", "B"}) {
        CheckpointHit(client, level, "cp");
        client.SendHit();
    }
    client.Update(0.0f);  // both hits in one batch
    // The first update posts the batch and this one picks up the answer, so the hits count as
    // delivered only now.
    client.Update(0.0f);
    EXPECT_EQ(client.HitsDelivered(), 2);
    // A copy of the requests so far; later counts ask the backend again.
    auto seen = backend->Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].url, "http://collector/batch");
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_NE(seen[0].bodyText().find("ec=A&"), std::string::npos);
    // The second hit begins after a line break, so the batch body holds one payload per line.
    EXPECT_NE(seen[0].bodyText().find("\nv=1&"), std::string::npos);

    // One hit to a failing collector: retried after the delay, dropped after three attempts.
    CheckpointHit(client, "C", "cp");
    client.SendHit();
    float now = 10.0f;
    client.Update(now);
    client.Update(now);
    EXPECT_EQ(client.QueuedHits(), 1u);
    client.Update(now + 0.5f);  // too early for the retry
    // The batch and the first attempt for hit C make two requests. At 10.5 the hit is still
    // waiting, as its retry is due at 11.0.
    EXPECT_EQ(backend->Requests().size(), 2u);
    // Each pair of updates posts an attempt and then takes in its failure. Attempts at 10, 11 and
    // 12 plus the batch make four requests, after which the hit leaves the queue as dropped.
    client.Update(now + 1.0f);
    client.Update(now + 1.0f);
    client.Update(now + 2.0f);
    client.Update(now + 2.0f);
    EXPECT_EQ(backend->Requests().size(), 4u);
    EXPECT_EQ(client.QueuedHits(), 0u);
    EXPECT_EQ(client.HitsDropped(), 1);
}

TEST(AnalyticsLoopbackTest, AHitArrivesDecoded) {
    // Puts Http back to its default state so the request really goes to the local server and not
    // to a scripted backend.
    Http::ResetForTests();
    LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<std::multimap<std::string, std::string>> hits;
    server.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread while the test reads the hits on its own, so both
        // sides take the mutex.
        std::lock_guard lock(mutex);
        hits.emplace_back(req.params.begin(), req.params.end());
        res.status = 200;
    });
    server.Start();

    AnalyticsSettings s = TestSettings();
    s.endpoint = server.Url("/collect");
    AnalyticsClient client(s);
    CheckpointHit(client, "Cave & Lake", "Gate 1");
    ASSERT_TRUE(client.SendHit());
    float now = 0.0f;
    ASSERT_TRUE(WaitFor([&] {
        // Updating inside the wait is what moves the request along; the clock advances 0.016
        // seconds per poll.
        client.Update(now += 0.016f);
        return client.HitsDelivered() == 1;
    }));
    std::lock_guard lock(mutex);
    ASSERT_EQ(hits.size(), 1u);
    auto& hit = hits[0];
    auto field = [&](const std::string& k) { return hit.count(k) ? hit.find(k)->second : std::string("<none>"); };
    EXPECT_EQ(field("v"), "1");
    EXPECT_EQ(field("tid"), "UA-000000-1");
    EXPECT_EQ(field("t"), "event");
    EXPECT_EQ(field("ec"), "Cave & Lake");
    EXPECT_EQ(field("ea"), "Gate 1");
    EXPECT_EQ(field("el"), "Cave & Lake");
    EXPECT_EQ(field("ev"), "300");
    EXPECT_EQ(field("cd3"), "iPad3Gen");
    EXPECT_EQ(field("cm1"), "300");
    EXPECT_EQ(field("cm5"), "0");
}

TEST(AnalyticsLoopbackTest, ANetworkFailureNeverStopsTheGame) {
    Http::ResetForTests();
    LoopbackHttpServer server;
    server.Start();
    AnalyticsSettings s = TestSettings();
    // The address is taken while the server runs and used after it has stopped, giving a valid
    // address that refuses connections.
    s.endpoint = server.Url("/collect");
    // With no delay the retries fall due although the updates below always pass time 0.
    s.retryDelay = 0.0f;
    server.Stop();  // nobody listens
    AnalyticsClient client(s);
    client.BeginHit(HitType::Event);
    client.SendHit();
    ASSERT_TRUE(WaitFor([&] {
        client.Update(0.0f);
        return client.HitsDropped() == 1;
    }));
    EXPECT_EQ(client.HitsDelivered(), 0);
}

class AnalyticsComponentTest : public testsupport::EngineTest {};

// The class-wide client is null until the component is configured and null again once it is
// destroyed. In between, the component's own frame updates drive it, so two steps deliver the hit
// without the test calling Update. The raw client pointer is not used after the destruction.
TEST_F(AnalyticsComponentTest, TheComponentOwnsTheClassWideClient) {
    auto backend = std::make_shared<ScriptedHttpBackend>();
    backend->Respond("http://collector/collect", ScriptedHttpBackend::Response::Ok(""));
    Http::SetBackend(backend);
    EXPECT_EQ(Analytics::client(), nullptr);

    auto go = engine::GameObject::Create("analytics");
    auto analytics = go->AddComponent<Analytics>();
    analytics->Configure(TestSettings());
    AnalyticsClient* client = Analytics::client();
    ASSERT_NE(client, nullptr);
    client->BeginHit(HitType::Event);
    client->AddEventCategory("Forest");
    client->SendHit();
    Step(2);
    EXPECT_EQ(client->HitsDelivered(), 1);

    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(Analytics::client(), nullptr);
    Http::ResetForTests();
}

}  // namespace
