/*
 * Judges how well the game runs from the real length of its frames. An update first compares the
 * average of the last ten rates with the limit of the front end or of a level, then looks at its
 * own frame for hitches, and stores that frame's rate last. The front-end rule sets the class-wide
 * option, while the level rule and the hitch tests set flags of the monitor that stay up until
 * OnInitialise. The histogram, its sampler and the stall simulator share no state with the
 * monitor.
 */
#include "game/tools/diagnostics/FrameRateMonitor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Exception.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/StringUtils.h"
#include "game/input/InputWrapper.h"
#include "game/state/ZoneManager.h"
#include "game/ui/panels/MenuPanel.h"

namespace game {

namespace {

// The fallback is an argument, so the caller works it out before the call even when the link is
// set and its value goes unused.
bool Ask(const std::function<bool()>& link, bool fallback) { return link ? link() : fallback; }

// The real, uncapped length of this frame; the scaled step when the real one is unknown.
float RealFrameTime(float scaled) {
    // A real time of zero or less is no measurement, and dividing by it would give no usable rate.
    const float real = Time::unscaledDeltaTime();
    return real > 0.0f ? real : scaled;
}

// The game manager singleton without creating it; null when there is none.
GameManager* ExistingGameManager() { return Singleton<GameManager>::get_ExistingInstance(); }

}  // namespace

// --- FrameRateMonitor ---

FrameRateMonitorLinks& FrameRateMonitor::links() {
    static FrameRateMonitorLinks value;
    return value;
}

float FrameRateMonitor::get_FrontEndFpsThreshold() {
    const int target = Application::targetFrameRate();
    // A target of 60 gives 50 and a target of 30 gives 25; zero or a negative target counts as 60.
    return static_cast<float>(target > 0 ? target : 60) * kFrontEndTargetShare;
}

void FrameRateMonitor::OnInitialise() {
    ManagerBase::OnInitialise();
    samples_ = RingBuffer<float>(kSampleCount);
    // The ring starts full, so the average can be divided by the fixed sample count from the first
    // frame on: after one frame at 10 it is (9 * 60 + 10) / 10 = 55.
    samples_.Fill(kPrefillFps);
    slowFrameTimes_.clear();
    levelLowTimer_.Start();
    frontEndLowTimer_.Start();
    longFrameCount_ = 0;
    lowPerformanceDetected_ = false;
    hitchDetected_ = false;
}

float FrameRateMonitor::GetAverage() const {
    const auto items = samples_.get_Items();
    // This is the mean of the rates, not the rate of the mean frame: a frame at 100 and one at 10
    // average 55.
    return std::accumulate(items.begin(), items.end(), 0.0f) / static_cast<float>(kSampleCount);
}

void FrameRateMonitor::ApplyFrontEndRule(float average) {
    const GameManager* manager = ExistingGameManager();
    if (manager == nullptr || manager->get_State() < PlayState::Playing) return;
    if (!Ask(links().hasCurrentController, InputWrapper::GetCurrentController() != nullptr)) return;
    if (!Ask(links().currentPanelIsFrontEnd, false)) return;
    if (QualitySettings::vSyncCount() != 0) return;
    // A good average restarts the window, so the low rate has to last three seconds without a
    // break. An average exactly at the threshold counts as low.
    if (average > get_FrontEndFpsThreshold()) {
        frontEndLowTimer_.Start();
        return;
    }
    if (Ask(links().isLoading, false) || get_LowPerformanceMode()) return;
    if (frontEndLowTimer_.HasElapsed(kFrontEndWindow)) {
        frontEndLowTimer_.Stop();
        set_LowPerformanceMode(true);
    }
}

void FrameRateMonitor::ApplyLevelRule(float average) {
    if (average > kLevelFpsThreshold) {
        levelLowTimer_.Start();
        return;
    }
    // Once the flag is up the rule has nothing more to decide, and the window is not measured
    // again before OnInitialise.
    if (lowPerformanceDetected_ || !levelLowTimer_.HasElapsed(kLevelWindow)) return;
    const GameManager* manager = ExistingGameManager();
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    // The conditions are asked only when the ten seconds are over. If one of them fails, the low
    // stretch is discarded and a whole new window has to pass. The interface is tested before it
    // is asked about its loading screen.
    const bool allowed = !Ask(links().isLoading, false) && !(manager != nullptr && manager->IsPaused()) && ui &&
                         !ui->IsLoadingScreenShown() && !MenuPanel::IsAnyPanelOpen();
    if (allowed) {
        levelLowTimer_.Stop();
        lowPerformanceDetected_ = true;
    } else {
        levelLowTimer_.Start();
    }
}

void FrameRateMonitor::OnUpdate() {
    ManagerBase::OnUpdate();
    const float dt = Time::deltaTime();
    if (std::fabs(dt) <= 0.00001f) {
        // Game time stands still (paused): the low-rate windows count unpaused time only.
        levelLowTimer_.Start();
        frontEndLowTimer_.Start();
        return;
    }
    // Taken before this frame's sample goes in, so the ratio below sets the frame against the
    // frames before it and not against itself.
    const float average = GetAverage();
    if (!Ask(links().zoneManagerExists, GameRoot::Find<ZoneManager>() != nullptr))
        throw NullReferenceException("FrameRateMonitor: no zone manager");
    const bool onFrontEnd = links().isOnDefaultLevel ? links().isOnDefaultLevel()
                                                     : Ask(GameManager::links().isOnDefaultLevel, false);
    if (onFrontEnd) ApplyFrontEndRule(average);
    else ApplyLevelRule(average);

    // The frame's own length, measured on the real clock: the scaled step is capped (a third
    // of a second by default), so no long frame would ever show on it, and a time scale
    // would read as another rate.
    const float frameTime = RealFrameTime(dt);
    const float fps = 1.0f / frameTime;
    const bool loading = Ask(links().isLoading, false);
    if (!loading && frameTime > kLongFrame) {
        // The count before this frame is compared, so with a limit of 4 the fifth long frame
        // raises the flag.
        const int before = longFrameCount_++;
        if (before >= kLongFramesBeforeHitch && !hitchDetected_) hitchDetected_ = true;
    }
    // With an average of 60, a frame of 0.05 s runs at 20 and gives 0.33, which is below 0.4 and
    // counts as slow. A frame faster than the average gives 1.
    performanceRatio_ = std::clamp(fps / average, 0.0f, 1.0f);
    if (!loading && performanceRatio_ < kSlowRatio) {
        const float now = Time::time();
        slowFrameTimes_.push_back(now);
        // The queue keeps at most 100 times. The 101st slow frame pushes out the oldest, and a
        // hitch is reported when the two lie less than ten seconds apart.
        if (static_cast<int>(slowFrameTimes_.size()) > kSlowFrameLimit) {
            const float oldest = slowFrameTimes_.front();
            slowFrameTimes_.pop_front();
            if (now - oldest < kSlowFrameWindow && !hitchDetected_) hitchDetected_ = true;
        }
    }
    samples_.Add(fps);
}

// --- FrameRateHistogram ---

const char* const FrameRateHistogram::kBucketLabels[5] = {" >=60: ", " >=30: ", " >=20: ", " >=12: ", " <12: "};

// The first test that holds takes the sample, so a rate of 45 counts only in the bucket from 30 to
// below 60, and the five buckets add up to the total.
void FrameRateHistogram::AddSample(float fps) {
    // A NaN rate fails every test and lands in the slowest bucket.
    if (fps >= 60.0f) ++atLeast60_;
    else if (fps >= 30.0f) ++atLeast30_;
    else if (fps >= 20.0f) ++atLeast20_;
    else if (fps >= 12.0f) ++atLeast12_;
    else ++below12_;
    ++total_;
}

void FrameRateHistogram::Reset() { *this = FrameRateHistogram(); }

float FrameRateHistogram::DivideByTotal(float value) const {
    return total_ == 0 ? 0.0f : value / static_cast<float>(total_);
}

std::string FrameRateHistogram::ToText() const {
    std::string text = "[frames " + std::to_string(total_);
    // The order must match kBucketLabels, since value and label are paired by index.
    const float fractions[5] = {FractionAtLeast60(), FractionAtLeast30(), FractionAtLeast20(), FractionAtLeast12(),
                                FractionBelow12()};
    for (int i = 0; i < 5; ++i) text += kBucketLabels[i] + StringUtils::ToInvariantString(fractions[i]);
    return text + "]";
}

// --- FrameRateSampler ---

void FrameRateSampler::Update() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    // The rate comes from the game's own step, not from the real clock the monitor uses.
    if (manager && manager->get_IsPlaying()) histogram_.AddSample(1.0f / Time::deltaTime());
}

