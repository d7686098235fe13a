/*
 * Turns each shape into straight segments through templates that take a pen, so one piece of
 * geometry serves both debug lines and gizmo lines. A public method works out axes, radii or
 * corners, then hands them to the pen; cylinders, cones and capsules also call their own family's
 * circle method for their rings. A line pen carries its colour with it, while gizmo segments use
 * the engine's shared current colour, which must therefore be set before the first one. Shorter
 * overloads fill in white or world up and forward to the full one. The preview component feeds its
 * fields to these shapes.
 */
#include "game/fx/tools/DebugShapes.h"

#include <memory>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"

namespace game {

namespace {

// All four components are zero, alpha included, which is also what the preview's colour fields
// start as.
const Color kZeroColour{0, 0, 0, 0};

// Treats the all-zero colour as "not chosen" and gives white for it; black with a non-zero alpha
// passes unchanged. Line points, line boxes placed by a matrix and the circles of both families go
// through this. The other shapes hand their colour on as given, so their straight edges keep a
// zero colour while their rings turn white.
Color WhiteIfZero(const Color& c) { return c == kZeroColour ? Color::white : c; }

// The engine's two ways of drawing a segment. The line family carries the colour on every
// segment; the gizmo family draws in the current gizmo colour.
struct LinePen {
    // Applied to every segment of the shape, so a whole shape shares one lifetime and one depth
    // setting.
    Color colour;
    float duration;
    bool depthTest;
    void Line(const Vector3& a, const Vector3& b) const { Debug::DrawLine(a, b, colour, duration, depthTest); }
    // The second argument is an offset from `a`, not an end point; Line takes two end points. Both
    // pens must keep this same pair of signatures, because the templates below call them without a
    // common base class.
    void Ray(const Vector3& a, const Vector3& d) const { Debug::DrawRay(a, d, colour, duration, depthTest); }
};
// Holds no colour of its own, so the caller has to set the gizmo colour before passing one to a
// template.
struct GizmoPen {
    void Line(const Vector3& a, const Vector3& b) const { Gizmos::DrawLine(a, b); }
    void Ray(const Vector3& a, const Vector3& d) const { Gizmos::DrawRay(a, d); }
};

// Sets the gizmo colour for a shape and puts the one it found back when the shape is done.
class GizmoColourScope {
public:
    // The old colour is read in the initialiser, before the body overwrites it. Scopes nest: a
    // cone's scope is still open when GizmoCircle opens its own, and the inner one puts the cone's
    // colour back.
    explicit GizmoColourScope(const Color& c) : saved_(Gizmos::color()) { Gizmos::set_color(c); }
    // Runs on an early exit or an exception too, so the colour cannot leak out of the shape.
    ~GizmoColourScope() { Gizmos::set_color(saved_); }
    // A copy would restore the saved colour a second time, at the end of its own life, so copying
    // is ruled out.
    GizmoColourScope(const GizmoColourScope&) = delete;
    GizmoColourScope& operator=(const GizmoColourScope&) = delete;

private:
    Color saved_;
};

// Two vectors perpendicular to `axis`, each of the axis vector's length.
void Basis(const Vector3& axis, float length, Vector3& F, Vector3& R) {
    // Halfway between a vector and its opposite is a quarter turn, which gives a perpendicular
    // without needing a helper axis. Which of the many perpendiculars comes out is up to Slerp, so
    // callers must not rely on a particular roll about the axis.
    F = Vector3::Slerp(axis, -axis, 0.5f);
    // The cross product's length is the product of both lengths, hence the normalise and rescale.
    // Callers pass the axis vector's own length, so that F and R match.
    R = Vector3::Cross(axis, F).normalized() * length;
}

// Walks once round the circle in the plane spanned by F and R, joining each point to the one
// before. `up` gives only the direction of the normal; its length is discarded.
template <class Pen>
void Circle(const Pen& pen, const Vector3& position, const Vector3& up, float radius) {
    const Vector3 U = up.normalized() * radius;
    Vector3 F, R;
    Basis(U, radius, F, R);
    Vector3 last = position + R;
    // The step is fixed at 4 degrees, so 90 steps make exactly 360 and close the ring; changing
    // kCircleSteps alone would leave a gap or draw an overlap. Step 0 lands on the starting point
    // and draws a segment of no length.
    for (int k = 0; k <= DebugShapes::kCircleSteps; ++k) {
        const float theta = static_cast<float>(4 * k) * (Mathf::PI / 180.0f);
        const Vector3 next = position + R * std::cos(theta) + F * std::sin(theta);
        pen.Line(last, next);
        last = next;
    }
}

// Three crossing segments along the world axes. `scale` is the full length of each: with scale 2
// the vertical one starts 1 above the position and runs 2 down, ending 1 below.
template <class Pen>
void Point(const Pen& pen, const Vector3& position, float scale) {
    const float half = scale * 0.5f;
    pen.Ray(position + Vector3::up * half, -Vector3::up * scale);
    pen.Ray(position + Vector3::right * half, -Vector3::right * scale);
    pen.Ray(position + Vector3::forward * half, -Vector3::forward * scale);
}

// The twelve edges of an axis-aligned box: four round the top, four uprights, four round the
// bottom. Corners are the centre plus or minus the extents, which are half the size, so a box of
// size 2 centred at x = 10 spans x from 9 to 11.
template <class Pen>
void BoundsEdges(const Pen& pen, const Bounds& b) {
    const Vector3 c = b.center, e = b.extents;
    const auto at = [&](float sx, float sy, float sz) { return c + Vector3(sx * e.x, sy * e.y, sz * e.z); };
    pen.Line(at(1, 1, 1), at(-1, 1, 1));
    pen.Line(at(1, 1, 1), at(1, 1, -1));
    pen.Line(at(-1, 1, 1), at(-1, 1, -1));
    pen.Line(at(1, 1, -1), at(-1, 1, -1));
    pen.Line(at(1, 1, 1), at(1, -1, 1));
    pen.Line(at(1, 1, -1), at(1, -1, -1));
    pen.Line(at(-1, 1, 1), at(-1, -1, 1));
    pen.Line(at(-1, 1, -1), at(-1, -1, -1));
    pen.Line(at(1, -1, 1), at(-1, -1, 1));
    pen.Line(at(1, -1, 1), at(1, -1, -1));
    pen.Line(at(-1, -1, 1), at(-1, -1, -1));
    pen.Line(at(-1, -1, -1), at(1, -1, -1));
}

// `map` takes a point from the box's own space to the world, which lets a Transform and a matrix
// share this code. `centre` is added before mapping, so it is an offset in the box's space and
// turns and scales with it.
template <class Pen, class Map>
void OrientedBox(const Pen& pen, const Map& map, const Vector3& size, const Vector3& centre) {
    const Vector3 h = size * 0.5f;
    const auto corner = [&](float sx, float sy, float sz) { return map(centre + Vector3(sx * h.x, sy * h.y, sz * h.z)); };
    // Every corner is mapped before the first segment.
    const Vector3 p1 = corner(-1, -1, -1), p2 = corner(1, -1, -1), p3 = corner(1, -1, 1), p4 = corner(-1, -1, 1);
    // The upper corners follow the same order as the lower ones, so p5 lies above p1, p6 above p2
    // and so on; the uprights below depend on that pairing.
    const Vector3 p5 = corner(-1, 1, -1), p6 = corner(1, 1, -1), p7 = corner(1, 1, 1), p8 = corner(-1, 1, 1);
    pen.Line(p1, p2), pen.Line(p2, p3), pen.Line(p3, p4), pen.Line(p4, p1);
    pen.Line(p5, p6), pen.Line(p6, p7), pen.Line(p7, p8), pen.Line(p8, p5);
    pen.Line(p1, p5), pen.Line(p2, p6), pen.Line(p3, p7), pen.Line(p4, p8);
}

// Edges are offsets from the apex, ready for a pen's Ray, while the two centres are world
// positions.
struct ConeShape {
    Vector3 edges[4];
    Vector3 farCentre, midCentre, normal;
    float farRadius, midRadius;
};

// The apex is at `position` and the length of `direction` is the cone's height. `angle` is
// measured in degrees from the axis to the side, so the full opening is twice that.
ConeShape ConeGeometry(const Vector3& position, const Vector3& direction, float angle) {
    const float L = direction.magnitude();
    const Vector3 F = direction;
    const Vector3 U = Vector3::Slerp(F, -F, 0.5f);
    // Scaled to the same length as F and U, so the four blends below differ only in the side they
    // lean to.
    const Vector3 R = Vector3::Cross(F, U).normalized() * L;
    const Vector3 D = direction.normalized();
    const float t = angle / 90.0f;  // Slerp limits it to 0..1
    // U is a quarter turn from F, so a fraction angle / 90 of the way turns by exactly `angle`: 45
    // degrees gives t = 0.5. A negative angle is held at 0 and the cone shrinks to its axis.
    const Vector3 s = Vector3::Slerp(F, U, t);
    // The base plane passes through the far end of the axis and faces back to the apex. The
    // distance along the slanted side to it is height / cos(angle): for height 2 and 45 degrees,
    // about 2.83. It grows steeply as the angle nears 90.
    const Plane farPlane(-D, position + F);
    float dist = 0.0f;
    (void)farPlane.Raycast(Ray(position, s.normalized()), dist);
    ConeShape c;
    // Each side gets the same length, so all four end on the base plane, a quarter turn apart
    // around the axis.
    c.edges[0] = Vector3::Slerp(F, U, t).normalized() * dist;
    c.edges[1] = Vector3::Slerp(F, -U, t).normalized() * dist;
    c.edges[2] = Vector3::Slerp(F, R, t).normalized() * dist;
    c.edges[3] = Vector3::Slerp(F, -R, t).normalized() * dist;
    c.normal = D;
    c.farCentre = position + F;
    // The gap between the axis end and the side's end, which is height * tan(angle): 2 in the
    // example with height 2 and 45 degrees. The middle ring halves both vectors and so gets radius
    // 1.
    c.farRadius = (F - s.normalized() * dist).magnitude();
    c.midCentre = position + F * 0.5f;
    c.midRadius = (F * 0.5f - s.normalized() * (dist * 0.5f)).magnitude();
    return c;
}

// U points from start to end, F and R are across it, all of radius length; `a` and `b` are the
// centres of the round ends, on the start and end side.
struct CapsuleShape {
    Vector3 U, F, R, a, b;
};

// `start` and `end` are the outer tips of the capsule, not the centres of its round ends. From y =
// 0 to y = 4 with radius 1, the middle is 2 and `side` is 1, so the centres sit at y = 1 and y = 3
// and the caps just reach 0 and 4.
CapsuleShape CapsuleGeometry(const Vector3& start, const Vector3& end, float radius) {
    CapsuleShape c;
    c.U = (end - start).normalized() * radius;
    Basis(c.U, radius, c.F, c.R);
    const float height = (start - end).magnitude();
    // When the tips are closer than two radii this is held at 0: both centres meet in the middle
    // and the shape becomes a sphere of the given radius, reaching past the tips.
    const float side = Mathf::Max(0.0f, height * 0.5f - radius);
    const Vector3 middle = (start + end) * 0.5f;
    c.a = middle + ((start - end) * 0.5f).normalized() * side;
    c.b = middle + ((end - start) * 0.5f).normalized() * side;
    return c;
}

// Four straight sides plus eight quarter arcs, four on each round end. The rings where sides and
// caps meet are drawn by the callers.
template <class Pen>
void CapsuleLines(const Pen& pen, const CapsuleShape& c) {
    pen.Line(c.a + c.R, c.b + c.R);
    pen.Line(c.a - c.R, c.b - c.R);
    pen.Line(c.a + c.F, c.b + c.F);
    pen.Line(c.a - c.F, c.b - c.F);
    const Vector3 around[4] = {c.R, -c.R, c.F, -c.F};
    for (int i = 1; i <= DebugShapes::kCapsuleArcSteps; ++i) {
        // The cast makes this a float division; with integers the fraction would be 0 until the
        // last step. Each of the 25 steps covers 3.6 degrees.
        const float t1 = static_cast<float>(i) / DebugShapes::kCapsuleArcSteps;
        const float t0 = static_cast<float>(i - 1) / DebugShapes::kCapsuleArcSteps;
        // Each arc bends from a side towards the tip, outwards along -U at the start and along U
        // at the end. Both vectors have radius length, so the points between them stay on the
        // sphere.
        for (const Vector3& V : around) pen.Line(c.a + Vector3::Slerp(V, -c.U, t1), c.a + Vector3::Slerp(V, -c.U, t0));
        for (const Vector3& V : around) pen.Line(c.b + Vector3::Slerp(V, c.U, t1), c.b + Vector3::Slerp(V, c.U, t0));
    }
}

struct CylinderShape {
    Vector3 U, F, R;
};

// Four sides, then two crossing diameters on each end. F and R are offsets from the axis, so the
// same pair serves both ends and the sides run parallel to it.
template <class Pen>
void CylinderLines(const Pen& pen, const Vector3& start, const Vector3& end, const CylinderShape& c) {
    pen.Line(start + c.R, end + c.R);
    pen.Line(start - c.R, end - c.R);
    pen.Line(start + c.F, end + c.F);
    pen.Line(start - c.F, end - c.F);
    pen.Line(start - c.R, start + c.R);
    pen.Line(start - c.F, start + c.F);
    pen.Line(end - c.R, end + c.R);
    pen.Line(end - c.F, end + c.F);
}

CylinderShape CylinderGeometry(const Vector3& start, const Vector3& end, float radius) {
    CylinderShape c;
    c.U = (end - start).normalized() * radius;
    Basis(c.U, radius, c.F, c.R);
    return c;
}

// The table registers names and argument counts only, so a signature names the one argument
// by its place: "Void SetWeight(Object)", "IEnumerator Fade()".
std::string Signature(const MethodEntry& m) {
    // Any positive argument count prints as a single "(Object)".
    return std::string(m.coroutine ? "IEnumerator " : "Void ") + m.name + (m.argCount > 0 ? "(Object)" : "()");
}

// Every entry is followed by the separator, the last one too, so two methods A and B give "A\nB\n"
// and an empty table gives an empty string.
std::string ListMethods(const MethodTable& table, bool withSignatures) {
    std::string text;
    for (const MethodEntry& m : table.methods) {
        text += withSignatures ? Signature(m) : m.name;
        text += DebugShapes::kMethodSeparator;
    }
    return text;
}

// A type's table with no object at hand: built once from a scratch instance that joins no scene.
const MethodTable* MethodsOf(const TypeInfo& type) {
    // A table that is already there avoids creating an object. A type with neither a table nor a
    // factory gives null, which ListTypeMethods turns into an empty string.
    if (type.methods) return type.methods;
    if (!type.factory) return nullptr;
    // The scratch object is destroyed on return while the table's address is handed out, so the
    // table must belong to the type and not to the instance.
    const std::unique_ptr<Object> scratch(type.factory());
    return &Reflection::Methods(*scratch);
}

}  // namespace

// ---- line family -----------------------------------------------------------------------

void DebugShapes::LinePoint(const Vector3& position, const Color& colour, float scale, float duration, bool depthTest) {
    Point(LinePen{WhiteIfZero(colour), duration, depthTest}, position, scale);
}
void DebugShapes::LinePoint(const Vector3& position, float scale, float duration, bool depthTest) {
    LinePoint(position, Color::white, scale, duration, depthTest);
}

void DebugShapes::LineBounds(const Bounds& bounds, const Color& colour, float duration, bool depthTest) {
    BoundsEdges(LinePen{colour, duration, depthTest}, bounds);
}
void DebugShapes::LineBounds(const Bounds& bounds, float duration, bool depthTest) {
    LineBounds(bounds, Color::white, duration, depthTest);
}

void DebugShapes::LineOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Color& colour,
                                  const Vector3& centre, float duration, bool depthTest) {
    if (!transform) throw engine::NullReferenceException("no transform for the box");
    const Transform& t = *transform;
    // The lambda borrows `t` and is used only during this call. The box takes on the transform's
    // position, rotation and scale, so `size` is in local units.
    OrientedBox(LinePen{colour, duration, depthTest}, [&](const Vector3& p) { return t.TransformPoint(p); }, size, centre);
}
void DebugShapes::LineOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Vector3& centre,
                                  float duration, bool depthTest) {
    LineOrientedBox(transform, size, Color::white, centre, duration, depthTest);
}
void DebugShapes::LineOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Color& colour,
                                  const Vector3& centre, float duration, bool depthTest) {
    // MultiplyPoint3x4 ignores the matrix's bottom row, so this suits placement matrices but not
    // projections.
    OrientedBox(LinePen{WhiteIfZero(colour), duration, depthTest},
                [&](const Vector3& p) { return matrix.MultiplyPoint3x4(p); }, size, centre);
}
void DebugShapes::LineOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Vector3& centre, float duration,
                                  bool depthTest) {
    LineOrientedBox(matrix, size, Color::white, centre, duration, depthTest);
}

