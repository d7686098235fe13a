#pragma once
// A character's record of the traversal segment it stands on and whether it stands in the
// central band of the segment's volume. The character's controller owns it; progress volumes
// write it and the character's states read it.
#include "game/core/Prelude.h"
#include "game/level/water/TraversalSegment.h"

namespace game {

class SegmentContact {
public:
    SegmentContact() = default;

    void Set(const Ref<TraversalSegment>& segment, bool inBand) {
        Segment = segment;
        InCentralBand = inBand;
    }
    void Clear() { Set(Ref<TraversalSegment>(), false); }
    bool HasSegment() const { return static_cast<bool>(Segment); }
    bool IsInBand() const { return HasSegment() && InCentralBand; }
    bool IsOutsideBand() const { return HasSegment() && !InCentralBand; }
    Ref<TraversalSegment> get_Segment() const { return Segment; }

    Ref<TraversalSegment> Segment;
    bool InCentralBand = false;
};

}  // namespace game
