#pragma once
// The arguments of the zone events and of the level-load events 51, 52 and 53 (for those the
// zone id is the build index of the level being loaded).
#include "engine/object/Delegate.h"
#include "game/core/GameEventArgs.h"

namespace game {

class ZoneEventArgs : public GameEventArgs {
public:
    ZoneEventArgs(bool entered, int zoneId, bool activatesAtOnce)
        : ActivatesAtOnce(activatesAtOnce), Entered(entered), ZoneId(zoneId) {}

    bool get_Entered() const { return Entered; }
    int get_ZoneId() const { return ZoneId; }
    bool get_ActivatesAtOnce() const { return ActivatesAtOnce; }

    // The load activates without waiting for a request (level-load events only).
    bool ActivatesAtOnce = false;
    // A zone was entered or a loading level is ready; false when a zone was left or while loading.
    bool Entered = false;
    int ZoneId = -1;
};

// Listeners of zone entries and exits (the zone manager's ZoneEvent), called in the order added.
using ZoneEventHandler = Delegate<void(ZoneEventArgs* args)>;

}  // namespace game
