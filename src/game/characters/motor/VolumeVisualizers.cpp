/*
 * Draws the box collider of an object as a coloured gizmo cube. Both components go through
 * DrawBox, which draws nothing when there is no box collider; one passes its own object and a
 * fixed tint, the other its target trigger's object and a colour picked from the trigger's state
 * on each draw.
 */
#include "game/characters/motor/VolumeVisualizers.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "game/triggers/TriggerBase.h"

namespace game {

namespace {
void DrawBox(const Ref<GameObject>& object, const Color& colour) {
    const Ref<BoxCollider> box = object->GetComponent<BoxCollider>();
    if (!box.IsSet() || !box) return;
    const Bounds b = box->bounds();
    // The colour is gizmo state that applies to what is drawn afterwards, so it has to be set
    // before the cube.
    Gizmos::set_color(colour);
    Gizmos::DrawCube(b.center, b.size());
}
// The trigger's state: whether its last accepted entry is still there.
bool OtherInside(const Ref<TriggerBase>& trigger) {
    const Ref<Transform> other = trigger->get_Other();
    return other.IsSet() && static_cast<bool>(other);
}
}  // namespace

void VolumeBoxVisualizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("tint", tint);
}

void VolumeBoxVisualizer::OnDrawGizmos() { DrawBox(gameObject(), tint); }

void TriggerBoxVisualizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("emptyColour", emptyColour);
    r.Field("occupiedColour", occupiedColour);
}

void TriggerBoxVisualizer::OnDrawGizmos() {
    // Has to come first, since both the box and the colour are read through the target.
    if (!target.IsSet() || !target) return;
    DrawBox(target->gameObject(), OtherInside(target) ? occupiedColour : emptyColour);
}

}  // namespace game
