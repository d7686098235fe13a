#include "game/characters/animation/PlayableCharacterStates.h"

#include <memory>

#include "engine/object/Transform.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterParamDriver.h"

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

namespace {
using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
struct Entry {
    int layer;
    int hashNumber;
    Factory make;
};

template <std::size_t N>
void RegisterTable(CharacterAnimBase& controller, const Entry (&table)[N]) {
    for (const Entry& e : table)
        controller.RegisterState(e.layer, CharacterAnimBase::StateHash(e.hashNumber), e.make(controller.gameObject()));
}

void ApplyListedStates(CharacterAnimBase& controller) {
    if (const Ref<CharacterParamDriver> driver = controller.GetComponent<CharacterParamDriver>()) driver->ApplyAll(&controller);
}
}  // namespace

#define STATE(T) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(o); }

void RegisterGirlLedgeWaterStates(CharacterAnimBase& controller) {
    static const Entry kTable[] = {
        {0, 15, STATE(CharacterAnimStateH15)},         {0, 16, STATE(CharacterAnimStateH16)},
        {0, 17, STATE(CharacterAnimStateH17)},         {0, 20, STATE(CharacterAnimStateHangTurn)},
        {0, 25, STATE(CharacterAnimStateH25)},         {0, 26, STATE(CharacterAnimStateH26)},
        {0, 28, STATE(CharacterAnimStateSurfaceSwim)}, {0, 29, STATE(CharacterAnimStateH29)},
        {0, 30, STATE(CharacterAnimStateH30)},         {0, 31, STATE(CharacterAnimStateH31)},
        {0, 32, STATE(CharacterAnimStateH32)},         {0, 33, STATE(CharacterAnimStateH33)},
        {0, 34, STATE(CharacterAnimStateH34)},         {0, 36, STATE(CharacterAnimStateH36)},
        {0, 37, STATE(CharacterAnimStateH37)},         {0, 39, STATE(CharacterAnimStateWindStagger)},
        {0, 40, STATE(CharacterAnimStateWindStagger)}, {0, 42, STATE(CharacterAnimStateH42)},
        {0, 43, STATE(CharacterAnimStateH42)},         {0, 44, STATE(CharacterAnimStateH42)},
        {0, 47, STATE(CharacterAnimStateRuleAction)},  {0, 48, STATE(CharacterAnimStateRuleAction)},
        {0, 49, STATE(CharacterAnimStateRuleAction)},  {0, 50, STATE(CharacterAnimStateRuleAction)},
        {0, 51, STATE(CharacterAnimStateRuleAction)},
    };
    RegisterTable(controller, kTable);
    ApplyListedStates(controller);
}

void RegisterFoxLedgeWaterStates(CharacterAnimBase& controller) {
    static const Entry kTable[] = {
        {0, 16, STATE(CharacterAnimStateH16)},         {0, 17, STATE(CharacterAnimStateH17)},
        {0, 19, STATE(CharacterAnimStateH19)},         {0, 21, STATE(CharacterAnimStateH21)},
        {0, 25, STATE(CharacterAnimStateH25)},         {0, 26, STATE(CharacterAnimStateH26)},
        {0, 28, STATE(CharacterAnimStateSurfaceSwim)}, {0, 30, STATE(CharacterAnimStateH30)},
        {0, 31, STATE(CharacterAnimStateH31)},         {0, 32, STATE(CharacterAnimStateH32)},
        {0, 33, STATE(CharacterAnimStateH33)},         {0, 34, STATE(CharacterAnimStateH34)},
        {0, 36, STATE(CharacterAnimStateH36)},         {0, 37, STATE(CharacterAnimStateH37)},
        {0, 38, STATE(CharacterAnimStateH38)},         {0, 39, STATE(CharacterAnimStateWindStagger)},
        {0, 40, STATE(CharacterAnimStateWindStagger)}, {0, 42, STATE(CharacterAnimStateH42)},
        {0, 43, STATE(CharacterAnimStateH42)},         {0, 44, STATE(CharacterAnimStateH42)},
        {0, 46, STATE(CharacterAnimStateH46)},         {0, 47, STATE(CharacterAnimStateRuleAction)},
        {0, 48, STATE(CharacterAnimStateRuleAction)},  {0, 49, STATE(CharacterAnimStateRuleAction)},
        {0, 50, STATE(CharacterAnimStateRuleAction)},
    };
    RegisterTable(controller, kTable);
    ApplyListedStates(controller);
}

void RegisterPlayableCharacterStates(CharacterAnimBase& controller) {
    static const Entry kTable[] = {
        {0, 0, STATE(PlayableLocomotionState)}, {0, 1, STATE(PlayableIdleState)},
        {0, 2, STATE(CharacterAnimStateH2)},    {0, 3, STATE(CharacterAnimStateH2)},
        {0, 4, STATE(CharacterAnimStateH4)},    {0, 5, STATE(CharacterAnimStateH5)},
        {0, 6, STATE(CharacterAnimStateH6)},    {0, 8, STATE(CharacterAnimStateH8)},
        {0, 22, STATE(CharacterAnimStateH22)},  {0, 23, STATE(CharacterAnimStateH23)},
        {0, 27, STATE(CharacterAnimStateH27)},  {0, 35, STATE(CharacterAnimState)},
    };
    RegisterTable(controller, kTable);
}

#undef STATE

}  // namespace game