// --- FrameStallSimulator ---

void FrameStallSimulator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
    r.Field("period", period);
    r.Field("stallEvery", stallEvery);
    r.Field("scale", scale);
    r.Field("frameCounter", frameCounter);
}

float FrameStallSimulator::CurrentStall() const {
    // A period or step below 1 would divide by zero; such a simulator holds nothing.
    if (period < 1 || stallEvery < 1 || frameCounter % stallEvery != 0) return 0.0f;
    // With the default values, frame 10 of 20 reads the curve at 0.5; a curve value of 1 there
    // holds the frame for 0.05 s. Odd frames are not held.
    return curve.Evaluate(static_cast<float>(frameCounter) / static_cast<float>(period)) * scale;
}

void FrameStallSimulator::Update() {
    if (period < 1 || stallEvery < 1) return;
    const float target = CurrentStall();
    if (target > 0.0f) {
        using Clock = std::chrono::system_clock;
        // The loop spins instead of sleeping, so the thread stays busy and the frame really
        // becomes that much longer.
        const Clock::time_point start = Clock::now();
        const auto hold = std::chrono::duration<double>(static_cast<double>(target));
        while (Clock::now() - start <= hold) {
        }
    }
    // Counted up after the hold and wrapped at the period: with 20 the counter runs from 0 to 19
    // and the curve is read from 0 to 0.95.
    if (++frameCounter % period == 0) frameCounter = 0;
}

}  // namespace game
