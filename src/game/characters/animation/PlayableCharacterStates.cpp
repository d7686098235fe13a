#include "game/characters/animation/PlayableCharacterStates.h"

#include <memory>

#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

template <class GroundBase>
void PlayableGroundState<GroundBase>::EnterComplete() {
    GroundBase::EnterComplete();
    // On the ground the body follows the ground, not the motor's upright.
    if (this->Alive()) this->Character().ForwardMotorFlag(true);
}

template <class GroundBase>
bool PlayableGroundState<GroundBase>::EnsureEntered() {
    if (!GroundBase::EnsureEntered() || !this->Alive()) return false;
    CharacterAnimBase& c = this->Character();
    const bool jump = c.WantsJump();
    if (!this->Alive()) return false;
    if (jump) {
        if (!c.GetBool(CharacterAnimBase::kJumpParameter)) this->StoreJumpStart();
        c.SetBool(CharacterAnimBase::kJumpParameter, true);
        return true;
    }
    if (this->InTransition) return true;
    c.SyncFacingWithTransform();
    // A new facing starts the half turn, which turns the body itself.
    if (c.UpdateFacingFromInput(true) || c.GetBool(CharacterAnimBase::kTurnParameter)) return true;
    c.AlignToGround();
    return true;
}

template class PlayableGroundState<CharacterAnimStateLocomotion>;
template class PlayableGroundState<CharacterAnimStateIdle>;

void RegisterPlayableCharacterStates(CharacterAnimBase& controller) {
    using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
    struct Entry {
        int layer;
        int hashNumber;
        Factory make;
    };
#define STATE(T) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(o); }
    static const Entry kTable[] = {
        {0, 0, STATE(PlayableLocomotionState)}, {0, 1, STATE(PlayableIdleState)},
        {0, 2, STATE(CharacterAnimStateH2)},    {0, 3, STATE(CharacterAnimStateH2)},
        {0, 4, STATE(CharacterAnimStateH4)},    {0, 5, STATE(CharacterAnimStateH5)},
        {0, 6, STATE(CharacterAnimStateH6)},    {0, 8, STATE(CharacterAnimStateH8)},
        {0, 22, STATE(CharacterAnimStateH22)},  {0, 23, STATE(CharacterAnimStateH23)},
        {0, 27, STATE(CharacterAnimStateH27)},  {0, 35, STATE(CharacterAnimState)},
    };
#undef STATE
    for (const Entry& e : kTable)
        controller.RegisterState(e.layer, CharacterAnimBase::StateHash(e.hashNumber), e.make(controller.gameObject()));
}

}  // namespace game
