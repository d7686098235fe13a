#pragma once
// The platform volume of a traversal segment: a moving-platform parenting volume that also
// announces on the event bus every accepted entry (event 59) and exit (event 60), with the
// entering object as sender and its payload (the segment) in TraversalEventArgs, and answers
// where along its x extent a position lies: in the central band or in one of the two side
// strips.
#include "engine/math/Color.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/core/GameEventId.h"
#include "game/core/Prelude.h"

namespace game {

class AutoparentEventTrigger : public AutoparentCharacter {
    ENGINE_COMPONENT(AutoparentEventTrigger, AutoparentCharacter)
public:
    AutoparentEventTrigger() = default;
    void Reflect(Reflector& r) override;

    void OnDrawGizmos() override;

    // Strictly inside the central band: (1 - w) / 2 < progress < 1 - (1 - w) / 2.
    bool IsInCentralBand(float x) const;
    bool IsTransformInCentralBand(const Ref<Transform>& t) const;
    // 1 at the centre, falling to 0 at the band's edges; 0 outside it.
    float GetCentralBandWeight(const Ref<Transform>& t) const;

    // Carried by events 59 and 60 (the segment, or an object that has it).
    Ref<Object> eventPayload;
    // The central band's share of the box's x size.
    float bandWidth = 0.6f;
    Color bandColor{0.3f, 0.2f, 0.05f, 0.5f};

protected:
    // Announced after the platform's own handling of an accepted entry or exit.
    void OnAcceptedEnter(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;

private:
    void Announce(GameEventId id, const Ref<Collider>& collider);
};

}  // namespace game
