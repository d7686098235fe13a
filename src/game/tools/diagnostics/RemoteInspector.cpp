/*
 * Lets a remote tool look at and change the running game through JSON messages sent over UDP.
 * Start obtains the token and opens the channel, whose receive thread only puts requests as text
 * into a queue. Update takes the whole queue and carries the requests out one by one on the game's
 * thread, where scene objects may be touched, and replies go back to the sender's address. The
 * queue is the meeting point of the two threads, so pendingRequests_ may be used only under
 * queueLock.
 */
#include "game/tools/diagnostics/RemoteInspector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/io/Device.h"
#include "engine/math/Geometry.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/DebugLog.h"
#include "game/tools/diagnostics/InspectorToken.h"

namespace game {

namespace {

// Text of nothing but white space gives an empty string, as both ends meet. The casts matter
// because isspace is undefined for negative character values.
std::string Trim(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

// A decimal integer with optional surrounding white space and sign.
bool TryParseInt(const std::string& text, int& out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Refuses text without digits, text with something after the number such as "12x", and values
    // outside 32 bits such as 2147483648. The output is left untouched in these cases.
    if (end == t.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// The lenient number form of a tool's text: white space, a leading or trailing sign,
// parentheses for a negative value, a currency sign, group separators, a decimal point and an
// exponent.
bool TryParseLenientFloat(const std::string& text, float& out) {
    std::string t = Trim(text);
    bool negative = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        // Parentheses and a trailing minus each turn the sign: "(1,250)" gives -1250, while "(5-)"
        // turns it twice and gives 5.
        negative = true;
        t = Trim(t.substr(1, t.size() - 2));
    }
    if (!t.empty() && (t.back() == '-' || t.back() == '+')) {
        if (t.back() == '-') negative = !negative;
        t.pop_back();
        t = Trim(t);
    }
    std::string digits;
    // Separators and currency signs are dropped wherever they stand, so "$1,250.5" reads as 1250.5
    // and "1,5" as 15.
    for (char c : t)
        if (c != ',' && c != '$') digits.push_back(c);
    digits = Trim(digits);
    if (digits.empty()) return false;
    char* end = nullptr;
    // strtof also accepts words such as "inf" and "nan", so a caller that needs a finite number
    // has to test for it, as the time-scale request does.
    const float v = std::strtof(digits.c_str(), &end);
    if (end == digits.c_str() || *end != '\0') return false;
    out = negative ? -v : v;
    return true;
}

bool ParseBool(const std::string& text) {
    std::string t = Trim(text);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the word "true", in whatever case, counts as true; "1" and "yes" are false.
    return t == "true";
}

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            // Empty parts are left out, so "true;;3" yields two parts and not three. A caller that
            // counts parts thereby refuses a request with a gap.
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The main camera's view planes; false without a main camera.
bool MainCameraPlanes(std::array<Plane, 6>& planes) {
    const Ref<Camera> camera = Camera::main();
    if (!camera.IsSet() || !camera) return false;
    // The combined matrix leads from world space to the view, so the planes come out in world
    // space, where the renderers' bounds are tested against them.
    planes = GeometryUtility::CalculateFrustumPlanes(camera->projectionMatrix() * camera->worldToCameraMatrix());
    return true;
}

// The inspector's own request failure: the request is dropped, the others go on.
struct RequestRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// One object for the whole program, made at the first call. A token stored here outlives the
// component, so a later inspector uses the same one again.
RemoteInspector::Settings& RemoteInspector::settings() {
    static Settings s;
    return s;
}

// One lock shared by all inspectors, so a second instance would wait on the same mutex.
std::mutex& RemoteInspector::queueLock() {
    static std::mutex lock;
    return lock;
}

void RemoteInspector::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("port", port);
}

std::size_t RemoteInspector::get_PendingCount() const {
    std::lock_guard lock(queueLock());
    return pendingRequests_.size();
}

// Looks for a token in three places: the settings, the environment, and last a newly made one.
// True means the settings hold a token; after a false return they hold none, and a later Start
// tries again from the beginning.
bool RemoteInspector::EnsureToken(Settings& s) {
    if (!s.access.token.empty()) return true;
    s.access.token = InspectorToken::FromEnvironment();
    if (!s.access.token.empty()) {
        // The minimum itself is enough: 32 characters pass and 31 do not.
        if (s.access.token.size() >= InspectorToken::kMinimumLength) return true;
        // A short bearer value is guessed by trying; the length is named, the value never.
        Debug::LogError(std::string("Remote inspector: the token in ") + InspectorToken::kEnvironmentVariable +
                        " is shorter than " + std::to_string(InspectorToken::kMinimumLength) +
                        " characters; not started");
        // Must be cleared, or the next call would find it in the settings and accept it at the
        // first line without looking at its length.
        s.access.token.clear();
        return false;
    }
    const std::string token = InspectorToken::Generate();
    if (token.empty()) {
        Debug::LogError("Remote inspector: no secure random source for its token; not started");
        return false;
    }
    const std::string path = PlatformPaths::GetInspectorTokenPath();
    std::string error;
    // The file is written before the settings take the token, so the channel does not start with a
    // token that no tool could read.
    if (!InspectorToken::WriteFile(path, token, error)) {
        Debug::LogError("Remote inspector: cannot write its token file " + path + " (" + error + "); not started");
        return false;
    }
    s.access.token = token;
    Debug::Log("Remote inspector: the token its requests must carry is in " + path);
    return true;
}

void RemoteInspector::Start() {
    Settings& s = settings();
    if (!s.enabled) return;
    // Has to come before the channel is made, because the channel is constructed from the access
    // settings that hold the token.
    if (!EnsureToken(s)) return;
    channel_ = std::make_unique<UdpJsonChannel>(s.access);
    channel_->Start(port, JsonObjectCallback::Bind(this, &RemoteInspector::OnChannelMessage));
    // Both ends are included, hence the minus one: a start port of 5000 and a count of 10 would
    // read 5000-5009.
    const std::string range = std::to_string(port) + "-" + std::to_string(port + UdpJsonChannel::kPortCount - 1);
    // A negative bound port means that none of the range could be opened. The component stays
    // alive, but no requests will arrive.
    if (channel_->get_BoundPort() < 0)
        Debug::LogError("Remote inspector: no free port in " + range + " (" + channel_->get_BindError() + ")");
    else
        Debug::Log("Remote inspector: listening on " + channel_->get_BoundAddress().ToString() + ":" +
                   std::to_string(channel_->get_BoundPort()) +
                   ((channel_->get_BoundAddress().value() >> 24) == 127
                        ? std::string()
                        : std::string("; its token is a bearer value sent in clear with every datagram, so anyone on "
                                      "the network who sees one datagram can replay it")));
}

void RemoteInspector::OnDestroy() {
    // Stops the receive thread before the queue it appends to goes away.
    channel_.reset();
}

void RemoteInspector::OnChannelMessage(const JSONObject& object, const NetworkEndpoint& sender) {
    // The message is turned back into text, so the queue holds nothing that belongs to the
    // channel's object. Printing happens before the lock is taken, which keeps the time under it
    // short.
    RemoteRequest request{sender, object.Print()};
    std::lock_guard lock(queueLock());
    // When the queue is full the new request is dropped without a reply and the waiting ones are
    // kept. The next Update empties the queue and makes room again.
    if (pendingRequests_.size() >= kMaxPendingRequests) return;
    pendingRequests_.push_back(std::move(request));
}

void RemoteInspector::Update() {
    std::vector<RemoteRequest> requests;
    {
        // Only the hand-over runs under the lock: the receive thread never waits for a frame's
        // sends and scene queries.
        std::lock_guard lock(queueLock());
        if (pendingRequests_.empty()) return;
        // The swap leaves an empty queue for the receive thread and hands over all requests in the
        // order they arrived.
        requests.swap(pendingRequests_);
    }
    // The handle turns false once this component is destroyed, and the loop below has to stop then
    // instead of using its members.
    const Ref<RemoteInspector> self(this);
    for (const RemoteRequest& request : requests) {
        // Each request has its own try block, so an exception ends that request alone and the next
        // one still runs.
        try {
            Carry(request);
        } catch (const std::exception& e) {
            DebugLog::Log(std::string("RemoteInspector: request dropped: ") + e.what());
        }
        // A console line or a renderer switch may have destroyed this component.
        if (!self) return;
    }
}

void RemoteInspector::SendReply(JSONObject& reply, const NetworkEndpoint& to) {
    // The status goes into the caller's own object, which is why the reply is not const. It is
    // added here so that every reply carries it.
    reply.AddField(UdpJsonChannel::kStatusKey, UdpJsonChannel::kStatus);
    // OnDestroy empties channel_; a reply that comes after that is dropped.
    if (channel_) channel_->SendJson(reply, to);
}

void RemoteInspector::Carry(const RemoteRequest& request) {
    const std::unique_ptr<JSONObject> json = JSONObject::Parse(request.text);
    const std::string command = json->GetString(kCommandKey);
    // A request without a command is ignored, and so is one whose command matches no branch below;
    // neither gets a reply.
    if (command.empty()) return;
    if (command == kDeviceModelRequest) {
        JSONObject reply(JSONObject::OBJECT);
        reply.AddField(kReplyKey, kDeviceModelReply);
        reply.AddField(kValueKey, SystemInfo::deviceModel());
        SendReply(reply, request.sender);
    } else if (command == kConsoleLineRequest) {
        // Queued as a typed line is, so the console's restricted mode refuses what it refuses
        // there; as a remote line it execs only the console's own scripts.
        if (DevConsole* console = GameRoot::Find<DevConsole>())
            console->ExecuteScriptLine(json->GetString(kValueKey), DevConsole::LineOrigin::Remote);
    } else if (command == kTimeScaleRequest) {
        float scale = 0.0f;
        // std::clamp would let a NaN through, hence the test for a finite value. A scale of -1
        // becomes 0, and text that is no number leaves the time scale as it is.
        if (TryParseLenientFloat(json->GetString(kValueKey), scale) && std::isfinite(scale))
            Time::set_timeScale(std::clamp(scale, 0.0f, kMaxTimeScale));
    } else if (command == kRendererListRequest) {
        ListRenderers(*json, request.sender);
    } else if (command == kRendererSetRequest) {
        SetRenderer(*json);
    } else if (command == kMaterialListRequest) {
        ListMaterials(request.sender);
    } else if (command == kMaterialSetRequest) {
        SetMaterial(*json);
    }
}

void RemoteInspector::ListRenderers(const JSONObject& request, const NetworkEndpoint& sender) {
    // The value has three parts: visible objects only, filter by layer, and the layer. For example
    // "true;false;0" lists what the main camera sees on all layers.
    const std::vector<std::string> parts = SplitNonEmpty(request.GetString(kValueKey), ';');
    if (parts.size() != 3) return;
    const bool visibleOnly = ParseBool(parts[0]);
    const bool layerFilter = ParseBool(parts[1]);
    int layer = 0;
    // A layer that cannot be read counts as 0, so with the filter on the list then shows layer 0.
    if (!TryParseInt(parts[2], layer)) layer = 0;
    std::array<Plane, 6> planes{};
    // Update catches this and logs it, and the sender gets no reply. Without the visibility test
    // no camera is needed.
    if (visibleOnly && !MainCameraPlanes(planes)) throw RequestRefused("no main camera for the visibility test");

    const std::vector<Ref<GameObject>> objects = Object::FindObjectsOfType<GameObject>();
    JSONObject reply(JSONObject::OBJECT);
    reply.AddField(kReplyKey, kRendererListRequest);
    // This counts all the game objects found, before the filters; the entries can be fewer, since
    // objects without a renderer are left out as well.
    reply.AddField(kCountKey, std::to_string(objects.size()));
    auto entries = JSONObject::CreateNull();
    for (const Ref<GameObject>& go : objects) {
        if (!go) continue;
        const Ref<Renderer> renderer = go->GetComponent<Renderer>();
        if (!renderer.IsSet()) continue;
        if (visibleOnly && !GeometryUtility::TestPlanesAABB(planes, renderer->bounds())) continue;
        if (layerFilter && go->layer() != layer) continue;
        JSONObject* entry = entries->Add(JSONObject::CreateObject());
        entry->AddField(kNameKey, go->name());
        // The id is sent as text, and SetRenderer expects it back in the same form to find the
        // object.
        entry->AddField(kIdKey, std::to_string(go->GetInstanceID()));
        entry->AddField(kLayerKey, std::to_string(go->layer()));
        entry->AddField(kEnabledKey, renderer->enabled());
    }
    // The entries move into the reply here, so nothing may be added to them afterwards.
    reply.AddField(kEntriesKey, std::move(entries));
    SendReply(reply, sender);
}

void RemoteInspector::SetRenderer(const JSONObject& request) {
    const std::vector<Ref<GameObject>> objects = Object::FindObjectsOfType<GameObject>();
    int id = 0;
    if (!TryParseInt(request.GetString(kIdKey), id)) id = 0;
    int layer = 0;
    // A layer outside the engine's range is not applied, as a text that is no number is not.
    const bool setLayer = TryParseInt(request.GetString(kLayerKey), layer) && layer >= 0 && layer < kLayerCount;
    // A request without this field counts as false and switches the renderer off, so a tool that
    // only wants to change the layer has to send the current state along.
    const bool enabled = request.GetBool(kEnabledKey, false);
    // Zero stands for an id that is missing or unreadable, and such a request changes nothing.
    if (id == 0) return;
    for (const Ref<GameObject>& go : objects) {
        if (!go || go->GetInstanceID() != id) continue;
        // The layer belongs to the game object, so it is set even when the object has no renderer
        // to switch.
        if (setLayer) go->set_layer(layer);
        const Ref<Renderer> renderer = go->GetComponent<Renderer>();
        if (renderer.IsSet() && renderer) renderer->set_enabled(enabled);
    }
}

void RemoteInspector::ListMaterials(const NetworkEndpoint& sender) {
    std::array<Plane, 6> planes{};
    // This list has no switch for visibility: it holds only what the main camera sees, so a camera
    // is required.
    if (!MainCameraPlanes(planes)) throw RequestRefused("no main camera for the visibility test");
    const std::vector<Ref<Renderer>> renderers = Object::FindObjectsOfType<Renderer>();
    JSONObject reply(JSONObject::OBJECT);
    reply.AddField(kReplyKey, kMaterialListRequest);
    auto entries = JSONObject::CreateNull();
    // The index counts all renderers, also those skipped below, because SetMaterial uses it as a
    // position in the result of the same search. It holds only while the set of renderers and
    // their order stay the same, so both methods have to search alike.
    for (std::size_t r = 0; r < renderers.size(); ++r) {
        const Ref<Renderer>& renderer = renderers[r];
        if (!renderer || !GeometryUtility::TestPlanesAABB(planes, renderer->bounds())) continue;
        const std::vector<Ref<Material>> materials = renderer->materials();
        for (std::size_t m = 0; m < materials.size(); ++m) {
            const Ref<Material>& material = materials[m];
            // Materials without the inspected property are left out, but they still count in the
            // material index.
            if (!material.IsSet() || !material || !material->HasProperty(kInspectedProperty)) continue;
            JSONObject* entry = entries->Add(JSONObject::CreateObject());
            entry->AddField(kNameKey, renderer->gameObject()->name());
            entry->AddField(kIdKey, std::to_string(renderer->gameObject()->GetInstanceID()));
            entry->AddField(kMaterialKey, material->name());
            // Without a shader the entry simply lacks this field, so a reader of the reply must
            // not rely on it.
            if (const Ref<Shader> shader = material->shader(); shader.IsSet() && shader)
                entry->AddField(kShaderKey, shader->name());
            entry->AddField(kRendererIndexKey, static_cast<int>(r));
            entry->AddField(kMaterialIndexKey, static_cast<int>(m));
            entry->AddField(kPropertyValueKey, material->GetFloat(kInspectedProperty));
        }
    }
    reply.AddField(kEntriesKey, std::move(entries));
    SendReply(reply, sender);
}

void RemoteInspector::SetMaterial(const JSONObject& request) {
    int rendererIndex = 0;
    // The default "x" is no number, so a missing index ends in the error below instead of being
    // taken for renderer 0. The material index is read the same way.
    if (!TryParseInt(request.GetString(kRendererIndexKey, "x"), rendererIndex)) {
        Debug::LogError(kRendererIndexError);
        return;
    }
    int materialIndex = 0;
    if (!TryParseInt(request.GetString(kMaterialIndexKey, "x"), materialIndex)) {
        Debug::LogError(kMaterialIndexError);
        return;
    }
    const float value = request.GetFloat(kPropertyValueKey, 0.0f);
    // A NaN would pass the comparison of magnitudes, since comparisons with it are false, so the
    // finite test is needed as well. A missing value counts as 0.
    if (!std::isfinite(value) || std::fabs(value) > kMaxPropertyMagnitude)
        throw RequestRefused("property value out of range");
    const std::vector<Ref<Renderer>> renderers = Object::FindObjectsOfType<Renderer>();
    // The sign is tested before the cast, because -1 as an unsigned size would become a huge
    // number. The checks come before the write, so a refused request leaves the materials
    // unchanged.
    if (rendererIndex < 0 || static_cast<std::size_t>(rendererIndex) >= renderers.size())
        throw RequestRefused("no renderer " + std::to_string(rendererIndex));
    const std::vector<Ref<Material>> materials = renderers[static_cast<std::size_t>(rendererIndex)]->materials();
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= materials.size())
        throw RequestRefused("no material " + std::to_string(materialIndex));
    const Ref<Material>& material = materials[static_cast<std::size_t>(materialIndex)];
    if (material.IsSet() && material) material->SetFloat(kInspectedProperty, value);
}

}  // namespace game
