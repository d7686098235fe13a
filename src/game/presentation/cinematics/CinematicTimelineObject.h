#pragma once
// A cinematic timeline: named entries played against a stopwatch, each raising the timeline's
// event with its name and time when it becomes due. So far one list of entries and the play,
// stop and due-entry update; the tracks, named tracks and the editing operations come with the
// timed sequences.
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem;
class CinematicTimelineObject;

struct CinematicTimelineKeyEntry {
    float Time = 0.0f;
    std::string Name;
    bool HasFired = false;
};

class CinematicTimelineEventArgs {
public:
    CinematicTimelineEventArgs(std::string name, float time) : Name(std::move(name)), Time(time) {}

    std::string Name;
    float Time = 0.0f;
};

using CinematicTimelineObjectHandler = Delegate<void(CinematicTimelineObject* sender, CinematicTimelineEventArgs* args)>;

class CinematicTimelineObject : public MonoBehaviour {
    ENGINE_COMPONENT(CinematicTimelineObject, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Update() override;

    // Starts the stopwatch from 0 and sets the linked system running.
    virtual void Play();
    void Stop();
    // The stopwatch's seconds while it runs, else 0.
    float get_Elapsed() const;
    bool get_IsPlaying() const { return isPlaying_; }
    // Marks every entry of that name fired, at the present elapsed time (a name no entry has
    // changes nothing).
    void SetEntryTimeByName(const std::string& name);

    Ref<CauseAndEffectSystem> LinkedSystem;
    std::vector<std::string> Names;
    std::vector<CinematicTimelineKeyEntry> Entries;
    CinematicTimelineObjectHandler TimelineEvent;

protected:
    virtual void OnEntryFired(const CinematicTimelineKeyEntry& entry);

private:
    GameTimer timer_;
    bool isPlaying_ = false;
};

}  // namespace game
