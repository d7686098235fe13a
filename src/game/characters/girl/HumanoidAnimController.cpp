#include "game/characters/girl/HumanoidAnimController.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void HumanoidAnimController::SetHandTargets(const Ref<Transform>& left, const Ref<Transform>& right) {
    leftHandTarget_ = left;
    rightHandTarget_ = right;
}

void HumanoidAnimController::set_FlagF(bool value) {
    if (value == flagF_) return;
    flagF_ = value;
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->Dispatch(GameEventId(kFlagFEvent), gameObject(), EventManager::get_EmptyArgs());
}

}  // namespace game
