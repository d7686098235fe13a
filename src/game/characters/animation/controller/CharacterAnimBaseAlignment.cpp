// CharacterAnimBase: the overridable ends of the ground alignment (CharacterSlope holds its
// steps: every one but the sideways swing goes through SetRotation, so a controller can
// redirect them), and the turn that matches the facing while the character looks at something.
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

void CharacterAnimBase::SetRotation(const Quaternion& rotation) { transform()->set_rotation(rotation); }

float CharacterAnimBase::GetSlopeAlignWeight() { return GetFloat(kSlopeAlignParameter); }

void CharacterAnimBase::SyncFacingWithTransform() {
    const Ref<PathConstraint> look = get_LookAt();
    if (!look || !look->get_HasTarget() || !look->get_Enabled()) return;
    if (IsBusy || GetBool(kTurnParameter)) return;
    const float d = Vector3::Dot(transform()->forward(), Vector3::right);
    if ((d < 0.0f && IsFacingRight()) || (d > 0.0f && !IsFacingRight())) Turn180();
}

}  // namespace game
