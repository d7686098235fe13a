#pragma once
// The books on the game's HTTP transfers and the online flag. A caller starts its own download,
// registers a WebRequest for it (WebRequestService::Request(url, timeout)), reports progress and
// finally marks it succeeded, failed or cancelled. The queue times requests out on unscaled time
// (so it runs on while the game is paused), drops finished ones, tells listeners about changes
// and keeps the online flag, refreshed by probing the addresses set in `ProbeUrls` (none by
// default): the only transfer it makes.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Coroutine.h"
#include "game/core/Prelude.h"

namespace game {

enum class WebRequestStatus : int { Pending = 0, Succeeded = 1, TimedOut = 2, Failed = 3 };

const char* WebRequestStatusName(WebRequestStatus status);

class WebRequest;
using WebRequestHandler = Delegate<void(const std::shared_ptr<WebRequest>&)>;

// What owners do with a request.
class IWebRequest {
public:
    virtual ~IWebRequest() = default;
    virtual void AddCompletedListener(WebRequestHandler::Handler listener) = 0;
    virtual void RemoveCompletedListener(WebRequestHandler::Handler listener) = 0;
    virtual const std::string& get_Url() const = 0;
    virtual WebRequestStatus get_Status() const = 0;
    virtual float get_StartTime() const = 0;
    virtual void ReportProgress(float value) = 0;
    virtual void Succeed() = 0;
    virtual void Fail() = 0;
    // Ends the request as TimedOut, without the time-out flag.
    virtual void Cancel() = 0;
};

class WebRequest : public IWebRequest, public std::enable_shared_from_this<WebRequest> {
public:
    static constexpr float kNoDeadline = std::numeric_limits<float>::max();

    WebRequest(std::string url, float timeout);

    void AddCompletedListener(WebRequestHandler::Handler listener) override { Completed += listener; }
    void RemoveCompletedListener(WebRequestHandler::Handler listener) override { Completed -= listener; }
    const std::string& get_Url() const override { return url; }
    void set_Url(std::string u) { url = std::move(u); }
    WebRequestStatus get_Status() const override { return status; }
    void set_Status(WebRequestStatus s) { status = s; }
    float get_StartTime() const override { return startTime; }
    void set_StartTime(float t) { startTime = t; }
    float get_Deadline() const { return deadline; }
    void set_Deadline(float d) { deadline = d; }
    bool get_HasTimedOut() const { return hasTimedOut; }
    void set_HasTimedOut(bool t) { hasTimedOut = t; }
    float get_Timeout() const { return timeout; }
    void set_Timeout(float t) { timeout = t; }
    float get_Progress() const { return progress; }
    void set_Progress(float p) { progress = p; }
    float get_Elapsed() const;

    // Only a rising value moves the deadline: the time-out measures time without progress.
    void ReportProgress(float value) override;
    void Succeed() override { Complete(WebRequestStatus::Succeeded); }
    void Fail() override { Complete(WebRequestStatus::Failed); }
    void Cancel() override { Complete(WebRequestStatus::TimedOut); }
    // Times the request out when `now` is past its deadline; true when it did.
    bool CheckTimeout(float now);
    // Stores a new status and raises Completed; the same status again does nothing.
    void Complete(WebRequestStatus newStatus);
    std::string ToString() const;

    WebRequestHandler Completed;

private:
    float DeadlineFrom(float now) const { return timeout > 0.0f ? now + timeout : kNoDeadline; }

