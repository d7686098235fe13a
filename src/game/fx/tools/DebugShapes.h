#pragma once
// Wire shapes for seeing geometry while developing: a point marker, bounds, oriented boxes,
// circles, wire spheres, cylinders, cones, arrows and capsules, made of straight segments. The
// line family draws engine debug lines (any time, with a duration and a depth flag); the gizmo
// family draws gizmo lines in a colour it sets for the call and puts back afterwards (from a
// gizmo callback). Both share one geometry. Also two listings of the methods a class
// registered for calls by name.
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/object/Type.h"
#include "game/core/Prelude.h"

namespace game {

class DebugShapes {
public:
    // ---- line family -------------------------------------------------------------------
    static void LinePoint(const Vector3& position, const Color& colour, float scale, float duration = 0.0f, bool depthTest = true);
    static void LinePoint(const Vector3& position, float scale, float duration = 0.0f, bool depthTest = true);
    static void LineBounds(const Bounds& bounds, const Color& colour, float duration = 0.0f, bool depthTest = true);
    static void LineBounds(const Bounds& bounds, float duration = 0.0f, bool depthTest = true);
    // Throws NullReferenceException for a missing transform, before drawing anything.
    static void LineOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Color& colour, const Vector3& centre,
                                float duration = 0.0f, bool depthTest = true);
    static void LineOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Vector3& centre,
                                float duration = 0.0f, bool depthTest = true);
    static void LineOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Color& colour, const Vector3& centre,
                                float duration = 0.0f, bool depthTest = true);
    static void LineOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Vector3& centre, float duration = 0.0f,
                                bool depthTest = true);
    static void LineCircle(const Vector3& position, const Vector3& up, const Color& colour, float radius, float duration = 0.0f,
                           bool depthTest = true);
    static void LineCircle(const Vector3& position, const Color& colour, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineCircle(const Vector3& position, const Vector3& up, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineCircle(const Vector3& position, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineWireSphere(const Vector3& position, const Color& colour, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineWireSphere(const Vector3& position, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineCylinder(const Vector3& start, const Vector3& end, const Color& colour, float radius, float duration = 0.0f,
                             bool depthTest = true);
    static void LineCylinder(const Vector3& start, const Vector3& end, float radius, float duration = 0.0f, bool depthTest = true);
    static void LineCone(const Vector3& position, const Vector3& direction, const Color& colour, float angle, float duration = 0.0f,
                         bool depthTest = true);
    static void LineCone(const Vector3& position, const Vector3& direction, float angle, float duration = 0.0f, bool depthTest = true);
    static void LineCone(const Vector3& position, const Color& colour, float angle, float duration = 0.0f, bool depthTest = true);
    static void LineCone(const Vector3& position, float angle, float duration = 0.0f, bool depthTest = true);
    static void LineArrow(const Vector3& position, const Vector3& direction, const Color& colour, float duration = 0.0f,
                          bool depthTest = true);
    static void LineArrow(const Vector3& position, const Vector3& direction, float duration = 0.0f, bool depthTest = true);
    static void LineCapsule(const Vector3& start, const Vector3& end, const Color& colour, float radius, float duration = 0.0f,
                            bool depthTest = true);
    static void LineCapsule(const Vector3& start, const Vector3& end, float radius, float duration = 0.0f, bool depthTest = true);

    // ---- gizmo family ------------------------------------------------------------------
    static void GizmoPoint(const Vector3& position, const Color& colour, float scale);
    static void GizmoPoint(const Vector3& position, float scale);
    static void GizmoBounds(const Bounds& bounds, const Color& colour);
    static void GizmoBounds(const Bounds& bounds);
    // Throws NullReferenceException for a missing transform; the gizmo colour is the shape's then.
    static void GizmoOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Color& colour, const Vector3& centre);
    static void GizmoOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Vector3& centre);
    static void GizmoOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Color& colour, const Vector3& centre);
    static void GizmoOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Vector3& centre);
    static void GizmoCircle(const Vector3& position, const Vector3& up, const Color& colour, float radius);
    static void GizmoCircle(const Vector3& position, const Color& colour, float radius);
    static void GizmoCircle(const Vector3& position, const Vector3& up, float radius);
    static void GizmoCircle(const Vector3& position, float radius);
    static void GizmoCylinder(const Vector3& start, const Vector3& end, const Color& colour, float radius);
    static void GizmoCylinder(const Vector3& start, const Vector3& end, float radius);
    static void GizmoCone(const Vector3& position, const Vector3& direction, const Color& colour, float angle);
    static void GizmoCone(const Vector3& position, const Vector3& direction, float angle);
    static void GizmoCone(const Vector3& position, const Color& colour, float angle);
    static void GizmoCone(const Vector3& position, float angle);
    static void GizmoArrow(const Vector3& position, const Vector3& direction, const Color& colour);
    static void GizmoArrow(const Vector3& position, const Vector3& direction);
    static void GizmoCapsule(const Vector3& start, const Vector3& end, const Color& colour, float radius);
    static void GizmoCapsule(const Vector3& start, const Vector3& end, float radius);

    // ---- method listings ---------------------------------------------------------------
    // The methods the object's class registered for calls by name, in registration order, each
    // followed by kMethodSeparator: names, or signatures ("Void SetWeight(Object)"). Throws
    // NullReferenceException for a missing target or type.
    static std::string ListObjectMethods(const Ref<Object>& target, bool withSignatures);
    static std::string ListTypeMethods(const TypeInfo* type, bool withSignatures);
    static constexpr const char* kMethodSeparator = "\n";

    // Segments per circle and per sphere circle, and the arrow head's share of its length.
    static constexpr int kCircleSteps = 90;
    static constexpr int kSphereSteps = 36;
    static constexpr int kCapsuleArcSteps = 25;
    static constexpr float kArrowHead = 0.333f;
};

