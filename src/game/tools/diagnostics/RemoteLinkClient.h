#pragma once
// The other side of the remote inspector's handshake: a link client broadcasts probes to the
// inspector's ports until a peer announces itself, then sends the messages queued with it to
// that peer from a worker thread. The peer can tell it to quit or to start discovering again.
// The game does not create one; it is part of the protocol's toolkit.
//
// Safe form: probes and messages carry no user or host name unless the settings allow it; the
// first peer that announces itself (through the channel's sender rule: loopback, or the shared
// token) becomes the paired peer, and quit and reset are obeyed from that peer only.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/io/JSONObject.h"
#include "game/core/EnumStateMachine.h"
#include "game/core/LockFreeQueue.h"
#include "game/core/Prelude.h"
#include "game/tools/diagnostics/UdpJsonChannel.h"

namespace game {

// ---- messages ----

class JsonMessage {
public:
    static constexpr const char* kKindKey = "kind";
    static constexpr const char* kUserKey = "user";
    static constexpr const char* kMachineKey = "machine";
    static constexpr const char* kReservedKey = "reserved";
    // Kinds the client recognises without a class of their own.
    static constexpr const char* kQuitKind = "quit";
    static constexpr const char* kResetKind = "reset";

    // Whether new messages fill in the user and host names; off by default, so both stay empty.
    static std::atomic<bool>& shareIdentity();

    JsonMessage();
    virtual ~JsonMessage() = default;

    virtual std::string ToText() { return std::string(); }
    virtual std::string WriteJson(JSONObject& object);
    virtual void Parse(const std::string& text);
    virtual void ReadJson(const JSONObject& object);

