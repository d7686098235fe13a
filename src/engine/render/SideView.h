#pragma once
// A headless software view of the scene through a camera: renderer bounds, debug shapes
// from other engine parts (collider outlines), gizmo segments, debug lines and a small
// cross per game object, drawn as lines into an RGBA image. The window shows this image;
// `SavePNG` writes it for screenshots. Overlay providers (the playing full-screen movie) draw
// on top in pixel space; the window draws the immediate-mode GUI over the image itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Camera;

class SideView {
public:
    // 8-bit RGBA, rows from the top (as PNG and SDL surfaces store them).
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;

        void Resize(int w, int h, Color32 fill);
        Color32 GetPixel(int x, int y) const;
        void SetPixel(int x, int y, Color32 c);
        // Alpha-blended over what is there.
        void BlendPixel(int x, int y, Color32 c);
        void DrawLine(float x0, float y0, float x1, float y1, Color32 c);
        void FillRect(int x, int y, int w, int h, Color32 c);
    };

    // World-space drawing, handed to shape providers.
    class Canvas {
    public:
        void Line(const Vector3& a, const Vector3& b, const Color& c);
        void Polyline(const std::vector<Vector3>& points, const Color& c, bool closed);
        void Box(const Bounds& b, const Color& c);
        // A box of the given local size through a transform matrix.
        void Box(const Matrix4x4& m, const Vector3& center, const Vector3& size, const Color& c);
        // A circle around `normal`.
        void Circle(const Vector3& center, const Vector3& normal, float radius, const Color& c);
        void Cross(const Vector3& p, float pixels, const Color& c);

    private:
        friend class SideView;
        Image* image = nullptr;
        const Camera* camera = nullptr;
        Matrix4x4 view, projection;
        float nearPlane = 0.3f;
        bool Project(const Vector3& viewPoint, float& x, float& y) const;
    };

    using ShapeProvider = std::function<void(Canvas&)>;
    using OverlayProvider = std::function<void(Image&)>;
    // Returns a handle for RemoveProvider. Providers are kept across player resets.
    static int AddShapeProvider(ShapeProvider fn);
    static int AddOverlayProvider(OverlayProvider fn);
    static void RemoveProvider(int handle);

    // Colours of what the view draws itself; providers of colliders use kColliderColor.
    static constexpr Color kBackground{0.10f, 0.11f, 0.13f, 1.0f};
    static constexpr Color kColliderColor{0.25f, 0.95f, 0.35f, 1.0f};
    static constexpr Color kTriggerColor{0.25f, 0.75f, 0.95f, 1.0f};
    static constexpr Color kRendererColor{0.35f, 0.45f, 1.0f, 1.0f};
    static constexpr Color kTransformColor{1.0f, 0.85f, 0.25f, 1.0f};

    // Draws the scene through `camera` (the main camera when unset; a view of the whole
    // scene's bounds when there is none) into an image of w x h pixels.
    static const Image& Render(const Ref<Camera>& camera, int width, int height);
    static const Image& Render(int width, int height) { return Render(Ref<Camera>(), width, height); }
    // The image of the last Render.
    static const Image& LastImage();
    // Renders and writes a PNG; false (with an error logged) when it cannot be written.
    static bool SavePNG(const std::string& path, int width, int height);
    static bool WritePNG(const Image& image, const std::string& path);
};

}  // namespace engine
