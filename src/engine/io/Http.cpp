/*
 * Runs HTTP requests and hands their results back through a shared HttpTransfer. Http::Start
 * checks a request and passes its transfer to the current backend: the curl one queues it for a
 * single worker thread, the scripted one answers from stored responses. A successful answer
 * arrives in the order status, headers, body, and Complete then publishes the result under the
 * transfer's mutex and runs the done callback. WWW polls such a transfer, while HttpWebRequest
 * wraps one in a begin/end pair whose callback is posted to the main thread.
 */
#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>

#include "engine/io/Files.h"
#include "engine/io/MainThread.h"

namespace engine {

namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative values, which a plain char
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The error text of a status, or empty for a success. Redirects are followed, so a 3xx that
// ends a transfer is one with nowhere to go (no Location, 304, ...): not the thing asked for.
std::string StatusError(int status) {
    // Codes below 300 pass, 0 included, so a transfer that ended without an HTTP status is not an
    // error by itself. 404 gives "404 Not Found".
    if (status < 300) return {};
    return std::to_string(status) + " " + Http::ReasonPhrase(status);
}

std::string TooLargeError(uint64_t limit) {
    return "Response larger than " + std::to_string(limit) + " bytes refused";
}

const char* const kAborted = "Request aborted";
const char* const kOutOfMemory = "Out of memory for the response";

}  // namespace

// ---- HttpTransfer ----------------------------------------------------------------------

float HttpTransfer::progress() const {
    // A finished transfer reads 1 even when it failed. With no announced size the value stays 0
    // until the end; 250 of 1000 bytes reads 0.25, and the cap covers a body longer than
    // announced.
    if (isDone()) return 1.0f;
    uint64_t expected = expectedBytes();
    if (expected == 0) return 0.0f;
    return std::min(1.0f, float(double(bytesReceived()) / double(expected)));
}

// Complete sets done_ under this same mutex, so its wake-up can't fall between the test and the
// sleep. Waiters are woken before the done callback runs, so a return from here does not mean that
// the callback has finished.
void HttpTransfer::Wait() const {
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return done_.load(std::memory_order_acquire); });
}

// This getter and those below return copies taken under the lock, because the worker may still be
// changing the fields.
int HttpTransfer::statusCode() const {
    std::lock_guard lock(mutex_);
    return status_;
}
std::string HttpTransfer::statusLine() const {
    std::lock_guard lock(mutex_);
    return statusLine_;
}
std::string HttpTransfer::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}
Bytes HttpTransfer::body() const {
    std::lock_guard lock(mutex_);
    return body_;
}
HttpHeaders HttpTransfer::headers() const {
    std::lock_guard lock(mutex_);
    return headers_;
}
std::string HttpTransfer::savedPath() const {
    std::lock_guard lock(mutex_);
    return savedPath_;
}

// The test of done_ and the storing of fn share one lock with Complete, so fn is either kept for
// Complete to run or run here on the caller's thread, and can't be missed. There is one slot: a
// second call before the end replaces the first callback.
void HttpTransfer::OnDone(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!done_.load(std::memory_order_acquire)) {
            onDone_ = std::move(fn);
            return;
        }
    }
    if (fn) fn();
}

void HttpTransfer::SetStatus(int code, const std::string& line) {
    std::lock_guard lock(mutex_);
    // A redirect's answer is replaced by the next one.
    status_ = code;
    statusLine_ = line;
    // Headers and body of the earlier answer go too: after a 302 followed by a 200, only what came
    // with the 200 is left.
    headers_.clear();
    body_.clear();
    // The counters start again, so progress and the size limit measure the latest answer alone.
    received_.store(0, std::memory_order_release);
    expected_.store(0, std::memory_order_release);
}

void HttpTransfer::AddHeader(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    auto it = headers_.find(name);
    if (it == headers_.end()) headers_[name] = value;
    else it->second += ", " + value;  // repeated headers combine, as HTTP allows
}

// Does not count the bytes; the caller adds them with AddReceived, which also serves downloads
// that go to a file and never come through here.
void HttpTransfer::AppendBody(const uint8_t* data, size_t n) {
    std::lock_guard lock(mutex_);
    body_.insert(body_.end(), data, data + n);
}