void DebugShapes::LineCircle(const Vector3& position, const Vector3& up, const Color& colour, float radius,
                             float duration, bool depthTest) {
    // No stand-in for a zero normal here: the circle collapses onto its centre.
    Circle(LinePen{WhiteIfZero(colour), duration, depthTest}, position, up, radius);
}
void DebugShapes::LineCircle(const Vector3& position, const Color& colour, float radius, float duration, bool depthTest) {
    LineCircle(position, Vector3::up, colour, radius, duration, depthTest);
}
void DebugShapes::LineCircle(const Vector3& position, const Vector3& up, float radius, float duration, bool depthTest) {
    LineCircle(position, up, Color::white, radius, duration, depthTest);
}
void DebugShapes::LineCircle(const Vector3& position, float radius, float duration, bool depthTest) {
    LineCircle(position, Vector3::up, Color::white, radius, duration, depthTest);
}

// Three rings through the centre, one in each plane of the world axes: A in YZ, B in XZ, C in XY.
// All three advance together in steps of 10 degrees, and 36 of them close the rings, so
// kSphereSteps and the 10 belong together.
void DebugShapes::LineWireSphere(const Vector3& p, const Color& colour, float r, float duration, bool depthTest) {
    const LinePen pen{colour, duration, depthTest};
    const auto A = [&](float th) { return Vector3(p.x, p.y + r * std::sin(th), p.z + r * std::cos(th)); };
    const auto B = [&](float th) { return Vector3(p.x + r * std::cos(th), p.y, p.z + r * std::sin(th)); };
    const auto C = [&](float th) { return Vector3(p.x + r * std::cos(th), p.y + r * std::sin(th), p.z); };
    Vector3 a = A(0), b = B(0), c = C(0);
    for (int i = 1; i <= kSphereSteps; ++i) {
        const float th = static_cast<float>(10 * i) * (Mathf::PI / 180.0f);
        const Vector3 na = A(th), nb = B(th), nc = C(th);
        pen.Line(a, na);
        pen.Line(b, nb);
        pen.Line(c, nc);
        a = na, b = nb, c = nc;
    }
}
void DebugShapes::LineWireSphere(const Vector3& position, float radius, float duration, bool depthTest) {
    LineWireSphere(position, Color::white, radius, duration, depthTest);
}

