/*
 * Exercises the web request queue and its connection check, with the device's reachability set by
 * hand and probes sent to a loopback server or a scripted backend. A request registered through
 * the service stays in the queue while pending and leaves it on success, failure or time-out; the
 * fixture's two listeners record status changes and online announcements. Two clocks are in play:
 * deadlines and the probe interval follow the stepped frames, while real transfers run on their
 * own threads in wall time, so tests wait on the server's counters. Probe settings and
 * reachability are global and are put back in TearDown.
 */
#include "game/ui/services/WebRequestService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Http.h"
#include "engine/io/LoopbackHttpServer.h"
#include "engine/scene/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::WebRequest;
using game::WebRequestQueue;
using game::WebRequestService;
using game::WebRequestStatus;

namespace {

// The queue with scriptable reachability; the probe goes to a loopback server whose /ok answers
// at once and whose /held answers only when the test ends (/endless never ends, /large is one
// byte past the cap), or to a scripted backend where every probe fails at once.
class WebRequestServiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto ok = [this](const httplib::Request&, httplib::Response& res) {
            ++okProbes;
            res.set_content("ok", "text/plain");
        };
        server.server().Get("/ok", ok);
        server.server().Post("/ok", ok);
        server.server().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // Counted on arrival, before the wait, so a test can see that a probe has started
            // while its answer is still outstanding.
            ++heldProbes;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            res.set_content("late", "text/plain");
        });
        server.server().Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                const std::string part(16 * 1024, 'x');
                // Returning false ends the stream. That happens when the test is over or when the
                // write fails because the client has hung up.
                return !release && sink.write(part.data(), part.size());
            });
        });
        server.server().Get("/large", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the cap is the smallest answer that must be refused, which pins the
            // limit exactly.
            res.set_content(std::string(WebRequestQueue::kProbeMaxBytes + 1, 'x'), "text/plain");
        });
        server.Start();
        Step();  // the clock is past 0, where the first probe may start
        queue = WebRequestService::get_Queue();
        // Stores the status at the moment of the event, since the request object itself goes on
        // changing. Registration is reported too, as a change to Pending.
        queue->RequestChanged += [this](const std::shared_ptr<WebRequest>& r) { changes.push_back(r->get_Status()); };
        queue->ReachabilityChanged += [this] { announcements.push_back(WebRequestService::get_IsOnline()); };
    }
    void TearDown() override {
        // Comes first: a handler still held loops until this is set, and would keep its server
        // thread busy while the server is being stopped.
        release = true;
        EngineTest::TearDown();
        server.Stop();
        WebRequestQueue::ResetSettings();
        Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Http::ResetForTests();
        Time::set_timeScale(1);
    }
    // Sets the address and starts nothing; a probe begins with a later check, time-out, cancel or
    // registration.
    void ProbeOk() { WebRequestQueue::ProbeUrls = {server.Url("/ok")}; }
    void ProbeHeld() { WebRequestQueue::ProbeUrls = {server.Url("/held")}; }
    // No answers are scripted, so probes fail at once. The returned backend keeps the requests it
    // was given, for the tests to inspect.
    std::shared_ptr<ScriptedHttpBackend> ScriptedProbes() {
        auto backend = std::make_shared<ScriptedHttpBackend>();
        Http::SetBackend(backend);
        return backend;
    }
    // Steps frames until the condition holds (real transfers finish on their own thread).
    bool StepUntil(const std::function<bool()>& condition) {
        // Frames of 1 ms let finished transfers be delivered while the game clock hardly moves, so
        // waiting does not run a request into its deadline. Where a test calls WaitFor without
        // stepping, the clock stands still altogether.
        return engine::testing::WaitFor([&] {
            Step(1, 0.001f);
            return condition();
        });
    }
    // Leaves the queue marked offline although the network is back. A check without network clears
    // the online flag at once, and the network's return alone does not set it again; that takes a
    // new check.
    void GoOffline() {
        Application::set_internetReachability(NetworkReachability::NotReachable);
        WebRequestService::CheckConnection();
        Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_FALSE(WebRequestService::get_IsOnline());
    }

    engine::testing::LoopbackHttpServer server;
    // Atomic because the server's threads use them while the test thread reads the counts and sets
    // the release.
    std::atomic<int> okProbes{0}, heldProbes{0};
    std::atomic<bool> release{false};
    Ref<WebRequestQueue> queue;
    std::vector<WebRequestStatus> changes;
    std::vector<bool> announcements;
};

