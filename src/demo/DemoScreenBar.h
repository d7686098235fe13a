#pragma once
// One of the demo's letterbox and pillarbox bars: content files carry no meshes or materials, so
// on waking it gives its object a unit quad whose pivot is its top-left corner (it extends toward
// +x and -y, as the aspect fitter places and scales it) and a flat colour; a transparent one
// blends by its colour's alpha (an overlay that tints the picture under it).
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoScreenBar : public MonoBehaviour {
    ENGINE_COMPONENT(DemoScreenBar, MonoBehaviour)
public:
    static constexpr const char* kShaderName = "Unlit/Color";
    static constexpr const char* kTransparentShaderName = "Sprites/Default";

    void Reflect(Reflector& r) override;

    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    bool transparent = false;

protected:
    void Awake() override;
    // What it made goes with it: a level reload would otherwise leave a mesh and a material.
    void OnDestroy() override;

private:
    Ref<Mesh> mesh_;
    Ref<Material> material_;
};

}  // namespace game
