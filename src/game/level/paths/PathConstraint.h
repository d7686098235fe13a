#pragma once
// Keeps an object on a path: each frame it finds a point of the linked path (by projecting the
// object's position onto it, or from the weight, the normalised position along the path),
// turns the object along the path and moves it (or hands the displacement to its character
// motor) part of the way there. Characters carry one as their look-at driver: their states
// switch it on and off and turn its looking off and on; ropes, spawners and creatures set its
// path link and drive its weight. Without a link, or a link without a path, it does nothing.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/DebugInspectable.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

class BezierPathLink;
class CharacterMotor;

// How the path point and the facing are found from the object's position (path mode 0).
enum class PathProjection : int { Point = 0, FlatTangent = 1, FlatTangentOwnUp = 2, Tangent = 3 };

class PathConstraint : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(PathConstraint, MonoBehaviour)
public:
    PathConstraint() = default;
    void Reflect(Reflector& r) override;

    // ---- overridable operations, in slot order ----
    // The debug inspector lines.
    void AddDebugFields(DebugWatchFields& panel) override;
    // Whether a spawner may hand this constraint its path link.
    virtual bool AcceptsPathLink() { return true; }
    virtual Vector3 GetPositionOffset() { return Vector3::zero; }
    virtual Vector3 GetCurrentPosition();
    // The path's side axis and normal at a horizontal position; zero without a path or a segment
    // holding x.
    virtual Vector3 GetPathSideAt(float x);
    virtual Vector3 GetPathNormalAt(float x);

    // Enabled and holding a path link.
    bool get_HasTarget() const { return constraintEnabled && static_cast<bool>(pathLink); }
    bool HasTarget() const { return get_HasTarget(); }
    // Any projection mode but 0 turns the object.
    bool IsLooking() const { return projectionMode != static_cast<int>(PathProjection::Point); }
    bool get_IsLooking() const { return IsLooking(); }
    float get_Weight() const { return weight; }
    // Not clamped.
    void set_Weight(float w) { weight = w; }
    void SetWeightOn(bool on) { weight = on ? 1.0f : 0.0f; }
    void AddWeight(float amount);
    bool get_Enabled() const { return constraintEnabled; }
    void set_Enabled(bool on) { constraintEnabled = on; }
    // Off keeps a projection mode other than 0 aside and sets 0; on brings the kept mode back.
    void SetLookActive(bool active);
    int get_PathMode() const { return pathMode; }
    void set_PathMode(int mode) { pathMode = mode; }
    Ref<BezierPathLink> get_PathLink() const { return pathLink; }
    void set_PathLink(const Ref<BezierPathLink>& link) { pathLink = link; }
    // The linked path, none without a link or a path on it.
    Ref<BezierPath> get_Path() const;

    // ---- serialised fields, in this order ----
    // The link that gives the followed path.
    Ref<BezierPathLink> pathLink;
    // Share per second of the remaining distance covered.
    float followSpeed = 1.0f;
    float turnSpeed = 2.0f;
    bool keepX = false;
    bool keepY = false;
    bool keepZ = false;
    int projectionMode = static_cast<int>(PathProjection::Tangent);
    // 0 project the position; 1 the weight clamped to 0..1; any other the weight wrapped.
    int pathMode = 0;
    Ref<CharacterMotor> motor;
    Vector3 offset;
    bool constraintEnabled = true;
    float weight = 0.0f;
    // 1: the weight counts from the path's start; any other value from its end.
    int fromStart = 1;

protected:
    void Awake() override;
    void Update() override;

private:
    int savedProjectionMode_ = static_cast<int>(PathProjection::Tangent);
};

}  // namespace game
