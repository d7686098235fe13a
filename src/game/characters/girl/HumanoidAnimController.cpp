#include "game/characters/girl/HumanoidAnimController.h"

#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void HumanoidAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fallVelocity", fallVelocity);
}

void HumanoidAnimController::ApplyFallVelocity() {
    if (const Ref<CharacterMotor> m = get_Motor()) m->Move(-transform()->up() * (fallVelocity * Time::deltaTime()));
}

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
