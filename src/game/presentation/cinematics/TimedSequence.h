#pragma once
// Timed sequences: tracks of timed entries played against one stopwatch. Each track may start
// later than the sequence (its start time); an entry is due once its time plus its track's start
// has strictly passed, fires once, and each track fires at most one entry a frame, so that
// entries due together still reach their listeners in list order, one frame apart.
//
// Tracks and entries are values held in lists. The operations that take a track or an entry
// find it by its place in the list (the address the caller got from it), never by equality.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// The base of every entry: a time from the start of its track and whether it has fired.
class CinematicTimelineEntry {
public:
    CinematicTimelineEntry() = default;
    explicit CinematicTimelineEntry(float time) : Time(time) {}
    virtual ~CinematicTimelineEntry() = default;
    CinematicTimelineEntry(const CinematicTimelineEntry&) = default;
    CinematicTimelineEntry& operator=(const CinematicTimelineEntry&) = default;

    virtual void Fire() { HasFired = true; }
    virtual std::string Label() const { return {}; }

    void Reflect(Reflector& r) {
        r.Field("Id", Id);
        r.Field("Time", Time);
        r.Field("HasFired", HasFired);
        r.Field("Marked", Marked);
    }

    int Id = 0;
    float Time = 0.0f;
    bool HasFired = false;
    // An authoring mark; the play does not read it.
    bool Marked = false;
};

// One track: its entries, the largest entry time, a display colour and label, and the time
// (on the sequence's stopwatch) at which it starts.
template <class TEntry>
class TimedSequenceEntries {
public:
    TimedSequenceEntries() = default;
    virtual ~TimedSequenceEntries() = default;
    TimedSequenceEntries(const TimedSequenceEntries&) = default;
    TimedSequenceEntries& operator=(const TimedSequenceEntries&) = default;

    virtual std::string get_Label() const { return label_; }
    void set_Label(const std::string& label) { label_ = label; }
    virtual bool IsActive() const { return true; }

    // Fires and returns the first entry (list order) not fired yet whose time plus the start
    // time lies strictly before `time`; none while the track is inactive.
    TEntry* FindDue(float time) {
        if (!IsActive()) return nullptr;
        for (TEntry& entry : Entries) {
            if (entry.HasFired || !(entry.Time + StartTime < time)) continue;
            entry.Fire();
            return &entry;
        }
        return nullptr;
    }
    void AddEntry(const TEntry& entry) {
        Entries.push_back(entry);
        if (entry.Time > Length) Length = entry.Time;
    }
    // Removes the entry at that place in the list (the length stays until RecalculateLength).
    void RemoveEntry(const TEntry* entry) {
        for (auto it = Entries.begin(); it != Entries.end(); ++it)
            if (&*it == entry) {
                Entries.erase(it);
                return;
            }
    }
    int EntryCount() const { return static_cast<int>(Entries.size()); }
    void RecalculateLength() {
        Length = 0.0f;
        for (const TEntry& entry : Entries) Length = std::max(Length, entry.Time);
    }
    TEntry* FindById(int id) {
        for (TEntry& entry : Entries)
            if (entry.Id == id) return &entry;
        return nullptr;
    }
    // As before the first play: every entry unfired (a replay after a reset).
    virtual void ResetPlay() {
        for (TEntry& entry : Entries) entry.HasFired = false;
    }

    void Reflect(Reflector& r) {
        r.Field("Identifier", Identifier);
        r.Field("Entries", Entries);
        r.Field("Length", Length);
        r.Field("Colour", Colour);
        r.Field("Label", label_);
        r.Field("StartTime", StartTime);
        r.Field("Order", Order);
    }

    int Identifier = 0;
    std::vector<TEntry> Entries;
    float Length = 1.0f;
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
    float StartTime = 0.0f;
    int Order = 0;

private:
    std::string label_;
};

namespace detail {
// Whether the playable characters are in and registered (the play-on-start waits for it).
bool TimedSequenceCharactersReady();
// The engine's time scale back to 1.
void TimedSequenceResetTimeScale();
}  // namespace detail

// The component that plays the tracks. The concrete sequence names its track and entry types.
template <class TTrack, class TEntry>
class TimedSequence : public MonoBehaviour {
public:
    using EntryCallbackHandler = Delegate<void()>;

