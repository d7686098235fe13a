// The controller's traversal: stepping onto and off segments, the exit test, the pull toward
// the traversal target and the band and facing bools.
#include "game/characters/animation/controller/CharacterTraversal.h"

#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/water/TraversalSegment.h"

namespace game {

namespace {
// Input Y below this asks to step down off the segment.
constexpr float kStepDownInput = -0.5f;
}  // namespace

// Exit takes traversalLoad off whichever segment is current at that time, so leave one segment
// before entering another and keep traversalLoad unchanged in between.
void CharacterTraversal::Enter(const Ref<TraversalSegment>& segment) {
    if (!traversalEnabled) return;
    CurrentTraversal = segment;
    if (segment) segment->AddLoad(traversalLoad);
    owner_.SetBool(CharacterAnimBase::kTraversalParameter, true);
}

void CharacterTraversal::Exit() {
    if (!traversalEnabled) return;
    if (CurrentTraversal) CurrentTraversal->RemoveLoad(traversalLoad);
    CurrentTraversal = nullptr;
    owner_.SetBool(CharacterAnimBase::kTraversalParameter, false);
}

bool CharacterTraversal::ExitTest() const {
    if (!traversalEnabled || !CurrentTraversal) return false;
    const Ref<Transform> own = owner_.transform();
    // Inside the central band only a deliberate step down counts: input Y of -0.6 passes, -0.5
    // does not, and the spot must also be clear. Outside the band no input is needed, but a
    // character facing along the segment stays on it.
    if (CurrentTraversal->IsInCentralBand(own)) return owner_.get_InputY() < kStepDownInput && CurrentTraversal->IsClearAt(own);
    if (CurrentTraversal->IsFacingAlong(own)) return false;
    return CurrentTraversal->IsPathClear(own);
}

Vector3 CharacterTraversal::GetOffset(bool keepZ) const {
    const Ref<Transform> own = owner_.transform();
    if (!traversalReferencePoint) return Vector3::zero;
    Vector3 offset = traversalReferencePoint->position() - own->position();
    if (keepZ) offset.z = own->position().z;
    return offset;
}

void CharacterTraversal::MoveToPoint(bool horizontal) {
    if (!traversalEnabled || !TraversalTarget) return;
    const Ref<Transform> own = owner_.transform();
    const Vector3 current = own->position();
    // Subtracting the offset brings the reference point, not the character's origin, to the
    // target: origin x 2, reference x 3 and target x 10 give a wanted x of 9. The z that keepZ
    // changes goes unused, as the horizontal case takes current.z.
    const Vector3 wanted = TraversalTarget->position() - GetOffset(horizontal);
    const Vector3 destination = horizontal ? Vector3(wanted.x, wanted.y, current.z) : Vector3(current.x, wanted.y, wanted.z);
    own->set_position(Vector3::Lerp(current, destination, traversalPullRate * Time::deltaTime()));
}

void CharacterTraversal::UpdateBools() {
    if (!traversalEnabled) return;
    owner_.SetBool(CharacterAnimBase::kTraversalBandParameter,
                   CurrentTraversal && CurrentTraversal->IsInCentralBandAt(owner_.GetMotorPosition().x));
    owner_.SetBool(CharacterAnimBase::kTraversalFacingParameter, CurrentTraversal && CurrentTraversal->IsFacingAlong(owner_.transform()));
}

// Only forgets the segment: its load and the animator bool stay as they are, unlike in Exit.
void CharacterTraversal::Reset() {
    CurrentTraversal = nullptr;
    traversalTracker.Clear();
}

}  // namespace game
