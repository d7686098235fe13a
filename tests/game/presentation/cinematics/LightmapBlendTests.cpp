/*
 * Checks two presentation pieces frame by frame: a blender that fades the scene's lightmaps
 * towards target textures, and a movie player that downloads a film before it plays it. The
 * blender tests share the global lightmap list and the blit records, which their fixture resets
 * around a test, and they move time on through Step with a chosen frame length. The download tests
 * talk to a local HTTP server and step frames until the player drops its download object. Results
 * are then read from the scene's lightmaps, the blit records, the file on disk and the full-screen
 * movie state.
 */
#include "game/presentation/cinematics/LightmapBlend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Handheld.h"
#include "engine/io/LoopbackHttpServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Lighting.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using namespace game;
using engine::testing::LoopbackHttpServer;
using engine::testing::WaitFor;

class LightmapBlendTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        input = &engine::ScriptedInput::Install();
        sourceNear = Object::CreateObject<Texture2D>(8, 8);
        sourceFar = Object::CreateObject<Texture2D>(8, 8);
        // The far texture comes first in LightmapData, so swapping the two would make the blender
        // capture its near source from the far one.
        LightmapSettings::set_lightmaps({LightmapData{sourceFar, sourceNear}});
        Graphics::ClearBlits();
    }
    void TearDown() override {
        LightmapSettings::set_lightmaps({});
        Graphics::ClearBlits();
        PlatformTest::TearDown();
    }
    // A blender whose volume lets in everything off the excluded layer (`options`).
    Ref<LightmapBlender> MakeBlender(int options) {
        const Ref<GameObject> go = GameObject::Create("Blend Volume");
        // The object stays inactive until its fields are filled, so the blender wakes with targets
        // and materials in place. The first test relies on this: it reads the near material's
        // target texture before a frame has run.
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<LightmapBlender> blender = go->AddComponent<LightmapBlender>();
        blender->options = options;
        // The sizes 16 and 4 differ from each other and from the 8 of the sources, so a
        // read-back's width tells which texture it was sized after.
        blender->TargetNear = Object::CreateObject<Texture2D>(16, 16);
        blender->TargetFar = Object::CreateObject<Texture2D>(4, 4);
        blender->NearMaterial = Object::CreateObject<Material>(Shader::Find("Unlit/Texture"));
        blender->FarMaterial = Object::CreateObject<Material>(Shader::Find("Unlit/Texture"));
        go->SetActive(true);
        return blender;
    }
    // Counts by material, which separates near blits from far ones in the one shared record list.
    int BlitsOf(const Ref<Material>& material) const {
        int n = 0;
        for (const BlitRecord& b : Graphics::blits())
            if (b.material == material) ++n;
        return n;
    }

    engine::ScriptedInput* input = nullptr;
    Ref<Texture2D> sourceNear, sourceFar;
};

TEST_F(LightmapBlendTest, FiveSecondsAtFiftyFramesASecondAreTwoHundredAndFiftySteps) {
    const Ref<LightmapBlender> blender = MakeBlender(0);
    EXPECT_EQ(blender->SourceNear, sourceNear) << "captured from the scene's first pair";
    EXPECT_EQ(blender->NearMaterial->GetTexture(LightmapBlender::kTargetProperty), blender->TargetNear);
    input->Tap(LightmapBlender::kBlendKey);
    // The key press needs a frame to be seen, and that same frame already makes step 1. The
    // textures it leaves in the lightmap list are kept below to compare with the final ones.
    Step(1, 0.02f);
    ASSERT_EQ(blender->get_Steps(), 1);
    const Ref<Texture2D> near = LightmapSettings::lightmaps()[0].lightmapNear;
    const Ref<Texture2D> far = LightmapSettings::lightmaps()[0].lightmapFar;
    EXPECT_EQ(near->width(), 16);
    EXPECT_EQ(far->width(), 4) << "the far read-back is sized like the far target";
    // 1 + 249 steps of 0.02 s make 5 s, where the blend value reaches 1 while the blend still
    // counts as running.
    Step(249, 0.02f);
    EXPECT_EQ(blender->get_Steps(), 250);
    EXPECT_FLOAT_EQ(blender->NearMaterial->GetFloat(LightmapBlender::kBlendProperty), 1.0f);
    EXPECT_EQ(blender->get_RunningBlends(), 1) << "it ends in the frame after it reaches 1";
    Step(1, 0.02f);
    EXPECT_EQ(blender->get_RunningBlends(), 0);
    // Ten more frames must add neither steps nor blits, which shows that the blend has really
    // ended.
    Step(10, 0.02f);
    EXPECT_EQ(blender->get_Steps(), 250);
    EXPECT_EQ(BlitsOf(blender->NearMaterial), 250);
    EXPECT_EQ(BlitsOf(blender->FarMaterial), 250);
    // Every step wrote into the same two textures, which stay the scene's lightmaps.
    EXPECT_EQ(LightmapSettings::lightmaps()[0].lightmapNear, near);
    EXPECT_EQ(LightmapSettings::lightmaps()[0].lightmapFar, far);
    // A Ref to a destroyed object tests false, so this holds once the temporary destination of a
    // blit is gone.
    for (const BlitRecord& b : Graphics::blits()) EXPECT_FALSE(b.destination) << "the render targets were released";
}

