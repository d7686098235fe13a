/*
 * Drives a water surface made of tiles. When a camera is about to draw a tile, the tile passes
 * that camera to the plane reflection, which renders the mirrored scene and binds its texture, and
 * to the surface, which asks the camera for depth if edges are blended. A table of served cameras
 * lets many tiles share one reflection render per camera until LateUpdate empties it. Beside this,
 * per-frame updates keep the shader's detail level, the edge keywords and the light direction
 * current, and small switches set global shader keywords.
 */
#include "game/fx/water/WaterSurface.h"

#include <cmath>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Texture.h"
#include "game/fx/water/PlanarReflection.h"
#include "game/fx/water/ReflectiveWater.h"

namespace game {

// ---- the surface ----------------------------------------------------------------------------

void WaterSurface::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sharedMaterial", sharedMaterial);
    r.Field("quality", quality);
    r.Field("edgeBlend", edgeBlend);
}

// Values of 2 and above share the highest limit, while 0 and negative values share the lowest.
int WaterSurface::LevelOfDetailFor(int q) {
    if (q >= 2) return 501;
    if (q == 1) return 301;
    return 201;
}

// Needs sharedMaterial to be set, which Update checks. It runs every frame, so a changed quality
// or edgeBlend takes effect without a further call.
void WaterSurface::UpdateShader() {
    if (const Ref<Shader> shader = sharedMaterial->shader()) shader->set_maximumLOD(LevelOfDetailFor(quality));
    // Without depth textures soft edges are off for good.
    if (!SystemInfo::SupportsRenderTextureFormat(int(RenderTextureFormat::Depth))) edgeBlend = false;
    // The two keywords are switched as a pair, so that one is on and the other off. The depth flag
    // is added with OR to keep modes the camera already has.
    if (edgeBlend) {
        Shader::EnableKeyword(kEdgeBlendOnKeyword);
        Shader::DisableKeyword(kEdgeBlendOffKeyword);
        if (const Ref<Camera> main = Camera::main())
            main->set_depthTextureMode(DepthTextureMode(int(main->depthTextureMode()) | int(DepthTextureMode::Depth)));
    } else {
        Shader::EnableKeyword(kEdgeBlendOffKeyword);
        Shader::DisableKeyword(kEdgeBlendOnKeyword);
    }
}

// UpdateShader asks only the main camera for depth; this covers each other camera that draws a
// tile.
void WaterSurface::OnTileRendered(const Ref<Transform>&, const Ref<Camera>& camera) {
    if (camera && edgeBlend)
        camera->set_depthTextureMode(DepthTextureMode(int(camera->depthTextureMode()) | int(DepthTextureMode::Depth)));
}

void WaterSurface::Update() {
    if (sharedMaterial) UpdateShader();
}

// ---- the plane reflection -------------------------------------------------------------------

void WaterPlaneReflection::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("reflectionMask", reflectionMask);
    r.Field("reflectSkybox", reflectSkybox);
    r.Field("clearColor", clearColor);
    r.Field("textureProperty", textureProperty);
    r.Field("clipPlaneOffset", clipPlaneOffset);
    r.Field("reflectionCamera", reflectionCamera);
}

// The material is taken once here, and the reflection texture is later bound to that one.
void WaterPlaneReflection::Start() {
    // A missing surface is a missing-object error, as its start expects one.
    surfaceMaterial = GetComponent<WaterSurface>()->sharedMaterial;
}

// Uses the same global keywords as the reflective water classes; OnDisable swaps the pair back.
void WaterPlaneReflection::OnEnable() {
    Shader::EnableKeyword(ReflectiveWaterBase::kReflectionKeyword);
    Shader::DisableKeyword(ReflectiveWaterBase::kPlainKeyword);
}

void WaterPlaneReflection::OnDisable() {
    Shader::EnableKeyword(ReflectiveWaterBase::kPlainKeyword);
    Shader::DisableKeyword(ReflectiveWaterBase::kReflectionKeyword);
}

