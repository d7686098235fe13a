#pragma once
// On the avatar camera: after a death the death relay hands the camera to this switcher, which
// moves it in x and y from where it was toward the other character, along its approach curve
// (at once without one), and holds it there until End gives the camera back. So far it always
// turns toward the first object it is given; the record does not choose yet.
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class DamageInfo;

class CameraTargetSwitcher : public MonoBehaviour {
    ENGINE_COMPONENT(CameraTargetSwitcher, MonoBehaviour)
public:
    CameraTargetSwitcher() = default;
    void Reflect(Reflector& r) override;

    // Starts the move toward source (the other character) from the camera's position, unless
    // refreshOnly, which keeps a move that runs; answers the start point.
    Vector3 Begin(const Ref<GameObject>& source, const Ref<GameObject>& character,
                  const std::shared_ptr<const DamageInfo>& record, bool refreshOnly);
    // Stops the move; the camera stays where it is.
    void End();
    // The per-frame move.
    void UpdateSwitch();

    bool get_IsMoving() const { return ApproachTimer.IsRunning(); }
    Ref<Transform> get_Target() const { return Target; }

    AnimationCurve ApproachCurve;
    // Of the final blend toward the curve's point (clamped to 0..1: 3 takes the point at once).
    float BlendFactor = 3.0f;

protected:
    void Update() override { UpdateSwitch(); }

private:
    GameTimer ApproachTimer;
    Ref<Transform> Target;
    Vector3 StartPosition;
};

}  // namespace game
