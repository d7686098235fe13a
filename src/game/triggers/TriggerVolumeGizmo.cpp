/*
 * Registers a flow volume with the movers that touch it and computes the signed speed it gives at
 * a point. The class is FlowVolume, of which TriggerVolumeGizmo is an alias. Each trigger handler
 * lets TriggerBase decide first and reads `rejected` only afterwards, then adds or removes the
 * volume on the mover. EvaluateProgress and IsInsideRange both build on Progress, which places a
 * point within the collider's bounds.
 */
#include "game/triggers/TriggerVolumeGizmo.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/core/GameManager.h"

namespace game {

void TriggerVolumeGizmo::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("speedIndex", speedIndex);
    r.Field("direction", direction);
    r.Field("entryFade", entryFade);
    r.Field("exitFade", exitFade);
}

// Searches upward from the collider, so a collider on a child object still leads to the mover on
// its parent.
Ref<VolumeDrivenMover> TriggerVolumeGizmo::MoverOf(const Ref<Collider>& collider) {
    return collider ? collider->GetComponentInParent<VolumeDrivenMover>() : Ref<VolumeDrivenMover>();
}

void TriggerVolumeGizmo::OnTriggerEnter(Ref<Collider> collider) {
    const Ref<TriggerVolumeGizmo> alive(this);
    TriggerBase::OnTriggerEnter(collider);
    if (!alive || rejected) return;
    if (const Ref<VolumeDrivenMover> mover = MoverOf(collider)) mover->AddVolume(Ref<TriggerVolumeGizmo>(this));
}

// A mover that woke inside the volume (or was switched on there) joins on its first stay.
void TriggerVolumeGizmo::OnTriggerStay(Ref<Collider> collider) {
    TriggerBase::OnTriggerStay(collider);
    if (rejected) return;
    // Runs on each accepted stay, so AddVolume is called repeatedly with the same volume.
    if (const Ref<VolumeDrivenMover> mover = MoverOf(collider)) mover->AddVolume(Ref<TriggerVolumeGizmo>(this));
}

void TriggerVolumeGizmo::OnTriggerExit(Ref<Collider> collider) {
    const Ref<TriggerVolumeGizmo> alive(this);
    TriggerBase::OnTriggerExit(collider);
    if (!alive || rejected) return;
    if (const Ref<VolumeDrivenMover> mover = MoverOf(collider)) mover->RemoveVolume(Ref<TriggerVolumeGizmo>(this));
}

// On false, px and py are left untouched. A flat bounds is refused because the divisions below
// need a positive size.
bool TriggerVolumeGizmo::Progress(float x, float y, float& px, float& py) const {
    if (!volumeCollider) return false;
    const Bounds b = volumeCollider->bounds();
    const Vector3 size = b.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    px = (x - b.min().x) / size.x;
    py = (y - b.min().y) / size.y;
    return true;
}

bool TriggerVolumeGizmo::IsInsideRange(float x, float y) const {
    float px = 0.0f, py = 0.0f;
    if (!Progress(x, y, px, py)) return false;
    // Both edges count as inside, and z plays no part.
    return px >= 0.0f && px <= 1.0f && py >= 0.0f && py <= 1.0f;
}

float TriggerVolumeGizmo::EvaluateProgress(float x, float y) const {
    const Ref<GameManager> manager = GameManager::get_HasInstance() ? GameManager::get_Instance() : Ref<GameManager>();
    if (!manager) return 0.0f;
    float px = 0.0f, py = 0.0f;
    float fade = 1.0f;
    // Without usable bounds the fade stays 1, so the flow runs at full speed. With entryFade 0.2,
    // px 0.1 gives 0.5; with exitFade 0.25, px 0.9 gives 0.4. Where both ramps overlap the smaller
    // wins, and a fade width of 0 skips its division.
    if (Progress(x, y, px, py)) {
        if (entryFade > 0.0f && px < entryFade) fade = Mathf::Clamp01(px / entryFade);
        if (exitFade > 0.0f && px > 1.0f - exitFade) fade = std::min(fade, Mathf::Clamp01((1.0f - px) / exitFade));
    }
    // Any nonzero directionValue_ flips the sign: speed 4, direction 1 and fade 0.5 give -2
    // instead of 2.
    const float reversal = directionValue_ != 0 ? -1.0f : 1.0f;
    return manager->GetSpeed(speedIndex) * direction * reversal * fade;
}

}  // namespace game