// One of each shape side by side along the world x axis: every frame as debug lines, and in the
// gizmo pass those whose flag is set.
class DebugShapesPreview : public MonoBehaviour {
    ENGINE_COMPONENT(DebugShapesPreview, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool showPoint = false;
    Vector3 pointPosition;
    float pointScale = 0.0f;
    Color pointColor{0, 0, 0, 0};
    bool showBounds = false;
    Vector3 boundsSize;
    Color boundsColor{0, 0, 0, 0};
    bool showCircle = false;
    Vector3 circleUp;
    float circleRadius = 0.0f;
    Color circleColor{0, 0, 0, 0};
    bool showSphere = false;
    float sphereRadius = 0.0f;
    Color sphereColor{0, 0, 0, 0};
    bool showCylinder = false;
    Vector3 cylinderEnd;
    float cylinderRadius = 0.0f;
    Color cylinderColor{0, 0, 0, 0};
    bool showCone = false;
    Vector3 coneDirection;
    float coneAngle = 0.0f;
    Color coneColor{0, 0, 0, 0};
    bool showArrow = false;
    Vector3 arrowDirection;
    Color arrowColor{0, 0, 0, 0};
    bool showCapsule = false;
    Vector3 capsuleEnd;
    float capsuleRadius = 0.0f;
    Color capsuleColor{0, 0, 0, 0};

    // Where each shape sits (world), in drawing order after the free point.
    static constexpr Vector3 kBoundsCentre{10, 0, 0};
    static constexpr Vector3 kCircleAt{20, 0, 0};
    static constexpr Vector3 kSphereAt{30, 0, 0};
    static constexpr Vector3 kCylinderStart{40, 0, 0};
    static constexpr Vector3 kConeAt{50, 0, 0};
    static constexpr Vector3 kArrowAt{60, 0, 0};
    static constexpr Vector3 kCapsuleStart{70, 0, 0};

protected:
    void Update() override;
    void OnDrawGizmos() override;
};

}  // namespace game
