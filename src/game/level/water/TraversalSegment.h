#pragma once
// A platform that slides along x between two end stops, ridden and pushed by the characters.
// It answers the character controllers: the load the riders put on it, where a rider stands
// (the central band of its platform volume, the near end), whether it faces along the segment,
// whether the way off the near end is clear and whether the ground at the end height is free,
// and the two blocked ends. It moves itself: the riders' drive steps raise its signed speed,
// every frame friction takes some away, it stops dead toward an end whose volume something
// occupies and once slow enough after moving, and it sags under its load. Something reaching
// an end fires that end's animator trigger, at most once per bump cooldown.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"

namespace game {

class AutoparentEventTrigger;
class BasicAnimation;
class TriggerBase;
class TriggerEventArgs;
class VolumeDrivenMover;

// Ground past a segment's end that a rider may step onto (the ledge probe's walkable kind).
class TraversalLanding : public MonoBehaviour {
    ENGINE_COMPONENT(TraversalLanding, MonoBehaviour)
public:
    TraversalLanding() = default;
};

class TraversalSegment : public MonoBehaviour {
    ENGINE_COMPONENT(TraversalSegment, MonoBehaviour)
public:
    // The animator parameters of the segment's own animation and of its riders.
    static constexpr const char* kEndATrigger = "BumpEndA";
    static constexpr const char* kEndBTrigger = "BumpEndB";
    static constexpr const char* kSpeedParameter = "SegmentSpeed";
    // The game manager's speed table entry that scales the drive component's speed.
    static constexpr int kSpeedTableIndex = 2;

    TraversalSegment() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void AddLoad(float load) { load_ += load; }
    void RemoveLoad(float load) { load_ -= load; }
    float get_Load() const { return load_; }

    // The platform volume's central band (false without a volume).
    bool IsInCentralBand(const Ref<Transform>& t) const;
    bool IsInCentralBandAt(float x) const;
    float GetCentralBandWeight(const Ref<Transform>& t) const;
    // The positive end point past the middle of the volume, else the negative one.
    Ref<Transform> GetEndNear(const Ref<Transform>& t) const;
    // The first end point (approach point A) or the second (approach point B).
    Ref<Transform> GetEnd(bool first) const { return first ? approachPointA : approachPointB; }
    // The character rides the segment: the transform becomes a child of what the platform
    // volume carries its riders on (keeping its place); nothing without a platform volume.
    void ParentToSegment(const Ref<Transform>& t) const;
    // The transform's forward points toward approach point A.
    bool IsFacingAlong(const Ref<Transform>& t) const;
    // Nothing solid ahead of the near end, and walkable ground just past it.
    bool IsPathClear(const Ref<Transform>& t) const;
    // Nothing of the default collision mask below the transform from the ground probe
    // reference's height down (from the segment's own height without a reference).
    bool IsClearAt(const Ref<Transform>& t) const;
    bool get_EndABlocked() const { return endABlocked; }
    bool get_EndBBlocked() const { return endBBlocked; }
    // End A is the positive end (toward +x), end B the negative one.
    bool IsPositiveEndBlocked() const { return endABlocked; }
    bool IsNegativeEndBlocked() const { return endBBlocked; }
    // The linked objects' animator bool (linkedBool) set true, and false.
    void ForEachLinkedA() { SetLinkedBool(true); }
    void ForEachLinkedB() { SetLinkedBool(false); }
    // A rider drives the segment: its speed grows by dt x (+1 or -1) x rate x the curve at
    // |speed| / maxSpeed x scale, held within plus or minus maxSpeed.
    void UpdateSpeed(bool positive, float rate, float scale);
    // The same with the first or the second drive rate.
    void UpdateSpeed(bool positive, bool useRateA, float scale) {
        UpdateSpeed(positive, useRateA ? firstSpeedRate : secondSpeedRate, scale);
    }
    float get_Speed() const { return speed_; }
    void set_Speed(float speed) { speed_ = speed; }
    float get_AbsoluteSpeed() const { return speed_ < 0.0f ? -speed_ : speed_; }
    bool get_Moving() const { return moving_; }
    float get_CurrentSag() const { return currentSag_; }
    const std::vector<Ref<BasicAnimation>>& get_Riders() const { return riders_; }
    float get_FirstSpeedRate() const { return firstSpeedRate; }
    float get_SecondSpeedRate() const { return secondSpeedRate; }
    // The anchor's depth (z), 0 without an anchor: a rider eases onto it.
    float GetAnchorPosition() const { return anchor ? anchor->position().z : 0.0f; }

    // ---- serialised set-up ----
    Ref<AutoparentEventTrigger> platformTrigger;
    Ref<Transform> positiveEndPoint;
    Ref<Transform> approachPointA;
    Ref<Transform> negativeEndPoint;
    float probeHeight = 1.0f;
    float probeDistance = 2.0f;
    float groundProbeDistance = 2.0f;
    Ref<Transform> groundProbeReference;
    // Set by the end volumes: the segment does not move toward a blocked end.
    bool endABlocked = false;
    bool endBBlocked = false;
    // Objects whose animators show the segment's state (a current reached it, ...).
    std::vector<Ref<GameObject>> linkedObjects;
    std::string linkedBool = "SegmentActive";
    Ref<Transform> anchor;
    float maxSpeed = 3.0f;
    float firstSpeedRate = 6.0f;
    float secondSpeedRate = 5.0f;
    // Full drive at every speed until a level shapes it.
    AnimationCurve speedCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    // Below this absolute speed a moving segment stops.
    float stopThreshold = 0.075f;
    // Speed lost per frame (not scaled by the frame time) at full friction-curve value.
    float friction = 0.035f;
    // No friction until a level shapes it: a segment then glides until an end or a drive stops it.
    AnimationCurve frictionCurve;
    Ref<BasicAnimation> animation;
    // The volumes at the positive (A) and the negative (B) end.
    Ref<TriggerBase> endTriggerA;
    Ref<TriggerBase> endTriggerB;
    float bumpCooldown = 2.0f;
    float sagPerLoad = 0.1f;
    float maximumLoad = 5.0f;
    float sagRate = 3.0f;
    // The child lowered by the sag.
    Ref<Transform> sagTransform;
    Ref<Transform> approachPointB;

private:
    void SetLinkedBool(bool value);
    void OnEndTrigger(TriggerBase* sender, TriggerEventArgs* args);
    void OnPlatformEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void Drift();
    void ListenToEnds(bool on);

    Ref<VolumeDrivenMover> drive_;
    std::vector<Ref<BasicAnimation>> riders_;
    GameTimer bumpTimer_;
    bool moving_ = false;
    float currentSag_ = 0.0f;
    EventSubscription events_;

    float load_ = 0.0f;
    float speed_ = 0.0f;
};

}  // namespace game
