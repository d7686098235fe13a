/*
 * Wraps an IPv4 datagram socket whose sends run on the caller's thread and whose receives run on
 * one background thread. BeginReceive stores a single callback and starts that thread the first
 * time; ReceiveLoop waits for a datagram, clears the callback and then calls it, so each further
 * receive needs another BeginReceive. pending_, closing_ and bufferSize_ are shared under mutex_.
 * Close ends the thread by setting closing_ and writing to a pipe, which reaches it in either of
 * its two waits.
 */
#include "engine/io/Udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    int e = errno;
    throw SocketException(what + ": " + std::strerror(e), e);
}

// IPEndPoint holds address and port in host order, sockaddr_in in network order; FromSockaddr does
// the reverse.
sockaddr_in ToSockaddr(const IPEndPoint& ep) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(ep.Port));
    a.sin_addr.s_addr = htonl(ep.Address.value());
    return a;
}

IPEndPoint FromSockaddr(const sockaddr_in& a) { return {IPAddress(ntohl(a.sin_addr.s_addr)), ntohs(a.sin_port)}; }

}  // namespace

// ---- IPAddress -------------------------------------------------------------------------

bool IPAddress::TryParse(const std::string& text, IPAddress& out) {
    in_addr a{};
    // inet_pton returns 1 only for a full dotted address, so "127.1" is refused; out is then left
    // as it was.
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    out = IPAddress(ntohl(a.s_addr));
    return true;
}

IPAddress IPAddress::Parse(const std::string& text) {
    IPAddress a;
    if (!TryParse(text, a)) throw FormatException("An invalid IP address was specified: " + text);
    return a;
}

std::string IPAddress::ToString() const {
    // The highest byte comes first: 0xC0A80001 gives 192.168.0.1.
    return std::to_string(value_ >> 24) + "." + std::to_string((value_ >> 16) & 255) + "." +
           std::to_string((value_ >> 8) & 255) + "." + std::to_string(value_ & 255);
}

// ---- UdpClient -------------------------------------------------------------------------

UdpClient::UdpClient() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) ThrowErrno("socket");
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd_);
        ThrowErrno("pipe");
    }
}

// The delegated constructor has finished by the time Bind runs, so if Bind throws, the destructor
// still runs and closes the socket and the pipe.
UdpClient::UdpClient(int port) : UdpClient() { Bind(IPEndPoint(IPAddress::Any(), port)); }

UdpClient::~UdpClient() {
    Close();
    if (receiver_.joinable()) {
        // Destroyed from its own callback: the thread ends by itself after the callback.
        if (receiver_.get_id() == std::this_thread::get_id()) receiver_.detach();
        else receiver_.join();
    }
    for (int& p : wakePipe_) {
        if (p >= 0) ::close(p);
        p = -1;
    }
}

void UdpClient::ThrowIfClosed() const {
    if (closed_.load()) throw SocketException("The socket is closed", EBADF);
}

void UdpClient::SetReuseAddress(bool on) {
    ThrowIfClosed();
    int v = on ? 1 : 0;
    if (::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &v, sizeof v) != 0) ThrowErrno("SO_REUSEADDR");
}

void UdpClient::set_EnableBroadcast(bool on) {
    ThrowIfClosed();
    int v = on ? 1 : 0;
    if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) != 0) ThrowErrno("SO_BROADCAST");
    broadcast_ = on;
}

void UdpClient::Bind(const IPEndPoint& local) {
    ThrowIfClosed();
    // Checked before ToSockaddr narrows the port to 16 bits, where 65536 would become 0. Port 0
    // itself is valid and lets the system choose; LocalEndPoint tells which.
    if (local.Port < 0 || local.Port > 65535) throw ArgumentOutOfRangeException("port " + std::to_string(local.Port));
    sockaddr_in a = ToSockaddr(local);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ThrowErrno("bind " + local.ToString());
    bound_ = true;
}

IPEndPoint UdpClient::LocalEndPoint() const {
    ThrowIfClosed();
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) ThrowErrno("getsockname");
    return FromSockaddr(a);
}

int UdpClient::Send(const Bytes& data, const IPEndPoint& remote) { return Send(data.data(), data.size(), remote); }

int UdpClient::Send(const uint8_t* data, size_t size, const IPEndPoint& remote) {
    ThrowIfClosed();
    sockaddr_in a = ToSockaddr(remote);
    ssize_t n = ::sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (n < 0) ThrowErrno("sendto " + remote.ToString());
    bound_ = true;  // the OS bound an unbound socket on its first send
    return int(n);
}

void UdpClient::BeginReceive(ReceiveCallback callback, size_t bufferSize) {
    ThrowIfClosed();
    std::lock_guard lock(mutex_);
    // One receive waits at a time: a second request leaves the first callback and buffer size in
    // place. closing_ is checked under the lock because Close may have run since ThrowIfClosed,
    // and no thread must start then.
    if (pending_ || closing_) return;
    pending_ = std::move(callback);
    bufferSize_ = bufferSize == 0 ? 1 : bufferSize;
    if (!receiver_.joinable()) receiver_ = std::thread([this] { ReceiveLoop(); });
    cv_.notify_all();
}

void UdpClient::ReceiveLoop() {
    for (;;) {
        ReceiveCallback callback;
        size_t size;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return closing_ || pending_; });
            if (closing_) return;
            // Copied, not moved: pending_ stays set until a datagram is in hand, so a retry after
            // EINTR or EAGAIN finds it again.
            callback = pending_;
            size = bufferSize_;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Bytes buffer(size);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;
        }
        // MSG_TRUNC makes recvfrom return the full datagram length: 1500 bytes arriving for a size
        // of 512 give n = 1500, and the buffer stays at the 512 received.
        buffer.resize(std::min<size_t>(size_t(n), size));
        {
            std::lock_guard lock(mutex_);
            pending_ = nullptr;  // the callback may start the next receive
        }
        try {
            callback(buffer, FromSockaddr(from));
        } catch (...) {
            // The receiver's own handler decides what a fault means; the thread goes on.
        }
    }
}

void UdpClient::Close() {
    if (closed_.exchange(true)) return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        pending_ = nullptr;
    }
    cv_.notify_all();
    // The flag and notify_all reach a thread waiting on cv_, and this byte one blocked in poll,
    // which has no timeout. It is never read, so the pipe stays readable.
    char byte = 1;
    [[maybe_unused]] ssize_t w = ::write(wakePipe_[1], &byte, 1);
    // A callback that closes its own client cannot join itself; the loop sees closing_ when the
    // callback returns and ends.
    if (receiver_.joinable() && receiver_.get_id() != std::this_thread::get_id()) receiver_.join();
    ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
