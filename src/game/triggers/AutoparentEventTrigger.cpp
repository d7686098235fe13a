/*
 * Lets the inherited parenting handle an accepted entry or exit first, then raises the matching
 * platform event with the collider's object as sender. The band queries turn a world x into a
 * progress with GetProgress before they compare it.
 */
#include "game/triggers/AutoparentEventTrigger.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/triggers/CentralBand.h"
#include "game/triggers/TraversalEventArgs.h"

namespace game {

void AutoparentEventTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("eventPayload", eventPayload);
    r.Field("bandWidth", bandWidth);
    r.Field("bandColor", bandColor);
}

void AutoparentEventTrigger::Announce(GameEventId id, const Ref<Collider>& collider) {
    if (!collider) return;
    // The arguments live on this stack frame, so a listener must not keep their address after
    // Raise returns.
    TraversalEventArgs args(eventPayload);
    EventManager::Raise(id, collider->gameObject(), &args);
}

void AutoparentEventTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    // Taken before the base call and tested after it, in case that handling destroys this volume.
    const Ref<AutoparentEventTrigger> alive(this);
    AutoparentCharacter::OnAcceptedEnter(collider);
    if (alive) Announce(GameEventId::PlatformEntered, collider);
}

void AutoparentEventTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<AutoparentEventTrigger> alive(this);
    AutoparentCharacter::OnAcceptedExit(collider);
    if (alive) Announce(GameEventId::PlatformExited, collider);
}

bool AutoparentEventTrigger::IsInCentralBand(float x) const {
    return IsInCentralBandOf(GetProgress(x), bandWidth);
}

bool AutoparentEventTrigger::IsTransformInCentralBand(const Ref<Transform>& t) const {
    return t && IsInCentralBand(t->position().x);
}

float AutoparentEventTrigger::GetCentralBandWeight(const Ref<Transform>& t) const {
    // Also keeps a zero width, whose band is empty, from reaching the division. With bandWidth
    // 0.6, d is 0.3 and progress 0.65 gives 0.15 / 0.3 = 0.5.
    if (!IsTransformInCentralBand(t)) return 0.0f;
    const float d = bandWidth / 2.0f;
    return (d - std::fabs(GetProgress(t->position().x) - 0.5f)) / d;
}

void AutoparentEventTrigger::OnDrawGizmos() {
    // The two side strips of the unit box, in the volume's own space.
    if (bandWidth >= 1.0f || shape != kBox || !GetComponent<BoxCollider>()) return;
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(bandColor);
    // Width 0.6 gives strips 0.2 wide centred at -0.4 and 0.4, so they end at the box's faces.
    const float s = (1.0f - bandWidth) / 2.0f;
    Gizmos::DrawCube(Vector3(-(1.0f - s) / 2.0f, 0.0f, 0.0f), Vector3(s, 1.0f, 1.0f));
    Gizmos::DrawCube(Vector3((1.0f - s) / 2.0f, 0.0f, 0.0f), Vector3(s, 1.0f, 1.0f));
    Gizmos::set_matrix(Matrix4x4::identity);
}

}  // namespace game