// Rings at both ends and halfway, then the straight lines. Negating U at the far end only flips
// the ring's normal; the ring lies in the same plane.
void DebugShapes::LineCylinder(const Vector3& start, const Vector3& end, const Color& colour, float radius,
                               float duration, bool depthTest) {
    const CylinderShape c = CylinderGeometry(start, end, radius);
    LineCircle(start, c.U, colour, radius, duration, depthTest);
    LineCircle(end, -c.U, colour, radius, duration, depthTest);
    LineCircle((start + end) * 0.5f, c.U, colour, radius, duration, depthTest);
    CylinderLines(LinePen{colour, duration, depthTest}, start, end, c);
}
void DebugShapes::LineCylinder(const Vector3& start, const Vector3& end, float radius, float duration, bool depthTest) {
    LineCylinder(start, end, Color::white, radius, duration, depthTest);
}

void DebugShapes::LineCone(const Vector3& position, const Vector3& direction, const Color& colour, float angle,
                           float duration, bool depthTest) {
    const ConeShape c = ConeGeometry(position, direction, angle);
    const LinePen pen{colour, duration, depthTest};
    for (const Vector3& e : c.edges) pen.Ray(position, e);
    LineCircle(c.farCentre, c.normal, colour, c.farRadius, duration, depthTest);
    LineCircle(c.midCentre, c.normal, colour, c.midRadius, duration, depthTest);
}
void DebugShapes::LineCone(const Vector3& position, const Vector3& direction, float angle, float duration, bool depthTest) {
    LineCone(position, direction, Color::white, angle, duration, depthTest);
}
void DebugShapes::LineCone(const Vector3& position, const Color& colour, float angle, float duration, bool depthTest) {
    LineCone(position, Vector3::up, colour, angle, duration, depthTest);
}
void DebugShapes::LineCone(const Vector3& position, float angle, float duration, bool depthTest) {
    LineCone(position, Vector3::up, Color::white, angle, duration, depthTest);
}

