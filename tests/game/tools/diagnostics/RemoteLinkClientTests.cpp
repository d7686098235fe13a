#include "game/tools/diagnostics/RemoteLinkClient.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "RemoteTestSupport.h"

namespace {

using namespace game;
using gametest::DatagramPeer;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string KindOf(const std::string& text) { return JSONObject::Parse(text)->GetString(JsonMessage::kKindKey); }

// A client that probes loopback ports of its own, fast.
class RemoteLinkClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.probeAddress = IPAddress::Loopback();
        // One range for both, so the two never overlap.
        settings.probePort = gametest::FreePortRange(10);
        settings.clientPort = settings.probePort + 5;
        settings.cycleMilliseconds = 15;
    }
    void TearDown() override { JsonMessage::shareIdentity() = false; }
    // A peer on the first probe port that announces itself to every probe.
    std::unique_ptr<DatagramPeer> Announcer(const std::string& extra = "") {
        auto peer = std::make_unique<DatagramPeer>(IPAddress::Loopback(), settings.probePort);
        peer->set_Reply([extra](const std::string& text) {
            if (KindOf(text) != ProbeMessage::kKind) return std::string();
            AnnounceMessage announce;
            std::string reply = announce.ToText();
            if (!extra.empty()) reply.insert(reply.size() - 1, extra);
            return reply;
        });
        return peer;
    }
    // Waits for the first datagram of that kind at the peer.
    static bool NextOfKind(DatagramPeer& peer, const std::string& kind, std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (!peer.Next(text)) return false;
            if (KindOf(text) == kind) return true;
        }
        return false;
    }
    IPEndPoint ClientEndpoint(const RemoteLinkClient& client) const { return IPEndPoint(IPAddress::Loopback(), client.get_BoundPort()); }

    RemoteLinkSettings settings;
};

TEST_F(RemoteLinkClientTest, MessagesWriteTheirFieldsBeforeTheBaseMembers) {
    ProbeMessage probe;
    EXPECT_EQ(probe.ToText(), R"({"status":2,"kind":"probe","user":"","machine":"","reserved":0})");
    TextNumberMessage tn;
    tn.text = "hi";
    tn.number = 4;
    EXPECT_EQ(tn.ToText(), R"({"text":"hi","number":4,"status":2,"kind":"","user":"","machine":"","reserved":0})");
    FourTextMessage four;
    four.texts[1] = "a\nb";
    const std::string text = four.ToText();
    EXPECT_EQ(four.texts[1], "a\\nb");  // the field keeps the escaped form
    FourTextMessage back;
    back.Parse(text);
    EXPECT_EQ(back.texts[1], "a\nb");
    EXPECT_EQ(back.kind, FourTextMessage::kKind);
    FourNumberMessage numbers;
    numbers.Parse(R"({"number3":9,"status":2.9,"reserved":"x"})");
    EXPECT_EQ(numbers.numbers[2], 9);
    EXPECT_EQ(numbers.status, 2);    // a number read as an integer truncates
    EXPECT_EQ(numbers.reserved, 0);  // a text is not read as a number
}

TEST_F(RemoteLinkClientTest, IdentityTravelsOnlyWhenAllowed) {
    EXPECT_TRUE(ProbeMessage().userName.empty());
    EXPECT_TRUE(ProbeMessage().machineName.empty());
    JsonMessage::shareIdentity() = true;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(ProbeMessage().machineName, std::string(host));
}

TEST_F(RemoteLinkClientTest, DiscoversAnAnnouncerAndSendsItsQueue) {
    const auto announcer = Announcer();
    RemoteLinkClient client(settings);
    auto early = std::make_unique<TextNumberMessage>();
    early->text = "dropped";
    client.Send(std::move(early));  // not connected yet: dropped
    client.StartWorker();
    EXPECT_TRUE(client.IsStarted());
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }));
    auto message = std::make_unique<TextNumberMessage>();
    message->text = "hello";
    message->number = 3;
    client.Send(std::move(message));
    std::string text;
    ASSERT_TRUE(NextOfKind(*announcer, "", text));
    EXPECT_EQ(JSONObject::Parse(text)->GetString(TextNumberMessage::kTextKey), "hello");
    client.Stop();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.IsStarted());
    EXPECT_FALSE(client.IsWorking());
}

