#pragma once
// A volume that offers the companions of the characters inside it meeting points: a character
// that enters gets it as its point volume (leaving takes it away again). The companion meets
// its leader at the nearest point of the first list and, when no route reaches the follow spot
// while it moves freely, heads for the nearest reachable point of the second.
#include <vector>

#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CompanionPointTrigger : public TriggerBase {
    ENGINE_COMPONENT(CompanionPointTrigger, TriggerBase)
public:
    CompanionPointTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;

    std::vector<Ref<Transform>> meetingPoints;
    std::vector<Ref<Transform>> fallbackPoints;
};

}  // namespace game
