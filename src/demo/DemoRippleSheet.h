#pragma once
// The demo pond's rippling water top: content files carry no meshes, so on waking it gives its
// object a flat sheet of columns x rows vertices (rows from the front edge back) over its size,
// laid at its height, with its material; a SurfaceTextureEffect after it on the object lifts
// the sheet where things touch the water.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoRippleSheet : public MonoBehaviour {
    ENGINE_COMPONENT(DemoRippleSheet, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int columns = 64;
    int rows = 4;
    // x and z: the sheet's extent about the object; y: its height above the object's origin.
    Vector3 size{1.0f, 0.0f, 1.0f};
    Ref<Material> material;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Mesh> mesh_;
};

}  // namespace game
