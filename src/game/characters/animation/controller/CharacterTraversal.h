#pragma once
// The controller's traversal: the segment the character rides (its load on the segment and
// the animator bools that go with it), the one it steps onto next, the pull toward the
// traversal target, and the contact record the progress volumes keep. The controller owns
// it; everything here does nothing without traversalEnabled, except the contact record.
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "game/characters/animation/controller/SegmentContact.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class TraversalSegment;

class CharacterTraversal {
public:
    explicit CharacterTraversal(CharacterAnimBase& owner) : owner_(owner) {}
    CharacterTraversal(const CharacterTraversal&) = delete;
    CharacterTraversal& operator=(const CharacterTraversal&) = delete;

    // Onto a segment: it carries traversalLoad more, the traversal bool is set.
    void Enter(const Ref<TraversalSegment>& segment);
    // Off the current segment, whichever volume reports it: the load comes off.
    void Exit();
    // May the character step off its segment now?
    bool ExitTest() const;
    void MoveToPoint(bool horizontal);
    // The reference point less the character's position (keepZ: the character's z).
    Vector3 GetOffset(bool keepZ) const;
    // The frame's band and facing bools.
    void UpdateBools();
    // Start: no segment, no contact.
    void Reset();
    // A progress volume reports the segment the character stands on (and whether in its
    // central band), or that it left the volume.
    void ReportContact(const Ref<TraversalSegment>& segment, bool inBand) { traversalTracker.Set(segment, inBand); }
    void ClearContact() { traversalTracker.Clear(); }
    bool HasSegment() const { return static_cast<bool>(CurrentTraversal); }

    // The segment the character steps onto next.
    struct TraversalLink {
        Ref<TraversalSegment> Segment;
    };

    bool traversalEnabled = false;
    // Load the character puts on a traversal segment.
    float traversalLoad = 1.0f;
    float traversalPullRate = 5.0f;
    Ref<Transform> traversalReferencePoint;
    Ref<Transform> TraversalTarget;
    Ref<TraversalSegment> CurrentTraversal;
    // Which segment the character stands on and whether in its central band.
    SegmentContact traversalTracker;
    TraversalLink nextTraversal;

private:
    CharacterAnimBase& owner_;
};

}  // namespace game
