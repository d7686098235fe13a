#pragma once
// Per-checkpoint frame-rate results. On every checkpoint reached (event 70) the frame-rate
// sampler's histogram, collected since the previous checkpoint, becomes a result keyed by the
// level and the checkpoint object: the statistics recorder keeps it in a table for the
// statistics views, the analytics reporter sends it as one analytics event hit. Each resets the
// histogram after use, so only one of the two should be installed at a time.
//
// The game root's bootstrap builds neither; AddRootManager<T>() installs one into a running root.
#include <memory>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameRoot.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"

namespace game {

// Adds a manager to the running root's list and runs its two start-up hooks; null (and
// nothing made) without a root.
template <class T>
T* AddRootManager() {
    const Ref<GameRoot> root = GameRoot::Find<GameRoot>();
    if (root.get() == nullptr) return nullptr;
    ManagerList<IManager>* managers = root->get_Managers();
    if (managers == nullptr) return nullptr;
    T* made = static_cast<T*>(managers->Add(std::make_unique<T>()));
    made->OnInitialise();
    made->OnStart();
    return made;
}

struct PlayStats {
    std::string levelName;
    std::string objectName;
    int total = 0;
    int atLeast60 = 0;
    int atLeast30 = 0;
    int atLeast20 = 0;
    int atLeast12 = 0;
    int below12 = 0;

    float FractionAtLeast60() const { return DivideByTotal(static_cast<float>(atLeast60)); }
    float FractionAtLeast30() const { return DivideByTotal(static_cast<float>(atLeast30)); }
    float FractionAtLeast20() const { return DivideByTotal(static_cast<float>(atLeast20)); }
    float FractionAtLeast12() const { return DivideByTotal(static_cast<float>(atLeast12)); }
    float FractionBelow12() const { return DivideByTotal(static_cast<float>(below12)); }
    float DivideByTotal(float value) const { return total == 0 ? 0.0f : value / static_cast<float>(total); }

    // Sets both names and adds the histogram's counters.
    void Accumulate(const std::string& level, const std::string& object, const FrameRateHistogram& histogram);
    std::string ToText() const;
};

class FrameRateStatsRecorder : public ManagerBase {
public:
    static constexpr int kCapacity = 1024;

    FrameRateStatsRecorder();
    void OnInitialise() override;
    void OnShutdown() override;

    void OnCheckpointReached(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // A full table takes no new pair (warned once); pairs already in it go on accumulating.
    void Record(const std::string& levelName, const std::string& objectName);
    // -1 when the pair has no record.
    int Find(const std::string& levelName, const std::string& objectName) const;
    PlayStats GetCurrentStats() const;
    std::vector<PlayStats> GetRecords() const;
    // The records summed (no names): the statistics list's totals row.
    PlayStats GetTotals() const;
    void Reset();

    int get_Count() const { return count_; }
    // Stretches that found the table full.
    int get_RefusedCount() const { return refused_; }

private:
    std::vector<PlayStats> records_;
    int count_ = 0;
    int refused_ = 0;
    EventSubscription events_;
};

class AnalyticsReporter : public ManagerBase {
public:
    static constexpr int kEventHitType = 2;

    AnalyticsReporter() = default;
    void OnInitialise() override;
    void OnShutdown() override;

    void ReportLevelObject(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // True when a hit went out: needs a sampler whose histogram is not empty (and the client).
    bool SendEventHit(const std::string& category, const std::string& action);

    const std::string& get_DeviceGeneration() const { return deviceGeneration_; }
    void set_DeviceGeneration(const std::string& value) { deviceGeneration_ = value; }

private:
    std::string deviceGeneration_;
    EventSubscription events_;
};

}  // namespace game