// The request is announced as Pending and then as Failed before Request returns, so listeners hear
// both changes while the caller gets a finished request.
TEST_F(WebRequestServiceTest, RegisteringWithoutNetworkGivesARequestAlreadyFailedAndUntracked) {
    Application::set_internetReachability(NetworkReachability::NotReachable);
    const auto request = WebRequestService::Request("http://example.org/clip.mp4", 10.0f);
    EXPECT_EQ(request->get_Status(), WebRequestStatus::Failed);
    EXPECT_TRUE(WebRequestService::GetPendingRequests().empty());
    EXPECT_FALSE(WebRequestService::get_IsOnline());
    EXPECT_EQ(changes, (std::vector<WebRequestStatus>{WebRequestStatus::Pending, WebRequestStatus::Failed}));
    EXPECT_EQ(announcements, (std::vector<bool>{false}));
    // A check is told there is no network at once.
    std::vector<bool> answers;
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    // No frame is stepped in between, so the callback must have run inside CheckConnection itself.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(queue->gameObject()->name(), WebRequestService::kQueueObjectName);
}

TEST_F(WebRequestServiceTest, OfflineWithNetworkProbesAtMostOncePerIntervalElseFailsTheTracked) {
    ProbeHeld();
    GoOffline();
    // 1.5 s is longer than the probe interval, while the 0.5 s stepped further down is not.
    Step(1, 1.5f);
    // The last probe began long ago: a new one starts and the request waits for it.
    const auto first = WebRequestService::Request("http://example.org/a", 10.0f);
    // The clock does not advance during this wait, so however long the server takes, none of the
    // interval is used up.
    ASSERT_TRUE(engine::testing::WaitFor([&] { return heldProbes == 1; }));
    EXPECT_EQ(first->get_Status(), WebRequestStatus::Pending);
    // Within the interval the offline flag is applied again, failing every tracked request.
    Step(1, 0.5f);
    const auto second = WebRequestService::Request("http://example.org/b", 10.0f);
    EXPECT_EQ(first->get_Status(), WebRequestStatus::Failed);
    EXPECT_EQ(second->get_Status(), WebRequestStatus::Failed);
    EXPECT_TRUE(WebRequestService::GetPendingRequests().empty());
    // The second registration was settled from the flag alone and sent no probe.
    EXPECT_EQ(heldProbes, 1);
}

TEST_F(WebRequestServiceTest, TimeOutsRunOnUnscaledTimeAndMeasureTimeWithoutProgress) {
    ProbeHeld();
    // Game time now stands still while Step still advances unscaled time, so any time-out below
    // has to come from the unscaled clock.
    Time::set_timeScale(0);
    // A time-out of zero or less means no deadline; both requests are still pending at the end,
    // more than 70 s later.
    const auto never = WebRequestService::Request("http://example.org/never", 0.0f);
    const auto negative = WebRequestService::Request("http://example.org/negative", -1.0f);
    const auto reporting = WebRequestService::Request("http://example.org/reporting", 10.0f);
    EXPECT_EQ(never->get_Deadline(), WebRequest::kNoDeadline);
    // Twelve rounds of 5 s make 60 s, six times the 10 s time-out. The request survives because
    // its progress rises by 0.05 a round, and each rise sets the deadline to 10 s from then.
    for (int i = 1; i <= 12; ++i) {
        Step(1, 5.0f);
        reporting->ReportProgress(0.05f * float(i));
        // Progress must not give a deadline to a request that has none.
        never->ReportProgress(0.05f * float(i));
    }
    EXPECT_EQ(reporting->get_Status(), WebRequestStatus::Pending);
    EXPECT_EQ(never->get_Deadline(), WebRequest::kNoDeadline);
    // A report that does not rise does not move the deadline.
    const float deadline = reporting->get_Deadline();
    Step(1, 5.0f);
    reporting->ReportProgress(0.6f);
    reporting->ReportProgress(0.1f);
    EXPECT_EQ(reporting->get_Deadline(), deadline);
    // Makes 5 + 5.5 = 10.5 s since the last rise in progress, just past the 10 s allowed.
    Step(1, 5.5f);
    EXPECT_EQ(reporting->get_Status(), WebRequestStatus::TimedOut);
    EXPECT_TRUE(reporting->get_HasTimedOut());
    // The two requests without a deadline are what remains.
    EXPECT_EQ(WebRequestService::GetPendingRequests().size(), 2u);
    EXPECT_EQ(never->get_Status(), WebRequestStatus::Pending);
    EXPECT_EQ(negative->get_Status(), WebRequestStatus::Pending);
    // The time-out is followed by a connection check.
    EXPECT_TRUE(engine::testing::WaitFor([&] { return heldProbes == 1; }));
}

