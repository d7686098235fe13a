#pragma once
// The datagram endpoint of the remote inspector and the link client: one compact JSON object per
// datagram, 7-bit ASCII, with the status member 2 on every datagram.
//
// Who may talk to it: with no shared token set, only senders on the loopback address; with a
// token set, only datagrams whose token member equals it (from any sender). Nothing from the
// network gets in unless both sides were given the same token; what the rule refuses is
// dropped and counted. The token rides every datagram sent while one is set.
//
// The port is bound exclusively (no address reuse): while the channel holds it, no other
// socket, of this user or another, can bind it beside the channel and hear what is sent to it.
//
// The receive callback runs on the client's receive thread. A fault while one datagram is
// handled drops that datagram only: reception goes on.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "engine/io/Udp.h"
#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"

namespace game {

struct NetworkEndpoint : IPEndPoint {
    NetworkEndpoint() = default;
    NetworkEndpoint(const IPEndPoint& e) : IPEndPoint(e) {}  // NOLINT: an endpoint is one
    NetworkEndpoint(IPAddress address, int port) : IPEndPoint(address, port) {}
};

// Who the channel binds and listens to.
struct ChannelAccess {
    IPAddress bindAddress = IPAddress::Loopback();
    // Empty: loopback senders only.
    std::string token;
};

class UdpJsonChannel {
public:
    static constexpr const char* kStatusKey = "status";
    static constexpr const char* kTokenKey = "token";
    static constexpr int kStatus = 2;
    static constexpr int kPortCount = 5;
    static constexpr std::size_t kReceiveBufferSize = 8192;

    UdpJsonChannel() = default;
    explicit UdpJsonChannel(ChannelAccess access) : access_(std::move(access)) {}
    // Stops receiving; no callback runs after it returns.
    ~UdpJsonChannel();
    UdpJsonChannel(const UdpJsonChannel&) = delete;
    UdpJsonChannel& operator=(const UdpJsonChannel&) = delete;

    // Binds (Bind) and, only when that worked, adds the callback; a failed bind is quiet.
    void Start(int port, const JsonObjectCallback& callback);
    // Binds the first of port .. port + 4 that is free and starts receiving. When none is,
    // get_BindError says why the last one failed.
    bool Bind(int port);
    // One datagram to the endpoint: the text in ASCII (other characters as '?'). Faults are
    // swallowed.
    void Send(const std::string& text, const NetworkEndpoint& endpoint);
    // Adds the token member (while one is set), then sends the object's compact text.
    void SendJson(JSONObject& object, const NetworkEndpoint& endpoint);

    // -1 while unbound.
    int get_BoundPort() const { return boundPort_; }
    // The address the socket is bound to (any-address while unbound).
    IPAddress get_BoundAddress() const { return boundAddress_; }
    const ChannelAccess& get_Access() const { return access_; }
    // Why the last bind failed ("bind 127.0.0.1:36004: Address already in use"); empty after a
    // bind that worked.
    const std::string& get_BindError() const { return bindError_; }
    // Protocol datagrams dropped because the sender rule refused them.
    std::size_t get_RefusedCount() const { return refused_.load(); }
    // The status member is a number that truncates to 2.
    static bool HasProtocolStatus(const JSONObject& object);
    // The sender rule above.
    bool IsTrusted(const JSONObject& object, const IPEndPoint& sender) const;
    static std::string ToAscii(std::string_view text);

private:
    void OnReceive(const Bytes& data, const IPEndPoint& sender);
    void ReceiveNext();

    ChannelAccess access_;
    std::unique_ptr<UdpClient> client_;
    int boundPort_ = -1;
    IPAddress boundAddress_;
    std::string bindError_;
    std::atomic<std::size_t> refused_{0};
    std::mutex callbacksMutex_;
    JsonObjectCallback messageCallbacks_;
};

}  // namespace game
