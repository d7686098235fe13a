#pragma once
// On a character beside its `SortingGroup`: while it is the played one (the game manager's
// active character) its group's order is `playedOrder`, else `otherOrder`, so that where the
// pair stand on one plane the played character is drawn whole in front of the other.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class PlayedInFront : public MonoBehaviour {
    ENGINE_COMPONENT(PlayedInFront, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int playedOrder = 2;
    int otherOrder = 1;

private:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace game
