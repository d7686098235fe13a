#include "engine/render/SideView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// ---- Image -----------------------------------------------------------------------------

void SideView::Image::Resize(int w, int h, Color32 fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Color32 SideView::Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SideView::Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void SideView::Image::BlendPixel(int x, int y, Color32 c) {
    if (c.a == 255) return SetPixel(x, y, c);
    if (x < 0 || y < 0 || x >= width || y >= height || c.a == 0) return;
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    const int a = c.a;
    p[0] = uint8_t((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = uint8_t((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = uint8_t((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = uint8_t(std::max<int>(p[3], a));
}

void SideView::Image::DrawLine(float x0, float y0, float x1, float y1, Color32 c) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // Clip to the image (Liang-Barsky), so that far-off lines cost nothing.
    const float dx = x1 - x0, dy = y1 - y0;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 + 1.0f, float(width) - x0, y0 + 1.0f, float(height) - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return;
    }
    const float ax = x0 + dx * t0, ay = y0 + dy * t0, bx = x0 + dx * t1, by = y0 + dy * t1;
    const int steps = int(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        BlendPixel(int(std::floor(ax + (bx - ax) * t)), int(std::floor(ay + (by - ay) * t)), c);
    }
}

void SideView::Image::FillRect(int x, int y, int w, int h, Color32 c) {
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) BlendPixel(i, j, c);
}

// ---- Canvas ----------------------------------------------------------------------------

bool SideView::Canvas::Project(const Vector3& v, float& x, float& y) const {
    const Vector4 clip = projection * Vector4(v.x, v.y, v.z, 1.0f);
    if (clip.w == 0.0f) return false;
    x = (clip.x / clip.w + 1.0f) * 0.5f * float(image->width);
    y = (1.0f - (clip.y / clip.w + 1.0f) * 0.5f) * float(image->height);
    return true;
}

void SideView::Canvas::Line(const Vector3& a, const Vector3& b, const Color& c) {
    Vector3 va = view.MultiplyPoint3x4(a), vb = view.MultiplyPoint3x4(b);
    // Camera space looks down -z; keep the part in front of the near plane.
    const float da = -va.z - nearPlane, db = -vb.z - nearPlane;
    if (da < 0.0f && db < 0.0f) return;
    if (da < 0.0f) va = va + (vb - va) * (da / (da - db));
    else if (db < 0.0f) vb = vb + (va - vb) * (db / (db - da));
    float x0, y0, x1, y1;
    if (Project(va, x0, y0) && Project(vb, x1, y1)) image->DrawLine(x0, y0, x1, y1, Color32(c));
}

void SideView::Canvas::Polyline(const std::vector<Vector3>& points, const Color& c, bool closed) {
    for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], c);
    if (closed && points.size() > 2) Line(points.back(), points.front(), c);
}

void SideView::Canvas::Box(const Matrix4x4& m, const Vector3& center, const Vector3& size, const Color& c) {
    const Vector3 e = size * 0.5f;
    auto corner = [&](int i) {
        return m.MultiplyPoint3x4(center + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z));
    };
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner(i), corner(i | bit), c);
}

void SideView::Canvas::Box(const Bounds& b, const Color& c) { Box(Matrix4x4::identity, b.center, b.size(), c); }

void SideView::Canvas::Circle(const Vector3& center, const Vector3& normal, float radius, const Color& c) {
    Vector3 n = normal.normalized();
    if (n == Vector3::zero) n = Vector3::forward;
    Vector3 u = Vector3::Cross(n, Mathf::Abs(n.y) < 0.99f ? Vector3::up : Vector3::right).normalized();
    const Vector3 v = Vector3::Cross(n, u);
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * Mathf::PI * float(i) / kSegments, a1 = 2.0f * Mathf::PI * float(i + 1) / kSegments;
        Line(center + (u * std::cos(a0) + v * std::sin(a0)) * radius, center + (u * std::cos(a1) + v * std::sin(a1)) * radius,
             c);
    }
}

void SideView::Canvas::Cross(const Vector3& p, float pixels, const Color& c) {
    const Vector3 v = view.MultiplyPoint3x4(p);
    if (-v.z < nearPlane) return;
    float x, y;
    if (!Project(v, x, y)) return;
    image->DrawLine(x - pixels, y, x + pixels, y, Color32(c));
    image->DrawLine(x, y - pixels, x, y + pixels, Color32(c));
}

// ---- the view --------------------------------------------------------------------------

