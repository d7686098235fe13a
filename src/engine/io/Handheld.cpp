/*
 * Plays full-screen movies as entries on the unscaled clock, with one shared state record holding
 * the playing movie, the accepted requests, the finish callback and the settings.
 * PlayFullScreenMovie fills the current slot; the PreUpdate hook runs Update, which empties it
 * once the length has passed, and CancelFullScreenMovie may empty it sooner. Both of those endings
 * go through End, which calls the finish callback. The overlay provider reads the same state to
 * draw the card. The state has no lock, so these calls belong on one thread.
 */
#include "engine/io/Handheld.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/io/Files.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/render/SideView.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// An empty current means that nothing plays. The requests hold copies made at the start, so their
// cancelled flag stays false even for a movie that was skipped later.
struct MovieState {
    std::optional<FullScreenMovie> current;
    std::vector<FullScreenMovie> requests;
    std::function<void(const FullScreenMovie&)> onFinished;
    float defaultLength = 5.0f;
    iPhoneGeneration generation = iPhoneGeneration::Unknown;
};

// Built on the first call, so code that runs during static initialization finds it ready, whatever
// the order of the source files.
MovieState& State() {
    static MovieState s;
    return s;
}

// The playing movie covers the side view (so the window and screenshots show it) as a card:
// its background colour, a play mark and, with on-screen controls, how far it has played.
void DrawMovieCard(SideView::Image& img) {
    const auto& movie = State().current;
    if (!movie || img.width <= 0 || img.height <= 0) return;
    // Alpha is forced to 1 so that the card hides the view even when the caller passed a
    // transparent colour.
    Color bg = movie->bgColor;
    bg.a = 1.0f;
    img.FillRect(0, 0, img.width, img.height, Color32(bg));
    // Weighted brightness picks a mark that stands out: white gives 1.0 and the dark mark, black
    // gives 0 and the light one.
    const bool light = 0.3f * bg.r + 0.59f * bg.g + 0.11f * bg.b > 0.5f;
    const Color32 mark = light ? Color32(40, 40, 40, 255) : Color32(220, 220, 220, 255);
    // For a 640x360 image size is 60, left 290 and top 120, so the 121 rows run from 120 to 240,
    // centred on 180.
    const int size = std::max(2, std::min(img.width, img.height) / 6);
    const int left = img.width / 2 - size / 2, top = img.height / 2 - size;
    for (int row = 0; row <= 2 * size; ++row) {  // a triangle pointing right
        // The width grows from 0 in the first row to size in the middle one and shrinks back to 0:
        // with size 60, row 30 is 30 wide, row 60 is 60 and row 120 is 0.
        const int reach = size - std::abs(row - size);
        img.FillRect(left, top + row, reach, 1, mark);
    }
    const auto controls = movie->controlMode;
    if (controls != FullScreenMovieControlMode::Full && controls != FullScreenMovieControlMode::Minimal) return;
    // A length of 0 counts as fully played, which also avoids dividing by zero.
    const float played = movie->length > 0.0f
                             ? Mathf::Clamp01((Time::unscaledTime() - movie->startTime) / movie->length)
                             : 1.0f;
    // At 640x360 the bar starts at x 64, y 330 and is 512 wide; half played, 256 of it is filled.
    const int barY = img.height - std::max(2, img.height / 12), barX = img.width / 10, barW = img.width - 2 * barX;
    img.FillRect(barX, barY, barW, 2, Color32(mark.r, mark.g, mark.b, 96));
    img.FillRect(barX, barY, int(float(barW) * played), 2, mark);
}

// The lambda runs once during static initialization and registers the drawing and the frame hooks;
// the bool exists only to give it a place to run.
const bool kHooked = [] {
    SideView::AddOverlayProvider(DrawMovieCard);
    Runtime::AddStaticHook(FramePhase::PreUpdate, kHookMovies, [] { Handheld::Update(); });
    // Drops the movie without End, so no finish callback runs. The callback, the default length
    // and the generation survive this reset, unlike in ResetForTests.
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetServices, [] {
        State().current.reset();
        State().requests.clear();
    });
    return true;
}();

// The local file behind a path or a "file://" address; empty for other URLs.
std::string LocalFile(const std::string& path) {
    const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) return path.substr(scheme.size());
    if (path.find("://") != std::string::npos) return {};
    return path;
}

// The slot is emptied before the callback runs, so the callback sees nothing playing and can start
// the next movie itself.
void End(bool cancelled) {
    auto& s = State();
    if (!s.current) return;
    FullScreenMovie done = *s.current;
    done.cancelled = cancelled;
    s.current.reset();
    if (s.onFinished) s.onFinished(done);
}

}  // namespace

bool Handheld::PlayFullScreenMovie(const std::string& path, const Color& bgColor, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    (void)kHooked;
    auto& s = State();
    if (path.empty() || s.current) return false;
    // The length is settled here; a later change of the default does not alter a movie that
    // already plays.
    FullScreenMovie movie{path, bgColor, controlMode, scalingMode, MovieLength(path), Time::unscaledTime(), false};
    s.current = movie;
    s.requests.push_back(movie);
    return true;
}

bool Handheld::isPlayingFullScreenMovie() { return State().current.has_value(); }
std::optional<FullScreenMovie> Handheld::currentFullScreenMovie() { return State().current; }
const std::vector<FullScreenMovie>& Handheld::fullScreenMovieRequests() { return State().requests; }