void DebugShapes::LineArrow(const Vector3& position, const Vector3& direction, const Color& colour, float duration,
                            bool depthTest) {
    Debug::DrawRay(position, direction, colour, duration, depthTest);
    // The head is a cone with its apex on the arrow's tip, opening backwards. Its height is a
    // third of the shaft and its sides lean 15 degrees, so for a shaft of length 3 it is about 1
    // long with a base radius of about 0.27.
    LineCone(position + direction, -direction * kArrowHead, colour, 15.0f, duration, depthTest);
}
void DebugShapes::LineArrow(const Vector3& position, const Vector3& direction, float duration, bool depthTest) {
    LineArrow(position, direction, Color::white, duration, depthTest);
}

void DebugShapes::LineCapsule(const Vector3& start, const Vector3& end, const Color& colour, float radius,
                              float duration, bool depthTest) {
    const CapsuleShape c = CapsuleGeometry(start, end, radius);
    // These rings go round the cap centres, where the straight sides end, and not round the tips
    // passed in.
    LineCircle(c.a, c.U, colour, radius, duration, depthTest);
    LineCircle(c.b, -c.U, colour, radius, duration, depthTest);
    CapsuleLines(LinePen{colour, duration, depthTest}, c);
}
void DebugShapes::LineCapsule(const Vector3& start, const Vector3& end, float radius, float duration, bool depthTest) {
    LineCapsule(start, end, Color::white, radius, duration, depthTest);
}

