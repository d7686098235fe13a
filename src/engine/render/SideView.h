#pragma once
// A headless software view of the scene, drawn as the game looks: every enabled camera draws,
// by depth, into its viewport of an RGBA image (cleared as its clear flags say) the renderers of
// its layers: meshes filled, lit and textured with a depth buffer, in render-queue order
// (opaque, then transparent blended back to front), lines, trails and particles, with fog; then
// its image effects. Cameras with a target texture draw into it first. The debug layer (shapes
// from other engine parts such as collider outlines, renderer bounds, a small cross per game
// object, gizmo segments and debug lines) is off unless switched on, and is drawn once, through
// the main camera. The window shows this image; `SavePNG` writes it for screenshots. Overlay
// providers draw on top in pixel space: the user interface (engine/render/UiPaint.h), then the
// playing full-screen movie. Nothing is drawn unless
// asked: a headless frame pays nothing for the picture. docs/ENGINE.md says how it works.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Camera;
class Mesh;

class SideView {
public:
    // 8-bit RGBA, rows from the top (as PNG and SDL surfaces store them).
    // Pixels from the top-left corner.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;

        void Resize(int w, int h, Color32 fill);
        Color32 GetPixel(int x, int y) const;
        void SetPixel(int x, int y, Color32 c);
        // Alpha-blended over what is there.
        void BlendPixel(int x, int y, Color32 c);
        // The same, never recorded (for painters that record their own rows: raster::PaintRows).
        void BlendPixelNow_(int x, int y, Color32 c);
        void DrawLine(float x0, float y0, float x1, float y1, Color32 c);
        // Only the part inside `clip` (itself cut to the image).
        void DrawLine(float x0, float y0, float x1, float y1, Color32 c, const PixelRect& clip);
        void FillRect(int x, int y, int w, int h, Color32 c);
        // The pixels whose centres lie inside the triangle (either winding), within `clip`.
        void FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, Color32 colour, const PixelRect& clip);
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
        // A soft light over the box's picture: an ellipse round the projected box, `spread`
        // times its size, whose alpha (c.a at its middle) falls smoothly to none at its rim.
        void Halo(const Bounds& b, float spread, const Color& c);

        // A mesh's triangles through a transform, filled (clipped at the near plane).
        void FillMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Color& c);

    private:
        friend class SideView;
        Image* image = nullptr;
        PixelRect viewport;
        Matrix4x4 view, projection;
        float nearPlane = 0.3f;
        Vector3 eye;  // the camera's place in the world
        bool Project(const Vector3& viewPoint, float& x, float& y) const;
    };

    using ShapeProvider = std::function<void(Canvas&)>;
    using OverlayProvider = std::function<void(Image&)>;
    // Debug shapes are drawn only with the debug layer; scene shapes (what the game shows, such
    // as outline glows) over every camera's renderers.
    enum class ShapeLayer { Debug, Scene };
    // Overlays paint in pixel space after every camera: the user interface first, then what
    // covers even it (the full-screen movie).
    enum class OverlayLayer { UI, Top };
    // Returns a handle for RemoveProvider. Providers are kept across player resets.
    static int AddShapeProvider(ShapeProvider fn, ShapeLayer layer = ShapeLayer::Debug);
    static int AddOverlayProvider(OverlayProvider fn, OverlayLayer layer = OverlayLayer::Top);
    // Whether the UI overlays paint (on by default and after a player reset); a benchmark or a
    // test of the scene alone turns them off.
    static bool uiLayer();
    static void set_uiLayer(bool on);
    static void RemoveProvider(int handle);

    // Colours of what the view draws itself; providers of colliders use kColliderColor.
    static constexpr Color kBackground{0.10f, 0.11f, 0.13f, 1.0f};
    static constexpr Color kColliderColor{0.25f, 0.95f, 0.35f, 1.0f};
    static constexpr Color kTriggerColor{0.25f, 0.75f, 0.95f, 1.0f};
    static constexpr Color kRendererColor{0.35f, 0.45f, 1.0f, 1.0f};
    static constexpr Color kTransformColor{1.0f, 0.85f, 0.25f, 1.0f};

    // Draws the scene through `camera` alone over the whole image of w x h pixels; when unset,
    // every enabled camera that draws to the screen (no target texture), by depth (ties in
    // creation order), each into its viewport rect; with no such camera, a view of the whole
    // scene's bounds. A provider that destroys or disables a camera is safe: each camera is
    // checked again just before it draws.
    static const Image& Render(const Ref<Camera>& camera, int width, int height);
    static const Image& Render(int width, int height) { return Render(Ref<Camera>(), width, height); }
    // The image of the last Render.
    static const Image& LastImage();
    // Draws `camera` into its target texture (created when it is not), as the screen's cameras
    // draw; false when it has none. Render does this for every enabled camera with a target
    // texture, by depth, before the cameras that may show it.
    static bool RenderToTexture(const Ref<Camera>& camera);

    // Whether cameras rendered by hand inside the frame's camera pass (the reflections' pass
    // cameras) draw their pictures into their target textures: off by default and after a player
    // reset, so a headless frame pays nothing; the window, a screenshot run or a test of the
    // picture turns it on.
    static bool liveTextures();
    static void set_liveTextures(bool on);
    // Whether the picture is made every frame (the program's window turns it on while it is
    // open; a player reset keeps it): the frame's camera pass then leaves the image effects of
    // its cameras to the picture, which runs them on its pixels, so they run once a frame.
    static bool pictureEachFrame();
    static void set_pictureEachFrame(bool on);

    // The threads the picture is painted on, the caller's included: the machine's cores, at
    // most 8, unless set (0: back to that; a player reset keeps it). The picture is the same,
    // bit for bit, on any number.
    static int paintThreads();
    static void set_paintThreads(int threads);

    // The debug layer: off by default and after a player reset. With no camera at all the view
    // is a developer's, and shows it anyway.
    static bool debugLayer();
    static void set_debugLayer(bool on);
    // Renders and writes a PNG; false (with an error logged) when it cannot be written.
    static bool SavePNG(const std::string& path, int width, int height);
    static bool WritePNG(const Image& image, const std::string& path);

private:
    static void DrawThrough(const Camera& camera, Image& img, const PixelRect& viewport, bool debugLayer);
    static void DrawWholeScene(Image& img);
    static void DrawRenderers(Canvas& canvas, int mask);
    static void DrawSceneShapes(Canvas& canvas);
    // Runs the camera's image effects over the viewport's pixels.
    static void RunImageEffects(const Camera& camera, Image& img, const PixelRect& viewport);
    // Shape providers, transform crosses (of the mask's layers), gizmo segments, debug lines.
    static void DrawDebugLayer(Canvas& canvas, int mask);
};

}  // namespace engine
