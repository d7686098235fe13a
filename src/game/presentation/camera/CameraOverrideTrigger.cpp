/*
 * Passes three configured values to the path-tracking camera on each contact with the watched
 * object, keeping no state between contacts.
 */
#include "game/presentation/camera/CameraOverrideTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/presentation/camera/CameraUtilities.h"

namespace game {

void CameraOverrideTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("CameraObject", CameraObject);
    r.Field("Watched", Watched);
    r.Field("Percent", Percent);
    r.Field("LookHeight", LookHeight);
    r.Field("Speed", Speed);
}

void CameraOverrideTrigger::OnContact(const Ref<Collider>& other) {
    // The collider must sit on the watched transform itself; one on a child object does not count.
    if (!Watched || !CameraObject || !other || !other->transform().SameHandle(Watched)) return;
    const Ref<PathTrackingCamera> tracking = CameraObject->GetComponent<PathTrackingCamera>();
    if (tracking) tracking->SetOverride(Percent, LookHeight, Speed);
}

}  // namespace game
