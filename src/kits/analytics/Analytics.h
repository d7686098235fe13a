#pragma once
// The analytics client: Google Analytics Measurement Protocol hits, form-encoded and POSTed
// over the engine's HTTP.
//
// A hit is built field by field (BeginHit, Add..., SendHit) and queued; Update() sends the queue
// in the background, at most one request at a time and up to maxBatch hits per request (the
// batch endpoint when there are several). A failed request is retried a few times after a
// pause, then dropped; nothing here blocks the frame or throws on a network failure.
//
// The tracking id, client id and endpoints are settings (AnalyticsSettings, or the Analytics
// component's fields); without a tracking id hits are dropped. No personal data is logged.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Http.h"
#include "engine/object/Component.h"

namespace kits::analytics {

// Hit types by number; SendHit writes the Measurement Protocol's name ("event" for 2).
enum class HitType : int { PageView = 0, ScreenView = 1, Event = 2, Transaction = 3, Item = 4, Social = 5, Exception = 6, Timing = 7 };

std::string HitTypeName(HitType type);

struct AnalyticsSettings {
    std::string trackingId;  // "UA-XXXX-Y"; empty: hits are dropped
    std::string clientId;    // anonymous; empty: a random one per client
    std::string endpoint = "https://www.google-analytics.com/collect";
    std::string batchEndpoint = "https://www.google-analytics.com/batch";
    std::string appName, appVersion;
    int maxBatch = 20;       // the protocol's batch limit
    int maxQueue = 500;      // older hits are dropped beyond this
    int maxAttempts = 3;     // per request
    float retryDelay = 5.0f; // unscaled seconds between attempts
    float timeout = 10.0f;
};

class AnalyticsClient {
public:
    explicit AnalyticsClient(AnalyticsSettings settings);
    ~AnalyticsClient();

    const AnalyticsSettings& settings() const { return settings_; }

    // Starts a new hit; an unsent one is discarded.
    void BeginHit(HitType type);
    void BeginHit(int type) { BeginHit(HitType(type)); }
    void AddEventCategory(const std::string& category);
    void AddEventAction(const std::string& action);
    void AddEventLabel(const std::string& label);
    void AddEventValue(int value);
    void AddCustomDimension(int index, const std::string& value);
    void AddCustomMetric(int index, int value);
    void AddScreenName(const std::string& name);
    // Any other protocol parameter.
    void AddParameter(const std::string& name, const std::string& value);
    // Queues the hit; false when there was none or no tracking id is set.
    bool SendHit();

    // The encoded payload of the hit being built ("v=1&tid=...").
    std::string CurrentPayload() const;
    size_t QueuedHits() const { return queue_.size(); }
    bool Sending() const { return inFlight_ != nullptr; }
    int HitsDelivered() const { return delivered_; }
    int HitsDropped() const { return dropped_; }

    // Sends and polls; called once per frame. `now` is unscaled time.
    void Update(float now);

private:
    void StartRequest();
    void Drop(size_t n);

    AnalyticsSettings settings_;
    std::vector<std::pair<std::string, std::string>> hit_;
    bool building_ = false;
    std::deque<std::string> queue_;
    std::unique_ptr<engine::WWW> inFlight_;
    size_t inFlightCount_ = 0;
    int attempts_ = 0;
    float nextAttempt_ = 0.0f;
    int delivered_ = 0, dropped_ = 0;
};

// The scene component that owns the class-wide client. Its fields are the settings.
class Analytics : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Analytics, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    // The client of the live component; null when none exists.
    static AnalyticsClient* client();
    // Replaces the client with one made from these settings (code-built components, whose
    // fields are set after Awake made the first client).
    void Configure(AnalyticsSettings settings);

    std::string trackingId;
    std::string clientId;
    std::string endpoint = AnalyticsSettings().endpoint;
    std::string batchEndpoint = AnalyticsSettings().batchEndpoint;
    std::string appName;
    std::string appVersion;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<AnalyticsClient> client_;
};

}  // namespace kits::analytics
