#pragma once
// A body that can hang on a built rope: the rope builder attaches it (kinematic, the rope's
// path as its path link, a weight from where it touched) and releases it (back to physics,
// unless it was kinematic at wake, with an impulse along ReleaseDirection). The link is the
// body's path constraint, set to follow by weight along the rope and to keep its depth.
// CharacterRopeBodyLink lets a character hang: the rope builder drives its controller's
// on-rope bool, and the body's position is the character's motor position.
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

class CharacterAnimBase;
class RopeBuilder;

class RopeBodyLink : public PathConstraint {
    ENGINE_COMPONENT(RopeBodyLink, PathConstraint)
public:
    RopeBodyLink() = default;
    void Reflect(Reflector& r) override;

    // on: kinematic; off: dynamic again only for a body that was dynamic at wake.
    void SetKinematic(bool on);
    // strength x ReleaseDirection as an impulse, for a dynamic body.
    void ApplyReleaseForce(float strength);
    void ApplyForce(float strength) { ApplyReleaseForce(strength); }

    Ref<RopeBuilder> get_AttachedRope() const { return AttachedRope; }
    void set_AttachedRope(const Ref<RopeBuilder>& rope) { AttachedRope = rope; }
    Vector3 get_ReleaseDirection() const { return ReleaseDirection; }
    void set_ReleaseDirection(const Vector3& direction) { ReleaseDirection = direction; }
    bool get_WasDynamic() const { return WasDynamic; }

    // ---- the rope builder's questions (overridable, in slot order) ----
    // The animation controller to drive while hanging (none).
    virtual Ref<CharacterAnimBase> GetAnimation();
    // Whether to drive it.
    virtual bool HasAnimation() { return false; }
    // Whether the body keeps its own speed along the rope (no body does so far).
    virtual bool KeepsOwnSpeed() { return false; }

    // Per unit of the rope's release strength.
    Vector3 ReleaseDirection;

protected:
    void Awake() override;

    Ref<Rigidbody> body_;
    bool WasDynamic = false;
    Ref<RopeBuilder> AttachedRope;
};

class CharacterRopeBodyLink : public RopeBodyLink {
    ENGINE_COMPONENT(CharacterRopeBodyLink, RopeBodyLink)
public:
    CharacterRopeBodyLink() = default;

    Ref<CharacterAnimBase> GetAnimation() override;
    bool HasAnimation() override { return true; }
    Vector3 GetCurrentPosition() override;
    Vector3 GetPositionOffset() override;

protected:
    void Awake() override;

private:
    Ref<CharacterAnimBase> controller_;
};

// The body that climbs a built rope, under the rope's name for it.
using RopeClimber = RopeBodyLink;

}  // namespace game
