#pragma once
// Cameras: projection, the conversions between world, viewport and screen (screen origin
// bottom-left in pixels, viewport 0..1; world left-handed with z forward), and the per-camera
// render notifications, delivered every frame by depth order (headless too: culling is only
// a frustum test of renderer bounds).
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2 };

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera, Behaviour)
public:
    Camera();
    ~Camera() override;
    void Reflect(Reflector& r) override;

    // The first enabled camera tagged "MainCamera", or null.
    static Ref<Camera> main();
    // The camera rendering now (inside render notifications), or null.
    static Ref<Camera> current();
    // Enabled cameras, in creation order.
    static std::vector<Ref<Camera>> allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float f) { fieldOfView_ = f; }
    // Width over height: the pixel rect's unless set.
    float aspect() const;
    void set_aspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = -1.0f; }
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool o) { orthographic_ = o; }
    bool isOrthoGraphic() const { return orthographic_; }
    float orthographicSize() const { return orthographicSize_; }
    void set_orthographicSize(float s) { orthographicSize_ = s; }
    float nearClipPlane() const { return near_; }
    void set_nearClipPlane(float n) { near_ = n; }
    float farClipPlane() const { return far_; }
    void set_farClipPlane(float f) { far_ = f; }
    // Normalised viewport rect, clamped to 0..1.
    Rect rect() const { return rect_; }
    void set_rect(const Rect& r);
    Rect pixelRect() const;
    void set_pixelRect(const Rect& r);
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int m) { cullingMask_ = m; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void set_clearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void set_backgroundColor(const Color& c) { backgroundColor_ = c; }
    float depth() const { return depth_; }
    void set_depth(float d) { depth_ = d; }
    Ref<RenderTexture> targetTexture() const { return targetTexture_; }
    void set_targetTexture(const Ref<RenderTexture>& t) { targetTexture_ = t; }
    DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
    void set_depthTextureMode(DepthTextureMode m) { depthTextureMode_ = m; }
    RenderingPath renderingPath() const { return renderingPath_; }
    void set_renderingPath(RenderingPath p) { renderingPath_ = p; }
    bool hdr() const { return hdr_; }
    void set_hdr(bool h) { hdr_ = h; }
    bool useOcclusionCulling() const { return useOcclusionCulling_; }
    void set_useOcclusionCulling(bool u) { useOcclusionCulling_ = u; }

    // Camera space follows the GL convention: the camera looks down -z.
    Matrix4x4 worldToCameraMatrix() const;
    void set_worldToCameraMatrix(const Matrix4x4& m) { worldToCamera_ = m; customView_ = true; }
    void ResetWorldToCameraMatrix() { customView_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // GL clip space (depth -1..1).
    Matrix4x4 projectionMatrix() const;
    void set_projectionMatrix(const Matrix4x4& m) { projection_ = m; customProjection_ = true; }
    void ResetProjectionMatrix() { customProjection_ = false; }
    // Whether a projection was set (it then holds whatever the viewport's aspect).
    bool hasCustomProjection() const { return customProjection_; }

    // z of the results is the distance in front of the camera, in world units.
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    // z of the argument is the distance in front of the camera, in world units.
    Vector3 ViewportToWorldPoint(const Vector3& v) const;
    Vector3 ScreenToWorldPoint(const Vector3& s) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const Vector3& v) const;
    Ray ScreenPointToRay(const Vector3& s) const;

    // Renders now: the same notifications as the frame's pass, even when disabled.
    void Render();
    // The renderers this camera saw when it last rendered.
    const std::vector<Ref<Renderer>>& visibleRenderers() const { return visible_; }
    int renderCount() const { return renderCount_; }

    static const std::vector<Camera*>& All_();

private:
    float fieldOfView_ = 60.0f, aspect_ = -1.0f, orthographicSize_ = 5.0f, near_ = 0.3f, far_ = 1000.0f;
    bool orthographic_ = false;
    Rect rect_{0, 0, 1, 1};
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.192157f, 0.301961f, 0.474510f, 0.019608f};
    float depth_ = 0.0f;
    Ref<RenderTexture> targetTexture_;
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
    RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
    bool hdr_ = false, useOcclusionCulling_ = true;
    Matrix4x4 worldToCamera_, projection_;
    bool customView_ = false, customProjection_ = false;
    std::vector<Ref<Renderer>> visible_;
    int renderCount_ = 0;
};

}  // namespace engine
