/*
 * Sorts systems into one bucket per update rate and gives the systems in a bucket different
 * starting frame counts, so that their ticks fall on different frames as far as the interval
 * allows. Register and Unregister end in Stagger, which overwrites the counters of the whole
 * bucket.
 */
#include "game/ces/CESUpdateScheduler.h"

#include <algorithm>
#include <string>

#include "engine/object/Exception.h"
#include "game/ces/CauseAndEffectSystem.h"

namespace game {

namespace {
constexpr int kIntervals[CESUpdateScheduler::kRateCount] = {10, 3, 1};

void CheckRate(int rateIndex) {
    if (rateIndex < 0 || rateIndex >= CESUpdateScheduler::kRateCount)
        throw IndexOutOfRangeException("No update rate " + std::to_string(rateIndex) + " (rates are 0 to 2)");
}
}  // namespace

CESUpdateScheduler::CESUpdateScheduler() : buckets_(kRateCount) {}

int CESUpdateScheduler::GetInterval(int rateIndex) {
    CheckRate(rateIndex);
    return kIntervals[rateIndex];
}

void CESUpdateScheduler::Register(CauseAndEffectSystem* system) {
    const int rate = system->GetUpdateRateIndex();
    // Checked before any bucket is touched, so a bad rate changes nothing.
    CheckRate(rate);
    // Duplicates are not filtered: a second call adds a second entry.
    buckets_[static_cast<size_t>(rate)].push_back(Ref<CauseAndEffectSystem>(system));
    Stagger(rate);
}

void CESUpdateScheduler::Unregister(CauseAndEffectSystem* system) {
    for (int rate = 0; rate < kRateCount; ++rate) {
        auto& bucket = buckets_[static_cast<size_t>(rate)];
        // Entries of systems already gone leave with it.
        const size_t before = bucket.size();
        std::erase_if(bucket, [system](const Ref<CauseAndEffectSystem>& s) { return !s || s.get() == system; });
        if (bucket.size() != before) Stagger(rate);
    }
}

void CESUpdateScheduler::Stagger(int rateIndex) {
    auto& bucket = buckets_[static_cast<size_t>(rateIndex)];
    const int n = static_cast<int>(bucket.size());
    if (n == 0) return;
    const int interval = GetInterval(rateIndex);
    // Four systems at interval 10 get step 2 and start at 0, 2, 4 and 6. Twelve get step 1, not 0,
    // and wrap round: 0 to 9, then 0 and 1.
    const int step = std::max(1, interval / n);
    for (int i = 0; i < n; ++i)
        if (bucket[static_cast<size_t>(i)]) bucket[static_cast<size_t>(i)]->SetFrameCounter((i * step) % interval);
}

const std::vector<Ref<CauseAndEffectSystem>>& CESUpdateScheduler::GetBucket(int rateIndex) const {
    CheckRate(rateIndex);
    return buckets_[static_cast<size_t>(rateIndex)];
}

bool CESUpdateScheduler::IsRegistered(const CauseAndEffectSystem* system) const {
    for (const auto& bucket : buckets_)
        for (const auto& s : bucket)
            if (s.get() == system) return true;
    return false;
}

}  // namespace game
