#pragma once
// Keeps a character in play. It stays on its play plane, the depth it started at (or the one a
// level object gives it): whatever pushed it off (a push along the depth, a turn's root motion)
// is taken back each physics step, so it never walks off the front or the back of the ground.
// A level object that moves it to another plane on purpose sets the new depth, or switches the
// hold off while it moves it itself, and one the character works (a post it swings round) takes
// it where it will; a character placed elsewhere at once (a restart, a spawn)
// keeps the depth it was placed at. And a fall below the level, further than `fallMargin` under
// the lowest part of it, restarts the pair at the checkpoint, as a death does.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterMotor;
class InteractableSensor;

class PlayBounds : public MonoBehaviour {
    ENGINE_COMPONENT(PlayBounds, MonoBehaviour)
public:
    // A move across the plane or the ground this long within one step is a placement, not a drift.
    static constexpr float kPlacementDistance = 1.0f;

    void Reflect(Reflector& r) override;

    float get_PlaneDepth() const { return planeDepth_; }
    void set_PlaneDepth(float depth);
    // The height below which the character is out of the level: the lowest part of the level's
    // fixed colliders, less the margin.
    float FallLimit() const;
    // The lowest point of the loaded level's fixed colliders (those on no rigidbody, kinematic or
    // not: what moves, a character falling now or a creature fallen, is no floor), refreshed now
    // and then as levels and zones come and go; 0 for a level without one.
    static float LevelFloor();

    bool holdPlane = true;
    float fallMargin = 10.0f;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void KeepOnPlane();
    void CheckFall();

    Ref<CharacterMotor> motor_;
    Ref<InteractableSensor> sensor_;
    float planeDepth_ = 0.0f;
    bool hasPlane_ = false;
    Vector3 lastPosition_;
    bool restartAsked_ = false;
};

}  // namespace game
