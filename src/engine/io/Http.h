#pragma once
// HTTP for the game, after Unity's WWW and .NET's HttpWebRequest.
//
// A transfer never blocks the frame: it runs on the HTTP worker (libcurl's multi interface on
// one thread) and the main thread polls its state (`isDone`, `progress`, `error`) or awaits it
// from a coroutine (`co_await *www` resumes once it is done). The backend is replaceable:
// ScriptedHttpBackend answers from canned responses by URL, so tests run without a network.
//
// Safety: a download to a file names a folder and a file name; the name may not leave the folder
// (no "..", no rooted name). A response larger than the caller's byte limit is refused with an
// error. The file is written to a new file beside the target ("<target>.tmp.XXXXXX", made
// exclusively with an unpredictable name, mode 0600), renamed once the transfer succeeded and
// removed when it failed. Only http, https and file (the caller's own addresses) are spoken; a
// redirect goes only to http or https, and from https only to https;
// a status of 300 and up that ends a transfer (after the redirects) is an error.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/io/Encoding.h"
#include "engine/object/Coroutine.h"
#include "engine/object/Exception.h"

namespace engine {

// A network fault of the synchronous .NET-style calls (EndGetResponse).
class WebException : public Exception {
public:
    explicit WebException(const std::string& message, int status = 0) : Exception(message), status_(status) {}
    const char* TypeName() const noexcept override { return "WebException"; }
    // The HTTP status when the server answered with an error, 0 for a transport failure.
    int Status() const { return status_; }

private:
    int status_;
};

// Unity's thread priority of a download; kept for callers, the worker treats all alike.
enum class ThreadPriority : int { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// Header names are kept as given; lookups in responses ignore case.
using HttpHeaders = std::map<std::string, std::string>;

// What a caller asks of one transfer.
struct HttpRequestData {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    Bytes body;
    float timeoutSeconds = 30.0f;  // whole transfer; <= 0: none
    uint64_t maxBytes = 0;         // refuse larger responses; 0: no limit
    std::string saveFolder;        // when set, the body goes to saveFolder/saveFileName
    std::string saveFileName;
};

// One transfer's shared state: the backend fills it (from any thread), the caller reads it.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpRequestData request) : request_(std::move(request)) {}

    const HttpRequestData& request() const { return request_; }

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    void Cancel() { cancelled_.store(true, std::memory_order_release); }
    uint64_t bytesReceived() const { return received_.load(std::memory_order_acquire); }
    // Content length announced by the server; 0 while unknown.
    uint64_t expectedBytes() const { return expected_.load(std::memory_order_acquire); }
    float progress() const;
    // Blocks until done (for the synchronous .NET-style calls; never from the frame).
    void Wait() const;

    // Meaningful once done.
    int statusCode() const;
    std::string statusLine() const;
    std::string error() const;
    Bytes body() const;
    HttpHeaders headers() const;
    // Path of the written file (empty when not saving, or when the transfer failed).
    std::string savedPath() const;

    // Called once when done, on the thread that completed the transfer (the HTTP worker, or the
    // caller's when it completes at once); engine use. Post to MainThread for anything more.
    void OnDone(std::function<void()> fn);

    // Backend side.
    void SetExpected(uint64_t n) { expected_.store(n, std::memory_order_release); }
    void AddReceived(uint64_t n) { received_.fetch_add(n, std::memory_order_acq_rel); }
    void SetStatus(int code, const std::string& line);
    void AddHeader(const std::string& name, const std::string& value);
    void AppendBody(const uint8_t* data, size_t n);
    // Ends the transfer; an empty error is success. Later calls are ignored.
    void Complete(const std::string& error, const std::string& savedPath = {});

private:
    HttpRequestData request_;
    std::atomic<bool> done_{false}, cancelled_{false};
    std::atomic<uint64_t> received_{0}, expected_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable doneCv_;
    int status_ = 0;
    std::string statusLine_, error_, savedPath_;
    Bytes body_;
    HttpHeaders headers_;
    std::function<void()> onDone_;
};

// Runs transfers. Start returns at once; the transfer completes later (or at once).
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    virtual void Start(std::shared_ptr<HttpTransfer> transfer) = 0;
};

// libcurl on one worker thread, started on first use, joined at exit.
class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    void Start(std::shared_ptr<HttpTransfer> transfer) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Canned answers by URL for tests. A URL without an answer fails as an unreachable host.
class ScriptedHttpBackend : public HttpBackend {
public:
    struct Response {
        int status = 200;
        std::string body;
        HttpHeaders headers;
        std::string error;   // a transport failure ("Couldn't connect to server"); overrides status
        bool hold = false;   // stays pending until Release(url)

        static Response Ok(std::string body, HttpHeaders headers = {}) { return {200, std::move(body), std::move(headers), {}, false}; }
        static Response Status(int status, std::string body = {}) { return {status, std::move(body), {}, {}, false}; }
        static Response Failure(std::string error) { return {0, {}, {}, std::move(error), false}; }
        static Response Held(std::string body) { return {200, std::move(body), {}, {}, true}; }
    };
    struct Seen {
        std::string method, url;
        HttpHeaders headers;
        Bytes body;
        std::string bodyText() const { return std::string(body.begin(), body.end()); }
    };

    ~ScriptedHttpBackend() override;
    void Respond(const std::string& url, Response response);
    // Completes the held transfers of the URL with its response.
    void Release(const std::string& url);
    std::vector<Seen> Requests() const;
    void Start(std::shared_ptr<HttpTransfer> transfer) override;

private:
    void Finish(HttpTransfer& t, const Response& r);
    mutable std::mutex mutex_;
    std::map<std::string, Response> responses_;
    std::vector<Seen> seen_;
    std::vector<std::shared_ptr<HttpTransfer>> held_;
};

