/*
 * Builds analytics hits as name and value pairs, encodes them into a queue and posts them in the
 * background. SendHit only appends text to the queue; Update settles the finished request and
 * starts the next. Hits in flight stay at the front of the queue, counted by inFlightCount_, until
 * a reply or the last failed attempt removes them. The Analytics component owns one client,
 * updates it and publishes it through a class-wide pointer.
 */
#include "kits/analytics/Analytics.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"

namespace kits::analytics {

using engine::WWW;

std::string HitTypeName(HitType type) {
    switch (type) {
        case HitType::PageView: return "pageview";
        case HitType::ScreenView: return "screenview";
        case HitType::Event: return "event";
        case HitType::Transaction: return "transaction";
        case HitType::Item: return "item";
        case HitType::Social: return "social";
        case HitType::Exception: return "exception";
        case HitType::Timing: return "timing";
    }
    return "event";
}

namespace {

// A random version-4 UUID: an anonymous id that says nothing about the player.
std::string RandomClientId() {
    std::random_device rd;
    std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
    uint64_t hi = gen(), lo = gen();
    // Puts 4 in the top digit of the third group and binary 10 in the top bits of the fourth, the
    // version and variant marks of a random UUID; the fourth group therefore starts with 8, 9, a
    // or b.
    hi = (hi & ~0xF000ull) | 0x4000ull;
    lo = (lo & ~(3ull << 62)) | (2ull << 62);
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                  unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace

AnalyticsClient::AnalyticsClient(AnalyticsSettings settings) : settings_(std::move(settings)) {
    if (settings_.clientId.empty()) settings_.clientId = RandomClientId();
    // With a batch size of 0, StartRequest would post empty bodies and the queue would not drain.
    settings_.maxBatch = std::clamp(settings_.maxBatch, 1, 20);
    settings_.maxQueue = std::max(settings_.maxQueue, 1);
    settings_.maxAttempts = std::max(settings_.maxAttempts, 1);
}

AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::BeginHit(HitType type) {
    hit_.clear();
    hit_.emplace_back("v", "1");
    hit_.emplace_back("tid", settings_.trackingId);
    hit_.emplace_back("cid", settings_.clientId);
    hit_.emplace_back("t", HitTypeName(type));
    if (!settings_.appName.empty()) hit_.emplace_back("an", settings_.appName);
    if (!settings_.appVersion.empty()) hit_.emplace_back("av", settings_.appVersion);
    building_ = true;
}

// Fields added before BeginHit or after SendHit are ignored.
void AnalyticsClient::AddParameter(const std::string& name, const std::string& value) {
    if (building_) hit_.emplace_back(name, value);
}

void AnalyticsClient::AddEventCategory(const std::string& category) { AddParameter("ec", category); }
void AnalyticsClient::AddEventAction(const std::string& action) { AddParameter("ea", action); }
void AnalyticsClient::AddEventLabel(const std::string& label) { AddParameter("el", label); }
void AnalyticsClient::AddEventValue(int value) { AddParameter("ev", std::to_string(value)); }
void AnalyticsClient::AddCustomDimension(int index, const std::string& value) {
    AddParameter("cd" + std::to_string(index), value);
}
void AnalyticsClient::AddCustomMetric(int index, int value) { AddParameter("cm" + std::to_string(index), std::to_string(value)); }
void AnalyticsClient::AddScreenName(const std::string& name) { AddParameter("cd", name); }

// Both parts are escaped, so an & or = inside a value can't split the pair. Only BeginHit clears
// hit_, so the last hit can still be read after SendHit.
std::string AnalyticsClient::CurrentPayload() const {
    std::string out;
    for (const auto& [name, value] : hit_) {
        if (!out.empty()) out += '&';
        out += WWW::EscapeURL(name) + "=" + WWW::EscapeURL(value);
    }
    return out;
}

bool AnalyticsClient::SendHit() {
    if (!building_) return false;
    building_ = false;
    if (settings_.trackingId.empty()) {
        ++dropped_;
        return false;
    }
    queue_.push_back(CurrentPayload());
    // Keep the newest hits; the in-flight ones at the front are settled by Update.
    while (queue_.size() > size_t(settings_.maxQueue) && queue_.size() > inFlightCount_) {
        // Index inFlightCount_ is the oldest waiting hit. With maxQueue 3, a and b in flight and c
        // waiting, adding d erases c and leaves a, b, d.
        queue_.erase(queue_.begin() + std::ptrdiff_t(inFlightCount_));
        ++dropped_;
    }
    return true;
}

void AnalyticsClient::Drop(size_t n) {
    n = std::min(n, queue_.size());
    queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(n));
}

// Joins up to maxBatch payloads, one per line, and leaves them queued: Update removes them once
// their outcome is known, so a retry needs no copy. The caller makes sure the queue isn't empty.
void AnalyticsClient::StartRequest() {
    size_t n = std::min(queue_.size(), size_t(settings_.maxBatch));
    std::string body;
    for (size_t i = 0; i < n; ++i) {
        if (i) body += '\n';
        body += queue_[i];
    }
    engine::HttpRequestData request;
    request.method = "POST";
    request.url = n > 1 ? settings_.batchEndpoint : settings_.endpoint;
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    request.body.assign(body.begin(), body.end());
    request.timeoutSeconds = settings_.timeout;
    inFlight_ = std::make_unique<WWW>(request);
    inFlightCount_ = n;
}

void AnalyticsClient::Update(float now) {
    if (inFlight_) {
        if (!inFlight_->isDone()) return;
        const int code = inFlight_->responseCode();
        const bool ok = inFlight_->error().empty() && code >= 200 && code < 300;
        if (ok) {
            delivered_ += int(inFlightCount_);
            Drop(inFlightCount_);
            attempts_ = 0;
        } else if (code >= 400 && code < 500) {
            // The collector refused the hits themselves; sending them again cannot help.
            dropped_ += int(inFlightCount_);
            Drop(inFlightCount_);
            attempts_ = 0;
        } else if (++attempts_ >= settings_.maxAttempts) {
            // With maxAttempts 3, two failures lead to a retry and the third gives the hits up, so
            // newer ones get their turn.
            dropped_ += int(inFlightCount_);
            Drop(inFlightCount_);
            attempts_ = 0;
        } else {
            nextAttempt_ = now + settings_.retryDelay;
        }
        inFlight_.reset();
        inFlightCount_ = 0;
    }
    // nextAttempt_ moves only when a retry is planned, so after a delivery or a drop the next
    // batch leaves in this same call.
    if (!queue_.empty() && now >= nextAttempt_) StartRequest();
}

// ---- Analytics -------------------------------------------------------------------------

namespace {
AnalyticsClient*& Current() {
    static AnalyticsClient* current = nullptr;
    return current;
}
}  // namespace

AnalyticsClient* Analytics::client() { return Current(); }

void Analytics::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("trackingId", trackingId);
    r.Field("clientId", clientId);
    r.Field("endpoint", endpoint);
    r.Field("batchEndpoint", batchEndpoint);
    r.Field("appName", appName);
    r.Field("appVersion", appVersion);
}

// Batch, queue, retry and timeout settings keep their defaults here; other values need Configure.
void Analytics::Awake() {
    AnalyticsSettings s;
    s.trackingId = trackingId;
    s.clientId = clientId;
    s.endpoint = endpoint;
    s.batchEndpoint = batchEndpoint;
    s.appName = appName;
    s.appVersion = appVersion;
    Configure(std::move(s));
}

void Analytics::Configure(AnalyticsSettings settings) {
    // client() must not be left pointing at the client the next line destroys. Hits still queued
    // in the old client go with it.
    if (Current() == client_.get()) Current() = nullptr;
    client_ = std::make_unique<AnalyticsClient>(std::move(settings));
    Current() = client_.get();
}

void Analytics::Update() {
    if (client_) client_->Update(engine::Time::unscaledTime());
}

void Analytics::OnDestroy() {
    // Another component may have published its own client since; that pointer is left alone.
    if (Current() == client_.get()) Current() = nullptr;
    client_.reset();
}

}  // namespace kits::analytics
