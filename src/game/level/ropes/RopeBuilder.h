#pragma once
// A rope laid along a path that carries the bodies hanging on it. Its segment volumes (built
// along the path by Build, or placed by hand) take a rope body on while it stays in one, and
// leaving the last one lets it go. Attaching makes the body kinematic, hands it the rope's path
// link and a weight (its place along the path, 0..1) from where it touched, and sets a
// character's on-rope bool; each frame the rope advances every climber's weight at a constant
// speed along the path (the body's path constraint follows it while it is switched on) and
// points its release direction along the path there; releasing hands it back to physics with
// the release push, no weight, no path and the bool cleared.
// Its segments are its children in order from the top, each with a rigidbody (a humanoid's
// hands hold them); its top anchor is the object the top segment hangs from.
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Prelude.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

class RopeBodyLink;

class RopeBuilder : public MonoBehaviour {
    ENGINE_COMPONENT(RopeBuilder, MonoBehaviour)
public:
    static constexpr engine::AnimatorParameterId kOnRopeParameter{"OnRope"};
    static constexpr const char* kSegmentName = "Rope Segment";
    // The filter bit of the built segment volumes: rope bodies pass.
    static constexpr int kSegmentOptions = 0x8000;

    RopeBuilder() = default;
    void Reflect(Reflector& r) override;

    // Refuses (false) a link that already hangs on a rope, this one or another.
    bool AttachClimber(const Ref<RopeBodyLink>& link);
    // Releases a link that hangs on this rope; in every case it leaves the climber list.
    void ReleaseClimber(const Ref<RopeBodyLink>& link);
    // Releases every climber.
    void ReleaseAll();
    // Replaces the segment volumes among the children by segmentCount new ones along the path:
    // capsules centred at (i + 0.5) / n of its length, each L / n x lengthFactor high, the last
    // marked as the one whose leaving lets go. False (an error logged, nothing changed) without
    // segments or a path.
    bool Build();
    const std::vector<Ref<RopeBodyLink>>& get_Climbers() const { return climbers_; }
    // Weight per second added to every climber; 0 until start, without a path or for a path of
    // no length.
    float get_ClimbRate() const { return climbRate_; }
    // Where the point lies along the rope, 0..1: on the linked path when there is one, else
    // between the rope's ends (0 without both).
    float WeightAt(const Vector3& point) const;
    // The segments: the children, from the top.
    int get_SegmentCount() const;
    // The segment's rigidbody; none for a child without one or an index outside the rope.
    Ref<Rigidbody> GetSegmentBody(int index) const;
    Ref<Transform> get_TopAnchor() const { return topAnchor; }

    // The path the climbers ride; handed to each as its own path link.
    Ref<BezierPathLink> pathLink;
    int segmentCount = 5;
    // Neighbouring capsules overlap by this much of a segment's length.
    float lengthFactor = 1.1f;
    float radius = 2.0f;
    float speedFactor = 1.0f;
    Ref<Transform> pathStart;
    Ref<Transform> pathEnd;
    // The impulse given on release, along the climber's release direction.
    float releaseStrength = 12.0f;
    Ref<Transform> topAnchor;

protected:
    void Start() override;
    void Update() override;
    // A rope that goes away lets its climbers go.
    void OnDisable() override;

private:
    Ref<BezierPath> Path() const;

    std::vector<Ref<RopeBodyLink>> climbers_;
    float climbRate_ = 0.0f;
};

}  // namespace game
