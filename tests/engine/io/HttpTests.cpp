/*
 * Checks the HTTP client against a real server on the loopback address, against scripted answers,
 * and through plain functions for escaping and redirects. A WWW starts its transfer on
 * construction and is polled until isDone, while HttpWebRequest delivers its callback from a
 * player frame. Http holds its backend as static state, which is why ResetForTests recurs. Routes
 * are registered before the server starts, and what a handler stores in a test's locals is read
 * after the transfer has finished.
 */
#include "engine/io/Http.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/io/Files.h"
#include "engine/io/LoopbackHttpServer.h"
#include "engine/io/TempDir.h"
#include "engine/scene/Player.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::testing::LoopbackHttpServer;
using engine::testing::TempDir;
using engine::testing::WaitFor;

namespace {

// Gives a test a loopback server that is not yet started, because the test must first add its
// routes and then call Start itself.
class HttpLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { Http::ResetForTests(); }
    // The server stops before the client is reset. FailuresBecomeErrorTexts has already stopped it
    // by this point, so Stop must bear a second call.
    void TearDown() override {
        server.Stop();
        Http::ResetForTests();
    }
    // Polls from the test thread while the transfer runs elsewhere. The result goes into
    // ASSERT_TRUE, so a transfer that never ends fails the test there instead of being read half
    // done.
    static bool Finish(const WWW& www) { return WaitFor([&] { return www.isDone(); }); }

    LoopbackHttpServer server;
};

TEST_F(HttpLoopbackTest, GetDeliversBodyHeadersAndStatusLine) {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Tandem", "fox");
        res.set_content("hello girl", "text/plain");
    });
    server.Start();

    WWW www(server.Url("/hello"));
    ASSERT_TRUE(Finish(www));
    EXPECT_EQ(www.error(), "");
    EXPECT_EQ(www.text(), "hello girl");
    EXPECT_EQ(www.bytes().size(), 10u);
    EXPECT_EQ(www.responseCode(), 200);
    EXPECT_FLOAT_EQ(www.progress(), 1.0f);
    // Header names arrive in upper case whatever the server sent, so X-Tandem is found as
    // X-TANDEM. The status line is stored among them under STATUS.
    auto headers = www.responseHeaders();
    EXPECT_EQ(headers["STATUS"], "HTTP/1.1 200 OK");
    EXPECT_EQ(headers["X-TANDEM"], "fox");
    EXPECT_EQ(headers["CONTENT-TYPE"], "text/plain");
}

TEST_F(HttpLoopbackTest, PostFormArrivesEncoded) {
    // The handler fills these on the server's side; they are compared after Finish, when the
    // answer has arrived and the handler has written them.
    std::string body, type;
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    server.Start();

    WWWForm form;
    form.AddField("name", "Fox & Girl");
    form.AddField("count", 3);
    WWW www(server.Url("/form"), form);
    ASSERT_TRUE(Finish(www));
    EXPECT_EQ(www.error(), "");
    // Fields keep the order in which they were added. A space becomes + and the & inside the value
    // becomes %26, so the one bare & left is the separator between the fields.
    EXPECT_EQ(body, "name=Fox+%26+Girl&count=3");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

TEST_F(HttpLoopbackTest, FailuresBecomeErrorTexts) {
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The handler sleeps 250 ms, five times the 50 ms the request allows, so the time-out
        // comes well before the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        res.set_content("late", "text/plain");
    });
    server.Start();

    // 404: an error text, but the answer's status and headers are there.
    WWW missing(server.Url("/missing"));
    ASSERT_TRUE(Finish(missing));
    EXPECT_EQ(missing.error(), "404 Not Found");
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.responseHeaders()["STATUS"], "HTTP/1.1 404 Not Found");

    // Time-out.
    HttpRequestData slow;
    slow.url = server.Url("/slow");
    slow.timeoutSeconds = 0.05f;
    WWW late(slow);
    ASSERT_TRUE(Finish(late));
    EXPECT_NE(late.error(), "");
    EXPECT_EQ(late.text(), "");

    // Nobody listens on a stopped server's port.
    std::string refusedUrl = server.Url("/hello");
    server.Stop();
    WWW refused(refusedUrl);
    ASSERT_TRUE(Finish(refused));
    EXPECT_NE(refused.error(), "");
    // Without any answer there is no status and no header, unlike the 404 above, where the error
    // text comes with both.
    EXPECT_EQ(refused.responseCode(), 0);
    EXPECT_TRUE(refused.responseHeaders().empty());
}

