/*
 * Drives a live RemoteInspector with real UDP datagrams and checks what it answers, changes or
 * refuses. A request goes from a DatagramPeer to the bound port, is queued by a receive thread and
 * is carried out when the test steps a frame; the reply returns to the sending socket. Tests
 * therefore wait, within bounds, for the queue or for replies before they assert. The settings are
 * static and shared, so tests change them before the inspector starts and the fixture resets them.
 * The UdpJsonChannel tests step no frames: their callbacks run on the receive thread.
 */
#include "game/tools/diagnostics/RemoteInspector.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "RemoteTestSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/InspectorToken.h"

namespace {

using namespace game;
using gametest::DatagramPeer;

class RemoteInspectorTest : public gametest::PlatformTest {
protected:
    // The settings are replaced as a whole, so no token or bind address of an earlier test
    // survives. The token is given here, which keeps the inspector from looking in the environment
    // or making a file.
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        RemoteInspector::settings() = {};
        RemoteInspector::settings().enabled = true;
        RemoteInspector::settings().access.token = kToken;
    }
    void TearDown() override {
        // Some tests destroy the inspector themselves. The handle is then still set but its object
        // is gone, so both checks are needed before destroying it here.
        if (inspectorObject.IsSet() && inspectorObject) Object::DestroyImmediate(inspectorObject);
        RemoteInspector::settings() = {};
        Time::set_timeScale(1.0f);
        PlatformTest::TearDown();
    }
    Ref<RemoteInspector> StartInspector(int port) {
        inspectorObject = GameObject::Create("Remote inspector");
        const Ref<RemoteInspector> inspector = inspectorObject->AddComponent<RemoteInspector>();
        // The port must be set before the step, because the component starts in that frame and
        // binds then. When the inspector is off or refuses to start, the returned component has a
        // bound port of -1.
        inspector->port = port;
        Step();  // start
        return inspector;
    }
    Ref<RemoteInspector> Started() {
        // The inspector tries five ports upwards from the one it is given, so a range of five is
        // asked for. Tests that expect no bind call StartInspector instead, since this helper
        // fails on it.
        const Ref<RemoteInspector> inspector = StartInspector(gametest::FreePortRange(5));
        EXPECT_GT(inspector->get_BoundPort(), 0);
        return inspector;
    }
    // Sends the texts, then steps frames until the peer holds `replies` datagrams (bounded).
    void Exchange(DatagramPeer& peer, const Ref<RemoteInspector>& inspector, const std::vector<std::string>& texts,
                  std::size_t replies) {
        // `replies` is the total the peer should hold, unread ones included, not the number of new
        // ones. The loop sleeps for at most 400 x 2 ms = 0.8 s and then returns without failing,
        // so the caller has to assert on what arrived. With no texts it only steps and waits.
        for (const std::string& t : texts) peer.Send(t, inspector->get_BoundPort());
        for (int i = 0; i < 400 && peer.Pending() < replies; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
    }
    // Steps until the inspector has taken `count` requests off the network (bounded).
    void WaitQueued(const Ref<RemoteInspector>& inspector, std::size_t count) {
        // No frame is stepped here, so the requests stay queued and the caller picks the frame
        // that carries them out. The limit is about 1000 x 2 ms = 2 s, after which it returns
        // without failing.
        for (int i = 0; i < 1000 && inspector->get_PendingCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A main camera at z = -10 looking at the origin.
    static void MakeMainCamera() {
        const Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
        // The tag is what makes this the main camera; without one the listings send no reply.
        cameraObject->set_tag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    }
    static std::string Request(const std::string& command, const std::string& more = "") {
        // `more` is raw JSON placed after the command, so it must begin with a comma and nothing
        // in it is escaped: passing ,"value":"x" adds one member between the command and the
        // status.
        return R"({"command":")" + command + "\"" + more + R"(,"status":2,"token":")" + kToken + "\"}";
    }
    // The text with the token as its first member.
    static std::string Signed(const std::string& text) { return std::string(R"({"token":")") + kToken + "\"," + text.substr(1); }
    // How every reply ends: the status, then the token.
    static std::string ReplyEnd() { return std::string(R"("status":2,"token":")") + kToken + "\"}"; }
    // Often sent last in a batch. Requests are carried out in arrival order, so its reply shows
    // that those before it, even the ones that get no answer, have been dealt with.
    static std::string Device() { return Request(RemoteInspector::kDeviceModelRequest); }
    static std::string DeviceReply() {
        return R"({"reply":"device","value":")" + SystemInfo::deviceModel() + "\"," + ReplyEnd();
    }

