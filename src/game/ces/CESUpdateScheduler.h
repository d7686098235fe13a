#pragma once
// Decides how often each cause-and-effect system ticks and spreads the systems that share a
// rate over the frames of that rate. It does no per-frame work: it only presets each system's
// frame counter whenever a bucket changes; the system counts and ticks by itself.
#include <vector>

#include "engine/object/Object.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem;

class CESUpdateScheduler : public ManagerBase {
public:
    static constexpr int kRateCount = 3;

    CESUpdateScheduler();

    // Frames between ticks for a rate index: 10, 3, 1. Outside 0..2: IndexOutOfRangeException.
    static int GetInterval(int rateIndex);
    // Appends the system to the bucket of its update-rate index, then re-staggers the bucket.
    void Register(CauseAndEffectSystem* system);
    // Removes the system from whichever bucket holds it (its rate may have changed since it
    // registered), then re-staggers that bucket; nothing happens when no bucket holds it.
    void Unregister(CauseAndEffectSystem* system);
    // Presets the i-th system of bucket k to (i * max(1, interval / n)) mod interval.
    void Stagger(int rateIndex);
    const std::vector<Ref<CauseAndEffectSystem>>& GetBucket(int rateIndex) const;
    bool IsRegistered(const CauseAndEffectSystem* system) const;

private:
    std::vector<std::vector<Ref<CauseAndEffectSystem>>> buckets_;
};

}  // namespace game
