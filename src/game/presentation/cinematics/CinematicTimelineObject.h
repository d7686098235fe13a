#pragma once
// A cinematic timeline: tracks of named entries played against a stopwatch, each entry raising
// the timeline's event with its name and time when it becomes due. A track with a name waits
// until it is triggered (TriggerTrack) and is then timed from that moment. Playing sets the
// linked cause-and-effect system running.
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"
#include "game/presentation/cinematics/TimedSequence.h"

namespace game {

class CauseAndEffectSystem;
class CinematicTimelineObject;

// An entry that raises the timeline's event under its name.
class CinematicTimelineKeyEntry : public CinematicTimelineEntry {
public:
    CinematicTimelineKeyEntry() = default;
    explicit CinematicTimelineKeyEntry(float time) : CinematicTimelineEntry(time) {}
    CinematicTimelineKeyEntry(std::string name, float time) : CinematicTimelineEntry(time), Name(std::move(name)) {}

    std::string Label() const override { return Name; }
    void Reflect(Reflector& r) {
        CinematicTimelineEntry::Reflect(r);
        r.Field("Name", Name);
    }

    std::string Name;
};

class CinematicTimelineTrack : public TimedSequenceEntries<CinematicTimelineKeyEntry> {
public:
    // Around the name in a named track's label.
    static constexpr const char* kLabelNamePrefix = " [";
    static constexpr const char* kLabelNameSuffix = "]";

    std::string get_Label() const override;
    // A track without a name plays from the start; a named one once triggered.
    bool IsActive() const override { return Name.empty() || Triggered; }
    void ResetPlay() override;
    // Every entry named `oldName` takes `newName`.
    void RenameEntries(const std::string& oldName, const std::string& newName);

    void Reflect(Reflector& r) {
        TimedSequenceEntries::Reflect(r);
        r.Field("Name", Name);
        r.Field("Triggered", Triggered);
    }

    std::string Name;
    bool Triggered = false;
};

class CinematicTimelineEventArgs {
public:
    CinematicTimelineEventArgs(std::string name, float time) : Name(std::move(name)), Time(time) {}

    std::string Name;
    float Time = 0.0f;
};

using CinematicTimelineObjectHandler = Delegate<void(CinematicTimelineObject* sender, CinematicTimelineEventArgs* args)>;
using CinematicTimelineBase = TimedSequence<CinematicTimelineTrack, CinematicTimelineKeyEntry>;

class CinematicTimelineObject : public CinematicTimelineBase {
    ENGINE_COMPONENT(CinematicTimelineObject, CinematicTimelineBase)
public:
    void Reflect(Reflector& r) override;

    // Starts the stopwatch from 0 and sets the linked system running.
    void Play() override;
    // Every track of that name starts now (its entries are timed from the present elapsed time).
    void TriggerTrack(const std::string& name);
    // The name the level graph's seek effect was first written against.
    void SetEntryTimeByName(const std::string& name) { TriggerTrack(name); }

    // --- the names entries may carry ---
    void AddName(const std::string& name);
    void RemoveName(const std::string& name);
    void RemoveNameAt(int index);
    void MoveNameUp(const std::string& name);
    void MoveNameUp(int index);
    void MoveNameDown(const std::string& name);
    void MoveNameDown(int index);
    // The name stands in the list somewhere other than at `index`.
    bool IsNameUsedElsewhere(const std::string& name, int index) const;
    std::vector<std::string> NamesArray() const { return Names; }
    int NameCount() const { return static_cast<int>(Names.size()); }
    // Renames the entries of every track (the name list stays as it is).
    void RenameEntries(const std::string& oldName, const std::string& newName);
    // The authoring step that gives a timeline its cause-and-effect system on the same object.
    Ref<CauseAndEffectSystem> AddLinkedSystem();

    Ref<CauseAndEffectSystem> LinkedSystem;
    std::vector<std::string> Names;
    bool ShowNames = true;
    CinematicTimelineObjectHandler TimelineEvent;

protected:
    void OnEntryFired(const CinematicTimelineKeyEntry& entry) override;

private:
    int NameIndex(const std::string& name) const;
};

}  // namespace game