TEST_F(HttpLoopbackTest, ProgressGrowsWhileTheBodyArrives) {
    // Holds back the second half of the body, so the test can look at a transfer that is certainly
    // unfinished.
    std::atomic<bool> release{false};
    const size_t half = 4096;
    server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(half * 2, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     std::string chunk(half, 'x');
                                     // The provider is called once per chunk: offset 0 sends 4096
                                     // bytes at once, offset 4096 waits for the release. Until
                                     // then progress can reach 4096 / 8192 = 0.5 and go no
                                     // further.
                                     if (offset >= half) WaitFor([&] { return release.load(); });
                                     sink.write(chunk.data(), chunk.size());
                                     return true;
                                 });
    });
    server.Start();

    WWW www(server.Url("/big"));
    ASSERT_TRUE(WaitFor([&] { return www.progress() >= 0.5f; }));
    EXPECT_FALSE(www.isDone());
    EXPECT_LT(www.progress(), 1.0f);
    release = true;
    ASSERT_TRUE(Finish(www));
    EXPECT_EQ(www.error(), "");
    EXPECT_EQ(www.bytes().size(), half * 2);
}

TEST_F(HttpLoopbackTest, DownloadToFileStaysInItsFolderAndHonoursTheLimit) {
    server.server().Get("/video", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'v'), "video/mp4");
    });
    server.Start();
    TempDir dir;

    HttpRequestData req;
    // This request is reused below with other names and limits; a WWW is built from it anew for
    // each case.
    req.url = server.Url("/video");
    req.saveFolder = dir.str();
    req.saveFileName = "cache/clip.mp4";
    WWW ok(req);
    ASSERT_TRUE(Finish(ok));
    EXPECT_EQ(ok.error(), "");
    EXPECT_EQ(ok.savedPath(), dir / "cache/clip.mp4");
    EXPECT_EQ(File::ReadAllBytes(dir / "cache/clip.mp4").size(), 1000u);
    // The body is first written to a file beside the target. After success that file must be gone,
    // leaving the target alone.
    EXPECT_FALSE(File::Exists(File::TempPathFor(dir / "cache/clip.mp4")));
    struct stat folder {};
    ASSERT_EQ(::stat((dir / "cache").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);  // a cache folder made for a download is the user's alone

    req.saveFileName = "big.mp4";
    // One byte below the body's 1000, the tightest limit that must still refuse it. Neither the
    // target nor its temporary file may remain.
    req.maxBytes = 999;
    WWW tooBig(req);
    ASSERT_TRUE(Finish(tooBig));
    EXPECT_NE(tooBig.error().find("refused"), std::string::npos);
    EXPECT_FALSE(File::Exists(dir / "big.mp4"));
    EXPECT_FALSE(File::Exists(File::TempPathFor(dir / "big.mp4")));

    // Four names that point at no file inside the folder: a climb to the parent, an absolute path,
    // a path that goes down one level and up two (a/../../outside.mp4 comes to ../outside.mp4),
    // and an empty name.
    for (const char* escape : {"../outside.mp4", "/etc/outside.mp4", "a/../../outside.mp4", ""}) {
        req.saveFileName = escape;
        req.maxBytes = 0;
        WWW refused(req);
        ASSERT_TRUE(refused.isDone()) << escape;  // refused before any transfer
        EXPECT_NE(refused.error(), "") << escape;
    }
    // Looks in the parent of the download folder, where both climbing names would have put the
    // file.
    EXPECT_FALSE(File::Exists(Path::Combine(Path::GetDirectoryName(dir.str()), "outside.mp4")));
}