    static constexpr const char* kToken = "fixture-token";
    // One inspector at a time. Tests that start several in a loop destroy this object at the end
    // of each pass, before StartInspector assigns the next.
    Ref<GameObject> inspectorObject;
};

TEST_F(RemoteInspectorTest, BindsTheFirstFreeOfItsFivePortsOnLoopback) {
    // The one test on the fixed ports: 36000 is held (by us, or by anyone else).
    engine::UdpClient holder;
    try {
        // Held on the any-address, which also blocks a bind to loopback on the same port. If the
        // bind throws, somebody else holds the port and the test can go on.
        holder.Bind(engine::IPEndPoint(engine::IPAddress::Any(), RemoteInspector::kDefaultPort));
    } catch (const std::exception&) {
    }
    const Ref<RemoteInspector> inspector = StartInspector(RemoteInspector::kDefaultPort);
    EXPECT_EQ(inspector->get_BoundPort(), RemoteInspector::kDefaultPort + 1);
    DatagramPeer peer;
    // An answer from the second port shows that the inspector receives there and has not merely
    // reported the number.
    Exchange(peer, inspector, {Device()}, 1);
    std::string text;
    ASSERT_TRUE(peer.Next(text, nullptr, 0));
    EXPECT_EQ(text, DeviceReply());
}

TEST_F(RemoteInspectorTest, OffUnlessTheSettingTurnsItOn) {
    RemoteInspector::settings().enabled = false;
    const Ref<RemoteInspector> inspector = StartInspector(gametest::FreePortRange(5));
    // -1 stands for not bound: the component has run its start but opened no port.
    EXPECT_EQ(inspector->get_BoundPort(), -1);
}

TEST_F(RemoteInspectorTest, AcceptsOnlyAStatusThatIsANumberTruncatingToTwo) {
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer peer;
    // Ends right after the status key, so each case adds its own value and the closing brace.
    const std::string device = Signed(R"({"command":"device_model","status":)");
    // Each refused datagram is followed by nothing; the accepted ones each get a reply.
    Exchange(peer, inspector,
             {device + "\"2\"}", device + "1}", Signed(R"({"command":"device_model"})"), device + "2.7}", device + "-2.7}",
              device + "true}", device + "2}"},
             2);
    // Exchange returns as soon as two replies are in. The extra wait and frames give a wrongly
    // accepted datagram time to produce a third. Of the seven, only 2.7, cut to 2, and 2 itself
    // count; -2.7 is cut to -2, and the text "2" is not a number.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Step(2);
    EXPECT_EQ(peer.Pending(), 2u);
}

TEST_F(RemoteInspectorTest, KeepsAnsweringAfterMalformedOrOversizedDatagrams) {
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer peer;
    // Read up to its first 8192 bytes only, so the command behind the padding is lost.
    std::string big = Signed(R"({"status":2,"pad":")" + std::string(9000, 'x') + R"(","command":"device_model"})");
    // The binary text is given its length because it contains a zero byte, which would otherwise
    // end it early. The last three before the device request have a valid token and status, so
    // they get as far as the command and fail there: a number, none at all, and an unknown name.
    Exchange(peer, inspector,
             {"{not json", std::string("\xff\xfe\x00\x01", 4), "[1,2,3]", "", big,
              Signed(R"({"command":7,"status":2})"), Signed(R"({"status":2})"), Request("no_such_request"), Device()},
             1);
    std::string text;
    ASSERT_TRUE(peer.Next(text, nullptr, 0));
    EXPECT_EQ(text, DeviceReply());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Step(2);
    EXPECT_EQ(peer.Pending(), 0u);  // the cut datagram and the requests without a known command: no reply
}

