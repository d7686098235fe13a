#pragma once
// Puts a character that has fallen through the level back onto it. While the character falls,
// three long vertical rays (from the capsule's middle and from the motor's two outer ground
// probes) find the ground; when the character lies below all of it by more than a clearance
// taken from its capsule, it is put at the middle ground, raised onto a side ground that lies at
// most stepTolerance above it, with its fall stopped.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterMotor;
class VelocityTracker;

class GroundSnapper : public MonoBehaviour {
    ENGINE_COMPONENT(GroundSnapper, MonoBehaviour)
public:
    GroundSnapper() = default;
    void Reflect(Reflector& r) override;

    // Whether the character lies below every ground the rays meet; height is where it belongs.
    bool FindGround(float& height);
    // The character at the height (its capsule's skin above it), its fall stopped.
    void SnapTo(float height);
    // The snap height from the lowest hits of the middle ray and the two side rays.
    static float PickHeight(float middle, float sideA, float sideB, float tolerance);

    float get_Clearance() const { return clearance; }
    // How many rays have been cast so far.
    int get_RaysCast() const { return raysCast_; }

    float probeHeight = 100.0f;
    float stepTolerance = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    // The lowest hit of a ray down from probeHeight above the point; false without a hit.
    bool LowestHit(const Vector3& point, float& low);

    Ref<CharacterMotor> motor;
    Ref<VelocityTracker> velocityTracker;
    float clearance = 0.0f;
    int raysCast_ = 0;
};

}  // namespace game
