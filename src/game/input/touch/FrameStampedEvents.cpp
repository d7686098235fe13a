/*
 * Keeps a small class-wide table of button names, each with the frame it was last stamped in.
 * Stamp writes an entry, the two Happened queries compare its frame with the current one, and
 * Update frees entries that neither query can match any more. An empty name marks a free entry, so
 * lookups and stamps turn the empty name away first.
 */
#include "game/input/touch/FrameStampedEvents.h"

#include "engine/object/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/core/DebugLog.h"
#include "game/input/touch/TouchControlsController.h"

namespace game {

namespace {

// A function-local static is built on first use, so code running during static initialisation in
// another source file can already reach it.
std::array<FrameStampedEvents::Entry, FrameStampedEvents::kCapacity>& Table() {
    static std::array<FrameStampedEvents::Entry, FrameStampedEvents::kCapacity> entries;
    return entries;
}

// The table lives for the run; a player reset starts it empty.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { FrameStampedEvents::Clear(); });
    return true;
}();

}  // namespace

void FrameStampedEvents::Stamp(const std::string& name) {
    // The empty name marks a free entry; it is never a button's.
    if (name.empty()) return;
    Entry* free = nullptr;
    for (Entry& e : Table()) {
        if (e.name.empty()) {
            // The search goes on past a free entry, because the name may sit further along. Taking
            // the gap at once could store the name twice, and GetFrame would answer for whichever
            // copy comes first.
            if (free == nullptr) free = &e;
            continue;
        }
        if (e.name == name) {
            e.frame = Time::frameCount();
            return;
        }
    }
    if (free == nullptr) {
        DebugLog::Log("FrameStampedEvents: no free entry for " + name);
        return;
    }
    free->name = name;
    free->frame = Time::frameCount();
}

int FrameStampedEvents::GetFrame(const std::string& name) {
    if (name.empty()) return -1;
    for (const Entry& e : Table())
        if (e.name == name) return e.frame;
    return -1;
}

// A name without a stamp happened in no frame (not in the one before frame 0).
bool FrameStampedEvents::HappenedThisFrame(const std::string& name) {
    const int frame = GetFrame(name);
    return frame != -1 && frame == Time::frameCount();
}

bool FrameStampedEvents::HappenedLastFrame(const std::string& name) {
    const int frame = GetFrame(name);
    // A stamp from frame 10 answers true in frame 11 only.
    return frame != -1 && frame + 1 == Time::frameCount();
}

void FrameStampedEvents::PressOnTouchControls(int id) {
    if (!Object::FindObjectOfType<TouchControlsController>()) {
        DebugLog::Log("FrameStampedEvents: no touch controls for action " + std::to_string(id));
        return;
    }
    // The press is a static call, so the object found above serves only to show that touch
    // controls exist.
    TouchControlsController::PressForOneFrame(id);
}

const std::array<FrameStampedEvents::Entry, FrameStampedEvents::kCapacity>& FrameStampedEvents::Entries() { return Table(); }

void FrameStampedEvents::Clear() { Table() = {}; }

void FrameStampedEvents::Update() {
    const int now = Time::frameCount();
    for (Entry& e : Table())
        if (!e.name.empty() && e.frame + 2 <= now) e = Entry{};
}

}  // namespace game
