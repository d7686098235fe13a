#include "game/level/paths/PathConstraint.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

void PathConstraint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathLink", pathLink);
    r.Field("followSpeed", followSpeed);
    r.Field("turnSpeed", turnSpeed);
    r.Field("keepX", keepX);
    r.Field("keepY", keepY);
    r.Field("keepZ", keepZ);
    r.Field("projectionMode", projectionMode);
    r.Field("pathMode", pathMode);
    r.Field("motor", motor);
    r.Field("offset", offset);
    r.Field("constraintEnabled", constraintEnabled);
    r.Field("weight", weight);
    r.Field("fromStart", fromStart);
    r.Field("followRotation", followRotation);
}

void PathConstraint::Awake() { savedProjectionMode_ = projectionMode; }

Vector3 PathConstraint::GetCurrentPosition() { return transform()->position(); }

void PathConstraint::AddWeight(float amount) { weight = Mathf::Clamp01(weight + amount); }

void PathConstraint::SetLookActive(bool active) {
    if (active) {
        projectionMode = savedProjectionMode_;
        return;
    }
    if (IsLooking()) savedProjectionMode_ = projectionMode;
    projectionMode = static_cast<int>(PathProjection::Point);
}

void PathConstraint::AddDebugFields(DebugInspectorPanel& panel) {
    panel.AddBool("Has target", get_HasTarget());
    panel.AddBool("Aligning", IsLooking());
    panel.AddFloat("Weight", weight, 2);
}

}  // namespace game