void WaterPlaneReflection::LateUpdate() {
    // Forgets the served cameras, so that each renders a new reflection the next time it draws a
    // tile.
    if (camerasServed) camerasServed->clear();
}

int WaterPlaneReflection::CullingMask() const {
    const int layer = LayerMask::NameToLayer(kExcludedLayer);
    // A name that is not a layer gives a negative number, which must not be used as a shift; the
    // mask then stays whole. If the layer is 4, a mask of -1 becomes -17.
    return layer >= 0 ? reflectionMask & ~(1 << layer) : reflectionMask;
}

void WaterPlaneReflection::OnTileRendered(const Ref<Transform>&, const Ref<Camera>& camera) {
    RenderForCamera(camera);
    // Bound for every tile, even when the camera was already served and nothing was rendered.
    if (reflectionCamera && surfaceMaterial)
        surfaceMaterial->SetTexture(textureProperty, reflectionCamera->targetTexture());
}

void WaterPlaneReflection::RenderForCamera(const Ref<Camera>& camera) {
    if (!camerasServed) camerasServed = std::make_unique<std::map<Ref<Camera>, bool>>();
    // A camera not yet in the table is entered as false, so its first tile goes on to render and
    // later ones return.
    bool& served = (*camerasServed)[camera];
    if (served) return;
    // One reflection camera serves all viewing cameras: it is created for the first, and an
    // assigned one is used as it is.
    if (!reflectionCamera) reflectionCamera = CreateReflectionCamera(camera);
    RenderReflection(camera, reflectionCamera);
    // The table may have been emptied meanwhile (a frame reset from inside a render).
    if (camerasServed) (*camerasServed)[camera] = true;
}

Ref<Camera> WaterPlaneReflection::CreateReflectionCamera(const Ref<Camera>& camera) {
    const std::string name = gameObject()->name() + kCameraNameMiddle + camera->gameObject()->name();
    // Looking up the name first reuses an object left from an earlier creation instead of adding a
    // second one with the same name.
    Ref<GameObject> go = GameObject::Find(name);
    if (!go) go = GameObject::Create(name);
    Ref<Camera> cam = go->GetComponent<Camera>();
    if (!cam) cam = go->AddComponent<Camera>();
    cam->set_backgroundColor(clearColor);
    cam->set_clearFlags(reflectSkybox ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor);
    cam->set_cullingMask(CullingMask());
    cam->set_backgroundColor(Color(0, 0, 0, 0));
    // Disabled so that the engine does not render it on its own each frame; it renders only when
    // RenderReflection asks.
    cam->set_enabled(false);
    if (!cam->targetTexture()) {
        // Half the first camera's size, kept afterwards.
        const int w = int(std::floor(0.5f * float(camera->pixelWidth())));
        const int h = int(std::floor(0.5f * float(camera->pixelHeight())));
        const Ref<RenderTexture> texture = Object::CreateObject<RenderTexture>(w, h, 24);
        texture->set_hideFlags(HideFlags::DontSaveInEditor);
        cam->set_targetTexture(texture);
    }
    return cam;
}

