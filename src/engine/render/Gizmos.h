#pragma once
// Gizmos recorded as world-space line segments (and icons), so that tests can count them
// and the side view can draw them. Each frame's render pass clears the record and asks
// every behaviour that overrides OnDrawGizmos to draw again.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct GizmoSegment {
    Vector3 start, end;
    Color color;
    bool solid;  // part of a filled shape (DrawCube, DrawSphere)
};

struct GizmoIcon {
    Vector3 center;
    std::string name;
    bool allowScaling;
};

class Gizmos {
public:
    static Color color();
    static void set_color(const Color& c);
    // Applied to every shape drawn after it is set.
    static Matrix4x4 matrix();
    static void set_matrix(const Matrix4x4& m);

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawRay(const Vector3& from, const Vector3& direction);
    static void DrawRay(const Ray& r) { DrawRay(r.origin(), r.direction()); }
    // Three great circles of kCircleSegments segments each.
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);
    // The twelve edges of the box.
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawIcon(const Vector3& center, const std::string& name, bool allowScaling = true);
    // The twelve edges of a camera frustum at the matrix's origin looking along +z.
    static void DrawFrustum(const Vector3& center, float fov, float maxRange, float minRange, float aspect);

    static constexpr int kCircleSegments = 32;

    static const std::vector<GizmoSegment>& Segments();
    static const std::vector<GizmoIcon>& Icons();
    static void Clear();
    // Whether each frame's render pass starts a new record (on by default): OnDrawGizmos is then
    // collected when the record is first read after the pass.
    static bool collectEachFrame();
    static void set_collectEachFrame(bool on);
    // Clears the record and calls OnDrawGizmos on every enabled behaviour overriding it.
    static void Collect();
};

}  // namespace engine