// The first call wins and later ones do nothing. The path is kept only without an error, so a
// non-empty savedPath means that the file is in place.
void HttpTransfer::Complete(const std::string& error, const std::string& savedPath) {
    std::function<void()> fn;
    {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_acquire)) return;
        error_ = error;
        savedPath_ = error.empty() ? savedPath : std::string();
        // Set after the error and the path, so a reader that sees done_ with an acquire load also
        // sees those.
        done_.store(true, std::memory_order_release);
        // Moved out so that it runs after the lock is released, when it may call the getters, and
        // so that whatever it captured is let go when this call returns.
        fn = std::move(onDone_);
        onDone_ = nullptr;
    }
    doneCv_.notify_all();
    if (fn) fn();
}

// ---- Http ------------------------------------------------------------------------------

namespace {
struct HttpGlobals {
    std::mutex mutex;
    std::shared_ptr<HttpBackend> backend;
};
HttpGlobals& Globals() {
    static HttpGlobals g;
    return g;
}
}  // namespace

// The curl backend, with its thread, is made on first use, so setting another backend beforehand
// avoids it. The returned share keeps a backend alive through the caller's use even if it is
// replaced meanwhile.
std::shared_ptr<HttpBackend> Http::backend() {
    auto& g = Globals();
    std::lock_guard lock(g.mutex);
    if (!g.backend) g.backend = std::make_shared<CurlHttpBackend>();
    return g.backend;
}

// A null backend makes the next backend() call create a fresh curl one.
void Http::SetBackend(std::shared_ptr<HttpBackend> backend) {
    auto& g = Globals();
    std::lock_guard lock(g.mutex);
    g.backend = std::move(backend);
}

void Http::ResetForTests() { SetBackend(nullptr); }

// Hands back a transfer even for a refused request, already completed with the error, so callers
// handle refusals and failed transfers in the same way.
std::shared_ptr<HttpTransfer> Http::Start(HttpRequestData request) {
    auto transfer = std::make_shared<HttpTransfer>(std::move(request));
    const auto& r = transfer->request();
    if (r.url.empty()) {
        transfer->Complete("Empty URL");
        return transfer;
    }
    // Either field alone triggers the check, and SafeJoin refuses an empty half, so a file name
    // without a folder ends here.
    if (!r.saveFolder.empty() || !r.saveFileName.empty()) {
        if (SafeJoin(r.saveFolder, r.saveFileName).empty()) {
            transfer->Complete("Refused download path outside its folder: " + r.saveFileName);
            return transfer;
        }
    }
    backend()->Start(transfer);
    return transfer;
}

// Joins the two, or returns an empty string for a refusal. "img\\a.png" is accepted as "img/a.png"
// under the folder; "../a", "/a", "a//b" and "C:a" are refused.
std::string Http::SafeJoin(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || fileName.empty()) return {};
    std::string name = fileName;
    // Comes before the checks, so that "..\\a" is split and recognized like "../a".
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.front() == '/' || name.find(':') != std::string::npos) return {};
    size_t start = 0;
    // The <= gives one more round after a trailing slash: for "a/" the second part starts at 2,
    // the size, is empty, and the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    return Path::Combine(folder, name);
}

const char* Http::RedirectProtocols(const std::string& url) {
    const bool https = url.size() > 8 && EqualsIgnoreCase(url.substr(0, 8), "https://");
    return https ? "https" : "http,https";
}

std::string Http::ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        // Unlisted codes fall back to their class: 418 gives "Client Error", 599 "Server Error"
        // and 299 "Unknown".
        default: return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Unknown";
    }
}

// ---- CurlHttpBackend -------------------------------------------------------------------

