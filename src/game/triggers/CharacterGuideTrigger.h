#pragma once
// A moving surface made of guide points: a character inside the volume takes it as its guide,
// and its controller asks every frame for the surface normal at the two guide points nearest
// to it and for the faster of their velocities, so that it is carried along when the surface
// moves. Each guide point gets a velocity tracker.
#include <map>
#include <vector>

#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class VelocityTracker;

class CharacterGuideTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterGuideTrigger, TriggerBase)
public:
    CharacterGuideTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnTriggerStay(Ref<Collider> collider) override;
    void OnTriggerExit(Ref<Collider> collider) override;

    // The normal (in the x-y plane) of the segment between the two guide points nearest the
    // point, turned to the side normalMode and normalSide ask for; zero with fewer than two.
    Vector3 GetGuideDirection(const Vector3& point);
    // The larger velocity of the two points the last GetGuideDirection found nearest.
    Vector3 GetGuideVelocity() const;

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

}  // namespace game