// ---- gizmo family ----------------------------------------------------------------------

void DebugShapes::GizmoPoint(const Vector3& position, const Color& colour, float scale) {
    const GizmoColourScope scope(colour);
    Point(GizmoPen{}, position, scale);
}
void DebugShapes::GizmoPoint(const Vector3& position, float scale) { GizmoPoint(position, Color::white, scale); }

void DebugShapes::GizmoBounds(const Bounds& bounds, const Color& colour) {
    const GizmoColourScope scope(colour);
    BoundsEdges(GizmoPen{}, bounds);
}
void DebugShapes::GizmoBounds(const Bounds& bounds) { GizmoBounds(bounds, Color::white); }

void DebugShapes::GizmoOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Color& colour,
                                   const Vector3& centre) {
    // Saved and restored by hand because a GizmoColourScope would put the old colour back while
    // the exception below unwinds, and the header states that the shape's colour stays set in that
    // case.
    const Color saved = Gizmos::color();
    Gizmos::set_color(colour);
    // A missing transform leaves the shape's colour set, as the tool always did.
    if (!transform) throw engine::NullReferenceException("no transform for the box");
    const Transform& t = *transform;
    OrientedBox(GizmoPen{}, [&](const Vector3& p) { return t.TransformPoint(p); }, size, centre);
    Gizmos::set_color(saved);
}
void DebugShapes::GizmoOrientedBox(const Ref<Transform>& transform, const Vector3& size, const Vector3& centre) {
    GizmoOrientedBox(transform, size, Color::white, centre);
}
void DebugShapes::GizmoOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Color& colour,
                                   const Vector3& centre) {
    const GizmoColourScope scope(colour);
    OrientedBox(GizmoPen{}, [&](const Vector3& p) { return matrix.MultiplyPoint3x4(p); }, size, centre);
}
void DebugShapes::GizmoOrientedBox(const Matrix4x4& matrix, const Vector3& size, const Vector3& centre) {
    GizmoOrientedBox(matrix, size, Color::white, centre);
}

