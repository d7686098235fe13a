#include "game/characters/fox/AnimalAnimController.h"

namespace game {

void AnimalAnimController::StateBaseHash2::Enter() {
    CharacterAnimStateH2::Enter();
    if (Alive()) Character().ForwardMotorFlag(false);
}

}  // namespace game
