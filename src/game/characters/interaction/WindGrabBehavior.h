#pragma once
// Holding on in the wind (behaviour index 7): the girl grips the zone's hold object and stays
// there while the interact control is held; pulling her input back past TurnInputThreshold
// swings her round the hold object to its other side (180 degrees over WindTurnTime, then her
// facing flips). A swing sets her turn block, which her hold state clears once she has settled
// again, so one pull gives one swing. `Grabbed` reports the start and the end. On a character
// that is not the girl the behaviour only reports and waits for the release.
#include "engine/object/Delegate.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/core/GameTimer.h"

namespace game {

class GirlAnimController;
class WindGrabBehavior;

using WindGrabBehaviorHandler = Delegate<void(WindGrabBehavior*, BehaviorFlagEventArgs*)>;

class WindGrabBehavior : public PlayerBehavior {
    ENGINE_COMPONENT(WindGrabBehavior, PlayerBehavior)
public:
    WindGrabBehavior();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    bool IsSwinging() const { return WindTurnTimer.IsRunning(); }

    float TurnInputThreshold = 0.8f;
    float WindTurnTime = 0.25f;

    WindGrabBehaviorHandler Grabbed;

private:
    void Raise(bool active);

    Ref<GirlAnimController> Girl;
    GameTimer WindTurnTimer;
};

}  // namespace game
