#pragma once
// Handheld facts and full-screen movies, after Unity's Handheld and iPhone classes.
//
// On a phone PlayFullScreenMovie blocks until the movie ends. Here it returns at once and the
// movie "plays" on the unscaled clock for its length: callers poll isPlayingFullScreenMovie()
// or `co_await Handheld::WaitForFullScreenMovie()` where the device code would have returned.
// The length comes from a side file "<movie>.length" holding seconds as text, else from
// defaultMovieLength(). While it plays, the side view (and so the window and screenshots)
// shows currentFullScreenMovie() as a card: its background colour, a play mark and, for the
// Full and Minimal control modes, a bar of how far it has played.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Coroutine.h"

namespace engine {

enum class FullScreenMovieControlMode : int { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode : int { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct FullScreenMovie {
    std::string path;  // as given (a file path, a "file://" address or a URL)
    Color bgColor;
    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
    float length = 0.0f;     // seconds
    float startTime = 0.0f;  // unscaled time
    bool cancelled = false;  // skipped by the viewer before its end
};

class Handheld {
public:
    // Starts the movie; false (and nothing starts) while another one plays or the path is empty.
    static bool PlayFullScreenMovie(const std::string& path, const Color& bgColor = Color::black,
                                    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
                                    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit);
    static bool isPlayingFullScreenMovie();
    static std::optional<FullScreenMovie> currentFullScreenMovie();
    // Every accepted request of this run, oldest first.
    static const std::vector<FullScreenMovie>& fullScreenMovieRequests();
    // The viewer's skip; ignored for the Hidden control mode, which offers no controls.
    static void CancelFullScreenMovie();
    static YieldInstruction WaitForFullScreenMovie();
    // Called on the main thread when a movie ends (played through or skipped).
    static void set_onFullScreenMovieFinished(std::function<void(const FullScreenMovie&)> fn);

    // Default 5 s; negative values become 0.
    static float defaultMovieLength();
    static void set_defaultMovieLength(float seconds);
    // The side file's length for the movie, else the default. A local file that does not exist
    // plays for 0 s, as the device shows nothing then.
    static float MovieLength(const std::string& path);

    static void Vibrate() {}

    // The frame's check of the playing movie (the player runs it before Update).
    static void Update();
    static void ResetForTests();
};

// Unity's device generation numbering.
enum class iPhoneGeneration : int {
    Unknown = 0,
    iPhone = 1,
    iPhone3G = 2,
    iPhone3GS = 3,
    iPodTouch1Gen = 4,
    iPodTouch2Gen = 5,
    iPodTouch3Gen = 6,
    iPad1Gen = 7,
    iPhone4 = 8,
    iPodTouch4Gen = 9,
    iPad2Gen = 10,
    iPhone4S = 11,
    iPad3Gen = 12,
    iPhone5 = 13,
    iPodTouch5Gen = 14,
    iPadMini1Gen = 15,
    iPad4Gen = 16,
    iPhone5C = 17,
    iPhone5S = 18,
    iPadAir1 = 19,
    iPadMini2Gen = 20,
    iPhone6 = 21,
    iPhone6Plus = 22,
    iPadMini3Gen = 23,
    iPadAir2 = 24,
    iPhone6S = 25,
    iPhone6SPlus = 26,
    iPadPro1Gen = 27,
    iPadMini4Gen = 28,
    iPhoneUnknown = 10001,
    iPadUnknown = 10002,
    iPodTouchUnknown = 10003,
};

std::string iPhoneGenerationName(iPhoneGeneration generation);

class iPhone {
public:
    // Unknown on the desktop; settable so that the phone paths can run.
    static iPhoneGeneration generation();
    static void set_generation(iPhoneGeneration generation);
};

}  // namespace engine
