#pragma once
// The remote inspector: a developer's tool asks a running game over UDP for the device model,
// runs console lines, sets the time scale, lists and switches renderers and edits one material
// property. Requests arrive on the channel's receive thread, which only queues them; the
// component carries them out on the main thread once per frame.
//
// It is off unless its settings turn it on, and then binds the loopback address unless they
// name another. Every request must carry the shared token (see UdpJsonChannel): the one the
// settings give, else the environment's TANDEM_INSPECTOR_TOKEN, else one made at the start
// from the system's secure random source and written to a file only the user can read, whose
// path is logged once (the token never is). Console lines from it run with the rights of a
// typed line and exec only the console's own scripts; the values it sets are kept in range.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/tools/diagnostics/UdpJsonChannel.h"

namespace game {

struct RemoteRequest {
    NetworkEndpoint sender;
    std::string text;  // the request's compact JSON text
};

class RemoteInspector : public MonoBehaviour {
    ENGINE_COMPONENT(RemoteInspector, MonoBehaviour)
public:
    static constexpr int kDefaultPort = 36000;
    // Member keys.
    static constexpr const char* kCommandKey = "command";
    static constexpr const char* kValueKey = "value";
    static constexpr const char* kReplyKey = "reply";
    static constexpr const char* kCountKey = "count";
    static constexpr const char* kEntriesKey = "entries";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kIdKey = "id";
    static constexpr const char* kLayerKey = "layer";
    static constexpr const char* kEnabledKey = "enabled";
    static constexpr const char* kMaterialKey = "material";
    static constexpr const char* kShaderKey = "shader";
    static constexpr const char* kRendererIndexKey = "renderer_index";
    static constexpr const char* kMaterialIndexKey = "material_index";
    static constexpr const char* kPropertyValueKey = "property_value";
    // Requests.
    static constexpr const char* kDeviceModelRequest = "device_model";
    static constexpr const char* kConsoleLineRequest = "console_line";
    static constexpr const char* kTimeScaleRequest = "time_scale";
    static constexpr const char* kRendererListRequest = "list_renderers";
    static constexpr const char* kRendererSetRequest = "set_renderer";
    static constexpr const char* kMaterialListRequest = "list_materials";
    static constexpr const char* kMaterialSetRequest = "set_material";
    static constexpr const char* kDeviceModelReply = "device";
    // The one material property the inspector reads and writes.
    static constexpr const char* kInspectedProperty = "_EmissionLM";
    static constexpr const char* kRendererIndexError = "RemoteInspector: the renderer index is not a number";
    static constexpr const char* kMaterialIndexError = "RemoteInspector: the material index is not a number";
    // Bounds of what a request may set.
    static constexpr float kMaxTimeScale = 10.0f;
    static constexpr int kLayerCount = 32;
    static constexpr float kMaxPropertyMagnitude = 1.0e6f;
    // Requests waiting for the next frame beyond this are dropped.
    static constexpr std::size_t kMaxPendingRequests = 256;

    // What turns the inspector on and whom it listens to. Class-wide: the program fills it
    // from its options before the first scene starts; a token made at the start is kept here,
    // so that an inspector started again in the same run keeps it.
    struct Settings {
        bool enabled = false;
        ChannelAccess access;
    };
    static Settings& settings();

    RemoteInspector() = default;
    void Reflect(Reflector& r) override;

    // -1 while it has no channel (off, or no free port).
    int get_BoundPort() const { return channel_ ? channel_->get_BoundPort() : -1; }
    // Requests queued and not carried out yet.
    std::size_t get_PendingCount() const;
    // Datagrams dropped for want of the right token.
    std::size_t get_RefusedCount() const { return channel_ ? channel_->get_RefusedCount() : 0; }

    int port = kDefaultPort;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The settings' token, else the environment's, else a made one; false (logged) when there
    // is none to be had.
    static bool EnsureToken(Settings& s);
    void OnChannelMessage(const JSONObject& object, const NetworkEndpoint& sender);
    void Carry(const RemoteRequest& request);
    void SendReply(JSONObject& reply, const NetworkEndpoint& to);
    void ListRenderers(const JSONObject& request, const NetworkEndpoint& sender);
    void SetRenderer(const JSONObject& request);
    void ListMaterials(const NetworkEndpoint& sender);
    void SetMaterial(const JSONObject& request);

    std::unique_ptr<UdpJsonChannel> channel_;
    std::vector<RemoteRequest> pendingRequests_;

    // One lock for every instance's queue.
    static std::mutex& queueLock();
};

}  // namespace game
