#pragma once
// Level markers that pull things toward themselves. A TargetPoint is a position (its own, or
// an explicit target transform's) with a radius, an inside test and a weight that falls off
// with the distance along a curve. A CharacterTargetPoint is meant for one character (or one
// object) and remembers whether that character reached it and left it again; it registers with
// the character target-point registry while it is enabled, through which the character
// controllers find the points near them.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterTargetPointRegistry;

class TargetPoint : public MonoBehaviour {
    ENGINE_COMPONENT(TargetPoint, MonoBehaviour)
public:
    TargetPoint();
    void Reflect(Reflector& r) override;

    // In 3D, strictly inside the radius; planar, within the vertical tolerance and at most the
    // radius away horizontally. Measured from the component's own position.
    virtual bool IsInside(const Vector3& position);
    // The weight curve at 1 - distance / radius (horizontal distance when planar).
    virtual float GetWeight(const Vector3& position);
    // The target's position while it is set and alive, else the component's own.
    Vector3 GetPosition() const;
    // Circles of both radii (16 segments each) around the component's own position.
    void DrawGizmos();
    void OnDrawGizmos() override { DrawGizmos(); }

    float innerRadius = 1.0f;
    float radius = 5.0f;
    float heightTolerance = 5.0f;
    bool planar = false;
    // Planar: the vertical tolerance is heightTolerance instead of the radius.
    bool separateHeight = false;
    AnimationCurve weightCurve;
    Ref<Transform> target;
    Color innerColor{0.0f, 0.0f, 1.0f, 1.0f};
    Color outerColor{1.0f, 0.0f, 0.0f, 1.0f};

protected:
    float DistanceTo(const Vector3& position) const;
};

class CharacterTargetPoint : public TargetPoint {
    ENGINE_COMPONENT(CharacterTargetPoint, TargetPoint)
public:
    static constexpr const char* kIcon = "CharacterTargetPoint.png";

    CharacterTargetPoint() = default;
    void Reflect(Reflector& r) override;

    // With trackReach, a weight above the threshold marks the point reached.
    float GetWeight(const Vector3& position) override;
    // Outside after having been reached: the point is left.
    bool IsInside(const Vector3& position) override;
    // Mode 1 the girl, 2 the fox; otherwise the object field (any object while it is empty).
    bool IsTargetCharacter(const Ref<GameObject>& character) const;
    bool get_Left() const { return left; }
    bool get_Reached() const { return reached; }
    // The radii, and the icon at the point's position.
    void OnDrawGizmos() override;

    int characterMode = 0;
    Ref<GameObject> object;
    bool trackReach = false;
    float reachThreshold = 0.5f;
    bool reached = false;
    bool left = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The editor's set-up: cyan and green.
    void Reset() override;

private:
    CharacterTargetPointRegistry* registry = nullptr;
};

}  // namespace game