// A 3xx that ends the transfer (nowhere to go) is not the thing asked for; redirects followed
// still succeed. Only http, https and the caller's own file addresses are spoken; a redirect goes
// to the web only.
TEST_F(HttpLoopbackTest, OnlyAnAnswerOfTheWebThatArrivedCountsAsSuccess) {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Answers with whatever status the address names, so /status/302 gives a redirect without a
    // Location, which the client cannot follow.
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("not it", "text/plain");
    });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        // Status and Location are set by hand to send the client to an address outside the web.
        res.status = 302;
        res.set_header("Location", "file:///etc/hostname");
    });
    server.server().Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "ftp://127.0.0.1/file");
    });
    server.Start();
    struct Case {
        std::string url;
        bool ok;
    };
    // Of these, /moved alone ends in a real answer. The last two addresses are refused for their
    // own scheme, while /to-file and /to-ftp begin as http and fail at the redirect.
    const Case cases[] = {
        {server.Url("/moved"), true},      {server.Url("/status/300"), false}, {server.Url("/status/302"), false},
        {server.Url("/status/304"), false}, {server.Url("/status/399"), false}, {server.Url("/to-file"), false},
        {server.Url("/to-ftp"), false},     {"ftp://127.0.0.1/x", false},        {"dict://127.0.0.1/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WWW www(c.url);
        ASSERT_TRUE(Finish(www));
        EXPECT_EQ(www.error().empty(), c.ok) << www.error();
        // The text is the body of /hello, which shows that the redirect was followed to its end.
        if (c.ok) EXPECT_EQ(www.text(), "hi");
    }
}

// The download's file beside the target is made afresh: a link placed at any name it might
// take is never written through, and a failed download leaves nothing in the folder.
TEST_F(HttpLoopbackTest, ADownloadWritesThroughNoPlacedLinkAndLeavesNothingWhenItFails) {
    server.server().Get("/video", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'v'), "video/mp4");
    });
    server.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            // The answer promises 100000 bytes but the provider gives up after 4096, so the client
            // holds a partial body and must report an error.
            if (offset > 0) return false;  // the connection drops after the first part
            const std::string part(4096, 'c');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    server.Start();
    TempDir dir, elsewhere;
    const std::string victim = elsewhere / "private.txt";
    File::WriteAllText(victim, "the player's own");
    // The link sits at a likely temporary name and leads to a file in another folder. If the
    // download opened that name for writing, the text in private.txt would be overwritten.
    std::filesystem::create_symlink(victim, dir / "clip.mp4.tmp");

    HttpRequestData req;
    req.url = server.Url("/video");
    req.saveFolder = dir.str();
    req.saveFileName = "clip.mp4";
    WWW ok(req);
    ASSERT_TRUE(Finish(ok));
    EXPECT_EQ(ok.error(), "");
    EXPECT_EQ(File::ReadAllBytes(dir / "clip.mp4").size(), 1000u);
    EXPECT_EQ(File::ReadAllText(victim), "the player's own");
    // Removes the link itself, not the file it leads to, so that the listings below should show
    // clip.mp4 alone.
    std::filesystem::remove(dir / "clip.mp4.tmp");

    // Sorted because a directory iterator gives its entries in no fixed order.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.str())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    // One failure comes in the middle of the body, the other with a complete 404 answer; in both
    // cases the folder must look as it did before.
    for (const char* failing : {"/cut", "/missing"}) {
        SCOPED_TRACE(failing);
        req.url = server.Url(failing);
        req.saveFileName = "failed.mp4";
        WWW failed(req);
        ASSERT_TRUE(Finish(failed));
        EXPECT_NE(failed.error(), "");
        EXPECT_EQ(names(), std::vector<std::string>{"clip.mp4"});
    }
}

// The count of bytes is not cut to an int past 2 GB.
// A redirect goes to the web only, and a secure request's redirects stay secure.
TEST(HttpRedirectTest, ASecureRequestIsRedirectedOnlyToSecureAddresses) {
    const struct {
        const char* url;
        std::string protocols;
    } cases[] = {{"https://example.org/a", "https"}, {"HTTPS://example.org/a", "https"},
                 {"http://example.org/a", "http,https"}, {"file:///videos/a.mp4", "http,https"}, {"https:/", "http,https"}};
    for (const auto& c : cases) EXPECT_EQ(Http::RedirectProtocols(c.url), c.protocols) << c.url;
}

TEST(HttpCountTest, BytesDownloadedPassesTwoGigabytes) {
    // A backend that moves no data: it reports a count and keeps the transfer open, so a huge
    // download costs neither time nor memory.
    struct Counting : HttpBackend {
        std::shared_ptr<HttpTransfer> held;
        void Start(std::shared_ptr<HttpTransfer> t) override {
            // 5 << 30 is 5368709120, beyond 32 bits; a count cut to 32 bits would read 1073741824.
            // The cast comes before the shift because the shift would overflow an int.
            t->AddReceived(uint64_t(5) << 30);
            held = std::move(t);
        }
    };
    auto backend = std::make_shared<Counting>();
    Http::SetBackend(backend);
    {
        WWW www("http://videos/huge.mp4");
        EXPECT_EQ(www.bytesDownloaded(), uint64_t(5) << 30);
    }
    backend->held->Complete("done");
    Http::ResetForTests();
}

