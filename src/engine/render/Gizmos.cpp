#include "engine/render/Gizmos.h"

#include <array>
#include <cmath>

#include "engine/scene/Runtime.h"

namespace engine {

namespace {
struct GizmoState {
    Color color = Color::white;
    Matrix4x4 matrix = Matrix4x4::identity;
    std::vector<GizmoSegment> segments;
    std::vector<GizmoIcon> icons;
    bool collect = true;
    bool pending = false;  // a render pass has passed since the last collection
};
GizmoState& gs() {
    static GizmoState s;
    return s;
}

// A segment budget, so that a behaviour drawing every frame without a collect pass cannot
// grow the record without end.
constexpr size_t kMaxSegments = 1u << 18;

void Add(const Vector3& a, const Vector3& b, bool solid) {
    GizmoState& s = gs();
    if (s.segments.size() >= kMaxSegments) return;
    s.segments.push_back({s.matrix.MultiplyPoint3x4(a), s.matrix.MultiplyPoint3x4(b), s.color, solid});
}

// The circle's points, worked out once: a wire sphere is three circles, and a frame's gizmos
// draw many of them.
struct CirclePoint {
    float cos, sin;
};
const std::array<CirclePoint, Gizmos::kCircleSegments + 1>& CirclePoints() {
    static const auto table = [] {
        std::array<CirclePoint, Gizmos::kCircleSegments + 1> t{};
        for (int i = 0; i <= Gizmos::kCircleSegments; ++i) {
            const float a = 2.0f * Mathf::PI * float(i) / Gizmos::kCircleSegments;
            t[size_t(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table;
}

void Circle(const Vector3& c, const Vector3& u, const Vector3& v, float r, bool solid) {
    const auto& points = CirclePoints();
    for (size_t i = 0; i < size_t(Gizmos::kCircleSegments); ++i) {
        const CirclePoint p0 = points[i], p1 = points[i + 1];
        Add(c + (u * p0.cos + v * p0.sin) * r, c + (u * p1.cos + v * p1.sin) * r, solid);
    }
}

void Sphere(const Vector3& c, float r, bool solid) {
    Circle(c, Vector3::right, Vector3::up, r, solid);
    Circle(c, Vector3::right, Vector3::forward, r, solid);
    Circle(c, Vector3::up, Vector3::forward, r, solid);
}

void Box(const Vector3& c, const Vector3& size, bool solid) {
    const Vector3 e = size * 0.5f;
    auto corner = [&](int i) {
        return c + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Add(corner(i), corner(i | bit), solid);
}

const bool kGizmoHook = [] {
    // Collecting calls every behaviour's OnDrawGizmos: done when the frame's record is first
    // read (the picture, a debug view, a test), not every frame, as headless nothing reads it.
    Runtime::AddStaticHook(FramePhase::Render, kHookGizmos, [] {
        if (!gs().collect) return;
        Gizmos::Clear();
        gs().pending = true;
    });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetRender, [] {
        const bool collect = gs().collect;
        gs() = GizmoState();
        gs().collect = collect;
    });
    return true;
}();
}  // namespace

Color Gizmos::color() { return gs().color; }
void Gizmos::set_color(const Color& c) { gs().color = c; }
Matrix4x4 Gizmos::matrix() { return gs().matrix; }
void Gizmos::set_matrix(const Matrix4x4& m) { gs().matrix = m; }

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) { Add(from, to, false); }
void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) { Add(from, from + direction, false); }
void Gizmos::DrawWireSphere(const Vector3& center, float radius) { Sphere(center, radius, false); }
void Gizmos::DrawSphere(const Vector3& center, float radius) { Sphere(center, radius, true); }
void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) { Box(center, size, false); }
void Gizmos::DrawCube(const Vector3& center, const Vector3& size) { Box(center, size, true); }

void Gizmos::DrawIcon(const Vector3& center, const std::string& name, bool allowScaling) {
    gs().icons.push_back({gs().matrix.MultiplyPoint3x4(center), name, allowScaling});
}

void Gizmos::DrawFrustum(const Vector3& center, float fov, float maxRange, float minRange, float aspect) {
    const float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    auto rectAt = [&](float d, Vector3 out[4]) {
        const float h = t * d, w = h * aspect;
        out[0] = center + Vector3(-w, -h, d);
        out[1] = center + Vector3(w, -h, d);
        out[2] = center + Vector3(w, h, d);
        out[3] = center + Vector3(-w, h, d);
    };
    Vector3 n[4], f[4];
    rectAt(minRange, n);
    rectAt(maxRange, f);
    for (int i = 0; i < 4; ++i) {
        Add(n[i], n[(i + 1) % 4], false);
        Add(f[i], f[(i + 1) % 4], false);
        Add(n[i], f[i], false);
    }
}

namespace {
void CollectIfPending() {
    if (gs().pending) Gizmos::Collect();
}
}  // namespace

const std::vector<GizmoSegment>& Gizmos::Segments() {
    CollectIfPending();
    return gs().segments;
}
const std::vector<GizmoIcon>& Gizmos::Icons() {
    CollectIfPending();
    return gs().icons;
}
void Gizmos::Clear() {
    gs().segments.clear();
    gs().icons.clear();
    gs().pending = false;  // what is drawn from now on is the record
}
bool Gizmos::collectEachFrame() { return gs().collect; }
void Gizmos::set_collectEachFrame(bool on) { gs().collect = on; }

void Gizmos::Collect() {
    Clear();
    Runtime::Get().DeliverToAll(kMsgOnDrawGizmos, [](Component* c) {
        // Each behaviour starts from the defaults, as the engine resets them per call.
        gs().color = Color::white;
        gs().matrix = Matrix4x4::identity;
        c->OnDrawGizmos();
    });
    gs().color = Color::white;
    gs().matrix = Matrix4x4::identity;
}

}  // namespace engine