    int status = UdpJsonChannel::kStatus;
    std::string kind;
    std::string userName;
    std::string machineName;
    int reserved = 0;
};

class ProbeMessage : public JsonMessage {
public:
    static constexpr const char* kKind = "probe";
    ProbeMessage() { kind = kKind; }
    std::string ToText() override;
};

class AnnounceMessage : public JsonMessage {
public:
    static constexpr const char* kKind = "announce";
    AnnounceMessage() { kind = kKind; }
    std::string ToText() override;
};

class TextNumberMessage : public JsonMessage {
public:
    static constexpr const char* kTextKey = "text";
    static constexpr const char* kNumberKey = "number";
    std::string ToText() override;
    void ReadJson(const JSONObject& object) override;
    std::string text;
    int number = 0;
};

class SignalMessageA : public JsonMessage {
public:
    static constexpr const char* kKind = "signal_a";
    SignalMessageA() { kind = kKind; }
    std::string ToText() override;
};

class SignalMessageB : public JsonMessage {
public:
    static constexpr const char* kKind = "signal_b";
    SignalMessageB() { kind = kKind; }
    std::string ToText() override;
};

class FourTextMessage : public JsonMessage {
public:
    static constexpr const char* kKind = "texts";
    static constexpr const char* kKeys[4] = {"text1", "text2", "text3", "text4"};
    // The second text's escape pair: a line break travels as the escape text.
    static constexpr const char* kEscaped = "\n";
    static constexpr const char* kEscape = "\\n";
    FourTextMessage() { kind = kKind; }
    std::string ToText() override;
    void ReadJson(const JSONObject& object) override;
    std::string texts[4];
};

class FourNumberMessage : public JsonMessage {
public:
    static constexpr const char* kKind = "numbers";
    static constexpr const char* kKeys[4] = {"number1", "number2", "number3", "number4"};
    FourNumberMessage() { kind = kKind; }
    std::string ToText() override;
    void ReadJson(const JSONObject& object) override;
    int numbers[4] = {0, 0, 0, 0};
};

// ---- the client ----

enum class RemoteLinkState { Discovering = 0, Connected = 1 };

// What the worker and the network thread share; the peer and the two requests are written from
// the network thread, so they sit behind the lock.
class RemoteLinkContext {
public:
    explicit RemoteLinkContext(UdpJsonChannel* channel) : channel_(channel) {}
    UdpJsonChannel* get_Channel() const { return channel_; }
    bool TryGetPeer(NetworkEndpoint& peer) const;
    bool HasPeer() const;
    void set_Peer(const NetworkEndpoint& peer);
    bool IsPeer(const NetworkEndpoint& sender) const;
    bool get_QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool TakeResetRequest() { return resetRequested_.exchange(false); }
    void RequestReset() { resetRequested_ = true; }
    int idleCycles = 0;

private:
    UdpJsonChannel* channel_;
    mutable std::mutex mutex_;
    bool hasPeer_ = false;
    NetworkEndpoint peer_;
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> resetRequested_{false};
};

class LinkState : public FsmState {
public:
    virtual RemoteLinkState Tick(RemoteLinkContext& context) {
        (void)context;
        return RemoteLinkState::Discovering;
    }
    virtual void OnMessage(const JSONObject& message, const NetworkEndpoint& sender, RemoteLinkContext& context) {
        (void)message, (void)sender, (void)context;
    }
};

struct RemoteLinkSettings {
    int clientPort = 36010;
    // Where the probes go: the inspector's five ports on the broadcast address.
    IPAddress probeAddress = IPAddress::Broadcast();
    int probePort = 36000;
    int cycleMilliseconds = 1000;
    // The client's channel listens on every interface (replies to a broadcast come from the
    // peer's own address); whom it hears is the channel's sender rule.
    ChannelAccess access{IPAddress::Any(), std::string()};
};

class DiscoveringState : public LinkState {
public:
    explicit DiscoveringState(const RemoteLinkSettings& settings) : settings_(settings) {}
    RemoteLinkState Tick(RemoteLinkContext& context) override;
    void OnMessage(const JSONObject& message, const NetworkEndpoint& sender, RemoteLinkContext& context) override;

private:
    const RemoteLinkSettings& settings_;
};

class ConnectedState : public LinkState {
public:
    RemoteLinkState Tick(RemoteLinkContext& context) override;
    void OnMessage(const JSONObject& message, const NetworkEndpoint& sender, RemoteLinkContext& context) override;
};

class RemoteLinkStateMachine : public EnumStateMachine<RemoteLinkState> {
public:
    using EnumStateMachine<RemoteLinkState>::Update;
    void Update(RemoteLinkContext& context);
    LinkState* CurrentLinkState() const { return static_cast<LinkState*>(FindState(get_Current())); }
};

class RemoteLinkClient {
public:
    static constexpr const char* kThreadName = "remote-link";
    static constexpr int kMaxIdleCycles = 10;
    // Messages waiting for the worker beyond this are dropped.
    static constexpr int kMaxOutbox = 1024;

    explicit RemoteLinkClient(RemoteLinkSettings settings = {});
    // Stops and joins a running worker, whatever its state.
    ~RemoteLinkClient();
    RemoteLinkClient(const RemoteLinkClient&) = delete;
    RemoteLinkClient& operator=(const RemoteLinkClient&) = delete;

    void StartWorker();
    // Stops a connected client's worker and waits for it; does nothing while discovering.
    void Stop();
    void RequestStop() { stopRequested_ = true; }
    bool IsStarted() const { return started_; }
    bool IsConnected() const { return connected_; }
    // Whether a worker is running now.
    bool IsWorking() const { return working_; }
    // Queues a message for the peer (any thread); dropped while not connected or no worker runs.
    void Send(std::unique_ptr<JsonMessage> message);
    // The bound port of the running worker's channel; -1 before it bound.
    int get_BoundPort() const { return boundPort_; }
    int get_CyclesRun() const { return cycles_; }

private:
    void WorkerLoop();
    void OnChannelMessage(const JSONObject& object, const NetworkEndpoint& sender);
    void JoinWorker();

    RemoteLinkSettings settings_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> working_{false};
    std::atomic<int> boundPort_{-1};
    std::atomic<int> cycles_{0};
    std::atomic<int> outboxCount_{0};
    std::thread worker_;
    LockFreeQueue<std::shared_ptr<JsonMessage>> outbox_;
    // The running worker's context, while one runs (read by the network thread).
    std::mutex contextMutex_;
    RemoteLinkContext* context_ = nullptr;
    RemoteLinkStateMachine stateMachine_;
};

}  // namespace game