TEST_F(HttpLoopbackTest, HeadCompletionArrivesOnTheMainThreadInAFrame) {
    server.server().Get("/video", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(2048, 'v'), "video/mp4");
    });
    server.Start();
    // The player supplies the frames: a finished request has its callback run from Step, on the
    // thread that calls Step.
    Player player;

    auto request = HttpWebRequest::Create(server.Url("/video"));
    request->set_Method("HEAD");
    int calls = 0;
    std::thread::id callbackThread;
    std::shared_ptr<IAsyncResult> fromCallback;
    long long length = 0;
    auto result = request->BeginGetResponse([&](std::shared_ptr<IAsyncResult> r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        fromCallback = r;
        length = request->EndGetResponse(r)->ContentLength();  // done: no wait
    });
    ASSERT_TRUE(WaitFor([&] { return result->IsCompleted(); }));
    // The transfer is complete, but no frame has run since, so the callback must still be waiting.
    EXPECT_EQ(calls, 0);  // completion waits for the frame
    player.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(fromCallback, result);
    EXPECT_EQ(length, 2048);
    // The callback has already ended this same result; a second call must give the response again.
    auto response = request->EndGetResponse(result);
    EXPECT_EQ(response->StatusCode(), 200);
    // The header is found by its lower-case name. A HEAD answer states the length of the body but
    // carries none, hence 2048 here and no bytes below.
    EXPECT_EQ(response->GetResponseHeader("content-length"), "2048");
    EXPECT_TRUE(response->GetResponseBytes().empty());
    // Another frame must not deliver the same callback twice.
    player.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);

    auto missing = HttpWebRequest::Create(server.Url("/nothing"));
    // A null callback is allowed. Nothing polls for completion here, so EndGetResponse has to wait
    // for the answer itself before it throws for the 404.
    auto missingResult = missing->BeginGetResponse(nullptr);
    EXPECT_THROW(missing->EndGetResponse(missingResult), WebException);
}

// A behaviour that awaits its download, as the game's download routines do.
class HttpTestDownloader : public MonoBehaviour {
    ENGINE_COMPONENT(HttpTestDownloader, MonoBehaviour)
public:
    // The WWW is kept in a member so that it lives across the suspension. finished is set last, so
    // whoever sees it true can read result.
    Coroutine Fetch(std::string url) {
        download = std::make_unique<WWW>(url);
        co_await *download;
        result = download->text();
        finished = true;
    }
    std::unique_ptr<WWW> download;
    std::string result;
    bool finished = false;
};

class HttpCoroutineTest : public testsupport::EngineTest {};

