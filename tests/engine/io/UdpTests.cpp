/*
 * Sends real datagrams between UdpClient sockets on the loopback address and checks address
 * parsing, binding, receiving and closing. BeginReceive delivers one datagram to its callback on
 * another thread, so the tests share results through a mutex or an atomic and poll with WaitFor.
 * Ports are chosen by the system, which keeps the tests from colliding with sockets already in
 * use.
 */
#include "engine/io/Udp.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/io/LoopbackHttpServer.h"

using namespace engine;
using engine::testing::WaitFor;

namespace {

// Filled on the receiving thread and read by the test, so the mutex guards the other fields.
// count() takes the lock itself and must not be called while it is held.
struct Received {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<IPEndPoint> senders;
    std::thread::id thread;
    size_t count() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
};

TEST(IPAddressTest, ParseAndPrint) {
    EXPECT_EQ(IPAddress::Parse("127.0.0.1"), IPAddress::Loopback());
    EXPECT_EQ(IPAddress::Parse("255.255.255.255"), IPAddress::Broadcast());
    EXPECT_EQ(IPAddress::Parse("10.1.2.3").ToString(), "10.1.2.3");
    EXPECT_EQ(IPEndPoint(IPAddress::Loopback(), 36000).ToString(), "127.0.0.1:36000");
    IPAddress out;
    // Empty, too few parts, a part above 255, and a host name, which is not looked up.
    for (const char* bad : {"", "1.2.3", "256.1.1.1", "host"}) EXPECT_FALSE(IPAddress::TryParse(bad, out)) << bad;
    EXPECT_THROW(IPAddress::Parse("x"), FormatException);
}

// A receiver that re-arms from its callback, as a datagram channel does.
void Listen(UdpClient& client, Received& into, size_t buffer) {
    client.BeginReceive(
        [&client, &into, buffer](const Bytes& data, const IPEndPoint& sender) {
            {
                std::lock_guard lock(into.mutex);
                into.texts.emplace_back(data.begin(), data.end());
                into.senders.push_back(sender);
                into.thread = std::this_thread::get_id();
            }
            // The lock is released before re-arming, so the next callback can take it at once.
            Listen(client, into, buffer);
        },
        buffer);
}

TEST(UdpClientTest, RoundTripOnLoopback) {
    UdpClient server;
    server.SetReuseAddress(true);
    // Port 0 lets the system pick a free port, which LocalEndPoint then reports.
    server.Bind(IPEndPoint(IPAddress::Any(), 0));
    server.set_EnableBroadcast(true);
    EXPECT_TRUE(server.EnableBroadcast());
    const int port = server.LocalEndPoint().Port;
    ASSERT_GT(port, 0);

    Received got;
    Listen(server, got, 8);

    UdpClient client(0);
    const int clientPort = client.LocalEndPoint().Port;
    const IPEndPoint to(IPAddress::Loopback(), port);
    EXPECT_EQ(client.Send(Bytes{'{', '}'}, to), 2);
    // Waiting here before the next send fixes the order of texts, as UDP itself promises none.
    ASSERT_TRUE(WaitFor([&] { return got.count() == 1; }));
    const std::string longText = "0123456789abcdef";  // longer than the 8-byte buffer
    client.Send(Bytes(longText.begin(), longText.end()), to);
    ASSERT_TRUE(WaitFor([&] { return got.count() == 2; }));

    std::lock_guard lock(got.mutex);
    EXPECT_EQ(got.texts[0], "{}");
    // Of the 16 bytes sent, the first 8 fill the buffer and the rest of that datagram is dropped.
    EXPECT_EQ(got.texts[1], "01234567");
    EXPECT_EQ(got.senders[0], IPEndPoint(IPAddress::Loopback(), clientPort));
    EXPECT_NE(got.thread, std::this_thread::get_id());

    // The answer goes back to the sender's endpoint.
    Received back;
    Listen(client, back, 64);
    server.Send(Bytes{'o', 'k'}, got.senders[0]);
    ASSERT_TRUE(WaitFor([&] { return back.count() == 1; }));
    EXPECT_EQ(back.texts[0], "ok");
}

TEST(UdpClientTest, BindConflictsAndClosedSocketsFault) {
    UdpClient first(0);
    const int port = first.LocalEndPoint().Port;
    UdpClient second;
    // The port is still held by first. The failed Bind leaves second usable, as the next call
    // shows.
    EXPECT_THROW(second.Bind(IPEndPoint(IPAddress::Any(), port)), SocketException);
    // The caller tries the next port, as the datagram channel does.
    EXPECT_NO_THROW(second.Bind(IPEndPoint(IPAddress::Any(), 0)));
    // Ports end at 65535, so 70000 is refused as a bad argument and not as a socket error.
    EXPECT_THROW(second.Bind(IPEndPoint(IPAddress::Any(), 70000)), ArgumentOutOfRangeException);

    first.Close();
    // Closing twice is allowed; a send afterwards throws.
    first.Close();
    EXPECT_THROW(first.Send(Bytes{1}, IPEndPoint(IPAddress::Loopback(), port)), SocketException);
}

TEST(UdpClientTest, CloseWhileReceivingAndFromTheCallback) {
    {
        UdpClient idle(0);
        idle.BeginReceive([](const Bytes&, const IPEndPoint&) {});
        idle.Close();  // returns although nothing arrived
    }
    UdpClient target(0);
    std::atomic<int> calls{0};
    target.BeginReceive([&](const Bytes&, const IPEndPoint&) {
        ++calls;
        // Close runs inside the receive callback here, so it must not wait for that same callback
        // to finish.
        target.Close();
    });
    UdpClient sender(0);
    sender.Send(Bytes{1}, IPEndPoint(IPAddress::Loopback(), target.LocalEndPoint().Port));
    ASSERT_TRUE(WaitFor([&] { return calls.load() == 1; }));
    // Leaves a moment for an unwanted second call to show up before the count is checked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(calls.load(), 1);
}

TEST(UdpClientTest, AThrowingCallbackEndsOnlyThatReceive) {
    UdpClient target(0);
    std::atomic<int> calls{0};
    target.BeginReceive([&](const Bytes&, const IPEndPoint&) {
        ++calls;
        // The exception must stay on the receiving side: it neither ends the process nor closes
        // the socket.
        throw std::runtime_error("bad datagram");
    });
    UdpClient sender(0);
    const IPEndPoint to(IPAddress::Loopback(), target.LocalEndPoint().Port);
    sender.Send(Bytes{1}, to);
    ASSERT_TRUE(WaitFor([&] { return calls.load() == 1; }));
    // The earlier receive is used up, so a new one is armed, and the second datagram raises the
    // count from 1 to 2.
    target.BeginReceive([&](const Bytes&, const IPEndPoint&) { ++calls; });
    sender.Send(Bytes{2}, to);
    ASSERT_TRUE(WaitFor([&] { return calls.load() == 2; }));
}

}  // namespace