struct CurlHttpBackend::Impl {
    // What the worker keeps for one running transfer. curl holds raw pointers to this struct and
    // its errorBuffer, so it must not move in memory; that is why the list stores it by
    // unique_ptr. The three flags record why a callback stopped the transfer, which curl itself
    // reports only as a write error.
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        FILE* file = nullptr;
        std::string finalPath, tempPath;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        bool tooLarge = false;
        bool writeFailed = false;
        bool outOfMemory = false;
    };

    // Guards incoming and stopping. The active list belongs to the worker alone and needs no lock;
    // other threads touch multi only to wake it while the worker runs.
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Active>> active;
    std::thread worker;

    // libcurl's callbacks are C: nothing may be thrown through them (it would end the process),
    // so a failed allocation stops the transfer instead.
    template <size_t (*Read)(char*, size_t, Active*)>
    static size_t Guarded(char* data, size_t size, size_t count, void* user) {
        try {
            // The result must equal the block's size for curl to go on; 0 for a non-empty block
            // ends the transfer.
            return Read(data, size * count, static_cast<Active*>(user));
        } catch (const std::bad_alloc&) {
            static_cast<Active*>(user)->outOfMemory = true;
            return 0;
        }
    }

    // curl hands over one whole header line per call. A status line opens a new answer, and the
    // blank line that ends the headers has no colon and is passed over.
    static size_t ReadHeader(char* data, size_t n, Active* a) {
        std::string line = Trim(std::string(data, n));
        if (line.rfind("HTTP/", 0) == 0) {
            int code = 0;
            size_t sp = line.find(' ');
            // In "HTTP/1.1 404 Not Found" the number is read after the first space and stops at
            // the next one, giving 404.
            if (sp != std::string::npos) code = std::atoi(line.c_str() + sp + 1);
            a->transfer->SetStatus(code, line);
            return n;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) return n;
        std::string name = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        a->transfer->AddHeader(name, value);
        if (EqualsIgnoreCase(name, "Content-Length")) {
            // Text that is not a number gives 0, which progress() treats as an unknown size.
            uint64_t length = std::strtoull(value.c_str(), nullptr, 10);
            a->transfer->SetExpected(length);
            uint64_t limit = a->transfer->request().maxBytes;
            // Refuse before the body arrives when the server announces too much.
            if (limit > 0 && length > limit && a->transfer->request().method != "HEAD") {
                a->tooLarge = true;
                return 0;
            }
        }
        return n;
    }

    static size_t ReadBody(char* data, size_t n, Active* a) {
        if (a->transfer->cancelled()) return 0;
        uint64_t limit = a->transfer->request().maxBytes;
        // Covers answers that announce no length or a wrong one. The test comes before storing:
        // with a limit of 100 and 90 received, 10 more bytes pass and 20 are refused. A limit of 0
        // means none.
        if (limit > 0 && a->transfer->bytesReceived() + n > limit) {
            a->tooLarge = true;
            return 0;
        }
        if (a->file) {
            if (std::fwrite(data, 1, n, a->file) != n) {
                a->writeFailed = true;
                return 0;
            }
        } else {
            a->transfer->AppendBody(reinterpret_cast<const uint8_t*>(data), n);
        }
        // Counted after the block is stored, so the count doesn't run ahead of what was kept.
        a->transfer->AddReceived(n);
        return n;
    }

    // A new file beside the target for this user alone, its name unpredictable and made
    // exclusively (mkstemp: O_CREAT|O_EXCL, so nothing placed there, a link included, is opened).
    static FILE* OpenTemporary(const std::string& target, std::string& path) {
        std::string name = target + ".tmp.XXXXXX";
        // mkostemp writes the chosen letters over the X's, so name has to be a modifiable copy.
        // O_CLOEXEC keeps the descriptor from programs started by this process.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            ::unlink(name.c_str());
            return nullptr;
        }
        // Set only on success: an empty tempPath tells Finish that there is no temp file to rename
        // or remove.
        path = name;
        return file;
    }

    // Runs on the worker and turns a queued transfer into a configured curl handle. Null means
    // that the file could not be opened and the transfer has already been completed with that
    // error, so the caller has nothing to clean up.
    std::unique_ptr<Active> Setup(std::shared_ptr<HttpTransfer> t) {
        auto a = std::make_unique<Active>();
        a->transfer = std::move(t);
        const HttpRequestData& r = a->transfer->request();
        if (!r.saveFileName.empty()) {
            a->finalPath = Http::SafeJoin(r.saveFolder, r.saveFileName);
            try {
                Directory::CreateDirectory(Path::GetDirectoryName(a->finalPath));  // the user's alone
            } catch (const std::exception&) {
                // Opening the file below says what failed.
            }
            a->file = OpenTemporary(a->finalPath, a->tempPath);
            if (!a->file) {
                a->transfer->Complete("Cannot write " + a->finalPath + ".tmp");
                return nullptr;
            }
        }
        CURL* e = curl_easy_init();
        a->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Keeps curl from using signals for its time-outs, which don't mix with a program of
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        // Web addresses, and files for the game's own addresses (its videos and probe in the
        // content folder); a redirect, which the server chooses, only to the web (no file:,
        // ftp:, ...), and a secure request stays secure through its redirects.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, Http::RedirectProtocols(r.url));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Guarded<&ReadHeader>);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, a.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Guarded<&ReadBody>);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
        // 2.5 seconds become 2500 ms. Without a positive value curl sets no limit on the whole
        // transfer.
        if (r.timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(r.timeoutSeconds * 1000.0f));
        // HEAD is tested first, since it needs NOBODY: sent merely as a custom verb, curl would
        // wait for a body that doesn't come. A body under another verb, such as PUT, is sent as a
        // POST whose verb is then replaced.
        if (r.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (r.method == "POST" || !r.body.empty()) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Must precede COPYPOSTFIELDS, which copies this many bytes; without it curl would
            // measure the data as a C string and cut it at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data()));
            if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        } else if (r.method != "GET") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        }
        for (const auto& [name, value] : r.headers) a->headers = curl_slist_append(a->headers, (name + ": " + value).c_str());
        // curl keeps the pointer and does not copy the list, so the list stays in Active until
        // Finish has cleaned up the handle.
        if (a->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);
        return a;
    }

    // Ends a transfer in a fixed order: close the file, settle the error, rename or remove the
    // temp file, release curl's handle, and only then Complete, so whoever is woken finds the
    // saved file in place.
    void Finish(Active& a, CURLcode result) {
        if (a.file) {
            // Buffered bytes may fail to reach the disk only now, so the flush comes before the
            // error is chosen.
            if (std::fflush(a.file) != 0) a.writeFailed = true;
            std::fclose(a.file);
            a.file = nullptr;
        }
        std::string error;
        // The transfer's own reasons come before curl's result, because a callback that returned 0
        // shows up there only as a general write error.
        if (a.transfer->cancelled()) error = kAborted;
        else if (a.outOfMemory) error = kOutOfMemory;
        else if (a.tooLarge) error = TooLargeError(a.transfer->request().maxBytes);
        else if (a.writeFailed) error = "Cannot write " + a.tempPath;
        else if (result != CURLE_OK) error = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(result);
        else error = StatusError(a.transfer->statusCode());
        std::string saved;
        if (!a.tempPath.empty()) {
            std::error_code ec;
            if (error.empty()) {
                // Both names lie in the same folder, so the rename swaps the finished file in as
                // one step and replaces an older one.
                std::filesystem::rename(a.tempPath, a.finalPath, ec);
                if (ec) error = "Cannot write " + a.finalPath;
                else saved = a.finalPath;
            }
            // Also reached when the rename failed. A failed download thus leaves the earlier
            // target as it was.
            if (!error.empty()) std::filesystem::remove(a.tempPath, ec);
        }
        if (a.easy) {
            // curl requires a handle to leave the multi handle before it is cleaned up.
            curl_multi_remove_handle(multi, a.easy);
            curl_easy_cleanup(a.easy);
            a.easy = nullptr;
        }
        curl_slist_free_all(a.headers);
        a.headers = nullptr;
        a.transfer->Complete(error, saved);
    }

    // The worker's loop. Each round takes the new requests, lets curl move data, finishes what
    // ended, sweeps out cancelled transfers and then sleeps until there is something to do.
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<HttpTransfer>> fresh;
            bool stop;
            {
                std::lock_guard lock(mutex);
                // Swapping empties the queue in one short step, so Start is not held up while the
                // requests are set up outside the lock.
                fresh.swap(incoming);
                stop = stopping;
            }
            for (auto& t : fresh) {
                if (stop) {
                    t->Complete(kAborted);
                    continue;
                }
                if (auto a = Setup(std::move(t))) {
                    curl_multi_add_handle(multi, a->easy);
                    active.push_back(std::move(a));
                }
            }
            if (stop) {
                // The sweep further down finishes these in the same round, so the loop can leave
                // without waiting for their servers.
                for (auto& a : active) a->transfer->Cancel();
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(), [&](auto& a) { return a->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                // The result is passed by value, which matters: removing the handle inside Finish
                // makes msg invalid.
                Finish(**it, msg->data.result);
                active.erase(it);
            }
            // A cancelled transfer that receives nothing would otherwise wait for its time-out.
            for (auto it = active.begin(); it != active.end();) {
                if ((*it)->transfer->cancelled()) {
                    Finish(**it, CURLE_ABORTED_BY_CALLBACK);
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
            if (stop && active.empty()) return;
            // Sleeps for 50 ms at most, which bounds how long an idle worker takes to notice a
            // cancelled transfer. New requests and the shutdown end the sleep early through
            // curl_multi_wakeup.
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
    }
};

CurlHttpBackend::CurlHttpBackend() : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    // curl's global set-up has to come before its other calls and is done once, however many
    // backends are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
    // Started last, since the worker uses multi at once.
    impl_->worker = std::thread([this] { impl_->Run(); });
}