TEST_F(HttpCoroutineTest, ACoroutineResumesWhenItsDownloadIsDone) {
    Http::ResetForTests();
    LoopbackHttpServer server;
    server.server().Get("/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("data", "text/plain"); });
    server.Start();

    auto go = GameObject::Create("net");
    auto d = go->AddComponent<HttpTestDownloader>();
    d->StartCoroutine(d->Fetch(server.Url("/t")));
    EXPECT_FALSE(d->finished);
    // Each poll also steps a frame, because the coroutine resumes in frames; waiting without Step
    // would never see finished change.
    ASSERT_TRUE(WaitFor([&] {
        Step();
        return d->finished;
    }));
    EXPECT_EQ(d->result, "data");
}

// ---- scripted backend ----

class HttpScriptedTest : public ::testing::Test {
protected:
    // Puts a scripted backend in place of the network. The fixture keeps its own pointer to it, so
    // a test can add answers, release held ones and read back the requests.
    void SetUp() override {
        backend = std::make_shared<ScriptedHttpBackend>();
        Http::SetBackend(backend);
    }
    void TearDown() override { Http::ResetForTests(); }
    std::shared_ptr<ScriptedHttpBackend> backend;
};

TEST_F(HttpScriptedTest, CannedResponsesByUrl) {
    backend->Respond("http://videos/a.mp4", ScriptedHttpBackend::Response::Ok("movie", {{"X-Size", "5"}}));
    backend->Respond("http://videos/missing.mp4", ScriptedHttpBackend::Response::Status(404));
    backend->Respond("http://videos/down.mp4", ScriptedHttpBackend::Response::Failure("Couldn't connect to server"));

    WWW a("http://videos/a.mp4");
    // A canned answer completes during construction, so no waiting is needed.
    ASSERT_TRUE(a.isDone());
    EXPECT_EQ(a.text(), "movie");
    EXPECT_EQ(a.responseHeaders()["X-SIZE"], "5");
    EXPECT_EQ(a.responseHeaders()["STATUS"], "HTTP/1.1 200 OK");

    WWW missing("http://videos/missing.mp4");
    EXPECT_EQ(missing.error(), "404 Not Found");
    WWW down("http://videos/down.mp4");
    EXPECT_EQ(down.error(), "Couldn't connect to server");
    // An address without a script gives an error.
    WWW unknown("http://nowhere/");
    EXPECT_NE(unknown.error(), "");

    // Passing a body turns the request into a POST. Answers are looked up by address, so this one
    // shares the script of the first request.
    WWW posted("http://videos/a.mp4", Bytes{'h', 'i'}, {{"X-Test", "1"}});
    auto seen = backend->Requests();
    // The refused address counts as well: a, missing, down, unknown and posted make five, with the
    // POST at index 4.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].method, "POST");
    EXPECT_EQ(seen[4].bodyText(), "hi");
    EXPECT_EQ(seen[4].headers.at("X-Test"), "1");
}

TEST_F(HttpScriptedTest, HeldResponsesWaitForRelease) {
    backend->Respond("http://videos/b.mp4", ScriptedHttpBackend::Response::Held("bytes"));
    WWW held("http://videos/b.mp4");
    WWW disposed("http://videos/b.mp4");
    EXPECT_FALSE(held.isDone());
    // The error is also empty while a transfer is running, so it means success only once isDone is
    // true.
    EXPECT_EQ(held.error(), "");
    // Disposed before the release: the answer for the shared address must complete the other
    // request and leave this one with its error.
    disposed.Dispose();
    backend->Release("http://videos/b.mp4");
    ASSERT_TRUE(held.isDone());
    EXPECT_EQ(held.text(), "bytes");
    EXPECT_NE(disposed.error(), "");
}

TEST_F(HttpScriptedTest, AnAnswerAtOnceStillCallsBackInTheNextFrameAndAResetDropsIt) {
    backend->Respond("http://videos/c.mp4", ScriptedHttpBackend::Response::Ok("", {{"Content-Length", "7"}}));
    auto player = std::make_unique<Player>();
    int calls = 0;
    auto request = HttpWebRequest::Create("http://videos/c.mp4");
    auto result = request->BeginGetResponse([&](std::shared_ptr<IAsyncResult>) { ++calls; });
    // The request is complete at once, yet its callback waits for the frame, so a caller never
    // finds its callback run before BeginGetResponse has returned.
    EXPECT_TRUE(result->IsCompleted());
    EXPECT_EQ(calls, 0);  // never inside BeginGetResponse
    player->Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);

    // A callback still waiting when the run is torn down belongs to that run.
    auto late = HttpWebRequest::Create("http://videos/c.mp4");
    late->BeginGetResponse([&](std::shared_ptr<IAsyncResult>) { ++calls; });
    // Ends the run with the callback still queued. The new player's first frame must not deliver
    // it, so the count stays at 1.
    player.reset();
    player = std::make_unique<Player>();
    player->Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
}

TEST(WWWEscape, EscapeAndUnescape) {
    struct Case {
        std::string plain, escaped;
    };
    // Letters, digits and - _ . ~ pass unchanged. A space becomes +, so a real plus has to become
    // %2B to survive the way back. Text outside ASCII is escaped byte by byte: C3 A9 gives %C3%A9.
    const Case cases[] = {
        {"abc-_.~XYZ019", "abc-_.~XYZ019"},
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {"50%+", "50%25%2B"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"/path?q", "%2Fpath%3Fq"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WWW::EscapeURL(c.plain), c.escaped);
        EXPECT_EQ(WWW::UnEscapeURL(c.escaped), c.plain);
    }
    // A percent sign without two hex digits after it is kept as it stands: at the end of the text,
    // before zz, or before a single digit.
    EXPECT_EQ(WWW::UnEscapeURL("100%"), "100%");
    EXPECT_EQ(WWW::UnEscapeURL("%zz%4"), "%zz%4");
}

}  // namespace
