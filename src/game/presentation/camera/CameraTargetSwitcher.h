#pragma once
// The damage camera, on the avatar camera: when a character is hurt the death relay calls
// Begin, and the switcher takes the camera from the other drivers there (the framing camera
// only computes, the shot is paused, the look-at follower held) until End gives it back to the
// framing camera. The damage record's first integer picks the move: 1 toward the damage source,
// 2 toward the hurt character, 3 the same in x and y only, from a start that a refresh keeps;
// x and y follow the approach curve, the depth the depth curve (at once without a curve).
// Other modes move nothing.
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CameraShot;
class DamageInfo;
class PairFramingCamera;
class SmoothLookAt;

class CameraTargetSwitcher : public MonoBehaviour {
    ENGINE_COMPONENT(CameraTargetSwitcher, MonoBehaviour)
public:
    // The record's camera modes.
    static constexpr int kModeNone = 0;
    static constexpr int kModeSource = 1;
    static constexpr int kModeCharacter = 2;
    static constexpr int kModeCharacterPlanar = 3;
    // Not a record's: what a Begin without a record does.
    static constexpr int kModeSourcePlanar = -1;

    CameraTargetSwitcher() = default;
    void Reflect(Reflector& r) override;

    // Takes the camera over and, unless refreshOnly, starts the record's move; a missing record
    // moves toward the source in x and y. Answers the start point.
    Vector3 Begin(const Ref<GameObject>& source, const Ref<GameObject>& character,
                  const std::shared_ptr<const DamageInfo>& record, bool refreshOnly);
    // Stops the move and hands the camera back to the framing camera.
    void End();
    // The per-frame move.
    void UpdateSwitch();

    bool get_IsMoving() const { return ApproachTimer.IsRunning() || DepthTimer.IsRunning(); }
    bool get_IsApproaching() const { return ApproachTimer.IsRunning(); }
    bool get_IsDepthMoving() const { return DepthTimer.IsRunning(); }
    Ref<Transform> get_Target() const { return Target; }
    Vector3 get_StartPosition() const { return StartPosition; }
    bool get_UseSavedStart() const { return UseSavedStart; }
    Vector3 get_SavedPosition() const { return SavedPosition; }

    AnimationCurve ApproachCurve;
    AnimationCurve DepthCurve;
    // The camera's z at the end of the depth move.
    float TargetDepth = 0.0f;
    // Of the final blend toward the curve's point (clamped to 0..1: 3 takes the point at once).
    float BlendFactor = 3.0f;

protected:
    void Update() override { UpdateSwitch(); }

private:
    // The floor height under x (with the framing camera's position offsets), when there is one.
    bool FloorAt(float x, float& y) const;

    GameTimer ApproachTimer;
    GameTimer DepthTimer;
    Ref<Transform> Target;
    bool UseSavedStart = false;
    Vector3 SavedPosition;
    Vector3 StartPosition;
    float StartDepth = 0.0f;
    Ref<PairFramingCamera> FramingCamera;
};

}  // namespace game