// Blocks until the worker has completed its queued and running transfers, mostly as aborted. The
// multi handle may go only after the join, because the worker uses it to the end.
CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    if (impl_->worker.joinable()) impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
}

void CurlHttpBackend::Start(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(impl_->mutex);
        // Checked under the lock that sets the flag: a transfer is either queued before the
        // worker's last look at the queue or refused here, so none is left without an end.
        if (impl_->stopping) {
            transfer->Complete(kAborted);
            return;
        }
        impl_->incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl_->multi);
}

// ---- ScriptedHttpBackend ---------------------------------------------------------------

ScriptedHttpBackend::~ScriptedHttpBackend() {
    // Completes transfers that were never released, so that a thread waiting on one does not hang.
    for (auto& t : held_) t->Complete(kAborted);
}

void ScriptedHttpBackend::Respond(const std::string& url, Response response) {
    std::lock_guard lock(mutex_);
    responses_[url] = std::move(response);
}

std::vector<ScriptedHttpBackend::Seen> ScriptedHttpBackend::Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

// Answers on the caller's thread, so a transfer that isn't held is done when this returns. The
// response is copied under the lock and Finish runs outside it, so a done callback may use this
// backend again.
void ScriptedHttpBackend::Start(std::shared_ptr<HttpTransfer> transfer) {
    Response response;
    bool known;
    {
        std::lock_guard lock(mutex_);
        const auto& r = transfer->request();
        // Recorded before the lookup, so requests to addresses without a response are listed too.
        seen_.push_back({r.method, r.url, r.headers, r.body});
        auto it = responses_.find(r.url);
        known = it != responses_.end();
        if (known) response = it->second;
        if (known && response.hold) {
            held_.push_back(transfer);
            return;
        }
    }
    if (!known) response.error = "Couldn't resolve host name";
    Finish(*transfer, response);
}