void DebugShapes::GizmoCircle(const Vector3& position, const Vector3& up, const Color& colour, float radius) {
    // A cylinder or capsule whose two ends coincide has no axis and passes a zero normal, so the
    // gizmo form still shows a flat ring about world up.
    const Vector3 normal = up == Vector3::zero ? Vector3::up : up;
    const GizmoColourScope scope(WhiteIfZero(colour));
    Circle(GizmoPen{}, position, normal, radius);
}
void DebugShapes::GizmoCircle(const Vector3& position, const Color& colour, float radius) {
    GizmoCircle(position, Vector3::up, colour, radius);
}
void DebugShapes::GizmoCircle(const Vector3& position, const Vector3& up, float radius) {
    GizmoCircle(position, up, Color::white, radius);
}
void DebugShapes::GizmoCircle(const Vector3& position, float radius) {
    GizmoCircle(position, Vector3::up, Color::white, radius);
}

void DebugShapes::GizmoCylinder(const Vector3& start, const Vector3& end, const Color& colour, float radius) {
    const CylinderShape c = CylinderGeometry(start, end, radius);
    GizmoCircle(start, c.U, colour, radius);
    GizmoCircle(end, -c.U, colour, radius);
    GizmoCircle((start + end) * 0.5f, c.U, colour, radius);
    // Opened only after the rings, since each GizmoCircle sets and restores the colour itself; the
    // straight lines need it set here.
    const GizmoColourScope scope(colour);
    CylinderLines(GizmoPen{}, start, end, c);
}
void DebugShapes::GizmoCylinder(const Vector3& start, const Vector3& end, float radius) {
    GizmoCylinder(start, end, Color::white, radius);
}

