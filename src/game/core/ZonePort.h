#pragma once
// What the floors below the world ask of the zones: whether the current zone is the zone table's
// default zone, and whether the current zone is a restricted one. The zone
// manager (state/ZoneManager) implements it and is a root manager, so `GameRoot::Find<ZonePort>()`
// finds it.
#include "game/core/Prelude.h"

namespace game {

class ZonePort {
public:
    virtual ~ZonePort() = default;
    virtual bool IsOnDefaultLevel() const = 0;
    // False without a current zone (a level without one is unrestricted).
    virtual bool IsCurrentZoneRestricted() const = 0;

protected:
    ZonePort() = default;
    ZonePort(const ZonePort&) = default;
    ZonePort& operator=(const ZonePort&) = default;
};

}  // namespace game