TEST_F(WebRequestServiceTest, ASecondTimeOutWithinTheIntervalReannouncesInsteadOfProbing) {
    ProbeHeld();
    const auto a = WebRequestService::Request("http://example.org/a", 1.0f);
    const auto b = WebRequestService::Request("http://example.org/b", 1.4f);
    // Passes the 1.0 s deadline of the first request but not the 1.4 s of the second, and the
    // time-out sends a probe at 1.1 s.
    Step(1, 1.1f);
    ASSERT_EQ(a->get_Status(), WebRequestStatus::TimedOut);
    ASSERT_TRUE(engine::testing::WaitFor([&] { return heldProbes == 1; }));
    // The held probe has no answer yet, and a time-out by itself says nothing about being online.
    EXPECT_TRUE(announcements.empty());
    // At 1.5 s the second request is over its deadline, just 0.4 s after the probe began. No new
    // probe is due, so the current state, still online, is announced again.
    Step(1, 0.4f);
    ASSERT_EQ(b->get_Status(), WebRequestStatus::TimedOut);
    EXPECT_EQ(announcements, (std::vector<bool>{true}));
    // A caller waiting for the answer gets a probe even within the interval.
    WebRequestService::CheckConnection([](bool) {});
    EXPECT_TRUE(engine::testing::WaitFor([&] { return heldProbes == 2; }));
}

TEST_F(WebRequestServiceTest, ASuccessfulProbeRestoresOnlineButNoFailedRequest) {
    ProbeOk();
    GoOffline();
    // Without network the request fails on registration. With the network back it could start a
    // probe of its own, which the final count of one would then include.
    Application::set_internetReachability(NetworkReachability::NotReachable);
    const auto lost = WebRequestService::Request("http://example.org/lost", 10.0f);
    Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(lost->get_Status(), WebRequestStatus::Failed);
    // Removes the offline announcements made while setting up, leaving the probe's result as the
    // single entry.
    announcements.clear();
    std::vector<bool> answers;
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(WebRequestService::get_IsOnline());
    EXPECT_EQ(announcements, (std::vector<bool>{true}));
    // Going online again reopens nothing: a failed request stays failed, and whoever wants the
    // data has to register a new one.
    EXPECT_EQ(lost->get_Status(), WebRequestStatus::Failed);
    EXPECT_EQ(okProbes, 1);
}

