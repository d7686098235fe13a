/*
 * Keeps a list of requests whose transfers run elsewhere, times them out, and holds the online
 * flag. Enqueue hooks each request's Completed event to OnRequestCompleted, so success, failure,
 * cancelling or a time-out takes it off the list, and the last two also start a connection check.
 * Such a check can end in SetOnline(false), which fails the requests still tracked. Listeners run
 * inside these calls, so the loops that trigger them walk a copy of the list.
 */
#include "game/ui/services/WebRequestService.h"

#include <algorithm>
#include <chrono>

#include "engine/io/Application.h"
#include "engine/io/Http.h"
#include "engine/math/Format.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
float Now() { return Time::unscaledTime(); }

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The current local time in 100-nanosecond ticks since the year 1, made strictly rising so
// that two probes never share an address.
long long LocalTicks() {
    using namespace std::chrono;
    static long long last = 0;
    const auto now = system_clock::now();
    long long offsetSeconds = 0;
    {
        const std::time_t t = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        offsetSeconds = local.tm_gmtoff;
    }
    constexpr long long kTicksToUnixEpoch = 621355968000000000LL;
    // Nanoseconds divided by 100 give ticks; a zone one hour ahead adds 3600 * 10,000,000 =
    // 36,000,000,000 of them.
    const long long ticks =
        kTicksToUnixEpoch + duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100 + offsetSeconds * 10000000LL;
    // Covers two calls within one tick and a clock set back: with last at 500 and ticks at 480,
    // the result is 501.
    last = std::max(ticks, last + 1);
    return last;
}
}  // namespace

const char* WebRequestStatusName(WebRequestStatus status) {
    switch (status) {
        case WebRequestStatus::Pending: return "Pending";
        case WebRequestStatus::Succeeded: return "Succeeded";
        case WebRequestStatus::TimedOut: return "TimedOut";
        case WebRequestStatus::Failed: return "Failed";
    }
    return "Unknown";
}

// ---- WebRequest ----------------------------------------------------------------------------

WebRequest::WebRequest(std::string url_, float timeout_) : url(std::move(url_)), timeout(timeout_) {
    startTime = Now();
    // A timeout of zero or less yields kNoDeadline, so the request does not expire by itself.
    deadline = DeadlineFrom(startTime);
}

float WebRequest::get_Elapsed() const { return Now() - startTime; }

void WebRequest::ReportProgress(float value) {
    // A transfer that keeps reporting 0.4 gains no time. With a 30 s timeout, a rise at second 20
    // moves the deadline to second 50.
    if (value <= progress) return;
    deadline = DeadlineFrom(Now());
    progress = value;
}

bool WebRequest::CheckTimeout(float now) {
    if (!(now > deadline)) return false;
    // Set before Complete so that listeners can tell a real time-out from Cancel, which ends in
    // the same status.
    hasTimedOut = true;
    Complete(WebRequestStatus::TimedOut);
    return true;
}

void WebRequest::Complete(WebRequestStatus newStatus) {
    if (newStatus == status) return;
    // Stored before Completed is raised, because OnRequestCompleted reads the status back to
    // decide what to do. The request must be owned by a shared_ptr, as Enqueue makes it, for
    // shared_from_this to work.
    status = newStatus;
    // Listeners may drop every other hold on the request.
    const std::shared_ptr<WebRequest> self = shared_from_this();
    Completed(self);
}

std::string WebRequest::ToString() const {
    return "WebRequest " + url + " [" + WebRequestStatusName(status) + "] after " + FormatFloat(get_Elapsed(), "F2") +
           " s";
}

std::string WebRequestCounts::ToString() const {
    return "Web requests: pending " + std::to_string(Pending) + ", succeeded " + std::to_string(Succeeded) +
           ", timed out " + std::to_string(TimedOut) + ", total " + std::to_string(Total()) + ".";
}

// ---- WebRequestQueue -----------------------------------------------------------------------

