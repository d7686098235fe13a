/*
 * Draws a status icon in the gizmo pass, and shows a box collider as a half-transparent cube. The
 * icon is worked out from the flags at each gizmo draw, so a changed flag needs no further call.
 * The cube gets a material of its own, which Hide destroys along with it.
 */
#include "game/core/DebugMarkers.h"

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void GizmoStatusIcon::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("iconEnabled", iconEnabled);
    r.Field("selected", selected);
    r.Field("flagB", flagB);
    r.Field("flagC", flagC);
    r.Field("highlighted", highlighted);
}

// Leaves iconEnabled alone, so a cleared icon that is enabled goes back to the plain one.
void GizmoStatusIcon::ClearFlags() {
    selected = false;
    flagB = false;
    flagC = false;
    highlighted = false;
}

// The order of the tests is the priority: highlighted beats selected, and both beat flagB and
// flagC, which on their own suppress the icon.
const char* GizmoStatusIcon::CurrentIcon() const {
    if (!iconEnabled) return nullptr;
    if (highlighted) return kHighlightedIcon;
    if (selected) return kSelectedIcon;
    if (!flagB && !flagC) return kPlainIcon;
    return nullptr;
}

void GizmoStatusIcon::OnDrawGizmos() {
    if (const char* icon = CurrentIcon()) Gizmos::DrawIcon(transform()->position(), icon, false);
}

void BoxColliderVisualizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("visual", visual);
}

void BoxColliderVisualizer::Show() {
    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->set_name(kVisualName);
    // Removed immediately, so the cube's own collider does not take part in physics.
    if (Ref<Collider> c = cube->GetComponent<Collider>()) Object::DestroyImmediate(c);
    cube->transform()->set_position(transform()->position());
    cube->transform()->set_rotation(transform()->rotation());
    if (Ref<Renderer> renderer = cube->GetComponent<Renderer>()) {
        Ref<Material> material = Object::CreateObject<Material>(Shader::Find(kShaderName));
        material->SetColor(kColorProperty, Color(1.0f, 0.92156863f, 0.015686275f, 0.5f));
        renderer->set_sharedMaterial(material);
    }
    // Parented before sizing: the collider's size and centre are in this object's local space, so
    // they fit the child's local scale and position directly.
    cube->transform()->SetParent(transform(), true);
    if (Ref<BoxCollider> box = GetComponent<BoxCollider>()) {
        cube->transform()->set_localScale(box->size());
        cube->transform()->set_localPosition(box->center());
    }
    visual = cube;
}

void BoxColliderVisualizer::Hide() {
    if (!visual) return;
    // Destroying the cube would not destroy its material, so that is fetched through the renderer
    // first.
    if (Ref<Renderer> renderer = visual->GetComponent<Renderer>())
        if (Ref<Material> material = renderer->sharedMaterial()) Object::Destroy(material);
    Object::Destroy(visual);
    // Makes a second Hide do nothing, as when OnDestroy follows an explicit call.
    visual.reset();
}

}  // namespace game
