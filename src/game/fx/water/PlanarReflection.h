#pragma once
// The maths shared by the water and mirror reflections: the matrix that mirrors the world in a
// plane, the clip plane in a camera's space and the projection whose near plane is that clip
// plane (so nothing below the water shows in its reflection), and the copy of a camera's view
// settings onto a pass camera.
#include <map>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

// What a water surface renders, from least to most.
enum class WaterRenderMode { Plain = 0, Reflection = 1, ReflectionAndRefraction = 2 };

namespace planar {

// 1 above 0, -1 below, 0 at 0 (unlike Mathf::Sign).
float SignOf(float x);
// The plane (nx, ny, nz, d), points p with n.p + d = 0.
Matrix4x4 ReflectionMatrixForPlane(const Vector4& plane);
// The plane through `position` pushed `clipPlaneOffset` along `normal`, in the camera's space,
// facing `side` (+1 or -1).
Vector4 ClipPlaneInCameraSpace(const Camera& camera, const Vector3& position, const Vector3& normal, float side,
                               float clipPlaneOffset);
// Replaces the projection's third row so that its near plane is the clip plane.
void ApplyObliqueNearPlane(Matrix4x4& projection, const Vector4& clipPlane);
// Clear flags, background, skybox (for a skybox clear), far and near planes, orthographic state,
// field of view, aspect and orthographic size. Nothing without a live destination.
void CopyCameraSettings(const Ref<Camera>& source, const Ref<Camera>& destination);
// The water or mirror plane of an object: through its position, along its up vector.
Vector4 PlaneOf(const Vector3& position, const Vector3& normal, float clipPlaneOffset);
// Gives the pass camera the source's view mirrored in the plane and the source's projection
// clipped at it; returns the source's position mirrored.
Vector3 SetMirroredView(const Camera& source, Camera& pass, const Vector3& position, const Vector3& normal,
                        float clipPlaneOffset);
// Renders the pass camera once, placed at `at` and turned to `euler`, with the faces turned
// round (its view is mirrored); it stays there.
void RenderMirrored(Camera& pass, const Vector3& at, const Vector3& euler);
// A square pass texture (16-bit depth, power of two, not saved), named prefix + owner id.
Ref<RenderTexture> MakePassTexture(const std::string& prefix, int ownerId, int size);
// A disabled pass camera (with a skybox and the flare marker, hidden), named prefix, owner id,
// separator and the rendering camera's id, placed at `at`.
Ref<Camera> MakePassCamera(const std::string& prefix, int ownerId, const Camera& rendering, const Transform& at);
// Destroys every pass camera's object at once and empties the table.
void DestroyPassCameras(std::map<Ref<Camera>, Ref<Camera>>& cameras);

// Separator in pass camera names; pass cameras carry the flare marker.
inline constexpr const char* kPassCameraSeparator = " for ";
inline constexpr const char* kPassCameraExtra = "FlareLayer";

}  // namespace planar
}  // namespace game
