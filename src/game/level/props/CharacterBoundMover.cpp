/*
 * Eases the object toward a goal point that is worked out anew each frame from the character's
 * position and forward direction. Update picks either the normal offsets and rate or the timed
 * ones stored by StartTimedMove, then passes the offsets to ComputeGoal. Without a character the
 * object stays where it is.
 */
#include "game/level/props/CharacterBoundMover.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void CharacterBoundMover::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("characterKind", characterKind);
    r.Field("followRate", followRate);
    r.Field("forwardOffset", forwardOffset);
    r.Field("upOffset", upOffset);
    r.Field("wallCheck", wallCheck);
    r.Field("timedRate", timedRate);
}

void CharacterBoundMover::StartTimedMove(float forward, float up, float rate) {
    timedStart_.Start();
    timedForwardOffset = forward;
    timedUpOffset = up;
    timedRate = rate;
    timedActive = true;
}

Vector3 CharacterBoundMover::ComputeGoal(float forward, float up) const {
    const Vector3 from = character_->position();
    const Vector3 ahead = character_->forward();
    Vector3 goal = from + ahead * forward + Vector3::up * up;
    if (!wallCheck) return goal;
    const float d = Vector3::Distance(goal, from);
    RaycastHit hit;
    // The hit distance replaces the forward offset while the up offset is kept: with forward 3, up
    // 0 and a wall hit at 2, the goal lies 2 ahead.
    if (Physics::SphereCast(from, kWallProbeRadius, ahead, hit, d, kWallMask) && d >= hit.distance)
        goal = from + ahead * hit.distance + Vector3::up * up;
    return goal;
}

void CharacterBoundMover::Update() {
    // A transform given through set_CharacterTransform takes precedence, since the lookup by kind
    // runs only while none is held.
    if (!character_ && characterKind != kNoCharacter) {
        if (const Ref<GameObject> character = CharacterLookup::GetCharacterObject(characterKind)) character_ = character->transform();
    }
    if (!character_) return;
    float forward = forwardOffset, up = upOffset, rate = followRate;
    if (timedActive) {
        // The frame that ends the move still uses its offsets.
        if (timedStart_.get_Elapsed() > kTimedMoveHold) timedActive = false;
        forward = timedForwardOffset;
        up = timedUpOffset;
        rate = timedRate;
    }
    const Vector3 goal = ComputeGoal(forward, up);
    // Covers a share of the remaining distance: rate 5 at a frame time of 0.02 moves a tenth of
    // the way.
    transform()->set_position(Vector3::Lerp(transform()->position(), goal, rate * Time::deltaTime()));
}

void CharacterBoundMover::OnDrawGizmos() {
    Gizmos::set_color(Color::blue);
    Gizmos::DrawSphere(transform()->position(), 0.15f);
}

}  // namespace game