TEST_F(RemoteInspectorTest, ConsoleLinesRunNextFrameWithTheRightsOfATypedLine) {
    const Ref<RemoteInspector> inspector = Started();
    DevConsole* console = DevConsole::get_Instance();
    DatagramPeer peer;
    peer.Send(Request(RemoteInspector::kConsoleLineRequest, R"(,"value":"echo remote hello;timescale 0.25")"),
              inspector->get_BoundPort());
    WaitQueued(inspector, 1);
    // The request is only queued at this point; receiving it runs nothing until a frame is
    // stepped.
    ASSERT_EQ(inspector->get_PendingCount(), 1u);
    Step();  // carried out: the line is queued
    Step();  // and run
    const auto& out = console->get_OutputLines();
    // The output is searched for the whole command text, "echo" included. That line also shows
    // that the first half of the value ran, so the unchanged time scale below comes from refusing
    // the second half.
    EXPECT_GE(std::count(out.begin(), out.end(), "echo remote hello"), 1);
    // A command closed to typed lines is closed to the network too.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RemoteInspectorTest, TimeScaleIsParsedLenientlyAndKeptInRange) {
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer peer;
    struct Case {
        const char* value;
        float expected;
    };
    // The cases share one inspector and run in order, so a refused value shows the scale of the
    // case before. "1,000" is read as 1000 and capped. A trailing minus and parentheses both mean
    // a negative number, so "0.75-" and "(2)" become -0.75 and -2 and are raised to 0.
    for (const Case& c : std::vector<Case>{{"2.5", 2.5f},
                                           {" 0.5 ", 0.5f},
                                           {"1,000", RemoteInspector::kMaxTimeScale},
                                           {"3e0", 3.0f},
                                           {"$1.5", 1.5f},
                                           {"0.75-", 0.0f},
                                           {"(2)", 0.0f},
                                           {"1e9", RemoteInspector::kMaxTimeScale},
                                           {"fast", RemoteInspector::kMaxTimeScale},  // unchanged from the case before
                                           {"nan", RemoteInspector::kMaxTimeScale}}) {
        peer.Send(Request(RemoteInspector::kTimeScaleRequest, std::string(R"(,"value":")") + c.value + "\""),
                  inspector->get_BoundPort());
        // One request per frame: two in the same frame would leave only the second scale to be
        // seen.
        WaitQueued(inspector, 1);
        Step();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.expected) << c.value;
    }
}

TEST_F(RemoteInspectorTest, RendererListingAndSwitching) {
    const Ref<RemoteInspector> inspector = Started();
    MakeMainCamera();
    const Ref<GameObject> crate = GameObject::Create("Crate");
    crate->AddComponent<MeshRenderer>();
    crate->set_layer(3);
    const Ref<GameObject> far = GameObject::Create("Far");
    far->AddComponent<MeshRenderer>();
    // Far off to the side of the camera's view, so the listing limited to what is in view must
    // leave it out.
    far->transform()->set_position(Vector3(5000.0f, 0.0f, 0.0f));
    // Counted once all objects exist, because the reply's count covers every game object and not
    // just the listed entries.
    const std::size_t objects = Object::FindObjectsOfType<GameObject>().size();
    DatagramPeer peer;
    const std::string list = RemoteInspector::kRendererListRequest;
    // A value of two parts is dropped; the request behind it in the same frame is still answered.
    Exchange(peer, inspector,
             {Request(list, R"(,"value":"true;false")"), Request(list, R"(,"value":"true;false;0")"),
              Request(list, R"(,"value":";false;;TRUE ;3")"), Request(list, R"(,"value":"false;true;31")")},
             3);
    std::string text;
    ASSERT_TRUE(peer.Next(text, nullptr, 0));
    const std::string crateEntry = R"({"name":"Crate","id":")" + std::to_string(crate->GetInstanceID()) +
                                   R"(","layer":"3","enabled":true})";
    EXPECT_EQ(text, R"({"reply":"list_renderers","count":")" + std::to_string(objects) + R"(","entries":[)" +
                        crateEntry + "]," + ReplyEnd());
    ASSERT_TRUE(peer.Next(text, nullptr, 0));  // every layer-3 object, in view or not
    EXPECT_NE(text.find(crateEntry), std::string::npos);
    ASSERT_TRUE(peer.Next(text, nullptr, 0));  // nothing listed: null entries
    EXPECT_EQ(text, R"({"reply":"list_renderers","count":")" + std::to_string(objects) + R"(","entries":null,)" + ReplyEnd());

    const std::string id = std::to_string(crate->GetInstanceID());
    const std::string set = RemoteInspector::kRendererSetRequest;
    // The id 0 matches no object and must change nothing. The other two name the crate but give a
    // layer that cannot be used: "x" is no number and 40 is beyond the highest layer, 31.
    for (const std::string& more : {std::string(R"(,"id":"0","layer":"5","enabled":false)"),
                                    R"(,"id":")" + id + R"(","layer":"x","enabled":false)",
                                    R"(,"id":")" + id + R"(","layer":"40","enabled":false)"}) {
        peer.Send(Request(set, more), inspector->get_BoundPort());
        WaitQueued(inspector, 1);
        Step();
    }
    EXPECT_EQ(crate->layer(), 3);  // not a number, then out of range: kept
    // The layer and the enabled flag are applied separately: a refused layer does not stop the
    // renderer from being switched off.
    EXPECT_FALSE(crate->GetComponent<MeshRenderer>()->enabled());
    peer.Send(Request(set, R"(,"id":")" + id + R"(","layer":"7","enabled":true)"), inspector->get_BoundPort());
    WaitQueued(inspector, 1);
    Step();
    EXPECT_EQ(crate->layer(), 7);
    EXPECT_TRUE(crate->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(RemoteInspectorTest, MaterialListingAndSettingWithinTheCurrentArrays) {
    const Ref<RemoteInspector> inspector = Started();
    MakeMainCamera();
    // The shader's default of 0.25 is what the new material starts with and what the listing must
    // report. The property has to be the one the inspector reads, kInspectedProperty.
    const Ref<Shader> emissive = Shader::FromJson("Test/Emissive", Json::parse(R"({"properties":{"_EmissionLM":["Float",0.25]}})"));
    const Ref<GameObject> lamp = GameObject::Create("Lamp");
    const Ref<MeshRenderer> renderer = lamp->AddComponent<MeshRenderer>();
    renderer->set_materials({Object::CreateObject<Material>(emissive)});
    renderer->materials()[0]->set_name("Glow");
    DatagramPeer peer;
    Exchange(peer, inspector, {Request(RemoteInspector::kMaterialListRequest)}, 1);
    std::string text;
    ASSERT_TRUE(peer.Next(text, nullptr, 0));
    // A renderer_index is a position in this search result, so the test looks it up in the same
    // way. It holds only as long as no renderer is added or removed between the listing and the
    // set request.
    const std::vector<Ref<Renderer>> all = Object::FindObjectsOfType<Renderer>();
    const auto at = std::find_if(all.begin(), all.end(), [&](const Ref<Renderer>& r) { return r.SameHandle(renderer); });
    const std::string index = std::to_string(at - all.begin());
    EXPECT_EQ(text, R"({"reply":"list_materials","entries":[{"name":"Lamp","id":")" + std::to_string(lamp->GetInstanceID()) +
                        R"(","material":"Glow","shader":"Test/Emissive","renderer_index":)" + index +
                        R"(,"material_index":0,"property_value":0.25}],)" + ReplyEnd());

    // Emptied so that the index error looked for below can only come from the requests that
    // follow.
    engine::Debug::ClearEntries();
    const std::string set = RemoteInspector::kMaterialSetRequest;
    // The listing gives the indices as numbers, but a set request must send them as texts. Index
    // 999 is past the renderers and logs the error; material 5 is past an array of one. Set
    // requests send no reply, so the device reply tells when all have been handled.
    Exchange(peer, inspector,
             {Request(set, R"(,"renderer_index":0,"material_index":"0","property_value":9)"),  // numbers, not texts
              Request(set, R"(,"renderer_index":"999","material_index":"0","property_value":9)"),
              Request(set, R"(,"renderer_index":")" + index + R"(","material_index":"5","property_value":9)"),
              Request(set, R"(,"renderer_index":")" + index + R"(","material_index":"0","property_value":0.75)"),
              Device()},
             1);
    EXPECT_FLOAT_EQ(renderer->materials()[0]->GetFloat(RemoteInspector::kInspectedProperty), 0.75f);
    EXPECT_TRUE(engine::Debug::Contains(RemoteInspector::kRendererIndexError));
}