TEST_F(WebRequestServiceTest, ProbeAddressesAreDecoratedAndUnique) {
    // A bare host gains a slash before its query, an address already ending in "?" gets no second
    // one, and an existing query is continued with "&".
    const struct { const char* address; const char* decorated; } cases[] = {
        {"http://example.com", "http://example.com/?nocache="},
        {"http://example.net", "http://example.net/?nocache="},
        {"http://example.org/probe", "http://example.org/probe?nocache="},
        {"http://example.org/probe?", "http://example.org/probe?nocache="},
        {"http://example.org/probe?a=1", "http://example.org/probe?a=1&nocache="},
    };
    for (const auto& c : cases) {
        const std::string url = WebRequestQueue::DecorateProbeUrl(c.address);
        // Searching backwards from position 0 can match just there, so this tests for a prefix.
        EXPECT_EQ(url.rfind(c.decorated, 0), 0u) << url;
        const std::string ticks = url.substr(std::string(c.decorated).size());
        EXPECT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos) << url;
    }
    // What the probe asks for, through the scripted backend: never the same address twice.
    auto backend = ScriptedProbes();
    WebRequestQueue::ProbeUrls = {"http://probe.example.org/p", "http://probe.example.org/q"};
    std::vector<bool> answers;
    // Two checks in the same frame, each with a caller waiting, are not merged: both get an answer
    // and both ask the two addresses.
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    const auto seen = backend->Requests();
    ASSERT_EQ(seen.size(), 4u);  // both addresses, twice
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].method, "GET");
        // Compares every pair. The two checks were made back to back, so the number has to differ
        // even when hardly any time has passed.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[i].url, seen[j].url);
    }
    // The list is asked in order, and the second address follows once the first has failed. Both
    // go out before the other check asks its first address.
    EXPECT_EQ(seen[0].url.rfind("http://probe.example.org/p?nocache=", 0), 0u);
    EXPECT_EQ(seen[1].url.rfind("http://probe.example.org/q?nocache=", 0), 0u);
}

// With no probe address set (the default) no server is asked: the device's network answers.
TEST_F(WebRequestServiceTest, WithoutAProbeAddressNoRequestIsMadeAndTheNetworkAnswers) {
    auto backend = ScriptedProbes();
    EXPECT_TRUE(WebRequestQueue::ProbeUrls.empty());
    // Starts from offline, so the online state at the end has to come from a check and is not just
    // the initial value.
    GoOffline();
    std::vector<bool> answers;
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    Step(1, 1.5f);
    // A check without a callback, made after the interval has passed, takes the same path and
    // sends no request either. The earlier caller must not be answered a second time.
    WebRequestService::CheckConnection();
    Step(1, 0.1f);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(WebRequestService::get_IsOnline());
    EXPECT_TRUE(backend->Requests().empty());
}

// A probe's answer is kept in memory only up to its cap: a longer one fails that address (and
// is not buffered whole), and the next address is asked.
TEST_F(WebRequestServiceTest, AProbeAnswerPastItsCapFailsThatAddress) {
    struct Case {
        std::vector<std::string> paths;
        bool post, online;
    };
    // An endless answer fails alone, as does one a single byte too long. With a good address
    // behind it the check still succeeds, and the last case shows that the POST form gets through
    // too.
    const Case cases[] = {{{"/endless"}, false, false}, {{"/large"}, false, false}, {{"/large", "/ok"}, false, true},
                          {{"/ok"}, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front() + (c.post ? " post" : ""));
        WebRequestQueue::UsePostForm = c.post;
        WebRequestQueue::ProbeUrls.clear();
        for (const std::string& path : c.paths) WebRequestQueue::ProbeUrls.push_back(server.Url(path));
        std::vector<bool> answers;
        WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
        // For the endless answer this wait ends because the transfer is broken off at the cap; the
        // server itself would go on sending.
        ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, (std::vector<bool>{c.online}));
    }
}

TEST_F(WebRequestServiceTest, AProbeThatDoesNotFinishGivesUpAfterTwentySeconds) {
    ProbeHeld();
    std::vector<bool> answers;
    WebRequestService::CheckConnection([&](bool online) { answers.push_back(online); });
    // Has no deadline of its own, so its failure below can come from nothing but the probe's
    // negative result.
    const auto tracked = WebRequestService::Request("http://example.org/a", 0.0f);
    for (int i = 0; i < 39; ++i) Step(1, 0.5f);  // 19.5 s
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(WebRequestService::get_IsOnline());
    // Brings the total to 19.5 + 0.6 = 20.1 s, just past the limit. The further frame gives the
    // result time to reach the waiting caller.
    Step(1, 0.6f);
    Step();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_FALSE(WebRequestService::get_IsOnline());
    EXPECT_EQ(tracked->get_Status(), WebRequestStatus::Failed);
}

