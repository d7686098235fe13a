#pragma once
// The body's orientation on the ground, owned by its controller: the tilt along the ground it
// stands on (blended with the plain heading by the slope weight), the turn back upright after a
// tilt, the sideways swing of a swimmer, and the motor's probe reach, which grows on a slope.
// The states switch the alignment on and off (the controller's ForwardMotorFlag) and call the
// steps; every step but the sideways swing goes through the controller's overridable
// SetRotation, and the slope weight comes from its overridable GetSlopeAlignWeight.
#include "engine/math/Vector.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class CharacterSlope {
public:
    explicit CharacterSlope(CharacterAnimBase& owner) : c_(owner) {}
    CharacterSlope(const CharacterSlope&) = delete;
    CharacterSlope& operator=(const CharacterSlope&) = delete;

    // Tilts toward the ground under the character while alignment is on and the motor stands
    // freely (a swimmer at the surface is held upright instead).
    void AlignToGround();
    void AlignToSurface(const Vector3& normal);
    // One step back toward upright, keeping the heading; fast turns three times as far.
    void RotateTowardsStep(bool fast = false);
    void TurnToSide();
    // The motor's probe reach: 1, up to 1.5 on a slope near the motor's limit when useSlope.
    void UpdateProbeScale(bool useSlope);

    bool GroundAlignEnabled = false;
    float turnRate = 20.0f;
    float realignThreshold = 5.0f;
    float noRevertTurnThreshold = 15.0f;
    float sideTurnRate = 15.0f;
    // The body still differs from the wanted orientation; jumps and falls wait meanwhile.
    bool IsRealigning = false;

private:
    CharacterAnimBase& c_;
};

}  // namespace game