void WebRequestQueue::ResetSettings() {
    // Only the class-wide settings go back; a live queue keeps its requests, online flag and next
    // probe time.
    ProbeTimeout = 20.0f;
    ProbeUrls = {};
    UsePostForm = false;
    ProbeInterval = 1.0f;
    DefaultTimeout = 30.0f;
}

WebRequestQueue::~WebRequestQueue() { *alive_ = false; }

void WebRequestQueue::Awake() { Object::DontDestroyOnLoad(gameObject()); }

void WebRequestQueue::Start() { Object::DontDestroyOnLoad(gameObject()); }

WebRequestHandler::Handler WebRequestQueue::CompletionHandler() {
    // Requests may outlive the queue (their owners hold them): the handler checks it still lives.
    std::weak_ptr<bool> alive = alive_;
    WebRequestQueue* queue = this;
    return WebRequestHandler::Handler([alive, queue](const std::shared_ptr<WebRequest>& request) {
        const std::shared_ptr<bool> flag = alive.lock();
        if (flag && *flag) queue->OnRequestCompleted(request);
    });
}

std::shared_ptr<WebRequest> WebRequestQueue::Enqueue(const std::string& url, float timeout) {
    auto request = std::make_shared<WebRequest>(url, timeout);
    requests.push_back(request);
    // Update does nothing before earliestDeadline, so a request that expires sooner than the
    // others must lower it here.
    earliestDeadline = std::min(earliestDeadline, request->get_Deadline());
    // Hooked up before the announcement, so a request that a listener finishes at once is still
    // removed.
    request->Completed += CompletionHandler();
    RequestChanged(request);
    // A new request while the flag is false prompts a fresh check. Without a network, IsReachable
    // has already failed the tracked requests, so the one returned may be Failed.
    if (IsReachable() && !isOnline) CheckConnection({});
    return request;
}

bool WebRequestQueue::IsReachable() {
    if (Application::internetReachability() != NetworkReachability::NotReachable) return true;
    SetOnline(false);
    return false;
}

bool WebRequestQueue::IsTracked(const std::shared_ptr<WebRequest>& request) const {
    return std::find(requests.begin(), requests.end(), request) != requests.end();
}

void WebRequestQueue::Remove(const std::shared_ptr<WebRequest>& request) {
    // Walking backwards keeps the indexes still to visit valid after an erase.
    for (size_t i = requests.size(); i-- > 0;)
        if (requests[i] == request) requests.erase(requests.begin() + std::ptrdiff_t(i));
}

void WebRequestQueue::OnRequestCompleted(const std::shared_ptr<WebRequest>& request) {
    // Announced before removal, so listeners still find the request in PendingRequests and
    // GetCounts.
    RequestChanged(request);
    switch (request->get_Status()) {
        case WebRequestStatus::Succeeded:
        case WebRequestStatus::Failed: Remove(request); break;
        case WebRequestStatus::TimedOut:
            Remove(request);
            CheckConnection({});
            break;
        case WebRequestStatus::Pending: break;
    }
}

void WebRequestQueue::Update() {
    const float now = Now();
    // The stored value may be too early, since progress moves a request's deadline but not this
    // one. If 30 became 50, the walk just after 30 times nothing out and stores 50.
    if (!(now > earliestDeadline)) return;
    if (requests.empty()) {
        earliestDeadline = WebRequest::kNoDeadline;
        return;
    }
    // Listeners run inside the walk and may finish or register requests: walk a copy, and
    // skip what is no longer tracked.
    const std::vector<std::shared_ptr<WebRequest>> snapshot = requests;
    for (size_t i = snapshot.size(); i-- > 0;) {
        const std::shared_ptr<WebRequest>& request = snapshot[i];
        if (!IsTracked(request)) continue;
        request->CheckTimeout(now);
    }
    // Over what is tracked now, so that requests registered during the walk keep their deadline.
    float earliest = WebRequest::kNoDeadline;
    for (const std::shared_ptr<WebRequest>& request : requests) earliest = std::min(earliest, request->get_Deadline());
    earliestDeadline = earliest;
}

