#pragma once
// A datagram peer on loopback for the remote inspector and link client tests, and a free port
// range (so parallel test processes do not meet), with bounded waits only.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/io/Udp.h"

namespace gametest {

// The first of `count` consecutive loopback ports that are free now, from a random start.
inline int FreePortRange(int count) {
    std::mt19937 random(static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(
                            std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int base = 40000 + static_cast<int>(random() % 20000u);
        bool free = true;
        std::vector<std::unique_ptr<engine::UdpClient>> probes;
        for (int i = 0; i < count && free; ++i) {
            auto probe = std::make_unique<engine::UdpClient>();
            try {
                probe->Bind(engine::IPEndPoint(engine::IPAddress::Any(), base + i));
                probes.push_back(std::move(probe));
            } catch (const std::exception&) {
                free = false;
            }
        }
        if (free) return base;
    }
    ADD_FAILURE() << "no free port range";
    return 45000;
}

// Receives datagrams into a queue; every wait is bounded.
class DatagramPeer {
public:
    explicit DatagramPeer(engine::IPAddress address = engine::IPAddress::Loopback(), int port = 0) {
        client_.Bind(engine::IPEndPoint(address, port));
        Receive();
    }
    ~DatagramPeer() { client_.Close(); }

    engine::IPEndPoint Endpoint() const {
        return engine::IPEndPoint(engine::IPAddress::Loopback(), client_.LocalEndPoint().Port);
    }
    void Send(const std::string& text, int port) {
        client_.Send(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                     engine::IPEndPoint(engine::IPAddress::Loopback(), port));
    }
    void SendTo(const std::string& text, const engine::IPEndPoint& to) {
        client_.Send(reinterpret_cast<const uint8_t*>(text.data()), text.size(), to);
    }
    // The next datagram's text with its sender, or false after the timeout.
    bool Next(std::string& text, engine::IPEndPoint* sender = nullptr, int timeoutMs = 3000) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !received_.empty(); })) return false;
        text = received_.front().first;
        if (sender) *sender = received_.front().second;
        received_.pop_front();
        return true;
    }
    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    // Answers every datagram that the function maps to a text (empty: no answer), from the
    // receive thread.
    void set_Reply(std::function<std::string(const std::string& text)> f) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(f);
    }

private:
    void Receive() {
        client_.BeginReceive([this](const engine::Bytes& data, const engine::IPEndPoint& sender) {
            const std::string text(data.begin(), data.end());
            std::function<std::string(const std::string&)> reply;
            {
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            if (reply) {
                const std::string answer = reply(text);
                if (!answer.empty()) SendTo(answer, sender);
            }
            {
                std::lock_guard lock(mutex_);
                received_.emplace_back(text, sender);
            }
            cv_.notify_all();
            Receive();
        });
    }

    engine::UdpClient client_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::pair<std::string, engine::IPEndPoint>> received_;
    std::function<std::string(const std::string&)> reply_;
};

}  // namespace gametest
