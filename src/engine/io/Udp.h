#pragma once
// IPv4 datagrams after .NET's UdpClient, on POSIX sockets.
//
// BeginReceive hands one datagram to its callback on the client's receive thread; the callback
// calls BeginReceive again to go on receiving, as .NET code does. The callback stays on that
// thread so that a receiver can parse and queue without waiting for a frame: it may log (Debug
// is safe from any thread) and hand work over under its own lock or through MainThread::Post,
// but must not touch objects or Refs. Faults of the synchronous calls throw SocketException.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/io/Encoding.h"
#include "engine/object/Exception.h"

namespace engine {

class SocketException : public Exception {
public:
    explicit SocketException(const std::string& message, int error = 0) : Exception(message), error_(error) {}
    const char* TypeName() const noexcept override { return "SocketException"; }
    // The errno of the failed call.
    int ErrorCode() const { return error_; }

private:
    int error_;
};

// An IPv4 address, kept in host byte order.
class IPAddress {
public:
    IPAddress() = default;
    explicit IPAddress(uint32_t hostOrder) : value_(hostOrder) {}
    static IPAddress Any() { return IPAddress(0); }
    static IPAddress Loopback() { return IPAddress(0x7F000001u); }
    static IPAddress Broadcast() { return IPAddress(0xFFFFFFFFu); }
    // Dotted quad; throws FormatException otherwise.
    static IPAddress Parse(const std::string& text);
    static bool TryParse(const std::string& text, IPAddress& out);

    uint32_t value() const { return value_; }
    std::string ToString() const;
    bool operator==(const IPAddress&) const = default;

private:
    uint32_t value_ = 0;
};

struct IPEndPoint {
    IPAddress Address;
    int Port = 0;

    IPEndPoint() = default;
    IPEndPoint(IPAddress address, int port) : Address(address), Port(port) {}
    std::string ToString() const { return Address.ToString() + ":" + std::to_string(Port); }
    bool operator==(const IPEndPoint&) const = default;
};

class UdpClient {
public:
    // One received datagram: its bytes (cut to the receive buffer's size) and its sender.
    using ReceiveCallback = std::function<void(const Bytes& data, const IPEndPoint& sender)>;

    // An unbound IPv4 socket.
    UdpClient();
    // Bound to the any-address at the port (0: one the OS picks).
    explicit UdpClient(int port);
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    // The socket-level address-reuse option (set before Bind).
    void SetReuseAddress(bool on);
    bool EnableBroadcast() const { return broadcast_; }
    void set_EnableBroadcast(bool on);

    void Bind(const IPEndPoint& local);
    bool IsBound() const { return bound_; }
    // The bound address and port (the OS's choice after binding port 0).
    IPEndPoint LocalEndPoint() const;

    // Sends one datagram; answers the bytes sent.
    int Send(const Bytes& data, const IPEndPoint& remote);
    int Send(const uint8_t* data, size_t size, const IPEndPoint& remote);

    // Starts one asynchronous receive into a buffer of bufferSize bytes (a longer datagram is
    // cut). At most one is outstanding: a second call before the first completed is ignored.
    // What the callback throws is swallowed and ends that receive; the client stays bound.
    void BeginReceive(ReceiveCallback callback, size_t bufferSize = 65507);

    // Stops receiving and closes the socket; safe from the callback and more than once.
    void Close();

private:
    void ThrowIfClosed() const;
    void ReceiveLoop();

    int fd_ = -1;
    bool bound_ = false;
    bool broadcast_ = false;
    int wakePipe_[2] = {-1, -1};

    std::mutex mutex_;
    std::condition_variable cv_;
    ReceiveCallback pending_;
    size_t bufferSize_ = 0;
    bool closing_ = false;
    std::atomic<bool> closed_{false};
    std::thread receiver_;
};

}  // namespace engine