void WebRequestQueue::SetOnline(bool value) {
    isOnline = value;
    const Ref<WebRequestQueue> self(this);
    ReachabilityChanged();
    // A listener may have destroyed the queue or changed the flag again, so both are tested after
    // the call.
    if (!self || isOnline) return;
    const std::vector<std::shared_ptr<WebRequest>> snapshot = requests;
    for (size_t i = snapshot.size(); i-- > 0;)
        if (IsTracked(snapshot[i])) snapshot[i]->Fail();
}

void WebRequestQueue::CheckConnection(ConnectionCallback callback) {
    if (!IsReachable()) {
        if (callback) callback(false);
        return;
    }
    if (ProbeUrls.empty()) {
        // No probe address set: nothing is asked of any server, and the device's network is the
        // answer.
        SetOnline(true);
        if (callback) callback(isOnline);
        return;
    }
    const float now = Now();
    // Only checks without a callback are held back; a caller waiting for an answer gets its own
    // probe. With a 1 s interval and a probe begun at 10.0, a plain check at 10.5 sends nothing.
    if (!callback && !(now > nextProbeTime)) {
        // Probed a moment ago: re-announce what that probe found.
        SetOnline(isOnline);
        return;
    }
    nextProbeTime = now + ProbeInterval;
    StartCoroutine(ProbeConnection(std::move(callback), ProbeTimeout));
}

std::string WebRequestQueue::DecorateProbeUrl(std::string url) {
    // An address ending in .com gains "/?nocache=" and the ticks; one ending in "?x=1" gains
    // "&nocache=" instead.
    if (EndsWith(url, ".com") || EndsWith(url, ".net")) url += "/";
    if (url.find('?') == std::string::npos) url += "?";
    if (!EndsWith(url, "?")) url += "&";
    url += "nocache=" + std::to_string(LocalTicks());
    return url;
}

Coroutine WebRequestQueue::ProbeConnection(ConnectionCallback callback, float timeout) {
    bool result = false;
    // Copied because the setting can change while the coroutine waits across frames.
    const std::vector<std::string> urls = ProbeUrls;
    for (const std::string& address : urls) {
        // Each address gets the full timeout, so three silent ones at 20 s can take about a
        // minute.
        const float limit = Now() + timeout;
        HttpRequestData request;
        request.timeoutSeconds = timeout;
        // Only the answer's arrival counts: a longer body is refused, never buffered whole.
        request.maxBytes = kProbeMaxBytes;
        if (UsePostForm) {
            WWWForm form;
            form.AddField("nocache", std::to_string(LocalTicks()));
            request.method = "POST";
            request.url = address;
            request.body = form.data();
            request.headers = form.headers();
        } else {
            request.url = DecorateProbeUrl(address);
        }
        const auto www = std::make_unique<WWW>(std::move(request));
        while (!www->isDone() && Now() < limit) co_await WaitForEndOfFrame();
        if (www->isDone() && www->error().empty()) {
            result = true;
            break;
        }
    }
    SetOnline(result);
    // Passes the flag rather than the result, since listeners in SetOnline may have changed it.
    if (callback) callback(isOnline);
}

WebRequestCounts WebRequestQueue::GetCounts() const {
    WebRequestCounts counts;
    for (const std::shared_ptr<WebRequest>& request : requests) {
        switch (request->get_Status()) {
            case WebRequestStatus::Pending: ++counts.Pending; break;
            case WebRequestStatus::Succeeded: ++counts.Succeeded; break;
            case WebRequestStatus::TimedOut: ++counts.TimedOut; break;
            // Left out of the counts, so Total can be smaller than the list.
            case WebRequestStatus::Failed: break;
        }
    }
    return counts;
}

// ---- WebRequestService ---------------------------------------------------------------------

Ref<WebRequestQueue> WebRequestService::get_Queue() {
    if (!queue_) {
        Ref<GameObject> go = GameObject::Create(kQueueObjectName);
        Ref<WebRequestQueue> queue = go->AddComponent<WebRequestQueue>();
        Object::DontDestroyOnLoad(go);
        queue_ = queue;
    }
    return queue_;
}

}  // namespace game
