/*
 * Plays simulated full-screen movies by stepping frames: a movie's length comes from a side file,
 * playback ends after that much unscaled time, and then the finish callback and a waiting
 * coroutine run. Handheld keeps its state statically, so the fixture resets it before and after a
 * test and writes a one-second movie to play. Further tests cover generation names and what the
 * side view shows during playback.
 */
#include "engine/io/Handheld.h"

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class HandheldTest : public testsupport::EngineTest {
protected:
    // The base fixture comes up first here and goes down last in TearDown, so both Handheld resets
    // happen while the engine fixture is up.
    void SetUp() override {
        EngineTest::SetUp();
        Handheld::ResetForTests();
        movie = dir / "insight.mp4";
        File::WriteAllText(movie, "frames");
        // The side file's name is the whole movie name plus .length, and it holds seconds as text;
        // the reader has to accept the trailing newline.
        File::WriteAllText(movie + ".length", "1.0\n");
    }
    void TearDown() override {
        Handheld::ResetForTests();
        EngineTest::TearDown();
    }
    engine::testing::TempDir dir;
    std::string movie;
};

// Waits for the movie where the device's call would have returned.
class MovieWatcher : public MonoBehaviour {
    ENGINE_COMPONENT(MovieWatcher, MonoBehaviour)
public:
    // The path is taken by value because the coroutine outlives the call, and the caller passes a
    // temporary string.
    Coroutine Watch(std::string path) {
        Handheld::PlayFullScreenMovie(path, Color::black, FullScreenMovieControlMode::Full,
                                      FullScreenMovieScalingMode::AspectFit);
        co_await Handheld::WaitForFullScreenMovie();
        endedAt = Time::unscaledTime();
    }
    float endedAt = -1.0f;
};

TEST_F(HandheldTest, AMoviePlaysForItsLengthOnTheUnscaledClock) {
    int finished = 0;
    Handheld::set_onFullScreenMovieFinished([&](const FullScreenMovie& m) {
        ++finished;
        EXPECT_FALSE(m.cancelled);
    });
    Time::set_timeScale(0.0f);  // a paused game does not stop the movie
    auto watcher = GameObject::Create("watcher")->AddComponent<MovieWatcher>();
    watcher->StartCoroutine(watcher->Watch("file://" + movie));

    ASSERT_TRUE(Handheld::isPlayingFullScreenMovie());
    auto current = Handheld::currentFullScreenMovie();
    EXPECT_FLOAT_EQ(current->length, 1.0f);
    EXPECT_EQ(current->path, "file://" + movie);
    EXPECT_EQ(current->scalingMode, FullScreenMovieScalingMode::AspectFit);
    EXPECT_FALSE(Handheld::PlayFullScreenMovie(movie));  // one at a time

    // 55 frames of 1/60 s make 0.92 s, short of the end; ten more make 1.08 s, past it.
    Step(55, 1.0f / 60.0f);
    EXPECT_TRUE(Handheld::isPlayingFullScreenMovie());
    EXPECT_LT(watcher->endedAt, 0.0f);
    Step(10, 1.0f / 60.0f);
    EXPECT_FALSE(Handheld::isPlayingFullScreenMovie());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(watcher->endedAt, 1.0f, 0.05f);
    // The refused second call above leaves no request behind, so one remains.
    EXPECT_EQ(Handheld::fullScreenMovieRequests().size(), 1u);
    Time::set_timeScale(1.0f);
}

TEST_F(HandheldTest, LengthsFromSideFilesDefaultsAndMissingFiles) {
    Handheld::set_defaultMovieLength(7.5f);
    File::WriteAllText(dir / "plain.mp4", "frames");
    File::WriteAllText(dir / "broken.mp4", "frames");
    File::WriteAllText(dir / "broken.mp4.length", "long");
    struct Case {
        std::string path;
        float length;
    };
    // A missing or unreadable side file and a web address give the default of 7.5; an absent local
    // file gives 0.
    const Case cases[] = {
        {movie, 1.0f},
        {"file://" + movie, 1.0f},
        {dir / "plain.mp4", 7.5f},
        {dir / "broken.mp4", 7.5f},
        {"http://videos.example/clip.mp4", 7.5f},
        {dir / "absent.mp4", 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Handheld::MovieLength(c.path), c.length) << c.path;
    EXPECT_TRUE(Debug::Contains("broken.mp4.length"));
}

TEST_F(HandheldTest, TheViewerCanSkipUnlessControlsAreHidden) {
    std::vector<bool> cancelled;
    Handheld::set_onFullScreenMovieFinished([&](const FullScreenMovie& m) { cancelled.push_back(m.cancelled); });
    // Hidden controls ignore the cancel, so this movie runs out by itself and reports false; the
    // second one is cut short and reports true.
    ASSERT_TRUE(Handheld::PlayFullScreenMovie(movie, Color::black, FullScreenMovieControlMode::Hidden));
    Handheld::CancelFullScreenMovie();
    EXPECT_TRUE(Handheld::isPlayingFullScreenMovie());
    Step(70);
    ASSERT_TRUE(Handheld::PlayFullScreenMovie(movie, Color::black, FullScreenMovieControlMode::CancelOnInput));
    Handheld::CancelFullScreenMovie();
    EXPECT_FALSE(Handheld::isPlayingFullScreenMovie());
    EXPECT_EQ(cancelled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Handheld::PlayFullScreenMovie(""));
}

TEST(IPhoneTest, GenerationNames) {
    // No fixture here, so the test does its own resets; they also return the generation to
    // Unknown.
    Handheld::ResetForTests();
    EXPECT_EQ(iPhone::generation(), iPhoneGeneration::Unknown);
    iPhone::set_generation(iPhoneGeneration::iPad3Gen);
    EXPECT_EQ(iPhoneGenerationName(iPhone::generation()), "iPad3Gen");
    EXPECT_EQ(int(iPhone::generation()), 12);
    // A value without a name prints as its number.
    EXPECT_EQ(iPhoneGenerationName(iPhoneGeneration(424242)), "424242");
    Handheld::ResetForTests();
}

TEST_F(HandheldTest, ThePlayingMovieCoversTheSideViewAsACard) {
    ASSERT_TRUE(Handheld::PlayFullScreenMovie(movie, Color::red, FullScreenMovieControlMode::Full,
                                              FullScreenMovieScalingMode::AspectFit));
    Step(30);  // half of its one second
    const Color32 red(255, 0, 0, 255), mark(220, 220, 220, 255);
    const SideView::Image& img = SideView::Render(120, 90);
    EXPECT_EQ(img.GetPixel(0, 0), red);
    EXPECT_EQ(img.GetPixel(119, 89), red);
    // At half time the bar splits near x = 60 of 120: x = 20 is played, x = 100 is not, yet still
    // differs from the red background.
    EXPECT_EQ(img.GetPixel(54, 45), mark);  // the play mark in the middle
    EXPECT_EQ(img.GetPixel(20, 83), mark);  // the played half of the bar
    EXPECT_NE(img.GetPixel(100, 83), mark);
    EXPECT_NE(img.GetPixel(100, 83), red);

    // 30 + 40 frames pass the one-second length, so the card is gone.
    Step(40);
    ASSERT_FALSE(Handheld::isPlayingFullScreenMovie());
    EXPECT_NE(SideView::Render(120, 90).GetPixel(0, 0), red);
}

}  // namespace
