/*
 * Turns the frame-rate counts gathered up to a checkpoint into stored records and analytics
 * events. FrameRateStatsRecorder adds them to a fixed table of PlayStats keyed by level and object
 * name, while AnalyticsReporter sends them through the analytics client. Both subscribe to
 * CheckpointReached, read the histogram of the FrameRateSampler found through GameRoot, and empty
 * it once they have used it. A missing sampler or an empty histogram ends either path early.
 */
#include "game/tools/diagnostics/AnalyticsReporter.h"

#include "engine/io/Application.h"
#include "engine/io/Handheld.h"
#include "engine/object/Debug.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/DebugLog.h"
#include "kits/analytics/Analytics.h"

namespace game {

namespace {

FrameRateSampler* FindSampler() { return GameRoot::Find<FrameRateSampler>().get(); }

std::string SenderName(const Ref<GameObject>& sender) { return sender ? sender->name() : std::string(); }

}  // namespace

// --- PlayStats ---

void PlayStats::Accumulate(const std::string& level, const std::string& object, const FrameRateHistogram& h) {
    // The names are replaced but the counts add up, so repeated calls merge stretches: 600 frames
    // and then 400 give a total of 1000.
    levelName = level;
    objectName = object;
    total += h.get_Total();
    atLeast60 += h.get_AtLeast60();
    atLeast30 += h.get_AtLeast30();
    atLeast20 += h.get_AtLeast20();
    atLeast12 += h.get_AtLeast12();
    below12 += h.get_Below12();
}

std::string PlayStats::ToText() const {
    std::string text = "[" + levelName + " / " + objectName + " / frames " + std::to_string(total);
    const float fractions[5] = {FractionAtLeast60(), FractionAtLeast30(), FractionAtLeast20(), FractionAtLeast12(),
                                FractionBelow12()};
    // The order of the fractions must match kBucketLabels, since the two are paired by index.
    for (int i = 0; i < 5; ++i) text += FrameRateHistogram::kBucketLabels[i] + StringUtils::ToInvariantString(fractions[i]);
    return text + "]";
}

// --- FrameRateStatsRecorder ---

FrameRateStatsRecorder::FrameRateStatsRecorder() : records_(kCapacity) {}

void FrameRateStatsRecorder::OnInitialise() {
    ManagerBase::OnInitialise();
    // The handler is bound to this object, so OnShutdown has to drop the subscription.
    events_.Subscribe({{GameEventId::CheckpointReached, GameEventHandler::Bind(this, &FrameRateStatsRecorder::OnCheckpointReached)}});
}

void FrameRateStatsRecorder::OnShutdown() {
    ManagerBase::OnShutdown();
    events_.Unsubscribe();
}

void FrameRateStatsRecorder::OnCheckpointReached(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    Record(Application::loadedLevelName(), SenderName(sender));
}

int FrameRateStatsRecorder::Find(const std::string& levelName, const std::string& objectName) const {
    for (int i = 0; i < count_; ++i) {
        const PlayStats& r = records_[static_cast<size_t>(i)];
        if (r.levelName == levelName && r.objectName == objectName) return i;
    }
    return -1;
}

void FrameRateStatsRecorder::Record(const std::string& levelName, const std::string& objectName) {
    FrameRateSampler* sampler = FindSampler();
    if (sampler == nullptr) {
        if (DebugLog::IsSwitchC()) DebugLog::Log("FrameRateStatsRecorder: no frame-rate sampler");
        return;
    }
    FrameRateHistogram& histogram = sampler->GetHistogram();
    // Returning before the lookup keeps a checkpoint with no frames from taking up a slot.
    if (histogram.get_Total() == 0) return;
    int pos = Find(levelName, objectName);
    if (pos == -1) {
        if (count_ >= kCapacity) {
            // Overwriting an old record would lose it without a trace; the new stretch goes instead.
            if (refused_++ == 0)
                Debug::LogWarning("FrameRateStatsRecorder: table full (" + std::to_string(kCapacity) +
                                  " records); new checkpoints are not recorded");
            // The frames are dropped as well, or they would be counted into the next checkpoint
            // that already has a record.
            histogram.Reset();
            return;
        }
        // Slots fill in order: with three records stored, the new one goes to index 3 and count_
        // becomes 4.
        pos = count_++;
    }
    records_[static_cast<size_t>(pos)].Accumulate(levelName, objectName, histogram);
    histogram.Reset();
}

// Reads the running stretch without resetting it, so those frames can still reach a later record.
// With no sampler or no frames, the result is a default PlayStats.
PlayStats FrameRateStatsRecorder::GetCurrentStats() const {
    PlayStats stats;
    FrameRateSampler* sampler = FindSampler();
    if (sampler != nullptr && sampler->GetHistogram().get_Total() != 0) stats.Accumulate("", "", sampler->GetHistogram());
    return stats;
}

std::vector<PlayStats> FrameRateStatsRecorder::GetRecords() const {
    return std::vector<PlayStats>(records_.begin(), records_.begin() + count_);
}

// Adds up the stored records only; frames still in the sampler's histogram are not included. The
// names are left unset because the sum can span several levels and objects.
PlayStats FrameRateStatsRecorder::GetTotals() const {
    PlayStats totals;
    for (int i = 0; i < count_; ++i) {
        const PlayStats& r = records_[static_cast<size_t>(i)];
        totals.total += r.total;
        totals.atLeast60 += r.atLeast60;
        totals.atLeast30 += r.atLeast30;
        totals.atLeast20 += r.atLeast20;
        totals.atLeast12 += r.atLeast12;
        totals.below12 += r.below12;
    }
    return totals;
}

void FrameRateStatsRecorder::Reset() {
    FrameRateSampler* sampler = FindSampler();
    if (sampler == nullptr) return;
    sampler->ResetHistogram();
    // Accumulate adds to what a slot already holds, so old counts must be cleared before the slot
    // is reused.
    for (int i = 0; i < count_; ++i) records_[static_cast<size_t>(i)] = PlayStats();
    count_ = 0;
    // Lets the table-full warning appear again if the table fills once more.
    refused_ = 0;
}

// --- AnalyticsReporter ---

void AnalyticsReporter::OnInitialise() {
    ManagerBase::OnInitialise();
    deviceGeneration_ = iPhoneGenerationName(iPhone::generation());
    events_.Subscribe({{GameEventId::CheckpointReached, GameEventHandler::Bind(this, &AnalyticsReporter::ReportLevelObject)}});
}

void AnalyticsReporter::OnShutdown() {
    ManagerBase::OnShutdown();
    events_.Unsubscribe();
}

void AnalyticsReporter::ReportLevelObject(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    if (kits::analytics::Analytics::client() == nullptr) {
        DebugLog::Log("AnalyticsReporter: no analytics client");
        return;
    }
    SendEventHit(Application::loadedLevelName(), SenderName(sender));
}

// Returns true once the hit has been passed to the client; nothing here confirms delivery. Each
// false return comes before BeginHit, so no hit is left half built and the histogram keeps its
// counts.
bool AnalyticsReporter::SendEventHit(const std::string& category, const std::string& action) {
    FrameRateSampler* sampler = FindSampler();
    if (sampler == nullptr) {
        if (DebugLog::IsSwitchC()) DebugLog::Log("AnalyticsReporter: no frame-rate sampler");
        return false;
    }
    kits::analytics::AnalyticsClient* client = kits::analytics::Analytics::client();
    if (client == nullptr) return false;  // the caller checks; a direct call must not fault
    FrameRateHistogram& h = sampler->GetHistogram();
    if (h.get_Total() == 0) return false;
    client->BeginHit(kEventHitType);
    client->AddEventCategory(category);
    client->AddEventAction(action);
    client->AddEventLabel(category);
    client->AddEventValue(h.get_Total());
    client->AddCustomDimension(3, deviceGeneration_);
    client->AddCustomDimension(1, category);
    client->AddCustomDimension(2, action);
    // The metric numbers do not follow the bucket order: the 60 bucket uses 5, and the others use
    // 1 to 4.
    client->AddCustomMetric(5, h.get_AtLeast60());
    client->AddCustomMetric(1, h.get_AtLeast30());
    client->AddCustomMetric(2, h.get_AtLeast20());
    client->AddCustomMetric(3, h.get_AtLeast12());
    client->AddCustomMetric(4, h.get_Below12());
    client->SendHit();
    if (DebugLog::IsSwitchB()) DebugLog::Log(category + " " + action + " " + h.ToText());
    // Must come after the log line, which still reads the counts.
    h.Reset();
    return true;
}

}  // namespace game
