/*
 * On waking, builds a box mesh, hands it to the object through GiveDemoMesh, and makes a material
 * only if the renderer that comes back has none. The waves then go into whichever material the
 * renderer ended up with.
 */
#include "demo/DemoWaterSurface.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "demo/DemoMeshes.h"
#include "game/level/water/ShaderWaveFollower.h"

namespace game {

void DemoWaterSurface::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
    r.Field("waveAmplitude", waveAmplitude);
    r.Field("waveFrequency", waveFrequency);
    r.Field("waveSpeed", waveSpeed);
    r.Field("waveSteepness", waveSteepness);
    r.Field("waveDirectionAB", waveDirectionAB);
}

void DemoWaterSurface::Awake() {
    mesh_ = Object::CreateObject<Mesh>();
    mesh_->set_name("Water Surface");
    mesh_->set_bounds(Bounds(Vector3::zero, size));
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), mesh_);
    // A material already on the renderer is kept and material_ stays unset, so OnDestroy hands
    // over only a material made here.
    if (!renderer->sharedMaterial()) {
        material_ = Object::CreateObject<Material>(Shader::Find(kShaderName));
        renderer->set_sharedMaterial(material_);
    }
    // Zero amplitude in all four waves leaves the material's wave properties as they were,
    // whatever the other wave fields hold.
    if (waveAmplitude == Vector4()) return;
    const Ref<Material> material = renderer->sharedMaterial();
    material->SetVector(ShaderWaveFollower::kAmplitudeProperty, waveAmplitude);
    material->SetVector(ShaderWaveFollower::kFrequencyProperty, waveFrequency);
    material->SetVector(ShaderWaveFollower::kSpeedProperty, waveSpeed);
    material->SetVector(ShaderWaveFollower::kSteepnessProperty, waveSteepness);
    material->SetVector(ShaderWaveFollower::kDirectionABProperty, waveDirectionAB);
}

void DemoWaterSurface::OnDestroy() { DestroyDemoAssets(mesh_, material_); }

}  // namespace game