TEST_F(RemoteLinkClientTest, GivesUpAfterTenCyclesOfFiveProbes) {
    std::vector<std::unique_ptr<DatagramPeer>> listeners;
    for (int i = 0; i < 5; ++i) listeners.push_back(std::make_unique<DatagramPeer>(IPAddress::Loopback(), settings.probePort + i));
    RemoteLinkClient client(settings);
    client.StartWorker();
    client.Stop();  // still discovering: nothing happens
    EXPECT_TRUE(client.IsStarted());
    ASSERT_TRUE(WaitFor([&] { return !client.IsWorking(); }, 5000));
    EXPECT_EQ(client.get_CyclesRun(), 10);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(client.IsStarted());  // the worker's own end leaves the flags
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (auto& l : listeners) {
        EXPECT_EQ(l->Pending(), 10u);
        std::string probe;
        ASSERT_TRUE(l->Next(probe));
        EXPECT_EQ(probe, ProbeMessage().ToText());
    }
}

TEST_F(RemoteLinkClientTest, RequestStopEndsADiscoveringWorkerAtTheEndOfItsCycle) {
    settings.cycleMilliseconds = 200;
    RemoteLinkClient client(settings);
    client.StartWorker();
    ASSERT_TRUE(WaitFor([&] { return client.get_CyclesRun() >= 0 && client.get_BoundPort() > 0; }));
    client.RequestStop();
    ASSERT_TRUE(WaitFor([&] { return !client.IsWorking(); }, 2000));
    EXPECT_LE(client.get_CyclesRun(), 2);
}

TEST_F(RemoteLinkClientTest, OnlyThePairedPeerEndsOrResetsTheLink) {
    const auto announcer = Announcer();
    RemoteLinkClient client(settings);
    client.StartWorker();
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }));
    DatagramPeer stranger;
    const std::string quit = R"({"status":2,"kind":"quit"})";
    // A stranger's quit, a second announcer and messages without a kind text change nothing.
    stranger.SendTo(quit, ClientEndpoint(client));
    stranger.SendTo(AnnounceMessage().ToText(), ClientEndpoint(client));
    stranger.SendTo(R"({"status":2})", ClientEndpoint(client));
    stranger.SendTo(R"({"status":2,"kind":17})", ClientEndpoint(client));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(client.IsWorking());
    // The peer's reset passes through discovering and back without new probes.
    const std::size_t before = announcer->Pending();
    announcer->SendTo(R"({"status":2,"kind":"reset"})", ClientEndpoint(client));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(client.IsWorking());
    EXPECT_EQ(announcer->Pending(), before);
    // Messages still go to the paired peer, not the second announcer.
    client.Send(std::make_unique<SignalMessageA>());
    std::string text;
    ASSERT_TRUE(NextOfKind(*announcer, SignalMessageA::kKind, text));
    EXPECT_EQ(stranger.Pending(), 0u);
    // The peer's quit ends the worker; the flags stay, and Send drops instead of piling up.
    announcer->SendTo(quit, ClientEndpoint(client));
    ASSERT_TRUE(WaitFor([&] { return !client.IsWorking(); }));
    EXPECT_TRUE(client.IsConnected());
    client.Send(std::make_unique<SignalMessageB>());
    client.Stop();
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(RemoteLinkClientTest, KindlessMessagesWhileDiscoveringDoNotStopReception) {
    DatagramPeer early;
    RemoteLinkClient client(settings);
    client.StartWorker();
    ASSERT_TRUE(WaitFor([&] { return client.get_BoundPort() > 0; }));
    early.SendTo(R"({"status":2})", ClientEndpoint(client));
    early.SendTo(R"({"status":2,"kind":[1]})", ClientEndpoint(client));
    early.SendTo(AnnounceMessage().ToText(), ClientEndpoint(client));
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }));
}

TEST_F(RemoteLinkClientTest, WithATokenAnnouncementsMustCarryItAndProbesDoToo) {
    settings.access.token = "pairing-word";
    {
        const auto announcer = Announcer();  // no token
        RemoteLinkClient client(settings);
        client.StartWorker();
        std::string probe;
        ASSERT_TRUE(announcer->Next(probe));
        EXPECT_EQ(JSONObject::Parse(probe)->GetString(UdpJsonChannel::kTokenKey), "pairing-word");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FALSE(client.IsConnected());
        client.RequestStop();
    }
    const auto announcer = Announcer(R"(,"token":"pairing-word")");
    RemoteLinkClient client(settings);
    client.StartWorker();
    EXPECT_TRUE(WaitFor([&] { return client.IsConnected(); }));
}

TEST_F(RemoteLinkClientTest, StartingAgainNeverRunsTwoWorkers) {
    RemoteLinkClient client(settings);
    client.StartWorker();
    client.StartWorker();  // the first is stopped and joined first
    EXPECT_TRUE(client.IsWorking());
    const auto announcer = Announcer();
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }));
}

}  // namespace