void DebugShapes::GizmoCone(const Vector3& position, const Vector3& direction, const Color& colour, float angle) {
    const GizmoColourScope scope(colour);
    const ConeShape c = ConeGeometry(position, direction, angle);
    for (const Vector3& e : c.edges) Gizmos::DrawRay(position, e);
    // GizmoCircle leaves `colour` current when it returns, because that is what it found on entry.
    GizmoCircle(c.farCentre, c.normal, colour, c.farRadius);
    GizmoCircle(c.midCentre, c.normal, colour, c.midRadius);
}
void DebugShapes::GizmoCone(const Vector3& position, const Vector3& direction, float angle) {
    GizmoCone(position, direction, Color::white, angle);
}
void DebugShapes::GizmoCone(const Vector3& position, const Color& colour, float angle) {
    GizmoCone(position, Vector3::up, colour, angle);
}
void DebugShapes::GizmoCone(const Vector3& position, float angle) { GizmoCone(position, Vector3::up, Color::white, angle); }

void DebugShapes::GizmoArrow(const Vector3& position, const Vector3& direction, const Color& colour) {
    const GizmoColourScope scope(colour);
    Gizmos::DrawRay(position, direction);
    GizmoCone(position + direction, -direction * kArrowHead, colour, 15.0f);
}
void DebugShapes::GizmoArrow(const Vector3& position, const Vector3& direction) {
    GizmoArrow(position, direction, Color::white);
}

void DebugShapes::GizmoCapsule(const Vector3& start, const Vector3& end, const Color& colour, float radius) {
    const GizmoColourScope scope(colour);
    const CapsuleShape c = CapsuleGeometry(start, end, radius);
    GizmoCircle(c.a, c.U, colour, radius);
    GizmoCircle(c.b, -c.U, colour, radius);
    CapsuleLines(GizmoPen{}, c);
}
void DebugShapes::GizmoCapsule(const Vector3& start, const Vector3& end, float radius) {
    GizmoCapsule(start, end, Color::white, radius);
}

// ---- method listings -------------------------------------------------------------------

std::string DebugShapes::ListObjectMethods(const Ref<Object>& target, bool withSignatures) {
    // Lists from the live object, so the table is that of the object passed in; ListTypeMethods
    // below needs only a type.
    if (!target) throw engine::NullReferenceException("no object to list the methods of");
    return ListMethods(Reflection::Methods(*target), withSignatures);
}

std::string DebugShapes::ListTypeMethods(const TypeInfo* type, bool withSignatures) {
    if (!type) throw engine::NullReferenceException("no type to list the methods of");
    const MethodTable* table = MethodsOf(*type);
    return table ? ListMethods(*table, withSignatures) : std::string();
}

// ---- DebugShapesPreview ----------------------------------------------------------------