TEST_F(RemoteInspectorTest, ListingsNeedAMainCameraAndTheQueueStillEmpties) {
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer peer;
    Exchange(peer, inspector,
             {Request(RemoteInspector::kMaterialListRequest), Request(RemoteInspector::kRendererListRequest, R"(,"value":"true;false;0")"),
              Device()},
             1);
    std::string text;
    ASSERT_TRUE(peer.Next(text, nullptr, 0));
    // The first reply is the device's although its request came last, so neither listing sent
    // anything and neither held up the queue.
    EXPECT_EQ(text, DeviceReply());
    EXPECT_EQ(inspector->get_PendingCount(), 0u);
}

TEST_F(RemoteInspectorTest, EachReplyGoesToItsOwnSenderInArrivalOrder) {
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer first, second;
    first.Send(Device(), inspector->get_BoundPort());
    second.Send(Request(RemoteInspector::kRendererListRequest, R"(,"value":"false;true;31")"), inspector->get_BoundPort());
    // Both requests are in the queue before the single step, so they are carried out in the same
    // frame. Replying to the most recent sender would send both answers to the second peer.
    WaitQueued(inspector, 2);
    Step();
    std::string a, b;
    ASSERT_TRUE(first.Next(a));
    ASSERT_TRUE(second.Next(b));
    EXPECT_EQ(a, DeviceReply());
    // rfind with position 0 tests whether the text begins with the given one; the rest depends on
    // the scene.
    EXPECT_EQ(b.rfind(R"({"reply":"list_renderers")", 0), 0u);
    EXPECT_EQ(first.Pending() + second.Pending(), 0u);
}

