#pragma once
// A moving surface made of guide points: a character inside the volume takes it as its guide,
// and its controller asks every frame for the surface normal at the two guide points nearest
// to it and for the faster of their velocities, so that it is carried along when the surface
// moves. Each guide point gets a velocity tracker.
//
// BezierPathTrigger owns a path: a trail follower inside it turns its look-at controller toward
// the path, more weakly near the path's ends.
#include <map>
#include <vector>

#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class BezierPathLink;
class VelocityTracker;

class CharacterGuideTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterGuideTrigger, TriggerBase)
public:
    CharacterGuideTrigger() = default;
    void Reflect(Reflector& r) override;

    // Editor set-up: two guide points, at the local origin and one unit along x.
    void ResetDefaults() override;
    void Awake() override;
    void OnAcceptedStay(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;
    void OnDrawGizmos() override;

    // The normal (in the x-y plane) of the segment between the two guide points nearest the
    // point, turned to the side normalMode and normalSide ask for; zero with fewer than two.
    Vector3 GetGuideDirection(const Vector3& point);
    // The larger velocity of the two points the last GetGuideDirection found nearest.
    Vector3 GetGuideVelocity() const;
    // The names the character's carry knows the two queries by.
    Vector3 GetPathDirection(float x, float y, float z) { return GetGuideDirection(Vector3(x, y, z)); }
    Vector3 GetCarrierVelocity(float, float, float) const { return GetGuideVelocity(); }

    std::vector<Ref<Transform>> guidePoints;
    // 1: the normal's side is chosen by its y sign; otherwise by its x sign.
    int normalMode = 1;
    // The sign test the answer must meet (false: the default answer points down).
    bool normalSide = false;

private:
    void SetGuideOf(int whenAccepted);

    std::vector<Ref<Transform>> sortedPoints;
    std::vector<std::pair<Ref<Transform>, Ref<VelocityTracker>>> pointTrackers;
};

class BezierPathTrigger : public TriggerBase {
    ENGINE_COMPONENT(BezierPathTrigger, TriggerBase)
public:
    static constexpr const char* kPathName = "Path";

    BezierPathTrigger() = default;
    void Reflect(Reflector& r) override;

    // Editor set-up: a child path with its first segment (spacing 2) and the link to it.
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;

    // The look blend handed to a follower at the point: lookFactor, falling to 0 toward either
    // end of the path within endFalloff.
    float LookBlendAt(const Vector3& point) const;

    Ref<BezierPathLink> pathLink;
    float lookFactor = 3.0f;
    float endFalloff = 1.0f;
};

}  // namespace game