    TimedSequence() = default;

    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("PlayOnStart", PlayOnStart);
        r.Field("Tracks", Tracks);
        r.Field("ResetTimeScaleOnEntry", ResetTimeScaleOnEntry);
    }

    // Runs the stopwatch from 0. Entries fired before stay fired (ResetState clears them).
    virtual void Play() {
        isPlaying_ = true;
        Timer.Start();
    }
    void Stop() {
        isPlaying_ = false;
        Timer.Stop();
    }
    float get_Elapsed() const { return Timer.IsRunning() ? Timer.get_Elapsed() : 0.0f; }
    // One second past the longest track.
    float get_Duration() const {
        float longest = 0.0f;
        for (const TTrack& track : Tracks) longest = std::max(longest, track.Length);
        return 1.0f + longest;
    }
    bool get_IsPlaying() const { return isPlaying_; }
    void set_IsPlaying(bool playing) { isPlaying_ = playing; }
    bool get_IsFinished() const { return isFinished_; }
    void set_IsFinished(bool finished) { isFinished_ = finished; }
    bool get_AutoStarted() const { return autoStarted_; }

    // Not playing, not finished, the stopwatch stopped, and every track and entry as before the
    // first play (a play-on-start waits for the characters again), so that a level reset plays
    // the sequence again from its start.
    void ResetState() {
        isPlaying_ = false;
        isFinished_ = false;
        autoStarted_ = false;
        Timer.Stop();
        for (TTrack& track : Tracks) track.ResetPlay();
    }

    // --- the track list ---
    void AddTrack(const TTrack& track) {
        if (IndexOf(&track) < 0) Tracks.push_back(track);
    }
    void RemoveTrack(const TTrack* track) {
        const int index = IndexOf(track);
        if (index >= 0) Tracks.erase(Tracks.begin() + index);
    }
    void RemoveTrackAt(int index) {
        if (index < 0 || index >= TrackCount()) return;
        Tracks.erase(Tracks.begin() + index);
        for (TTrack& track : Tracks) track.RecalculateLength();
    }
    void MoveTrackUp(int index) {
        if (index <= 0 || index >= TrackCount()) return;
        TTrack moved = Tracks[index];
        RemoveTrackAt(index);
        Tracks.insert(Tracks.begin() + (index - 1), std::move(moved));
    }
    void MoveTrackDown(int index) {
        if (index < 0 || index >= TrackCount() - 1) return;
        TTrack moved = Tracks[index];
        RemoveTrackAt(index);
        Tracks.insert(Tracks.begin() + (index + 1), std::move(moved));
    }
    int TrackCount() const { return static_cast<int>(Tracks.size()); }
    int ActiveTrackCount() const {
        return static_cast<int>(std::count_if(Tracks.begin(), Tracks.end(), [](const TTrack& t) { return t.IsActive(); }));
    }

    bool PlayOnStart = false;
    std::vector<TTrack> Tracks;
    int AuthoringIndex = 0;
    bool ResetTimeScaleOnEntry = false;
    GameTimer Timer;
    EntryCallbackHandler EntryCallback;

protected:
    void Update() override {
        if (PlayOnStart && !autoStarted_ && detail::TimedSequenceCharactersReady()) {
            Play();
            autoStarted_ = true;
        }
        if (!isPlaying_) return;
        // The count is read again each time: a listener may add or remove tracks.
        for (size_t i = 0; i < Tracks.size(); ++i) {
            TEntry* due = Tracks[i].FindDue(get_Elapsed());
            if (due == nullptr) continue;
            const TEntry fired = *due;  // the listeners may edit the lists
            OnEntryFired(fired);
        }
        if (Timer.HasElapsed(get_Duration())) isFinished_ = true;
    }

    virtual void OnEntryFired(const TEntry& /*entry*/) {
        if (!ResetTimeScaleOnEntry) return;
        detail::TimedSequenceResetTimeScale();
        const EntryCallbackHandler callback = EntryCallback;
        if (callback) callback();
    }

private:
    int IndexOf(const TTrack* track) const {
        for (size_t i = 0; i < Tracks.size(); ++i)
            if (&Tracks[i] == track) return static_cast<int>(i);
        return -1;
    }

    bool autoStarted_ = false;
    bool isPlaying_ = false;
    bool isFinished_ = false;
};

}  // namespace game