void Handheld::CancelFullScreenMovie() {
    auto& s = State();
    if (s.current && s.current->controlMode != FullScreenMovieControlMode::Hidden) End(true);
}

YieldInstruction Handheld::WaitForFullScreenMovie() {
    // The condition looks at the shared slot and not at one movie, so a follow-up started from the
    // finish callback keeps the waiter waiting.
    return YieldInstruction(YieldInstruction::Kind::While, 0.0f, [] { return isPlayingFullScreenMovie(); });
}

void Handheld::set_onFullScreenMovieFinished(std::function<void(const FullScreenMovie&)> fn) {
    State().onFinished = std::move(fn);
}

float Handheld::defaultMovieLength() { return State().defaultLength; }
void Handheld::set_defaultMovieLength(float seconds) { State().defaultLength = seconds < 0.0f ? 0.0f : seconds; }

// The side file is looked up before the movie itself, so it decides the length even when the movie
// file is absent. Addresses that are not local go straight to the default.
float Handheld::MovieLength(const std::string& path) {
    const std::string file = LocalFile(path);
    if (file.empty()) return defaultMovieLength();
    const std::string sidecar = file + ".length";
    if (File::Exists(sidecar)) {
        try {
            const std::string text = File::ReadAllText(sidecar);
            char* end = nullptr;
            float seconds = std::strtof(text.c_str(), &end);
            while (end && (*end == ' ' || *end == '\n' || *end == '\r' || *end == '\t')) ++end;
            // The whole text must be one number: "12.5" with a line end gives 12.5, while "12 s"
            // stops at the 's' and is refused, as are empty text, negative values and NaN.
            if (end != text.c_str() && end && *end == '\0' && seconds >= 0.0f) return seconds;
        } catch (const std::exception&) {
        }
        Debug::LogWarning("Movie length file " + sidecar + " holds no length in seconds; using the default");
        return defaultMovieLength();
    }
    return File::Exists(file) ? defaultMovieLength() : 0.0f;
}

void Handheld::Update() {
    auto& s = State();
    // With >= a movie of length 0 ends at the first check after its start.
    if (s.current && Time::unscaledTime() >= s.current->startTime + s.current->length) End(false);
}

void Handheld::ResetForTests() {
    auto& s = State();
    s.current.reset();
    s.requests.clear();
    s.onFinished = nullptr;
    s.defaultLength = 5.0f;
    s.generation = iPhoneGeneration::Unknown;
}

std::string iPhoneGenerationName(iPhoneGeneration g) {
    switch (g) {
        case iPhoneGeneration::Unknown: return "Unknown";
        case iPhoneGeneration::iPhone: return "iPhone";
        case iPhoneGeneration::iPhone3G: return "iPhone3G";
        case iPhoneGeneration::iPhone3GS: return "iPhone3GS";
        case iPhoneGeneration::iPodTouch1Gen: return "iPodTouch1Gen";
        case iPhoneGeneration::iPodTouch2Gen: return "iPodTouch2Gen";
        case iPhoneGeneration::iPodTouch3Gen: return "iPodTouch3Gen";
        case iPhoneGeneration::iPad1Gen: return "iPad1Gen";
        case iPhoneGeneration::iPhone4: return "iPhone4";
        case iPhoneGeneration::iPodTouch4Gen: return "iPodTouch4Gen";
        case iPhoneGeneration::iPad2Gen: return "iPad2Gen";
        case iPhoneGeneration::iPhone4S: return "iPhone4S";
        case iPhoneGeneration::iPad3Gen: return "iPad3Gen";
        case iPhoneGeneration::iPhone5: return "iPhone5";
        case iPhoneGeneration::iPodTouch5Gen: return "iPodTouch5Gen";
        case iPhoneGeneration::iPadMini1Gen: return "iPadMini1Gen";
        case iPhoneGeneration::iPad4Gen: return "iPad4Gen";
        case iPhoneGeneration::iPhone5C: return "iPhone5C";
        case iPhoneGeneration::iPhone5S: return "iPhone5S";
        case iPhoneGeneration::iPadAir1: return "iPadAir1";
        case iPhoneGeneration::iPadMini2Gen: return "iPadMini2Gen";
        case iPhoneGeneration::iPhone6: return "iPhone6";
        case iPhoneGeneration::iPhone6Plus: return "iPhone6Plus";
        case iPhoneGeneration::iPadMini3Gen: return "iPadMini3Gen";
        case iPhoneGeneration::iPadAir2: return "iPadAir2";
        case iPhoneGeneration::iPhone6S: return "iPhone6S";
        case iPhoneGeneration::iPhone6SPlus: return "iPhone6SPlus";
        case iPhoneGeneration::iPadPro1Gen: return "iPadPro1Gen";
        case iPhoneGeneration::iPadMini4Gen: return "iPadMini4Gen";
        case iPhoneGeneration::iPhoneUnknown: return "iPhoneUnknown";
        case iPhoneGeneration::iPadUnknown: return "iPadUnknown";
        case iPhoneGeneration::iPodTouchUnknown: return "iPodTouchUnknown";
    }
    // Reached for numbers outside the enum, as the switch has no default: 29 gives "29".
    return std::to_string(int(g));  // a value from a newer table
}

iPhoneGeneration iPhone::generation() { return State().generation; }
void iPhone::set_generation(iPhoneGeneration generation) { State().generation = generation; }

}  // namespace engine
