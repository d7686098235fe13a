#pragma once
// The volume at the end of a level: an accepted entry loads the next level of the level list.
// A level change already under way (the other character entering too) starts nothing more.
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class NextLevelTrigger : public TriggerBase {
    ENGINE_COMPONENT(NextLevelTrigger, TriggerBase)
public:
    NextLevelTrigger() = default;

    void OnAcceptedEnter(const Ref<Collider>& other) override;
};

}  // namespace game