TEST_F(RemoteInspectorTest, OnlyDatagramsCarryingTheTokenAreHeardTheOthersCountedAndRepliesCarryIt) {
    // Set before the inspector starts. Request() always writes the fixture's token, so the
    // datagrams here are put together by hand.
    RemoteInspector::settings().access.token = "s3cret";
    const Ref<RemoteInspector> inspector = Started();
    DatagramPeer peer;
    const std::string base = R"({"command":"device_model","status":2)";
    // In order: no token, a wrong one, a number in place of a text, and the right one. That makes
    // three refusals and one reply.
    Exchange(peer, inspector, {base + "}", base + R"(,"token":"wrong"})", base + R"(,"token":7})", base + R"(,"token":"s3cret"})"}, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Step(2);
    ASSERT_EQ(peer.Pending(), 1u);
    EXPECT_EQ(inspector->get_RefusedCount(), 3u) << "each datagram without the right token is counted";
    std::string text;
    peer.Next(text);
    EXPECT_EQ(text, R"({"reply":"device","value":")" + SystemInfo::deviceModel() + R"(","status":2,"token":"s3cret"})");
}

// Without a token in the settings: the environment's, else one made for the run and written to
// a file only the user may read (whatever was there before), whose path is logged and the token
// itself never. Requests are heard with that token only.
TEST_F(RemoteInspectorTest, WithoutAGivenTokenItTakesTheEnvironmentsOrMakesOneInAPrivateFile) {
    const char* saved = std::getenv(InspectorToken::kEnvironmentVariable);
    // Copied at once, because setenv and unsetenv may invalidate the pointer that getenv returned.
    // After that, `saved` is only compared with null, to tell an unset variable from an empty one.
    const std::string savedValue = saved != nullptr ? saved : "";
    const std::string path = PlatformPaths::GetInspectorTokenPath();
    struct Case {
        const char* environment;  // nullptr: unset
        bool madeInFile;
    };
    // An empty variable counts as unset. The last value is 36 characters long, above the minimum
    // of 32.
    for (const Case& k : {Case{nullptr, true}, Case{"", true}, Case{"from-the-environment-and-long-enough", false}}) {
        SCOPED_TRACE(k.environment ? k.environment : "unset");
        if (k.environment) ::setenv(InspectorToken::kEnvironmentVariable, k.environment, 1);
        else ::unsetenv(InspectorToken::kEnvironmentVariable);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // An older file with wider rights is already in place, so the checks below show that its
        // text is replaced and its mode narrowed, not just that a new file starts out right.
        engine::File::WriteAllText(path, "an old token");
        ::chmod(path.c_str(), 0644);
        engine::Debug::ClearEntries();
        // The inspector writes the token it chose back into these settings. Without the reset, the
        // next pass would find it there and treat it as a given one.
        RemoteInspector::settings() = {};
        RemoteInspector::settings().enabled = true;
        const Ref<RemoteInspector> inspector = Started();
        const std::string token = RemoteInspector::settings().access.token;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (k.madeInFile) {
            // Each random byte is written as two lowercase hex digits.
            EXPECT_EQ(token.size(), 2 * InspectorToken::kRandomBytes);
            EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(engine::File::ReadAllText(path), token);
            // The mask drops the file type bits of st_mode and leaves only the permissions, which
            // must be read and write for the owner alone.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << (info.st_mode & 0777);
            EXPECT_TRUE(engine::Debug::Contains(path)) << "the path is logged";
        } else {
            EXPECT_EQ(token, k.environment);
            EXPECT_EQ(engine::File::ReadAllText(path), "an old token") << "no file made";
        }
        EXPECT_FALSE(engine::Debug::Contains(token)) << "the token is never logged";
        DatagramPeer peer;
        // The same request without and then with the token: the first is the one refusal counted
        // below, the second gets the one reply.
        Exchange(peer, inspector, {R"({"command":"device_model","status":2})", R"({"command":"device_model","status":2,"token":")" + token + "\"}"}, 1);
        std::string text;
        ASSERT_TRUE(peer.Next(text, nullptr, 0));
        EXPECT_EQ(text.rfind(R"({"reply":"device")", 0), 0u);
        EXPECT_EQ(inspector->get_RefusedCount(), 1u);
        Object::DestroyImmediate(inspectorObject);
    }
    // The environment belongs to the whole process, so the former value is put back, or the
    // variable removed again if there was none.
    if (saved != nullptr) ::setenv(InspectorToken::kEnvironmentVariable, savedValue.c_str(), 1);
    else ::unsetenv(InspectorToken::kEnvironmentVariable);
}