namespace {
struct Providers {
    std::vector<std::pair<int, SideView::ShapeProvider>> shapes;
    std::vector<std::pair<int, SideView::OverlayProvider>> overlays;
    int next = 1;
};
Providers& providers() {
    static Providers p;
    return p;
}
SideView::Image& lastImage() {
    static SideView::Image img;
    return img;
}

std::vector<GameObject*> ActiveObjects() {
    std::vector<GameObject*> out;
    ObjectRegistry::ForEach([&](Object* o) {
        if (auto* go = dynamic_cast<GameObject*>(o))
            if (go->activeInHierarchy() && !go->IsDestroyPending()) out.push_back(go);
    });
    return out;
}

bool Drawn(const Renderer* r) {
    const GameObject* go = r->owner_();
    return r->enabled() && go && go->activeInHierarchy() && !r->IsDestroyPending();
}
}  // namespace

int SideView::AddShapeProvider(ShapeProvider fn) {
    Providers& p = providers();
    p.shapes.emplace_back(p.next, std::move(fn));
    return p.next++;
}

int SideView::AddOverlayProvider(OverlayProvider fn) {
    Providers& p = providers();
    p.overlays.emplace_back(p.next, std::move(fn));
    return p.next++;
}

void SideView::RemoveProvider(int handle) {
    Providers& p = providers();
    std::erase_if(p.shapes, [handle](const auto& e) { return e.first == handle; });
    std::erase_if(p.overlays, [handle](const auto& e) { return e.first == handle; });
}

const SideView::Image& SideView::LastImage() { return lastImage(); }

const SideView::Image& SideView::Render(const Ref<Camera>& cameraRef, int width, int height) {
    Image& img = lastImage();
    const Camera* cam = cameraRef ? cameraRef.get() : Camera::main().get();
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    Canvas canvas;
    canvas.image = &img;
    int mask = -1;
    Color background = kBackground;
    if (cam) {
        // The camera's own projection, at the image's aspect.
        canvas.view = cam->worldToCameraMatrix();
        const float s = cam->orthographicSize();
        canvas.projection = cam->orthographic()
                                ? Matrix4x4::Ortho(-s * aspect, s * aspect, -s, s, cam->nearClipPlane(), cam->farClipPlane())
                                : Matrix4x4::Perspective(cam->fieldOfView(), aspect, cam->nearClipPlane(), cam->farClipPlane());
        canvas.nearPlane = cam->orthographic() ? -1e30f : cam->nearClipPlane();
        mask = cam->cullingMask();
        if (cam->clearFlags() == CameraClearFlags::SolidColor) background = cam->backgroundColor();
        background.a = 1.0f;
    } else {
        // No camera: look along +z at everything there is.
        Bounds all;
        bool any = false;
        auto add = [&](const Bounds& b) {
            if (any) all.Encapsulate(b);
            else all = b;
            any = true;
        };
        for (GameObject* go : ActiveObjects()) add(Bounds(go->transformPtr_()->position(), Vector3::zero));
        for (Renderer* r : Renderer::All_())
            if (Drawn(r)) add(r->bounds());
        const float half = Mathf::Max(all.extents.y, all.extents.x / aspect) * 1.1f + 1.0f;
        canvas.view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Translate(-all.center);
        canvas.projection = Matrix4x4::Ortho(-half * aspect, half * aspect, -half, half, -1e4f, 1e4f);
        canvas.nearPlane = -1e30f;
    }
    img.Resize(width, height, Color32(background));
    if (img.width == 0 || img.height == 0) return img;

    for (Renderer* r : Renderer::All_())
        if (Drawn(r) && (mask & (1 << r->owner_()->layer()))) canvas.Box(r->bounds(), kRendererColor);
    for (auto& [id, fn] : std::vector(providers().shapes)) {
        try {
            fn(canvas);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    for (GameObject* go : ActiveObjects())
        if (mask & (1 << go->layer())) canvas.Cross(go->transformPtr_()->position(), 3.0f, kTransformColor);
    for (const GizmoSegment& s : Gizmos::Segments()) canvas.Line(s.start, s.end, s.color);
    for (const DebugLine& l : Debug::Lines()) canvas.Line(l.start, l.end, l.color);
    for (auto& [id, fn] : std::vector(providers().overlays)) {
        try {
            fn(img);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return img;
}

bool SideView::WritePNG(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Debug::LogError("Cannot write screenshot " + path);
        return false;
    }
    return true;
}

bool SideView::SavePNG(const std::string& path, int width, int height) {
    return WritePNG(Render(width, height), path);
}

}  // namespace engine
