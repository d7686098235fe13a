/*
 * Supplies the steps for rendering a mirrored view into a texture. A caller makes the texture and
 * a pass camera, copies the viewing camera's settings, sets the mirrored view with its clipped
 * projection, and then renders with culling reversed. Mirroring and clipping take the same offset,
 * so their planes coincide for a unit normal. No state is kept here; the caller holds the texture
 * and the camera table.
 */
#include "game/fx/water/PlanarReflection.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"

namespace game::planar {

float SignOf(float x) {
    if (x > 0.0f) return 1.0f;
    if (x < 0.0f) return -1.0f;
    return 0.0f;
}

// The normal must have length 1. A point p goes to p - 2(n.p + d)n: for the plane (0, 1, 0, -3),
// m11 is -1 and m13 is 6, so height 5 maps to 1.
Matrix4x4 ReflectionMatrixForPlane(const Vector4& p) {
    Matrix4x4 m;
    m.m00 = 1.0f - 2.0f * p.x * p.x;
    m.m01 = -2.0f * p.x * p.y;
    m.m02 = -2.0f * p.x * p.z;
    m.m03 = -2.0f * p.w * p.x;
    m.m10 = -2.0f * p.y * p.x;
    m.m11 = 1.0f - 2.0f * p.y * p.y;
    m.m12 = -2.0f * p.y * p.z;
    m.m13 = -2.0f * p.w * p.y;
    m.m20 = -2.0f * p.z * p.x;
    m.m21 = -2.0f * p.z * p.y;
    m.m22 = 1.0f - 2.0f * p.z * p.z;
    m.m23 = -2.0f * p.w * p.z;
    m.m30 = 0.0f;
    m.m31 = 0.0f;
    m.m32 = 0.0f;
    m.m33 = 1.0f;
    return m;
}

Vector4 ClipPlaneInCameraSpace(const Camera& camera, const Vector3& position, const Vector3& normal, float side,
                               float clipPlaneOffset) {
    const Vector3 offsetPos = position + normal * clipPlaneOffset;
    const Matrix4x4 m = camera.worldToCameraMatrix();
    const Vector3 cpos = m.MultiplyPoint(offsetPos);
    const Vector3 cnormal = m.MultiplyVector(normal).normalized() * side;
    return Vector4(cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal));
}

void ApplyObliqueNearPlane(Matrix4x4& projection, const Vector4& clipPlane) {
    // The far-plane corner on the side the clip plane faces, brought back into camera space.
    const Vector4 q = projection.inverse() * Vector4(SignOf(clipPlane.x), SignOf(clipPlane.y), 1.0f, 1.0f);
    const float dot = clipPlane.x * q.x + clipPlane.y * q.y + clipPlane.z * q.z + clipPlane.w * q.w;
    // Scales the plane so that its value at q is 2. The fourth row gives 1 there, so the new third
    // row gives 2 - 1 = 1 and the far plane still passes through q. Points on the clip plane get z
    // = -w, which is the near limit.
    const float k = 2.0f / dot;
    const Vector4 c(clipPlane.x * k, clipPlane.y * k, clipPlane.z * k, clipPlane.w * k);
    projection[2] = c.x - projection[3];
    projection[6] = c.y - projection[7];
    projection[10] = c.z - projection[11];
    projection[14] = c.w - projection[15];
}

void CopyCameraSettings(const Ref<Camera>& source, const Ref<Camera>& destination) {
    if (!destination) return;
    destination->set_clearFlags(source->clearFlags());
    destination->set_backgroundColor(source->backgroundColor());
    if (source->clearFlags() == CameraClearFlags::Skybox) {
        const Ref<Skybox> sky = source->GetComponent<Skybox>();
        const Ref<Skybox> mySky = destination->GetComponent<Skybox>();
        // The pass skybox is only switched and given a material, never added, which is why
        // MakePassCamera puts one on each camera.
        if (!sky || !sky->material()) {
            if (mySky) mySky->set_enabled(false);
        } else if (mySky) {
            mySky->set_enabled(true);
            mySky->set_material(sky->material());
        }
    }
    destination->set_farClipPlane(source->farClipPlane());
    destination->set_nearClipPlane(source->nearClipPlane());
    destination->set_orthographic(source->orthographic());
    destination->set_fieldOfView(source->fieldOfView());
    destination->set_aspect(source->aspect());
    destination->set_orthographicSize(source->orthographicSize());
}

// With height 3, an upward normal and an offset of 0.07, d is -3.07, so the plane lies at height
// 3.07.
Vector4 PlaneOf(const Vector3& position, const Vector3& normal, float clipPlaneOffset) {
    return Vector4(normal.x, normal.y, normal.z, -Vector3::Dot(normal, position) - clipPlaneOffset);
}

Vector3 SetMirroredView(const Camera& source, Camera& pass, const Vector3& position, const Vector3& normal,
                        float clipPlaneOffset) {
    const Matrix4x4 m = ReflectionMatrixForPlane(PlaneOf(position, normal, clipPlaneOffset));
    // Mirrors the world first and then applies the source's view. It must come before the clip
    // plane, which is computed from the pass camera's view matrix.
    pass.set_worldToCameraMatrix(source.worldToCameraMatrix() * m);
    const Vector4 clip = ClipPlaneInCameraSpace(pass, position, normal, 1.0f, clipPlaneOffset);
    Matrix4x4 projection = source.projectionMatrix();
    ApplyObliqueNearPlane(projection, clip);
    pass.set_projectionMatrix(projection);
    return m.MultiplyPoint(source.transform()->position());
}

void RenderMirrored(Camera& pass, const Vector3& at, const Vector3& euler) {
    GL::SetRevertBackfacing(true);
    // Resets culling even when Render throws. It sets false, not the earlier state, so a nested
    // mirrored render would end the reversal for the outer one.
    struct Restore {
        ~Restore() { GL::SetRevertBackfacing(false); }
    } restore;
    const Ref<Transform> t = pass.transform();
    t->set_position(at);
    t->set_eulerAngles(euler);
    pass.Render();
}

Ref<RenderTexture> MakePassTexture(const std::string& prefix, int ownerId, int size) {
    Ref<RenderTexture> t = Object::CreateObject<RenderTexture>(size, size, 16);
    t->set_name(prefix + std::to_string(ownerId));
    t->set_isPowerOfTwo(true);
    t->set_hideFlags(HideFlags::DontSaveInEditor);
    return t;
}

Ref<Camera> MakePassCamera(const std::string& prefix, int ownerId, const Camera& rendering, const Transform& at) {
    const Ref<GameObject> go = GameObject::Create(prefix + std::to_string(ownerId) + kPassCameraSeparator +
                                                  std::to_string(rendering.GetInstanceID()));
    const Ref<Camera> cam = go->AddComponent<Camera>();
    go->AddComponent<Skybox>();
    // Rendered by hand only, never by the frame.
    cam->set_enabled(false);
    go->transform()->set_position(at.position());
    go->transform()->set_rotation(at.rotation());
    go->AddComponent(kPassCameraExtra);
    go->set_hideFlags(HideFlags(13));  // hidden, not saved, not editable
    return cam;
}

void DestroyPassCameras(std::map<Ref<Camera>, Ref<Camera>>& cameras) {
    // Take the table first: destroying may run code that looks at it.
    std::map<Ref<Camera>, Ref<Camera>> taken;
    taken.swap(cameras);
    // The keys are the viewing cameras, which are left alone; an entry without a pass camera is
    // skipped.
    for (auto& [source, pass] : taken)
        if (pass) Object::DestroyImmediate(pass->gameObject());
}

}  // namespace game::planar
