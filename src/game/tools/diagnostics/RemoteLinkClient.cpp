/*
 * Runs a worker thread that finds a peer over UDP and then sends it queued messages. Once per
 * cycle the worker checks for quit and reset requests, updates the state machine, empties the
 * outbox and pauses. The channel hands incoming messages to the current state, which records the
 * peer or sets a request flag in the shared context, and the worker acts on these at its next
 * pass. The client's contextMutex_ guards both the context pointer and the state machine, and is
 * taken before the context's own lock.
 */
#include "game/tools/diagnostics/RemoteLinkClient.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace game {

namespace {

std::string UserName() {
    const char* user = std::getenv("USER");
    return user != nullptr ? std::string(user) : std::string();
}

std::string HostName() {
    char name[256] = {};
    // One byte less than the zeroed buffer is offered, so a name cut to fit still ends in a
    // terminator.
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    return std::string(name);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match everywhere and never finish, hence the
// early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Sends a message's text with the channel's token member (while one is set).
void SendText(UdpJsonChannel& channel, const std::string& text, const NetworkEndpoint& to) {
    // The channel sends objects, not text, so the text is parsed back first; text that does not
    // give an object is dropped silently.
    const std::unique_ptr<JSONObject> object = JSONObject::Parse(text);
    if (!object || !object->IsObject()) return;
    channel.SendJson(*object, to);
}

}  // namespace

// ---- messages ----

std::atomic<bool>& JsonMessage::shareIdentity() {
    static std::atomic<bool> share{false};
    return share;
}

// The switch is read once, at construction: changing it later leaves existing messages as they
// are.
JsonMessage::JsonMessage() {
    if (shareIdentity()) {
        userName = UserName();
        machineName = HostName();
    }
}

// Adds the members common to all messages and prints the whole object, so a derived ToText must
// add its own members before calling this.
std::string JsonMessage::WriteJson(JSONObject& object) {
    object.AddField(UdpJsonChannel::kStatusKey, status);
    object.AddField(kKindKey, kind);
    object.AddField(kUserKey, userName);
    object.AddField(kMachineKey, machineName);
    object.AddField(kReservedKey, reserved);
    return object.Print();
}

void JsonMessage::Parse(const std::string& text) {
    const std::unique_ptr<JSONObject> object = JSONObject::Parse(text);
    ReadJson(*object);
}

// Overwrites every common field: a missing status reads as 0, not as the constructor's default.
void JsonMessage::ReadJson(const JSONObject& object) {
    status = object.GetInt(UdpJsonChannel::kStatusKey, 0);
    kind = object.GetString(kKindKey);
    userName = object.GetString(kUserKey);
    machineName = object.GetString(kMachineKey);
    reserved = object.GetInt(kReservedKey, 0);
}

std::string ProbeMessage::ToText() {
    JSONObject object(JSONObject::OBJECT);
    return WriteJson(object);
}

std::string AnnounceMessage::ToText() {
    JSONObject object(JSONObject::OBJECT);
    return WriteJson(object);
}

std::string SignalMessageA::ToText() {
    JSONObject object(JSONObject::OBJECT);
    return WriteJson(object);
}

std::string SignalMessageB::ToText() {
    JSONObject object(JSONObject::OBJECT);
    return WriteJson(object);
}

// The class sets no kind of its own; whatever the caller put in the field is sent.
std::string TextNumberMessage::ToText() {
    JSONObject object(JSONObject::OBJECT);
    object.AddField(kTextKey, text);
    object.AddField(kNumberKey, number);
    return WriteJson(object);
}

void TextNumberMessage::ReadJson(const JSONObject& object) {
    JsonMessage::ReadJson(object);
    text = object.GetString(kTextKey);
    number = object.GetInt(kNumberKey, 0);
}

// Escapes the member itself, not a copy: afterwards texts[1] holds the backslash and n in place of
// each line break. A second call finds no break left and yields the same text.
std::string FourTextMessage::ToText() {
    ReplaceAll(texts[1], kEscaped, kEscape);
    JSONObject object(JSONObject::OBJECT);
    for (int i = 0; i < 4; ++i) object.AddField(kKeys[i], texts[i]);
    return WriteJson(object);
}

void FourTextMessage::ReadJson(const JSONObject& object) {
    JsonMessage::ReadJson(object);
    for (int i = 0; i < 4; ++i) texts[i] = object.GetString(kKeys[i]);
    ReplaceAll(texts[1], kEscape, kEscaped);
}

std::string FourNumberMessage::ToText() {
    JSONObject object(JSONObject::OBJECT);
    for (int i = 0; i < 4; ++i) object.AddField(kKeys[i], numbers[i]);
    return WriteJson(object);
}

void FourNumberMessage::ReadJson(const JSONObject& object) {
    JsonMessage::ReadJson(object);
    for (int i = 0; i < 4; ++i) numbers[i] = object.GetInt(kKeys[i], 0);
}

// ---- context and states ----

bool RemoteLinkContext::TryGetPeer(NetworkEndpoint& peer) const {
    std::lock_guard lock(mutex_);
    if (!hasPeer_) return false;
    peer = peer_;
    return true;
}

bool RemoteLinkContext::HasPeer() const {
    std::lock_guard lock(mutex_);
    return hasPeer_;
}

void RemoteLinkContext::set_Peer(const NetworkEndpoint& peer) {
    std::lock_guard lock(mutex_);
    peer_ = peer;
    hasPeer_ = true;
}

bool RemoteLinkContext::IsPeer(const NetworkEndpoint& sender) const {
    std::lock_guard lock(mutex_);
    return hasPeer_ && peer_ == sender;
}

// The peer is looked for before probing, so no probe goes out once one is known. With the default
// port and five ports, a tick probes 36000 to 36004.
RemoteLinkState DiscoveringState::Tick(RemoteLinkContext& context) {
    UdpJsonChannel* channel = context.get_Channel();
    if (channel == nullptr) return RemoteLinkState::Discovering;
    if (context.HasPeer()) return RemoteLinkState::Connected;
    ProbeMessage probe;
    const std::string text = probe.ToText();
    for (int i = 0; i < UdpJsonChannel::kPortCount; ++i)
        SendText(*channel, text, NetworkEndpoint(settings_.probeAddress, settings_.probePort + i));
    return RemoteLinkState::Discovering;
}

// Testing for a peer and setting it lock separately; the client's contextMutex_, held around this
// call, keeps two announcements from both passing the test.
void DiscoveringState::OnMessage(const JSONObject& message, const NetworkEndpoint& sender, RemoteLinkContext& context) {
    // A kind that is missing or not a text reads as empty: no announcement, no fault.
    if (message.GetString(JsonMessage::kKindKey) != AnnounceMessage::kKind) return;
    // The first announcer is the paired peer; later ones change nothing.
    if (!context.HasPeer()) context.set_Peer(sender);
}

RemoteLinkState ConnectedState::Tick(RemoteLinkContext&) { return RemoteLinkState::Connected; }

void ConnectedState::OnMessage(const JSONObject& message, const NetworkEndpoint& sender, RemoteLinkContext& context) {
    // Only the paired peer may end or reset the link.
    if (!context.IsPeer(sender)) return;
    const std::string kind = message.GetString(JsonMessage::kKindKey);
    // Only flags are set here; the worker reads them at the top of its next pass, up to a full
    // cycle pause later.
    if (kind == JsonMessage::kQuitKind) context.RequestQuit();
    else if (kind == JsonMessage::kResetKind) context.RequestReset();
}

// The tick's answer becomes a request only when it differs from the current state.
// CurrentLinkState casts without a check, so every state added must derive from LinkState.
void RemoteLinkStateMachine::Update(RemoteLinkContext& context) {
    EnumStateMachine<RemoteLinkState>::Update();
    LinkState* state = CurrentLinkState();
    if (state == nullptr) return;
    const RemoteLinkState next = state->Tick(context);
    if (next != get_Current()) RequestState(next);
}

// ---- client ----

RemoteLinkClient::RemoteLinkClient(RemoteLinkSettings settings) : settings_(std::move(settings)) {
    // The state keeps a reference, so it must get the member settings_, which outlives the state
    // machine, and not the constructor's parameter.
    stateMachine_.AddState(RemoteLinkState::Discovering, std::make_unique<DiscoveringState>(settings_));
    stateMachine_.AddState(RemoteLinkState::Connected, std::make_unique<ConnectedState>());
    stateMachine_.RequestState(RemoteLinkState::Discovering);
}

// Stop would return at once while discovering, so the flag is set and the thread joined directly.
// The worker uses the members until it ends.
RemoteLinkClient::~RemoteLinkClient() {
    stopRequested_ = true;
    JoinWorker();
    std::shared_ptr<JsonMessage> dropped;
    while (outbox_.TryDequeue(dropped)) {
    }
}

void RemoteLinkClient::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

void RemoteLinkClient::StartWorker() {
    if (connected_) Stop();
    // Never two workers: one still discovering is stopped at the end of its cycle first.
    if (worker_.joinable()) {
        // A worker that ended by itself is joinable too, and assigning to a joinable std::thread
        // terminates the program.
        stopRequested_ = true;
        JoinWorker();
    }
    stopRequested_ = false;
    connected_ = false;
    {
        std::lock_guard lock(contextMutex_);
        stateMachine_.RequestState(RemoteLinkState::Discovering);
    }
    // Set before the thread exists, so that IsWorking and Stop cannot take a worker that has not
    // begun for a finished one.
    working_ = true;
    cycles_ = 0;
    worker_ = std::thread([this] { WorkerLoop(); });
    started_ = true;
}

// Also serves after a peer's quit, when the loop has ended but connected_ is still set: the wait
// is then over at once and the join collects the thread.
void RemoteLinkClient::Stop() {
    if (!connected_) return;
    stopRequested_ = true;
    while (working_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    JoinWorker();
    connected_ = false;
    started_ = false;
    stopRequested_ = false;
}

void RemoteLinkClient::Send(std::unique_ptr<JsonMessage> message) {
    if (!message || !connected_ || !working_) return;
    // The slot is counted before the message is queued, so the worker's decrement cannot run ahead
    // of it. fetch_add gives the old count: at 1023 the message is taken, at 1024 the slot is
    // given back and the message dropped.
    if (outboxCount_.fetch_add(1) >= kMaxOutbox) {
        outboxCount_.fetch_sub(1);
        return;
    }
    outbox_.Enqueue(std::shared_ptr<JsonMessage>(std::move(message)));
}

void RemoteLinkClient::OnChannelMessage(const JSONObject& object, const NetworkEndpoint& sender) {
    // Holding the lock for the whole call keeps the worker from retiring its context while a state
    // uses it. Messages before the context is set or after it is cleared are ignored.
    std::lock_guard lock(contextMutex_);
    if (context_ == nullptr) return;
    if (LinkState* state = stateMachine_.CurrentLinkState()) state->OnMessage(object, sender, *context_);
}

void RemoteLinkClient::WorkerLoop() {
    pthread_setname_np(pthread_self(), kThreadName);
    UdpJsonChannel channel(settings_.access);
    channel.Start(settings_.clientPort, JsonObjectCallback::Bind(this, &RemoteLinkClient::OnChannelMessage));
    boundPort_ = channel.get_BoundPort();
    RemoteLinkContext context(&channel);
    {
        std::lock_guard lock(contextMutex_);
        context_ = &context;
    }
    while (!stopRequested_) {
        if (context.get_QuitRequested()) break;
        if (context.TakeResetRequest()) {
            context.idleCycles = 0;
            std::lock_guard lock(contextMutex_);
            stateMachine_.RequestState(RemoteLinkState::Discovering);
        }
        if (!connected_) {
            // The old count is compared with 9, so ten passes without a peer go on and the
            // eleventh ends the worker, after about ten seconds at the default cycle.
            if (context.HasPeer()) connected_ = true;
            else if (context.idleCycles++ > kMaxIdleCycles - 1) break;
        }
        {
            std::lock_guard lock(contextMutex_);
            stateMachine_.Update(context);
        }
        NetworkEndpoint peer;
        // One copy of the address serves the whole drain, so all messages of a cycle go to the
        // same peer.
        const bool havePeer = context.TryGetPeer(peer);
        std::shared_ptr<JsonMessage> message;
        while (outbox_.TryDequeue(message)) {
            // Every message taken out frees its slot, even one discarded because no peer is known.
            outboxCount_.fetch_sub(1);
            if (connected_ && havePeer && message) SendText(channel, message->ToText(), peer);
        }
        ++cycles_;
        // The cycle's pause, cut short by a stop request.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.cycleMilliseconds);
        // Sleeping in short slices lets a stop be noticed quickly: a 1000 ms cycle sleeps 5 ms at
        // a time, a 3 ms cycle 3 ms.
        while (!stopRequested_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5, std::max(1, settings_.cycleMilliseconds))));
    }
    {
        // The pointer is cleared before the context and then the channel are destroyed, so a late
        // message finds null and not a dead object.
        std::lock_guard lock(contextMutex_);
        context_ = nullptr;
    }
    working_ = false;
}

}  // namespace game
