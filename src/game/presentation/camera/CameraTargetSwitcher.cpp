#include "game/presentation/camera/CameraTargetSwitcher.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// Where to look on the target: the middle of its renderer (its own, else its first child's),
// else its position.
Vector3 AimPoint(const Ref<Transform>& target) {
    Ref<Renderer> renderer = target->GetComponent<Renderer>();
    if (!renderer) renderer = target->GetComponentInChildren<Renderer>();
    return renderer ? renderer->bounds().center : target->position();
}

}  // namespace

void CameraTargetSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ApproachCurve", ApproachCurve);
    r.Field("BlendFactor", BlendFactor);
}

Vector3 CameraTargetSwitcher::Begin(const Ref<GameObject>& source, const Ref<GameObject>& /*character*/,
                                    const std::shared_ptr<const DamageInfo>& /*record*/, bool refreshOnly) {
    if (!refreshOnly) {
        Target = source ? source->transform() : Ref<Transform>();
        ApproachTimer.Start();
    }
    StartPosition = transform()->position();
    return StartPosition;
}

void CameraTargetSwitcher::End() { ApproachTimer.Stop(); }

void CameraTargetSwitcher::UpdateSwitch() {
    if (!ApproachTimer.IsRunning()) return;
    if (!Target) {
        ApproachTimer.Stop();
        return;
    }
    const Vector3 aim = AimPoint(Target);
    const float t = ApproachCurve.length() == 0 ? 1.0f : Mathf::Clamp01(ApproachCurve.Evaluate(ApproachTimer.get_Elapsed()));
    const Vector3 goal = Vector3::Lerp(StartPosition, aim, t);
    const Vector3 here = transform()->position();
    const Vector3 next = Vector3::Lerp(here, goal, BlendFactor);
    transform()->set_position(Vector3(next.x, next.y, here.z));
}

}  // namespace game