class Http {
public:
    // The backend new transfers go to (default: a CurlHttpBackend).
    static std::shared_ptr<HttpBackend> backend();
    static void SetBackend(std::shared_ptr<HttpBackend> backend);
    // Back to the curl backend.
    static void ResetForTests();
    static std::shared_ptr<HttpTransfer> Start(HttpRequestData request);

    // Resolves saveFolder/saveFileName, refusing names that leave the folder. Empty on refusal.
    static std::string SafeJoin(const std::string& folder, const std::string& fileName);
    // "404 Not Found" style reason phrases for error texts.
    static std::string ReasonPhrase(int status);
    // The protocols a redirect of a request to `url` may go to: the web only, and only https
    // from an https address (a secure request stays secure).
    static const char* RedirectProtocols(const std::string& url);
};

// A form for POST, after Unity's WWWForm: fields in order, URL-encoded.
class WWWForm {
public:
    void AddField(const std::string& name, const std::string& value);
    void AddField(const std::string& name, int value);
    Bytes data() const;
    HttpHeaders headers() const;  // Content-Type

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Unity's WWW: starts its transfer when constructed. Not copyable; hold it by pointer.
// Dispose (or destruction) cancels a running transfer.
class WWW {
public:
    explicit WWW(const std::string& url);
    WWW(const std::string& url, const WWWForm& form);
    WWW(const std::string& url, Bytes postData);
    WWW(const std::string& url, Bytes postData, const HttpHeaders& headers);
    // Engine extension: the full request (time-out, byte limit, download to a file).
    explicit WWW(HttpRequestData request);
    ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const;
    // 0..1 of the download; 1 once done.
    float progress() const;
    // Blocks until done (for the synchronous .NET-style calls; never from the frame).
    void Wait() const;
    float uploadProgress() const { return isDone() ? 1.0f : 0.0f; }
    // Bytes of the body so far (wider than Unity's int: a download may pass 2 GB).
    uint64_t bytesDownloaded() const;
    // Empty while running and on success; otherwise the failure ("404 Not Found", curl's text).
    std::string error() const;
    std::string text() const;
    Bytes bytes() const;
    // Upper-cased names, as Unity gives them; "STATUS" holds the status line
    // ("HTTP/1.1 200 OK"). Empty while running or when no server answered.
    std::map<std::string, std::string> responseHeaders() const;
    // Engine extension: the status code (0 while running or without an answer).
    int responseCode() const;
    // Engine extension: the file written by a download to a file.
    std::string savedPath() const;

    ThreadPriority threadPriority() const { return priority_; }
    void set_threadPriority(ThreadPriority p) { priority_ = p; }

    void Dispose();

    // `co_await *www` waits until the transfer is done.
    operator YieldInstruction() const;

    // URL-encoding of a text, as form fields use it: space as '+', unreserved characters
    // (letters, digits, "-_.~") as is, every other byte as %XX.
    static std::string EscapeURL(const std::string& text);
    static std::string UnEscapeURL(const std::string& text);

private:
    std::string url_;
    std::shared_ptr<HttpTransfer> transfer_;
    ThreadPriority priority_ = ThreadPriority::Normal;
};

// .NET's asynchronous-call result, as BeginGetResponse returns it.
class IAsyncResult {
public:
    virtual ~IAsyncResult() = default;
    virtual bool IsCompleted() const = 0;
};

class HttpWebResponse {
public:
    explicit HttpWebResponse(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
    int StatusCode() const { return transfer_->statusCode(); }
    std::string StatusDescription() const;
    // Case-insensitive; empty when absent.
    std::string GetResponseHeader(const std::string& name) const;
    HttpHeaders Headers() const { return transfer_->headers(); }
    // -1 when the server sent no Content-Length.
    long long ContentLength() const;
    Bytes GetResponseBytes() const { return transfer_->body(); }
    void Close() {}
    void Dispose() {}

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

// .NET's HttpWebRequest, for requests whose completion a callback reports (a HEAD for a file's
// size). The transfer runs on the HTTP worker; the callback runs on the main thread, in the
// PreUpdate phase of a frame after completion (never inside BeginGetResponse, also when the
// answer is at once), so it may touch objects. IsCompleted() is true by then and EndGetResponse
// does not block. A player reset drops a callback that has not run; polling IsCompleted()
// still works then.
class HttpWebRequest : public std::enable_shared_from_this<HttpWebRequest> {
public:
    using AsyncCallback = std::function<void(std::shared_ptr<IAsyncResult>)>;

    static std::shared_ptr<HttpWebRequest> Create(const std::string& url);

    const std::string& RequestUri() const { return data_.url; }
    const std::string& Method() const { return data_.method; }
    void set_Method(const std::string& method) { data_.method = method; }
    // Milliseconds, as in .NET (default 100 000).
    int Timeout() const { return int(data_.timeoutSeconds * 1000.0f); }
    void set_Timeout(int milliseconds) { data_.timeoutSeconds = float(milliseconds) / 1000.0f; }
    void SetHeader(const std::string& name, const std::string& value) { data_.headers[name] = value; }

    // Throws InvalidOperationException when already started.
    std::shared_ptr<IAsyncResult> BeginGetResponse(AsyncCallback callback);
    // Waits for completion when needed. Throws WebException on a transport failure or an
    // error status (>= 400), as .NET does.
    std::unique_ptr<HttpWebResponse> EndGetResponse(const std::shared_ptr<IAsyncResult>& result);
    void Abort();

private:
    explicit HttpWebRequest(const std::string& url);
    HttpRequestData data_;
    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace engine