// Answers with the response stored now, not the one at the time of the request, so a test can
// change it with Respond while the transfer is held. Transfers held for other addresses stay.
void ScriptedHttpBackend::Release(const std::string& url) {
    std::vector<std::shared_ptr<HttpTransfer>> ready;
    Response response;
    {
        std::lock_guard lock(mutex_);
        auto it = responses_.find(url);
        if (it == responses_.end()) return;
        response = it->second;
        for (auto h = held_.begin(); h != held_.end();) {
            if ((*h)->request().url == url) {
                ready.push_back(*h);
                h = held_.erase(h);
            } else {
                ++h;
            }
        }
    }
    for (auto& t : ready) Finish(*t, response);
}

// Follows the curl path's rules without a network: cancellation, then a scripted error, then
// status, headers, size limit and body.
void ScriptedHttpBackend::Finish(HttpTransfer& t, const Response& r) {
    if (t.cancelled()) return t.Complete(kAborted);
    if (!r.error.empty()) return t.Complete(r.error);
    const HttpRequestData& req = t.request();
    t.SetStatus(r.status, "HTTP/1.1 " + std::to_string(r.status) + " " + Http::ReasonPhrase(r.status));
    for (const auto& [name, value] : r.headers) t.AddHeader(name, value);
    // Added only when the script gives none; AddHeader would join a second one to it, as in "5,
    // 5".
    if (!r.headers.count("Content-Length")) t.AddHeader("Content-Length", std::to_string(r.body.size()));
    t.SetExpected(r.body.size());
    if (req.method == "HEAD") return t.Complete(StatusError(r.status));
    if (req.maxBytes > 0 && r.body.size() > req.maxBytes) return t.Complete(TooLargeError(req.maxBytes));
    Bytes body(r.body.begin(), r.body.end());
    t.AddReceived(body.size());
    std::string error = StatusError(r.status);
    std::string saved;
    // A file is written only for a success status, while a body kept in memory is stored for error
    // statuses as well, so the text of a 404 page can still be read.
    if (!req.saveFileName.empty()) {
        if (error.empty()) {
            saved = Http::SafeJoin(req.saveFolder, req.saveFileName);
            try {
                Directory::CreateDirectory(Path::GetDirectoryName(saved));
                File::WriteAllBytesAtomic(saved, body);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
    } else {
        t.AppendBody(body.data(), body.size());
    }
    t.Complete(error, saved);
}

// ---- WWWForm ---------------------------------------------------------------------------

void WWWForm::AddField(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }
void WWWForm::AddField(const std::string& name, int value) { fields_.emplace_back(name, std::to_string(value)); }

// Fields keep the order in which they were added, repeated names included: a=1 and b="x y" give
// "a=1&b=x+y".
Bytes WWWForm::data() const {
    std::string s;
    for (const auto& [name, value] : fields_) {
        if (!s.empty()) s += '&';
        s += WWW::EscapeURL(name) + "=" + WWW::EscapeURL(value);
    }
    return Bytes(s.begin(), s.end());
}

HttpHeaders WWWForm::headers() const { return {{"Content-Type", "application/x-www-form-urlencoded"}}; }

// ---- WWW -------------------------------------------------------------------------------

namespace {
HttpRequestData Get(const std::string& url) {
    HttpRequestData r;
    r.url = url;
    return r;
}
HttpRequestData Post(const std::string& url, Bytes body, HttpHeaders headers) {
    HttpRequestData r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}
}  // namespace

WWW::WWW(const std::string& url) : WWW(Get(url)) {}
WWW::WWW(const std::string& url, const WWWForm& form) : WWW(Post(url, form.data(), form.headers())) {}
// Without headers of its own the request goes out with curl's default form content type.
WWW::WWW(const std::string& url, Bytes postData) : WWW(Post(url, std::move(postData), {})) {}
WWW::WWW(const std::string& url, Bytes postData, const HttpHeaders& headers)
    : WWW(Post(url, std::move(postData), headers)) {}
// Members are initialized in the order the class declares them, so url_ must stay declared before
// transfer_; otherwise it would be read from a request already moved away.
WWW::WWW(HttpRequestData request) : url_(request.url), transfer_(Http::Start(std::move(request))) {}

WWW::~WWW() { Dispose(); }

bool WWW::isDone() const { return transfer_->isDone(); }
float WWW::progress() const { return transfer_->progress(); }
uint64_t WWW::bytesDownloaded() const { return transfer_->bytesReceived(); }
// Empty while the transfer runs as well, so an empty text means success only once isDone() is
// true.
std::string WWW::error() const { return transfer_->isDone() ? transfer_->error() : std::string(); }
Bytes WWW::bytes() const { return transfer_->isDone() ? transfer_->body() : Bytes(); }
std::string WWW::text() const {
    Bytes b = bytes();
    return std::string(b.begin(), b.end());
}
int WWW::responseCode() const { return transfer_->isDone() ? transfer_->statusCode() : 0; }
std::string WWW::savedPath() const { return transfer_->savedPath(); }

// Names are upper-cased, so look up "CONTENT-TYPE"; the status line is stored under "STATUS". The
// map is empty before the end and when no status was received.
std::map<std::string, std::string> WWW::responseHeaders() const {
    std::map<std::string, std::string> out;
    if (!transfer_->isDone() || transfer_->statusCode() == 0) return out;
    for (const auto& [name, value] : transfer_->headers()) out[Upper(name)] = value;
    out["STATUS"] = transfer_->statusLine();
    return out;
}

// Cancels only a transfer that still runs. The transfer itself is kept, so the results of a
// finished one stay readable afterwards.
void WWW::Dispose() {
    if (transfer_ && !transfer_->isDone()) transfer_->Cancel();
}

WWW::operator YieldInstruction() const {
    // The condition holds its own share, so a coroutine may go on waiting after the WWW is gone;
    // its destructor cancels the transfer, which then ends the wait.
    std::shared_ptr<HttpTransfer> t = transfer_;
    return YieldInstruction(YieldInstruction::Kind::Until, 0.0f, [t] { return t->isDone(); });
}

// Works on bytes, so each byte of a UTF-8 letter is escaped by itself: "a b&é" gives
// "a+b%26%C3%A9".
std::string WWW::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WWW::UnEscapeURL(const std::string& text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 &&
                   digit(text[i + 2]) >= 0) {
            out += char(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            // Skips the two digits just used, so decoding happens once: "%2541" gives "%41" and
            // not "A".
            i += 2;
        } else {
            out += c;  // a stray '%' stays as it is
        }
    }
    return out;
}

// ---- HttpWebRequest --------------------------------------------------------------------

namespace {
// Ties the general async result to its transfer; EndGetResponse casts back to this type to reach
// it.
class TransferResult : public IAsyncResult {
public:
    explicit TransferResult(std::shared_ptr<HttpTransfer> t) : transfer(std::move(t)) {}
    bool IsCompleted() const override { return transfer->isDone(); }
    std::shared_ptr<HttpTransfer> transfer;
};
}  // namespace

std::string HttpWebResponse::StatusDescription() const { return Http::ReasonPhrase(StatusCode()); }

// Walks the list because header names ignore case. The headers are a copy that lives as long as
// the loop, and a missing name gives an empty string.
std::string HttpWebResponse::GetResponseHeader(const std::string& name) const {
    for (const auto& [key, value] : transfer_->headers())
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

long long HttpWebResponse::ContentLength() const {
    std::string v = GetResponseHeader("Content-Length");
    if (v.empty()) return -1;
    char* end = nullptr;
    long long n = std::strtoll(v.c_str(), &end, 10);
    // The whole value must be a number: combined headers such as "12, 12" give -1, like a missing
    // one.
    return end && *end == '\0' ? n : -1;
}

std::shared_ptr<HttpWebRequest> HttpWebRequest::Create(const std::string& url) {
    return std::shared_ptr<HttpWebRequest>(new HttpWebRequest(url));
}

HttpWebRequest::HttpWebRequest(const std::string& url) {
    data_.url = url;
    // In seconds, the same default as .NET's HttpWebRequest.
    data_.timeoutSeconds = 100.0f;
}

std::shared_ptr<IAsyncResult> HttpWebRequest::BeginGetResponse(AsyncCallback callback) {
    if (transfer_) throw InvalidOperationException("The request has already been started");
    // Takes a copy of the settings, so changes made to the request after this point don't reach
    // the transfer. The set transfer_ also marks the request as used.
    transfer_ = std::make_shared<HttpTransfer>(data_);
    auto result = std::make_shared<TransferResult>(transfer_);
    if (callback) {
        // The worker only posts: the callback runs on the main thread, where the game's objects
        // live. The result outlives the call through the callback; done breaks the cycle.
        transfer_->OnDone([result, callback = std::move(callback)]() mutable {
            MainThread::Post([result, callback = std::move(callback)] { callback(result); });
        });
    }
    // Through Http::Start's checks, on the transfer made here.
    if (data_.url.empty()) transfer_->Complete("Empty URL");
    else Http::backend()->Start(transfer_);
    return result;
}

// Blocks until the transfer ends; called from the callback it returns at once, as the transfer is
// done by then. An HTTP error status throws as well: a 404 arrives as a WebException with "404 Not
// Found" and the code 404.
std::unique_ptr<HttpWebResponse> HttpWebRequest::EndGetResponse(const std::shared_ptr<IAsyncResult>& result) {
    auto r = std::dynamic_pointer_cast<TransferResult>(result);
    // A null result fails the cast too and lands here.
    if (!r) throw ArgumentException("The result does not belong to an HTTP request");
    r->transfer->Wait();
    std::string error = r->transfer->error();
    if (!error.empty()) throw WebException(error, r->transfer->statusCode());
    return std::make_unique<HttpWebResponse>(r->transfer);
}

// Only asks for the end and does not wait for it. Before BeginGetResponse there is no transfer and
// the call does nothing.
void HttpWebRequest::Abort() {
    if (transfer_) transfer_->Cancel();
}

}  // namespace engine
