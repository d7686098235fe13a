#pragma once
// The frame-rate monitor and its companions.
//
// FrameRateMonitor (a root manager) watches the frame rate and decides whether the device is
// too slow on the front end (the class-wide low-performance switch), whether it is too slow in
// a level (its own flag) and whether play hitches (isolated long frames, or many frames far
// below the recent average). FrameRateHistogram counts frames into five rate buckets;
// FrameRateSampler fills one during play for the analytics reporter; FrameStallSimulator holds
// frames along a curve so that all of this can be exercised.
#include <deque>
#include <functional>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/RingBuffer.h"
#include "game/state/OptionSettings.h"

namespace game {

// What the monitor asks of neighbours that live in other subsystems. Empty entries answer as
// noted, as if the neighbour were absent or idle.
struct FrameRateMonitorLinks {
    // The zone manager exists (default: the game root has one). Without it the update faults.
    std::function<bool()> zoneManagerExists;
    // The current zone is the level table's default level, the front end (default: the game
    // manager's own link, else false).
    std::function<bool()> isOnDefaultLevel;
    // A level load is in progress (false).
    std::function<bool()> isLoading;
    // An input controller is current (default: the input wrapper's answer).
    std::function<bool()> hasCurrentController;
    // The current menu panel carries the front-end panel component (false).
    std::function<bool()> currentPanelIsFrontEnd;
    // The in-game interface (its port) is asked whether it exists, shows its loading screen and,
    // with it, whether a menu panel is open.
};

class FrameRateMonitor : public ManagerBase {
public:
    static constexpr int kSampleCount = 10;
    static constexpr float kPrefillFps = 60.0f;
    static constexpr float kLevelFpsThreshold = 25.0f;
    static constexpr float kLevelWindow = 10.0f;
    static constexpr float kFrontEndWindow = 3.0f;
    static constexpr float kLongFrame = 0.35f;
    static constexpr int kLongFramesBeforeHitch = 4;
    static constexpr float kSlowRatio = 0.4f;
    static constexpr int kSlowFrameLimit = 100;
    static constexpr float kSlowFrameWindow = 10.0f;
    // The front end counts as too slow below this share of the target frame rate: 50 at the
    // usual 60, 25 on the devices held at 30 (the in-level threshold).
    static constexpr float kFrontEndTargetShare = 5.0f / 6.0f;
    static constexpr float MenuFpsThreshold = 50.0f;
    static constexpr const char* LowPerformanceKey = OptionSettings::kLowPerformanceKey;

    static FrameRateMonitorLinks& links();

    // The front-end threshold for the current target frame rate (60 when none is set).
    static float get_FrontEndFpsThreshold();
    // The switch is an option value, kept below the monitor (state/OptionSettings.h).
    static bool get_LowPerformanceMode() { return OptionSettings::LowPerformanceMode(); }
    static void set_LowPerformanceMode(bool on) { OptionSettings::LowPerformanceMode() = on; }

    FrameRateMonitor() = default;
    void OnInitialise() override;
    void OnUpdate() override;

    float get_PerformanceRatio() const { return performanceRatio_; }
    bool get_LowPerformanceDetected() const { return lowPerformanceDetected_; }
    bool get_HitchDetected() const { return hitchDetected_; }
    int get_LongFrameCount() const { return longFrameCount_; }
    int get_SlowFrameCount() const { return static_cast<int>(slowFrameTimes_.size()); }
    float GetAverage() const;
    GameTimer& get_LevelLowTimer() { return levelLowTimer_; }
    GameTimer& get_FrontEndLowTimer() { return frontEndLowTimer_; }

private:
    void ApplyFrontEndRule(float average);
    void ApplyLevelRule(float average);

    RingBuffer<float> samples_{kSampleCount};
    GameTimer levelLowTimer_;
    GameTimer frontEndLowTimer_;
    std::deque<float> slowFrameTimes_;
    int longFrameCount_ = 0;
    bool lowPerformanceDetected_ = false;
    bool hitchDetected_ = false;
    float performanceRatio_ = 1.0f;
};

class FrameRateHistogram {
public:
    void AddSample(float framesPerSecond);
    void Reset();

    int get_Total() const { return total_; }
    int get_AtLeast60() const { return atLeast60_; }
    int get_AtLeast30() const { return atLeast30_; }
    int get_AtLeast20() const { return atLeast20_; }
    int get_AtLeast12() const { return atLeast12_; }
    int get_Below12() const { return below12_; }

    float FractionAtLeast60() const { return DivideByTotal(static_cast<float>(atLeast60_)); }
    float FractionAtLeast30() const { return DivideByTotal(static_cast<float>(atLeast30_)); }
    float FractionAtLeast20() const { return DivideByTotal(static_cast<float>(atLeast20_)); }
    float FractionAtLeast12() const { return DivideByTotal(static_cast<float>(atLeast12_)); }
    float FractionBelow12() const { return DivideByTotal(static_cast<float>(below12_)); }
    // value / Total; 0 when the histogram is empty.
    float DivideByTotal(float value) const;

    std::string ToText() const;

    // The bucket labels, fastest first (shared with the per-level statistics).
    static const char* const kBucketLabels[5];

private:
    int total_ = 0;
    int atLeast60_ = 0;
    int atLeast30_ = 0;
    int atLeast20_ = 0;
    int atLeast12_ = 0;
    int below12_ = 0;
};

class FrameRateSampler : public MonoBehaviour {
    ENGINE_COMPONENT(FrameRateSampler, MonoBehaviour)
public:
    FrameRateHistogram& GetHistogram() { return histogram_; }
    void ResetHistogram() { histogram_.Reset(); }

protected:
    void Update() override;

private:
    FrameRateHistogram histogram_;
};

class FrameStallSimulator : public MonoBehaviour {
    ENGINE_COMPONENT(FrameStallSimulator, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Restart() { frameCounter = 0; }

    AnimationCurve curve;
    int period = 20;
    int stallEvery = 2;
    float scale = 0.05f;
    int frameCounter = 0;

    // The hold of the current frame in seconds (0 when this frame is not held).
    float CurrentStall() const;

protected:
    void Start() override { Restart(); }
    void Update() override;
};

}  // namespace game