TEST_F(LightmapBlendTest, OnlyAnAcceptedEntryStartsTheBlend) {
    struct Case {
        int options;
        bool blends;
    } cases[] = {{0, false}, {TriggerOptions::ExcludeLayer, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Ref<LightmapBlender> blender = MakeBlender(c.options);
        const Ref<GameObject> body = GameObject::Create("Visitor");
        // The visitor starts 5 units outside the volume and moves in after two frames, so the
        // volume sees an entry and not a body that was there from the start.
        body->transform()->set_position(Vector3(5, 0, 0));
        body->AddComponent<BoxCollider>();
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        Step(2, 0.02f);
        body->transform()->set_position(Vector3(0, 0, 0));
        Step(3, 0.02f);
        EXPECT_EQ(blender->get_Steps() > 0, c.blends);
        // Destruction takes effect with the frame stepped below. Without it the old volume would
        // still lie at the origin when the next case puts its own there.
        Object::Destroy(blender->gameObject());
        Object::Destroy(body);
        Step(1, 0.02f);
    }
}

// The movie panel's download, against a server on this machine.
class MovieDownloadTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Http::ResetForTests();
        Handheld::ResetForTests();
        // The handler reads the fixture's movie through the captured this, so TearDown stops the
        // server while the fixture still exists.
        server.server().Get("/movies/demo_movie.mp4", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(movie, "video/mp4");
        });
        server.server().Get("/broken/demo_movie.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            // The error reply has a body, so a player that ignored the status would have something
            // to write over the cached file.
            res.set_content("down", "text/plain");
        });
        server.Start();
        player = GameObject::Create("Movies")->AddComponent<MoviePlayer>();
    }
    void TearDown() override {
        server.Stop();
        Http::ResetForTests();
        Handheld::ResetForTests();
        PlatformTest::TearDown();
    }
    // Returns true once the download object is gone and false if the wait gives up first. True
    // does not mean success: the failing download ends this way too, so callers must look at the
    // error and the file.
    bool Download(const std::string& folder) {
        player->urlPrefix = server.Url(folder);
        // The coroutine runs up to its first pause inside this call, which is why the download
        // object can be checked before a frame is stepped.
        player->StartCoroutine(player->StartDownload(MoviePlayer::kMovieName));
        EXPECT_NE(player->get_Download(), nullptr) << "the panel shows the progress meanwhile";
        return WaitFor([&] {
            // The coroutine moves on with frames, so the wait has to step them itself or it would
            // never see the end.
            Step();
            return player->get_Download() == nullptr;
        });
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    LoopbackHttpServer server;
    // 4096 + 3 = 4099 bytes with a different tail, so a file cut off at 4096 bytes would not
    // compare equal.
    std::string movie = std::string(4096, 'm') + "end";
    Ref<MoviePlayer> player;
};

TEST_F(MovieDownloadTest, AWholeDownloadPlaysFromTheCacheFolder) {
    ASSERT_TRUE(Download("/movies/"));
    const std::string local = MoviePlayer::LocalPath(MoviePlayer::kMovieName);
    EXPECT_EQ(Read(local), movie);
    EXPECT_EQ(player->get_LastError(), "");
    ASSERT_TRUE(Handheld::isPlayingFullScreenMovie());
    EXPECT_EQ(Handheld::currentFullScreenMovie()->path, std::string(MoviePlayer::kPathPrefix) + local);
    EXPECT_FALSE(std::filesystem::exists(local + ".tmp"));
}

TEST_F(MovieDownloadTest, AFailedDownloadPlaysNothingAndLeavesTheCachedFileAlone) {
    const std::string local = MoviePlayer::LocalPath(MoviePlayer::kMovieName);
    // Opening an ofstream does not create folders; without this the older movie would silently not
    // be written.
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    std::ofstream(local, std::ios::binary) << "an older movie";
    ASSERT_TRUE(Download("/broken/"));
    EXPECT_FALSE(Handheld::isPlayingFullScreenMovie()) << "what lies at the local path is not what was asked for";
    EXPECT_TRUE(Handheld::fullScreenMovieRequests().empty());
    EXPECT_NE(player->get_LastError(), "");
    EXPECT_EQ(Read(local), "an older movie");
}

}  // namespace
