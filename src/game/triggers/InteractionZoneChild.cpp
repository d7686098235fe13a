/*
 * Hangs the zone on a carrier so that it moves along, placed exactly at the carrier's origin and
 * rotation.
 */
#include "game/triggers/InteractionZoneChild.h"

#include "engine/object/Transform.h"

namespace game {

void InteractionZoneChild::AttachTo(const Ref<GameObject>& carrier) {
    if (!carrier.IsSet() || !carrier) return;
    const Ref<Transform> own = transform();
    own->SetParent(carrier->transform(), false);
    own->set_localPosition(Vector3::zero);
    own->set_localRotation(Quaternion::identity);
}

}  // namespace game