void DebugShapesPreview::Reflect(Reflector& r) {
    // The base class's fields come first. Only the point has a position here; the other shapes sit
    // at fixed constants, so their places change in code alone.
    Super::Reflect(r);
    r.Field("showPoint", showPoint);
    r.Field("pointPosition", pointPosition);
    r.Field("pointScale", pointScale);
    r.Field("pointColor", pointColor);
    r.Field("showBounds", showBounds);
    r.Field("boundsSize", boundsSize);
    r.Field("boundsColor", boundsColor);
    r.Field("showCircle", showCircle);
    r.Field("circleUp", circleUp);
    r.Field("circleRadius", circleRadius);
    r.Field("circleColor", circleColor);
    r.Field("showSphere", showSphere);
    r.Field("sphereRadius", sphereRadius);
    r.Field("sphereColor", sphereColor);
    r.Field("showCylinder", showCylinder);
    r.Field("cylinderEnd", cylinderEnd);
    r.Field("cylinderRadius", cylinderRadius);
    r.Field("cylinderColor", cylinderColor);
    r.Field("showCone", showCone);
    r.Field("coneDirection", coneDirection);
    r.Field("coneAngle", coneAngle);
    r.Field("coneColor", coneColor);
    r.Field("showArrow", showArrow);
    r.Field("arrowDirection", arrowDirection);
    r.Field("arrowColor", arrowColor);
    r.Field("showCapsule", showCapsule);
    r.Field("capsuleEnd", capsuleEnd);
    r.Field("capsuleRadius", capsuleRadius);
    r.Field("capsuleColor", capsuleColor);
}

void DebugShapesPreview::Update() {
    // Every shape, whatever its flag: the flags are for the gizmo pass.
    DebugShapes::LinePoint(pointPosition, pointColor, pointScale, 0.0f, true);
    // A duration of 0 is enough because every frame draws the shapes again.
    DebugShapes::LineBounds(Bounds(kBoundsCentre, boundsSize), boundsColor, 0.0f, true);
    DebugShapes::LineCircle(kCircleAt, circleUp, circleColor, circleRadius, 0.0f, true);
    DebugShapes::LineWireSphere(kSphereAt, sphereColor, sphereRadius, 0.0f, true);
    // `cylinderEnd` and `capsuleEnd` are world points, not offsets: with the start at (40, 0, 0),
    // an end of (40, 2, 0) gives an upright cylinder 2 tall. The cone and arrow directions are
    // offsets from their fixed places.
    DebugShapes::LineCylinder(kCylinderStart, cylinderEnd, cylinderColor, cylinderRadius, 0.0f, true);
    DebugShapes::LineCone(kConeAt, coneDirection, coneColor, coneAngle, 0.0f, true);
    DebugShapes::LineArrow(kArrowAt, arrowDirection, arrowColor, 0.0f, true);
    DebugShapes::LineCapsule(kCapsuleStart, capsuleEnd, capsuleColor, capsuleRadius, 0.0f, true);
}

void DebugShapesPreview::OnDrawGizmos() {
    if (showPoint) DebugShapes::GizmoPoint(pointPosition, pointColor, pointScale);
    if (showBounds) DebugShapes::GizmoBounds(Bounds(kBoundsCentre, boundsSize), boundsColor);
    if (showCircle) DebugShapes::GizmoCircle(kCircleAt, circleUp, circleColor, circleRadius);
    if (showSphere) {
        // Left set afterwards, as the preview always did.
        Gizmos::set_color(sphereColor);
        Gizmos::DrawWireSphere(kSphereAt, sphereRadius);
    }
    // With the sphere shown, the scopes opened from here on find sphereColor and put it back, so
    // that is the gizmo colour when the pass ends.
    if (showCylinder) DebugShapes::GizmoCylinder(kCylinderStart, cylinderEnd, cylinderColor, cylinderRadius);
    if (showCone) DebugShapes::GizmoCone(kConeAt, coneDirection, coneColor, coneAngle);
    if (showArrow) DebugShapes::GizmoArrow(kArrowAt, arrowDirection, arrowColor);
    if (showCapsule) DebugShapes::GizmoCapsule(kCapsuleStart, capsuleEnd, capsuleColor, capsuleRadius);
}

}  // namespace game
