#pragma once
// A volume along a traversal segment: while a character stays inside, its controller's segment
// contact names the segment and whether the character is in the volume's central band; leaving
// clears the contact (even inside another such volume).
#include "engine/math/Color.h"
#include "game/core/Prelude.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CharacterProgressTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterProgressTrigger, TriggerBase)
public:
    CharacterProgressTrigger() = default;
    void Reflect(Reflector& r) override;

    // The x lies within the central band (bandWidth of the box's width, centred).
    bool IsInCentralBand(float x) const;

    float bandWidth = 0.8f;
    Color bandColor{0.3f, 0.2f, 0.05f, 0.2f};
    Ref<TraversalSegment> segment;

protected:
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

}  // namespace game