TEST_F(WebRequestServiceTest, ListenersThatFailOrRegisterRequestsInsideACompletionKeepTheWalkSound) {
    // The held probe stays unanswered, so the connection check that follows a time-out cannot fail
    // the remaining requests in the middle of the test.
    ProbeHeld();
    const auto a = WebRequestService::Request("http://example.org/a", 1.0f);
    const auto b = WebRequestService::Request("http://example.org/b", 1.0f);
    const auto c = WebRequestService::Request("http://example.org/c", 0.0f);
    std::shared_ptr<WebRequest> late;
    // While the queue is still walking its requests, this listener ends two others and adds a
    // third. The walk must cope with entries that vanish and appear under it.
    WebRequestService::AddRequestListener([&](const std::shared_ptr<WebRequest>& r) {
        if (r == b && r->get_Status() == WebRequestStatus::TimedOut) {
            a->Fail();
            c->Succeed();
            late = WebRequestService::Request("http://example.org/late", 2.0f);
        }
    });
    Step(1, 1.5f);  // the walk meets b first (it goes from the last)
    EXPECT_EQ(b->get_Status(), WebRequestStatus::TimedOut);
    EXPECT_EQ(a->get_Status(), WebRequestStatus::Failed);
    // This request was past its deadline as well, but it had failed before the walk reached it. A
    // finished request must be passed over, or its status would turn to TimedOut.
    EXPECT_FALSE(a->get_HasTimedOut());
    EXPECT_EQ(c->get_Status(), WebRequestStatus::Succeeded);
    ASSERT_NE(late, nullptr);
    // The three original requests are gone and the one added during the walk was kept.
    ASSERT_EQ(WebRequestService::GetPendingRequests(), (std::vector<std::shared_ptr<WebRequest>>{late}));
    // The request registered inside the walk still times out.
    Step(1, 2.5f);
    // Registered at 1.5 s with 2.0 s allowed, it is due at 3.5 s; the clock now stands at 4.0 s.
    EXPECT_EQ(late->get_Status(), WebRequestStatus::TimedOut);
    EXPECT_TRUE(WebRequestService::GetPendingRequests().empty());
}

TEST_F(WebRequestServiceTest, CountsLeaveFailedRequestsOutAndACancelEndsAsTimedOut) {
    ProbeHeld();
    const auto a = WebRequestService::Request("http://example.org/a", 10.0f);
    const auto b = WebRequestService::Request("http://example.org/b");
    const auto c = WebRequestService::Request("http://example.org/c", 10.0f);
    // Leaving the time-out out means the queue's default, not an unlimited wait.
    EXPECT_EQ(b->get_Timeout(), WebRequestQueue::DefaultTimeout);
    auto counts = WebRequestService::GetCounts();
    EXPECT_EQ(counts.Pending, 3);
    EXPECT_EQ(counts.Total(), 3);
    a->Fail();
    c->Cancel();
    EXPECT_EQ(c->get_Status(), WebRequestStatus::TimedOut);
    // Tells the two apart: a cancel shares the TimedOut status, but the flag is set just for a
    // deadline that really passed.
    EXPECT_FALSE(c->get_HasTimedOut());
    counts = WebRequestService::GetCounts();
    // Three registered, one failed and one cancelled, leaves one. The cancelled request does not
    // show up under timed out either, despite its status.
    EXPECT_EQ(counts.Pending, 1);
    EXPECT_EQ(counts.Total(), 1);
    EXPECT_EQ(counts.ToString(), "Web requests: pending 1, succeeded 0, timed out 0, total 1.");
    // A cancel is followed by a connection check; the queue still hears a later change.
    EXPECT_TRUE(engine::testing::WaitFor([&] { return heldProbes == 1; }));
    changes.clear();
    // The request has left the pending list, yet its later change still reaches the queue's
    // listeners. The record was cleared first so that this is its one entry.
    c->Succeed();
    EXPECT_EQ(changes, (std::vector<WebRequestStatus>{WebRequestStatus::Succeeded}));
    EXPECT_NE(b->ToString().find("http://example.org/b"), std::string::npos);
    EXPECT_NE(b->ToString().find("Pending"), std::string::npos);
}

}  // namespace
