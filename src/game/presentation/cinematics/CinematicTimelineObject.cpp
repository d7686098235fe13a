#include "game/presentation/cinematics/CinematicTimelineObject.h"

#include "game/ces/CauseAndEffectSystem.h"

namespace game {

void CinematicTimelineObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("LinkedSystem", LinkedSystem);
    r.Field("Names", Names);
}

void CinematicTimelineObject::Play() {
    isPlaying_ = true;
    timer_.Start();
    if (LinkedSystem && !LinkedSystem->IsRunning()) LinkedSystem->SetRunning(true);
}

void CinematicTimelineObject::Stop() {
    isPlaying_ = false;
    timer_.Stop();
}

float CinematicTimelineObject::get_Elapsed() const { return timer_.IsRunning() ? timer_.get_Elapsed() : 0.0f; }

void CinematicTimelineObject::SetEntryTimeByName(const std::string& name) {
    const float now = get_Elapsed();
    for (CinematicTimelineKeyEntry& entry : Entries) {
        if (entry.Name != name) continue;
        entry.HasFired = true;
        entry.Time = now;
    }
}

// At most one entry per frame, the first due one in list order; due means strictly passed.
void CinematicTimelineObject::Update() {
    if (!isPlaying_) return;
    const float elapsed = get_Elapsed();
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].HasFired || !(Entries[i].Time < elapsed)) continue;
        Entries[i].HasFired = true;
        const CinematicTimelineKeyEntry fired = Entries[i];  // the handlers may edit the list
        OnEntryFired(fired);
        return;
    }
}

void CinematicTimelineObject::OnEntryFired(const CinematicTimelineKeyEntry& entry) {
    if (!TimelineEvent) return;
    CinematicTimelineEventArgs args(entry.Name, entry.Time);
    TimelineEvent(this, &args);
}

}  // namespace game