void WaterPlaneReflection::RenderReflection(const Ref<Camera>& camera, const Ref<Camera>& reflection) {
    if (!reflection) return;
    // A material that lacks the texture property could not show the result, so the pass is
    // skipped; without a material it still renders.
    if (surfaceMaterial && !surfaceMaterial->HasProperty(textureProperty)) return;
    // Mask, colours and clear mode are set again before each render, so changed fields apply to a
    // camera that already exists.
    reflection->set_cullingMask(CullingMask());
    reflection->set_depthTextureMode(DepthTextureMode::None);
    reflection->set_backgroundColor(Color(0, 0, 0, 0));
    reflection->set_clearFlags(CameraClearFlags::SolidColor);
    reflection->set_renderingPath(RenderingPath::Forward);
    reflection->set_backgroundColor(clearColor);
    reflection->set_clearFlags(reflectSkybox ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor);
    if (reflectSkybox) {
        // A viewer with a sky of its own passes that material on, so the reflected sky matches the
        // one it sees.
        if (const Ref<Skybox> sky = camera->GetComponent<Skybox>()) {
            Ref<Skybox> mine = reflection->GetComponent<Skybox>();
            if (!mine) mine = reflection->gameObject()->AddComponent<Skybox>();
            mine->set_material(sky->material());
        }
    }
    // The viewer's angles go to the render with the pitch negated: a camera looking 30 degrees
    // down is mirrored to look 30 degrees up.
    const Vector3 euler = camera->transform()->eulerAngles();
    const Vector3 mirrored =
        planar::SetMirroredView(*camera, *reflection, transform()->position(), transform()->up(), clipPlaneOffset);
    // Counts the renders that are really started; the early returns above do not add to it.
    ++renderCount_;
    // Left where it rendered, at the mirrored place.
    planar::RenderMirrored(*reflection, mirrored, Vector3(-euler.x, euler.y, euler.z));
}

// ---- tiles, the light feed, the displacement switch -----------------------------------------

void WaterSurfaceTile::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("planeReflection", planeReflection);
    r.Field("surface", surface);
}

// References assigned beforehand are kept. The others are looked up on the parent, or on the
// tile's own object if it has no parent.
void WaterSurfaceTile::Start() {
    const Ref<Transform> parent = transform()->parent();
    const Ref<GameObject> owner = parent ? parent->gameObject() : gameObject();
    if (!planeReflection) planeReflection = owner->GetComponent<WaterPlaneReflection>();
    if (!surface) surface = owner->GetComponent<WaterSurface>();
}

// The reflection is rendered and bound here, before the tile itself is drawn, so the tile samples
// the image made for this camera.
void WaterSurfaceTile::OnWillRenderObject() {
    const Ref<Camera> camera = Camera::current();
    if (planeReflection) planeReflection->OnTileRendered(transform(), camera);
    if (surface) surface->OnTileRendered(transform(), camera);
}

void WaterSpecularLight::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("specularLight", specularLight);
    r.Field("surface", surface);
}

void WaterSpecularLight::Start() {
    // A missing surface is a missing-object error at the first use.
    surface = GetComponent<WaterSurface>();
}

void WaterSpecularLight::Update() {
    // Looks again if the surface is gone or was not there at start.
    if (!surface) surface = GetComponent<WaterSurface>();
    if (specularLight && surface->sharedMaterial) {
        const Vector3 f = specularLight->forward();
        // The w of 0 marks a direction rather than a position. A light pointing straight down
        // writes (0, -1, 0, 0).
        surface->sharedMaterial->SetVector(kLightDirection, Vector4(f.x, f.y, f.z, 0.0f));
    }
}

// Applies the keywords by hand, because a component that begins disabled gets no OnDisable call
// and would leave them as they were.
void WaveDisplacementToggle::Awake() {
    if (enabled()) OnEnable();
    else OnDisable();
}

void WaveDisplacementToggle::OnEnable() {
    Shader::EnableKeyword(kDisplacementOnKeyword);
    Shader::DisableKeyword(kDisplacementOffKeyword);
}

void WaveDisplacementToggle::OnDisable() {
    Shader::EnableKeyword(kDisplacementOffKeyword);
    Shader::DisableKeyword(kDisplacementOnKeyword);
}

// ---- the mesh snapshot ----------------------------------------------------------------------

WaterMeshCache::WaterMeshCache(const Ref<Mesh>& m) : mesh(m), vertices(m->vertices()), normals(m->normals()) {}

// Writes the held vertices and normals to the mesh given at construction; its triangles and
// texture coordinates are not touched. The arrays are not moved out, so it can be called
// repeatedly.
void WaterMeshCache::Apply() {
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
}

}  // namespace game
