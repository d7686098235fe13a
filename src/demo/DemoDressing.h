#pragma once
// How the demo level looks: at start it gives every box of the level that draws nothing a box
// mesh of the collider's size with the material of the first rule whose text its object's name
// contains (textures tile once a world unit; a rule with a top material puts a band of it along
// the front face's top edge, grass on the ground), and sets the scene's light: ambient colour
// and fog. Triggers are dressed only by rules that ask for them (the pond's water).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoDressing : public MonoBehaviour {
    ENGINE_COMPONENT(DemoDressing, MonoBehaviour)
public:
    struct Rule {
        std::string match;  // part of the object's name; empty: any
        Ref<Material> material;
        Ref<Material> topMaterial;  // optional band along the front face's top
        float topBand = 0.3f;       // world units; the top face takes the top material too
        float extendDown = 0.0f;    // world units the look reaches below the box (ground that goes on down)
        bool triggers = false;      // dresses trigger boxes (and only those)
        void Reflect(Reflector& r);
    };

    void Reflect(Reflector& r) override;

    std::vector<Rule> rules;
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    bool fog = true;
    Color fogColor{0.62f, 0.74f, 0.86f, 1.0f};
    float fogStart = 12.0f, fogEnd = 60.0f;

    // How many boxes it dressed.
    int dressedCount() const { return int(meshes_.size()); }
    // A box mesh of the size around the centre, its texture coordinates in world units of the
    // given scale; with a band, the top face and the front face's top `band` units are a second
    // sub-mesh.
    static Ref<Mesh> BoxMesh(const Vector3& centre, const Vector3& size, const Vector3& worldScale, float band);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Ref<Mesh>> meshes_;
};

// A part of a drawn body: gives its object a primitive's mesh and a material.
class DemoBodyPart : public MonoBehaviour {
    ENGINE_COMPONENT(DemoBodyPart, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int shape = 0;  // PrimitiveType: 0 sphere, 1 capsule, 2 cylinder, 3 cube
    Ref<Material> material;

protected:
    void Awake() override;
};

}  // namespace game