// A token from the environment is a bearer value: one short enough to be guessed keeps the
// inspector off, with the reason in the log (the value itself never).
TEST_F(RemoteInspectorTest, AnEnvironmentTokenShorterThan32CharactersIsRefused) {
    const char* saved = std::getenv(InspectorToken::kEnvironmentVariable);
    const std::string savedValue = saved != nullptr ? saved : "";
    struct Case {
        std::string token;
        bool started;
    };
    // 12, 31 and 32 characters: the last two sit on either side of the limit, so exactly 32 is
    // enough.
    for (const Case& k : {Case{"short-secret", false}, Case{std::string(31, 'x'), false}, Case{std::string(32, 'y'), true}}) {
        SCOPED_TRACE(k.token);
        ::setenv(InspectorToken::kEnvironmentVariable, k.token.c_str(), 1);
        engine::Debug::ClearEntries();
        RemoteInspector::settings() = {};
        RemoteInspector::settings().enabled = true;
        // Not Started(), which expects a bound port; two of the three cases must stay unbound.
        const Ref<RemoteInspector> inspector = StartInspector(gametest::FreePortRange(5));
        EXPECT_EQ(inspector->get_BoundPort() > 0, k.started);
        EXPECT_EQ(engine::Debug::Contains("TANDEM_INSPECTOR_TOKEN is shorter than 32 characters; not started"), !k.started);
        EXPECT_FALSE(engine::Debug::Contains(k.token)) << "the token is never logged";
        Object::DestroyImmediate(inspectorObject);
    }
    if (saved != nullptr) ::setenv(InspectorToken::kEnvironmentVariable, savedValue.c_str(), 1);
    else ::unsetenv(InspectorToken::kEnvironmentVariable);
}

// Bound past loopback, the log says that the token travels in clear and can be replayed.
TEST_F(RemoteInspectorTest, ListeningPastLoopbackSaysTheTokenTravelsInClear) {
    const std::string warning = "token is a bearer value sent in clear with every datagram";
    // The second address is another one of the loopback range, so it must not bring up the
    // warning; only the any-address does.
    for (const IPAddress address : {IPAddress::Loopback(), IPAddress::Parse("127.0.0.2"), IPAddress::Any()}) {
        SCOPED_TRACE(address.ToString());
        engine::Debug::ClearEntries();
        // Has to be set before the start, which is when the inspector binds and writes its log
        // lines.
        RemoteInspector::settings().access.bindAddress = address;
        const Ref<RemoteInspector> inspector = Started();
        EXPECT_TRUE(engine::Debug::Contains("Remote inspector: listening on " + address.ToString()));
        EXPECT_EQ(engine::Debug::Contains(warning), address == IPAddress::Any());
        Object::DestroyImmediate(inspectorObject);
    }
}

// A console line from the inspector runs a script of the console's own folder (the data
// folder), and no other: not by an absolute path (even to a script inside), not through "..",
// not through a link that leads out, and not from a script that it ran. Typed, the same line
// still runs the file outside.
TEST_F(RemoteInspectorTest, ExecFromTheInspectorRunsOnlyTheConsolesOwnScripts) {
    const std::string assets = temp / "assets";
    // Points the assets folder into the test's temporary directory before the script folder is
    // asked for, so the scripts are written there.
    engine::Application::SetAssetsDirectory(assets);
    const std::string folder = PlatformPaths::GetConsoleScriptFolder();
    std::filesystem::create_directories(folder + "sub");
    const std::string outside = temp / "outside.cfg";
    engine::File::WriteAllText(outside, "echo outside ran");
    engine::File::WriteAllText(folder + "inside.cfg", "echo inside ran");
    engine::File::WriteAllText(folder + "sub/nested.cfg", "echo nested ran");
    // This script lies inside the folder and may itself be run. The exec line in it must still be
    // refused, so the limit has to pass from the remote line to the lines of the script it starts.
    engine::File::WriteAllText(folder + "chain.cfg", "exec " + outside);
    std::filesystem::create_symlink(outside, folder + "link.cfg");
    const Ref<RemoteInspector> inspector = Started();
    DevConsole* console = DevConsole::get_Instance();
    ASSERT_NE(console, nullptr);
    auto printed = [&](const std::string& line) {
        const auto& out = console->get_OutputLines();
        return std::find(out.begin(), out.end(), line) != out.end();
    };
    struct Case {
        std::string script;
        const char* runs;  // the line it prints, nullptr: refused
    };
    // "sub/../inside.cfg" would end up inside the folder and is refused all the same, because of
    // the ".." in it. A missing script gets the same refusal as one outside.
    const Case cases[] = {
        {"inside.cfg", "echo inside ran"}, {"sub/nested.cfg", "echo nested ran"}, {outside, nullptr},
        {folder + "inside.cfg", nullptr},  {"../../outside.cfg", nullptr},        {"sub/../inside.cfg", nullptr},
        {"link.cfg", nullptr},             {"chain.cfg", nullptr},                {"missing.cfg", nullptr},
    };
    DatagramPeer peer;
    for (const Case& k : cases) {
        // Cleared for each case, so a line printed by an earlier script cannot be taken for this
        // one's.
        console->ClearOutput();
        peer.Send(Request(RemoteInspector::kConsoleLineRequest, R"(,"value":"exec )" + k.script + "\""),
                  inspector->get_BoundPort());
        WaitQueued(inspector, 1);
        Step(3);  // carried out, run, and the script's lines run
        EXPECT_FALSE(printed("echo outside ran")) << k.script;
        if (k.runs) EXPECT_TRUE(printed(k.runs)) << k.script;
        else EXPECT_TRUE(console->get_OutputLines().back().rfind("exec refused for a remote line", 0) == 0) << k.script;
    }
    console->ClearOutput();
    // Goes straight to the console and not through the inspector, so the limit on remote lines
    // does not apply.
    console->ExecuteScriptLine("exec " + outside);
    Step(2);
    EXPECT_TRUE(printed("echo outside ran")) << "typed, it runs";
}

