/*
 * Renders a mirror's reflection just before a camera draws the mirror, and separately feeds light
 * directions and colours to a material. For the current camera, the render callback aims a pass
 * camera, renders the mirrored scene into a texture, and gives that texture and a projection
 * matrix to the renderer's materials. The texture and pass cameras are made on demand and
 * destroyed on disable, so the next render builds them anew. One flag shared by all mirrors keeps
 * a reflection pass from starting another.
 */
#include "game/fx/water/ReflectingMirror.h"

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/fx/water/PlanarReflection.h"
#include "game/fx/water/ReflectiveWater.h"

namespace game {

bool ReflectingMirror::passInProgress = false;

void ReflectingMirror::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pixelLightsOff", pixelLightsOff);
    r.Field("textureSize", textureSize);
    r.Field("clipPlaneOffset", clipPlaneOffset);
    r.Field("reflectionLayers", reflectionLayers);
}

Ref<Camera> ReflectingMirror::CreatePassObjects(const Ref<Camera>& current) {
    // One texture serves all viewing cameras and is refilled for each; a change of textureSize
    // takes effect here, at the next render.
    if (!reflectionTexture || reflectionTextureBuiltSize != textureSize) {
        if (reflectionTexture) Object::DestroyImmediate(reflectionTexture);
        reflectionTexture = planar::MakePassTexture(kTexturePrefix, GetInstanceID(), textureSize);
        reflectionTextureBuiltSize = textureSize;
    }
    // A reference into the table, so the assignment below also stores the new camera for later
    // frames.
    Ref<Camera>& pass = reflectionCameras[current];
    if (!pass) pass = planar::MakePassCamera(kCameraPrefix, GetInstanceID(), *current, *transform());
    return pass;
}

void ReflectingMirror::OnWillRenderObject() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!enabled() || !renderer || !renderer->sharedMaterial() || !renderer->enabled()) return;
    const Ref<Camera> current = Camera::current();
    if (!current || passInProgress) return;
    passInProgress = true;
    const int lights = QualitySettings::pixelLightCount();
    // Undoes the global changes on early returns and exceptions too. It holds its own copy of the
    // switch, so changing pixelLightsOff during the render cannot leave the light count at 0.
    struct Restore {
        bool lightsOff;
        int lights;
        ~Restore() {
            if (lightsOff) QualitySettings::set_pixelLightCount(lights);
            passInProgress = false;
        }
    } restore{pixelLightsOff, lights};

    const Ref<Camera> pass = CreatePassObjects(current);
    const Vector3 position = transform()->position();
    const Vector3 normal = transform()->up();
    if (pixelLightsOff) QualitySettings::set_pixelLightCount(0);
    planar::CopyCameraSettings(current, pass);
    const Vector3 oldPos = current->transform()->position();
    const Vector3 newPos = planar::SetMirroredView(*current, *pass, position, normal, clipPlaneOffset);
    pass->set_cullingMask(reflectionLayers & ~(1 << ReflectiveWaterBase::kWaterLayer));
    pass->set_targetTexture(reflectionTexture);
    // The mirror keeps no pitch (the water mirrors it).
    const Vector3 euler = current->transform()->eulerAngles();
    planar::RenderMirrored(*pass, newPos, Vector3(0.0f, euler.y, euler.z));
    if (pass) pass->transform()->set_position(oldPos);
    // Tested again because rendering can run code that destroys the renderer.
    if (!renderer) return;
    // Empty material slots are passed over.
    const std::vector<Ref<Material>> materials = renderer->sharedMaterials();
    for (const Ref<Material>& m : materials)
        if (m && m->HasProperty(ReflectiveWaterBase::kReflectionTexture))
            m->SetTexture(ReflectiveWaterBase::kReflectionTexture, reflectionTexture);
    // Maps clip coordinates from the range -1 to 1 onto 0 to 1, as a texture lookup needs: -1 *
    // 0.5 + 0.5 is 0.
    const Matrix4x4 scaleOffset =
        Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0.5f), Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f));
    const Vector3 s = transform()->lossyScale();
    // Divides the object's scale out again: a scale of 2 is met by a factor of 0.5, before
    // rotation and position apply.
    const Matrix4x4 local =
        transform()->localToWorldMatrix() * Matrix4x4::Scale(Vector3(1.0f / s.x, 1.0f / s.y, 1.0f / s.z));
    const Matrix4x4 projection = scaleOffset * current->projectionMatrix() * current->worldToCameraMatrix() * local;
    for (const Ref<Material>& m : materials)
        if (m) m->SetMatrix(kProjectionMatrix, projection);
}

void ReflectingMirror::OnDisable() {
    if (reflectionTexture) Object::DestroyImmediate(reflectionTexture);
    reflectionTexture = Ref<RenderTexture>();
    planar::DestroyPassCameras(reflectionCameras);
}

void LightDirectionToMaterial::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("firstLight", firstLight);
    r.Field("secondLight", secondLight);
}

// A missing light leaves its two material values as they were. With a light set, the object must
// carry a Renderer.
void LightDirectionToMaterial::Refresh() {
    const auto feed = [this](const Ref<Light>& light, const char* direction, const char* colour) {
        if (!light) return;
        // Points against the light's forward axis, so (0, 0, -1) for an unrotated light; the w of
        // 0 below marks a direction, not a position.
        const Vector3 back = light->transform()->rotation() * Vector3(0.0f, 0.0f, -1.0f);
        const Ref<Material> material = GetComponent<Renderer>()->material();
        material->SetVector(direction, Vector4(back.x, back.y, back.z, 0.0f));
        material->SetColor(colour, light->color());
    };
    feed(firstLight, kFirstDirection, kFirstColor);
    feed(secondLight, kSecondDirection, kSecondColor);
}

}  // namespace game
