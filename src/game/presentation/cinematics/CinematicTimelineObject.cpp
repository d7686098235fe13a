/*
 * Adds names to the timed sequence it derives from: a fired entry is passed on to the timeline's
 * listeners, and tracks can be started by name at any elapsed time. The list of names is edited
 * separately from the entries that carry them, so a change to one does not touch the other. The
 * name-based editing methods look up an index and leave the bounds checks to shared guards.
 */
#include "game/presentation/cinematics/CinematicTimelineObject.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

namespace detail {
bool TimedSequenceCharactersReady() { return CharacterLookup::CheckCharacterPair(); }
void TimedSequenceResetTimeScale() { Time::set_timeScale(1.0f); }
}  // namespace detail

// A track named "intro" gets the base label followed by " [intro]".
std::string CinematicTimelineTrack::get_Label() const {
    std::string label = TimedSequenceEntries::get_Label();
    if (!Name.empty()) label += kLabelNamePrefix + Name + kLabelNameSuffix;
    return label;
}

// Clearing Triggered makes a named track wait for TriggerTrack again, and its old start time must
// not carry over into the next run.
void CinematicTimelineTrack::ResetPlay() {
    TimedSequenceEntries::ResetPlay();
    Triggered = false;
    StartTime = 0.0f;
}

void CinematicTimelineTrack::RenameEntries(const std::string& oldName, const std::string& newName) {
    for (CinematicTimelineKeyEntry& entry : Entries)
        if (entry.Name == oldName) entry.Name = newName;
}

void CinematicTimelineObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("LinkedSystem", LinkedSystem);
    r.Field("Names", Names);
    r.Field("ShowNames", ShowNames);
}

void CinematicTimelineObject::Play() {
    Super::Play();
    if (LinkedSystem && !LinkedSystem->IsRunning()) LinkedSystem->SetRunning(true);
}

// Triggered at an elapsed time of 4 s, a track has its entry at 1.5 s due at 5.5 s. Triggering it
// again moves the start time to the later moment.
void CinematicTimelineObject::TriggerTrack(const std::string& name) {
    const float now = get_Elapsed();
    for (CinematicTimelineTrack& track : Tracks) {
        if (track.Name != name) continue;
        track.Triggered = true;
        track.StartTime = now;
    }
}

void CinematicTimelineObject::OnEntryFired(const CinematicTimelineKeyEntry& entry) {
    Super::OnEntryFired(entry);
    // The delegate is copied so that a listener may change TimelineEvent during the call without
    // altering the one being run.
    const CinematicTimelineObjectHandler handlers = TimelineEvent;
    if (!handlers) return;
    // The arguments live on the stack for this call only; a listener that needs them later has to
    // copy them.
    CinematicTimelineEventArgs args(entry.Name, entry.Time);
    handlers(this, &args);
}

// Gives the first match, or -1 for an unknown name, which the callers' bounds checks rely on.
int CinematicTimelineObject::NameIndex(const std::string& name) const {
    const auto it = std::find(Names.begin(), Names.end(), name);
    return it == Names.end() ? -1 : static_cast<int>(it - Names.begin());
}

void CinematicTimelineObject::AddName(const std::string& name) {
    if (NameIndex(name) < 0) Names.push_back(name);
}

void CinematicTimelineObject::RemoveName(const std::string& name) {
    const int index = NameIndex(name);
    if (index >= 0) Names.erase(Names.begin() + index);
}

void CinematicTimelineObject::RemoveNameAt(int index) {
    if (index >= 0 && index < NameCount()) Names.erase(Names.begin() + index);
}

// An unknown name passes -1, which the index version turns away together with 0, the top of the
// list.
void CinematicTimelineObject::MoveNameUp(const std::string& name) { MoveNameUp(NameIndex(name)); }

void CinematicTimelineObject::MoveNameUp(int index) {
    if (index <= 0 || index >= NameCount()) return;
    std::swap(Names[index - 1], Names[index]);
}

void CinematicTimelineObject::MoveNameDown(const std::string& name) {
    const int index = NameIndex(name);
    if (index >= 0) MoveNameDown(index);
}

void CinematicTimelineObject::MoveNameDown(int index) {
    // With three names, index 2 is the last and has nothing below it to swap with. The count is
    // signed, so an empty list gives a bound of -1.
    if (index < 0 || index >= NameCount() - 1) return;
    std::swap(Names[index], Names[index + 1]);
}

// An index outside the list, such as -1, excludes nothing and searches every name.
bool CinematicTimelineObject::IsNameUsedElsewhere(const std::string& name, int index) const {
    for (int i = 0; i < NameCount(); ++i)
        if (i != index && Names[i] == name) return true;
    return false;
}

void CinematicTimelineObject::RenameEntries(const std::string& oldName, const std::string& newName) {
    for (CinematicTimelineTrack& track : Tracks) track.RenameEntries(oldName, newName);
}

// Each call adds one more component, but a system that is already linked stays the linked one.
Ref<CauseAndEffectSystem> CinematicTimelineObject::AddLinkedSystem() {
    const Ref<CauseAndEffectSystem> system = gameObject()->AddComponent<CauseAndEffectSystem>();
    if (!LinkedSystem) LinkedSystem = system;
    return system;
}

}  // namespace game
