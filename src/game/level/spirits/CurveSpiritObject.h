#pragma once
// Two spirits shaped by what they reach for. CurveSpiritObject reaches toward its current
// anchor from a reach origin (a hand, say) through two animator floats, full strength inside
// the inner distance and weighted by its falloff curve out to the outer distance.
// RotatingSpiritObject turns its bones to follow the links of a procedural rope.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

class ProceduralRope;

class CurveSpiritObject : public SpiritObject {
    ENGINE_COMPONENT(CurveSpiritObject, SpiritObject)
public:
    static constexpr const char* kReachXParameter = "SpiritReachX";
    static constexpr const char* kReachYParameter = "SpiritReachY";

    CurveSpiritObject() = default;
    void Reflect(Reflector& r) override;
    // The reach origin's position when it has one.
    Vector3 get_Position() const override;
    bool ShouldAttach() override;
    void OnUpdate() override;
    void DrawGizmos() override;

    float reachRate = 1.0f;
    Ref<Transform> reachOrigin;
    float outerDistance = 2.0f;
    float innerDistance = 1.0f;
    float horizontalLimit = 1.0f;
    float verticalLimit = 1.0f;
    AnimationCurve falloffCurve;
};

class RotatingSpiritObject : public SpiritObject {
    ENGINE_COMPONENT(RotatingSpiritObject, SpiritObject)
public:
    RotatingSpiritObject() = default;
    void Reflect(Reflector& r) override;
    void OnUpdate() override;
    // Sets each bone's z angle from the rope's link pairs `step` apart.
    void FollowRope();

    Ref<ProceduralRope> rope;
    int step = 2;
    std::vector<Ref<Transform>> bones;
};

}  // namespace game