    std::string url;
    WebRequestStatus status = WebRequestStatus::Pending;
    float startTime = 0.0f;
    float deadline = kNoDeadline;
    bool hasTimedOut = false;
    float timeout = 0.0f;
    float progress = 0.0f;
};

struct WebRequestCounts {
    int32_t Pending = 0;
    int32_t TimedOut = 0;
    int32_t Succeeded = 0;
    int32_t Total() const { return Pending + TimedOut + Succeeded; }
    std::string ToString() const;
};

using ConnectionCallback = std::function<void(bool)>;

class IWebRequestQueue {
public:
    virtual ~IWebRequestQueue() = default;
    virtual void AddRequestListener(WebRequestHandler::Handler listener) = 0;
    virtual void RemoveRequestListener(WebRequestHandler::Handler listener) = 0;
    virtual void AddListener(Delegate<void()>::Handler listener) = 0;
    virtual void RemoveListener(Delegate<void()>::Handler listener) = 0;
    virtual std::vector<std::shared_ptr<WebRequest>> PendingRequests() const = 0;
    virtual std::shared_ptr<WebRequest> Request(const std::string& url) = 0;
    virtual std::shared_ptr<WebRequest> Enqueue(const std::string& url, float timeout) = 0;
    virtual void CheckConnection(ConnectionCallback callback) = 0;
    virtual bool IsOnline() const = 0;
    virtual WebRequestCounts GetCounts() const = 0;
};

class WebRequestQueue : public MonoBehaviour, public IWebRequestQueue {
    ENGINE_COMPONENT(WebRequestQueue, MonoBehaviour)
public:
    // Class-wide settings.
    static inline float ProbeTimeout = 20.0f;
    // The addresses the probe asks, in turn; none by default: then no request is made and the
    // flag follows the device's network alone.
    static inline std::vector<std::string> ProbeUrls = {};
    // The most of a probe's answer taken (a larger one fails that address).
    static constexpr uint64_t kProbeMaxBytes = 64 * 1024;
    static inline bool UsePostForm = false;
    static inline float ProbeInterval = 1.0f;
    static inline float DefaultTimeout = 30.0f;
    // The settings as the program starts (tests change them).
    static void ResetSettings();

    ~WebRequestQueue() override;

    void AddRequestListener(WebRequestHandler::Handler listener) override { RequestChanged += listener; }
    void RemoveRequestListener(WebRequestHandler::Handler listener) override { RequestChanged -= listener; }
    void AddListener(Delegate<void()>::Handler listener) override { ReachabilityChanged += listener; }
    void RemoveListener(Delegate<void()>::Handler listener) override { ReachabilityChanged -= listener; }
    std::vector<std::shared_ptr<WebRequest>> PendingRequests() const override { return requests; }
    std::shared_ptr<WebRequest> Request(const std::string& url) override { return Enqueue(url, DefaultTimeout); }
    std::shared_ptr<WebRequest> Enqueue(const std::string& url, float timeout) override;
    void CheckConnection(ConnectionCallback callback) override;
    bool IsOnline() const override { return isOnline; }
    WebRequestCounts GetCounts() const override;

    void SetOnline(bool value);
    // The device has some network; when it has none the flag goes false (failing the requests).
    bool IsReachable();
    // The probe address as requested: decorated so that no cache can answer it.
    static std::string DecorateProbeUrl(std::string url);
    float get_EarliestDeadline() const { return earliestDeadline; }

    Delegate<void(const std::shared_ptr<WebRequest>&)> RequestChanged;
    Delegate<void()> ReachabilityChanged;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnRequestCompleted(const std::shared_ptr<WebRequest>& request);
    void Remove(const std::shared_ptr<WebRequest>& request);
    bool IsTracked(const std::shared_ptr<WebRequest>& request) const;
    Coroutine ProbeConnection(ConnectionCallback callback, float timeout);
    // A handler the requests hold; it does nothing once the queue is gone.
    WebRequestHandler::Handler CompletionHandler();

    float earliestDeadline = WebRequest::kNoDeadline;
    bool isOnline = true;
    std::vector<std::shared_ptr<WebRequest>> requests;
    float nextProbeTime = 0.0f;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The static front of the queue: creates the one queue on first use.
class WebRequestService {
public:
    static void AddRequestListener(WebRequestHandler::Handler listener) { get_Queue()->AddRequestListener(listener); }
    static void RemoveRequestListener(WebRequestHandler::Handler listener) { get_Queue()->RemoveRequestListener(listener); }
    static void AddListener(Delegate<void()>::Handler listener) { get_Queue()->AddListener(listener); }
    static void RemoveListener(Delegate<void()>::Handler listener) { get_Queue()->RemoveListener(listener); }
    static std::vector<std::shared_ptr<WebRequest>> GetPendingRequests() { return get_Queue()->PendingRequests(); }
    static std::shared_ptr<WebRequest> Request(const std::string& url) { return get_Queue()->Request(url); }
    static std::shared_ptr<WebRequest> Request(const std::string& url, float timeout) {
        return get_Queue()->Enqueue(url, timeout);
    }
    static void CheckConnection(ConnectionCallback callback = {}) { get_Queue()->CheckConnection(std::move(callback)); }
    static bool get_IsOnline() { return get_Queue()->IsOnline(); }
    static WebRequestCounts GetCounts() { return get_Queue()->GetCounts(); }
    static Ref<WebRequestQueue> get_Queue();

    static constexpr const char* kQueueObjectName = "WebRequestQueue";

private:
    static inline Ref<WebRequestQueue> queue_;
};

}  // namespace game
