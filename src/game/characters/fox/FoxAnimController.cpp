#include "game/characters/fox/FoxAnimController.h"

#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/animation/PlayableCharacterStates.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void FoxAnimController::Start() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::Start();
    if (alive) CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

void FoxAnimController::BuildStates() {
    RegisterPlayableCharacterStates(*this);
    RegisterFoxLedgeWaterStates(*this);
}

void FoxAnimController::UpdateAnimation() {
    const Ref<FoxAnimController> alive(this);
    AnimalAnimController::UpdateAnimation();
    if (alive) UpdateCarried();
}

void FoxAnimController::UpdateCarried() {
    const Ref<FoxCompanionAI> ai = GetComponent<FoxCompanionAI>();
    const bool carried = ai && ai->get_IsCarried();
    if (carried == carried_ || !motor) return;
    carried_ = carried;
    motor->SetActiveMode(carried);
}

void FoxAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    AnimalAnimController::OnGameEvent(id, sender, args);
    TakeScreenEdgeEvent(id, args);
}

void FoxAnimController::RaiseFoxEvent(int kind, const Ref<Object>& object) {
    if (!FoxEvent.IsSet()) return;
    FoxEventArgs args(kind, object);
    FoxEvent(this, &args);
}

}  // namespace game
