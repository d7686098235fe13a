/*
 * Builds a coloured cube over the object's box collider and takes it away again when the component
 * is destroyed. Both visualizers call the shared BuildCube from Start, which leaves the result in
 * `cube`. The trigger one then asks its trigger in each Update whether it is ready and recolours
 * the cube's material; the volume one stays as built.
 */
#include "game/characters/vitals/TriggerVisualizers.h"

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

// ---- the covering cube ---------------------------------------------------------------------

void BoxCoverVisualizer::BuildCube(const char* name, bool ownMaterial, const Color& colour) {
    cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->set_name(name);
    // Neither collides nor triggers.
    if (const Ref<Collider> c = cube->GetComponent<Collider>()) Object::DestroyImmediate(c);
    const Ref<Transform> t = cube->transform();
    t->set_position(transform()->position());
    t->set_rotation(transform()->rotation());
    const Ref<Renderer> renderer = cube->GetComponent<Renderer>();
    if (ownMaterial) {
        const Ref<Material> material = Object::CreateObject<Material>(Shader::Find(kShaderName));
        renderer->set_material(material);
        material->SetColor(kColorProperty, colour);
    } else {
        renderer->material()->set_color(colour);
    }
    // The collider's size and centre are in this object's local space, so they are applied only
    // after the parenting has made the cube's scale and position local too.
    t->SetParent(transform(), true);
    const Ref<BoxCollider> box = GetComponent<BoxCollider>();
    t->set_localScale(box->size());
    t->set_localPosition(box->center());
}

void BoxCoverVisualizer::OnDestroy() {
    if (!cube) return;
    // The material is reached through the cube's renderer, so it has to go before the cube.
    if (const Ref<Renderer> renderer = cube->GetComponent<Renderer>())
        if (const Ref<Material> material = renderer->sharedMaterial()) Object::Destroy(material);
    Object::Destroy(cube);
}

void TriggerBoxVisualizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("watchedTrigger", watchedTrigger);
}

void TriggerBoxVisualizer::Start() {
    // Set here, so colours assigned before Start are overwritten.
    activeColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    inactiveColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    BuildCube(kCubeName, true, inactiveColor);
}

void TriggerBoxVisualizer::Update() {
    if (!watchedTrigger || !cube) return;
    const Ref<Renderer> renderer = cube->GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    renderer->sharedMaterial()->SetColor(kColorProperty, watchedTrigger->get_Ready() ? activeColor : inactiveColor);
}

void VolumeBoxVisualizer::Start() { BuildCube(kCubeName, false, Color(1.0f, 0.0f, 0.0f, 1.0f)); }

}  // namespace game