// A renderer whose bounds query (made while a listing is carried out) lets a test act in the
// middle of the inspector's frame.
class ProbeRenderer : public MeshRenderer {
    ENGINE_COMPONENT(ProbeRenderer, MeshRenderer)
public:
    Bounds bounds() const override {
        // Runs on the thread that steps the frame, before the bounds are returned, so the listing
        // waits until the callback is done. With no callback set, this is a plain MeshRenderer.
        if (during) during();
        return MeshRenderer::bounds();
    }
    std::function<void()> during;
};

TEST_F(RemoteInspectorTest, RequestsArrivingDuringTheFramesWorkAreQueuedAtOnce) {
    const Ref<RemoteInspector> inspector = Started();
    MakeMainCamera();
    const Ref<ProbeRenderer> probe = GameObject::Create("Probe")->AddComponent<ProbeRenderer>();
    DatagramPeer peer;
    std::size_t queuedDuringWork = 0;
    bool sent = false;
    bool armed = false;
    probe->during = [&] {
        // Other bounds queries of the frame (before the inspector has taken its queue) do not count.
        if (sent || !armed || inspector->get_PendingCount() != 0) return;
        // Set before sending, because bounds may be asked for more than once and only one request
        // must go out.
        sent = true;
        // The receive thread appends while the listing runs: it does not wait for the frame.
        peer.Send(Device(), inspector->get_BoundPort());
        // The frame is held here while the receive thread works. If queueing had to wait for the
        // frame to finish, this loop would run out and the count recorded below would be 0.
        for (int i = 0; i < 1000 && inspector->get_PendingCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        queuedDuringWork = inspector->get_PendingCount();
    };
    peer.Send(Request(RemoteInspector::kRendererListRequest, R"(,"value":"true;false;0")"), inspector->get_BoundPort());
    WaitQueued(inspector, 1);
    // Armed only once the listing is queued. Until the inspector takes its queue the pending count
    // is 1 and the callback returns; after that it is 0, so the callback acts during the listing
    // itself.
    armed = true;
    // Nothing new is sent: this only steps frames until the listing's reply and that of the
    // request sent from within it are both there.
    Exchange(peer, inspector, {}, 2);
    EXPECT_TRUE(sent);
    EXPECT_EQ(queuedDuringWork, 1u);
    std::string listing, device;
    ASSERT_TRUE(peer.Next(listing, nullptr, 0));
    ASSERT_TRUE(peer.Next(device, nullptr, 0));  // carried out on the next frame
    EXPECT_EQ(device, DeviceReply());
}

// The channel binds its port for itself: another socket, even one asking for address reuse,
// cannot bind it beside the channel (on its address or the any-address), so what is sent there
// reaches the channel only; with all five ports taken the bind fails and says why.
TEST(UdpJsonChannelTest, ItsPortIsBoundExclusively) {
    const int base = gametest::FreePortRange(5);
    // Atomic because the callback adds to it on the channel's thread while the test reads it here.
    std::atomic<int> heard{0};
    UdpJsonChannel channel;
    channel.Start(base, JsonObjectCallback([&](const JSONObject&, const NetworkEndpoint&) { ++heard; }));
    ASSERT_EQ(channel.get_BoundPort(), base);
    for (const IPAddress& address : {IPAddress::Loopback(), IPAddress::Any()}) {
        engine::UdpClient beside;
        beside.SetReuseAddress(true);
        try {
            beside.Bind(IPEndPoint(address, base));
            // Reached only if the bind did not throw, so a shared port fails the test.
            ADD_FAILURE() << "bound beside the channel on " << address.ToString();
        } catch (const engine::SocketException& e) {
            EXPECT_EQ(e.ErrorCode(), EADDRINUSE) << address.ToString();
            EXPECT_NE(std::string(e.what()).find("Address already in use"), std::string::npos) << e.what();
        }
    }
    // After the refused binds, the channel must still receive what is sent to its port.
    gametest::DatagramPeer peer;
    peer.Send(R"({"status":2})", base);
    for (int i = 0; i < 1500 && heard == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(heard.load(), 1);

    std::vector<std::unique_ptr<UdpJsonChannel>> taken;
    // The first channel already holds the base port, so the loop starts at 1 and four more fill
    // the range. Each is given the same base and moves up to the next free port; the list keeps
    // them alive, and with them their ports.
    for (int i = 1; i < UdpJsonChannel::kPortCount; ++i) {
        taken.push_back(std::make_unique<UdpJsonChannel>());
        ASSERT_TRUE(taken.back()->Bind(base));
    }
    UdpJsonChannel late;
    EXPECT_FALSE(late.Bind(base));
    EXPECT_EQ(late.get_BoundPort(), -1);
    // The message names the last port tried, base + 4, and not the first.
    EXPECT_EQ(late.get_BindError(), "bind 127.0.0.1:" + std::to_string(base + 4) + ": Address already in use");
}

TEST(UdpJsonChannelTest, SenderRuleAndBindAddress) {
    const auto object = JSONObject::Parse(R"({"status":2,"token":"abc"})");
    // No socket is opened for these: IsTrusted decides from the parsed object and the sender's
    // endpoint alone.
    const IPEndPoint local(IPAddress::Loopback(), 5000), remote(IPAddress::Parse("192.168.1.20"), 5000);
    UdpJsonChannel open;
    EXPECT_TRUE(open.IsTrusted(*object, local));
    EXPECT_FALSE(open.IsTrusted(*object, remote));  // no token set: loopback only
    UdpJsonChannel shared(ChannelAccess{IPAddress::Loopback(), "abc"});
    // With a token set, the matching token decides and the sender's address no longer matters.
    EXPECT_TRUE(shared.IsTrusted(*object, remote));
    // Differs from the sent token only in its last letter, so the whole text has to be compared.
    UdpJsonChannel other(ChannelAccess{IPAddress::Loopback(), "abd"});
    EXPECT_FALSE(other.IsTrusted(*object, remote));
    EXPECT_FALSE(other.IsTrusted(*object, local));  // a set token is asked of everyone

    // Loopback unless the settings name another address.
    UdpJsonChannel bound;
    const int base = gametest::FreePortRange(5);
    ASSERT_TRUE(bound.Bind(base));
    EXPECT_EQ(bound.get_BoundPort(), base);
    EXPECT_EQ(bound.get_BoundAddress(), IPAddress::Loopback());
    UdpJsonChannel everywhere(ChannelAccess{IPAddress::Any(), "abc"});
    ASSERT_TRUE(everywhere.Bind(gametest::FreePortRange(5)));
    EXPECT_EQ(everywhere.get_BoundAddress(), IPAddress::Any());
    // The accented letter takes two bytes in UTF-8 but becomes a single question mark: replacement
    // goes by character, not by byte.
    EXPECT_EQ(UdpJsonChannel::ToAscii("caf\xc3\xa9!"), "caf?!");
}

}  // namespace

namespace {

TEST(UdpJsonChannelTest, AFaultWhileHandlingOneDatagramLeavesReceptionOn) {
    using namespace game;
    std::atomic<int> calls{0};
    UdpJsonChannel channel;
    channel.Start(gametest::FreePortRange(5), JsonObjectCallback([&](const JSONObject&, const NetworkEndpoint&) {
                      // The call is counted before it throws, so the faulty one is among the three
                      // expected. The channel has to catch the exception on its own thread; if it
                      // escaped from there, the whole process would end.
                      if (calls.fetch_add(1) == 0) throw std::runtime_error("handler fault");
                  }));
    ASSERT_GT(channel.get_BoundPort(), 0);
    gametest::DatagramPeer peer;
    for (int i = 0; i < 3; ++i) peer.Send(R"({"status":2})", channel.get_BoundPort());
    // Waits for at most about 1500 x 2 ms = 3 s. A receive thread that stopped after the first
    // datagram would leave the count at 1.
    for (int i = 0; i < 1500 && calls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(calls.load(), 3);
}

}  // namespace
