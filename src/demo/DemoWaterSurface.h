#pragma once
// The demo water's visible surface: content files carry no meshes or materials, so on waking it
// gives its object a box mesh of its size and a material of its own for the texture layers that
// a TextureLayerAnimator on the same object scrolls. Its waves (none unless set) go into that
// material for the wave followers floating on it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoWaterSurface : public MonoBehaviour {
    ENGINE_COMPONENT(DemoWaterSurface, MonoBehaviour)
public:
    static constexpr const char* kShaderName = "Unlit/Transparent";

    void Reflect(Reflector& r) override;

    Vector3 size{1.0f, 1.0f, 1.0f};
    // The four Gerstner waves' parameters, one per wave in x, y, z, w.
    Vector4 waveAmplitude;
    Vector4 waveFrequency;
    Vector4 waveSpeed;
    Vector4 waveSteepness;
    Vector4 waveDirectionAB{1.0f, 0.0f, 1.0f, 0.0f};

protected:
    void Awake() override;
    // What it made goes with it: a level reload would otherwise leave a mesh and a material.
    void OnDestroy() override;

private:
    Ref<Mesh> mesh_;
    Ref<Material> material_;
};

}  // namespace game
