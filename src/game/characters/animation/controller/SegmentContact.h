#pragma once
// A character's record of the traversal segment it stands on and whether it stands in the
// central band of the segment's volume. The character's traversal keeps it; progress volumes
// report to it and the character's states read it. It names the segment only, so the segment
// stays declared, not included.
#include "engine/object/Object.h"
#include "game/core/Prelude.h"

namespace game {

class TraversalSegment;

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
