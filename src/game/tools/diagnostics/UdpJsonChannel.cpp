#include "game/tools/diagnostics/UdpJsonChannel.h"

#include <exception>

#include "game/core/DebugLog.h"

namespace game {

namespace {
bool IsLoopback(const IPAddress& address) { return (address.value() >> 24) == 127u; }

// Compares every byte whatever the first difference, so the time taken tells nothing.
bool SameToken(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

UdpJsonChannel::~UdpJsonChannel() {
    if (client_) client_->Close();
}

void UdpJsonChannel::Start(int port, const JsonObjectCallback& callback) {
    if (!Bind(port)) return;
    std::lock_guard lock(callbacksMutex_);
    messageCallbacks_ += callback;
}

bool UdpJsonChannel::Bind(int port) {
    // No address reuse: a socket bound beside this one would get the datagrams meant for it.
    client_ = std::make_unique<UdpClient>();
    for (int i = 0; i < kPortCount; ++i) {
        try {
            client_->Bind(IPEndPoint(access_.bindAddress, port + i));
            client_->set_EnableBroadcast(true);
            const IPEndPoint local = client_->LocalEndPoint();
            boundPort_ = local.Port;
            boundAddress_ = local.Address;
            bindError_.clear();
            ReceiveNext();
            return true;
        } catch (const std::exception& e) {
            // Taken: the next port.
            bindError_ = e.what();
        }
    }
    return false;
}

void UdpJsonChannel::ReceiveNext() {
    try {
        client_->BeginReceive([this](const Bytes& data, const IPEndPoint& sender) { OnReceive(data, sender); },
                              kReceiveBufferSize);
    } catch (const std::exception& e) {
        DebugLog::Log(std::string("UdpJsonChannel: receive: ") + e.what());
    }
}

bool UdpJsonChannel::HasProtocolStatus(const JSONObject& object) {
    const JSONObject* status = object.GetField(kStatusKey);
    return status != nullptr && status->IsNumber() && status->AsInt() == kStatus;
}

bool UdpJsonChannel::IsTrusted(const JSONObject& object, const IPEndPoint& sender) const {
    if (access_.token.empty()) return IsLoopback(sender.Address);
    const JSONObject* token = object.GetField(kTokenKey);
    return token != nullptr && token->IsString() && SameToken(token->str, access_.token);
}

std::string UdpJsonChannel::ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if ((c & 0xC0) != 0x80) {
            out.push_back('?');  // one mark per character, not per byte
        }
    }
    return out;
}

void UdpJsonChannel::OnReceive(const Bytes& data, const IPEndPoint& sender) {
    try {
        std::string text(data.begin(), data.end());
        for (char& c : text)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        JsonObjectCallback callbacks;
        {
            std::lock_guard lock(callbacksMutex_);
            callbacks = messageCallbacks_;
        }
        if (callbacks) {
            const std::unique_ptr<JSONObject> object = JSONObject::Parse(text);
            if (object && object->IsObject() && HasProtocolStatus(*object)) {
                if (IsTrusted(*object, sender)) callbacks(*object, NetworkEndpoint(sender));
                else refused_.fetch_add(1);
            }
        }
    } catch (const std::exception& e) {
        // One bad datagram (or a handler's fault) costs that datagram, not the channel.
        DebugLog::Log(std::string("UdpJsonChannel: datagram dropped: ") + e.what());
    } catch (...) {
        DebugLog::Log("UdpJsonChannel: datagram dropped");
    }
    ReceiveNext();
}

void UdpJsonChannel::Send(const std::string& text, const NetworkEndpoint& endpoint) {
    if (!client_) return;
    try {
        const std::string ascii = ToAscii(text);
        client_->Send(reinterpret_cast<const uint8_t*>(ascii.data()), ascii.size(), endpoint);
    } catch (const std::exception& e) {
        DebugLog::Log(std::string("UdpJsonChannel: send: ") + e.what());
    }
}

void UdpJsonChannel::SendJson(JSONObject& object, const NetworkEndpoint& endpoint) {
    if (!access_.token.empty()) object.AddField(kTokenKey, access_.token);
    Send(object.Print(), endpoint);
}

}  // namespace game
