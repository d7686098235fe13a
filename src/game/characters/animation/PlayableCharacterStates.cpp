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
using BS = CharacterAnimBase::BaseState;

int Base(int k) { return CharacterAnimBase::StateHash(k); }

void ApplyListedStates(CharacterAnimBase& controller) {
    if (const Ref<CharacterParamDriver> driver = controller.GetComponent<CharacterParamDriver>()) driver->ApplyAll(&controller);
}
}  // namespace

void RegisterGirlLedgeWaterStates(CharacterAnimBase& controller) {
    static const StateRow kTable[] = {
        {0, Base(BS::MoveToHang), MakeState<CharacterAnimStateH15>},           {0, Base(BS::LedgeHang), MakeState<CharacterAnimStateH16>},
        {0, Base(BS::LedgeHold), MakeState<CharacterAnimStateH17>},            {0, Base(BS::Shared20), MakeState<CharacterAnimStateHangTurn>},
        {0, Base(BS::Plain), MakeState<CharacterAnimStateH25>},                {0, Base(BS::BoolReset), MakeState<CharacterAnimStateH26>},
        {0, Base(BS::SurfaceSwim), MakeState<CharacterAnimStateSurfaceSwim>},  {0, Base(BS::SwimStart), MakeState<CharacterAnimStateH29>},
        {0, Base(BS::SwimEnter), MakeState<CharacterAnimStateH30>},            {0, Base(BS::Swim), MakeState<CharacterAnimStateH31>},
        {0, Base(BS::SwimJumpHeld), MakeState<CharacterAnimStateH32>},         {0, Base(BS::AIStateReset), MakeState<CharacterAnimStateH33>},
        {0, Base(BS::PulseReset), MakeState<CharacterAnimStateH34>},           {0, Base(BS::WaterJump), MakeState<CharacterAnimStateH36>},
        {0, Base(BS::Sink), MakeState<CharacterAnimStateH37>},                 {0, Base(BS::WindStaggerA), MakeState<CharacterAnimStateWindStagger>},
        {0, Base(BS::WindStaggerB), MakeState<CharacterAnimStateWindStagger>}, {0, Base(BS::BoolResetA), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::BoolResetB), MakeState<CharacterAnimStateH42>},           {0, Base(BS::BoolResetC), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::RuleAction1), MakeState<CharacterAnimStateRuleAction>},   {0, Base(BS::RuleAction2), MakeState<CharacterAnimStateRuleAction>},
        {0, Base(BS::RuleAction3), MakeState<CharacterAnimStateRuleAction>},   {0, Base(BS::RuleAction4), MakeState<CharacterAnimStateRuleAction>},
        {0, Base(BS::RuleAction5), MakeState<CharacterAnimStateRuleAction>},
    };
    controller.RegisterStates(kTable);
    ApplyListedStates(controller);
}

void RegisterFoxLedgeWaterStates(CharacterAnimBase& controller) {
    static const StateRow kTable[] = {
        {0, Base(BS::LedgeHang), MakeState<CharacterAnimStateH16>},            {0, Base(BS::LedgeHold), MakeState<CharacterAnimStateH17>},
        {0, Base(BS::GrabPointHang), MakeState<CharacterAnimStateH19>},        {0, Base(BS::SlideToGrab), MakeState<CharacterAnimStateH21>},
        {0, Base(BS::Plain), MakeState<CharacterAnimStateH25>},                {0, Base(BS::BoolReset), MakeState<CharacterAnimStateH26>},
        {0, Base(BS::SurfaceSwim), MakeState<CharacterAnimStateSurfaceSwim>},  {0, Base(BS::SwimEnter), MakeState<CharacterAnimStateH30>},
        {0, Base(BS::Swim), MakeState<CharacterAnimStateH31>},                 {0, Base(BS::SwimJumpHeld), MakeState<CharacterAnimStateH32>},
        {0, Base(BS::AIStateReset), MakeState<CharacterAnimStateH33>},         {0, Base(BS::PulseReset), MakeState<CharacterAnimStateH34>},
        {0, Base(BS::WaterJump), MakeState<CharacterAnimStateH36>},            {0, Base(BS::Sink), MakeState<CharacterAnimStateH37>},
        {0, Base(BS::FloatBreathe), MakeState<CharacterAnimStateH38>},         {0, Base(BS::WindStaggerA), MakeState<CharacterAnimStateWindStagger>},
        {0, Base(BS::WindStaggerB), MakeState<CharacterAnimStateWindStagger>}, {0, Base(BS::BoolResetA), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::BoolResetB), MakeState<CharacterAnimStateH42>},           {0, Base(BS::BoolResetC), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::MotorHold), MakeState<CharacterAnimStateH46>},            {0, Base(BS::RuleAction1), MakeState<CharacterAnimStateRuleAction>},
        {0, Base(BS::RuleAction2), MakeState<CharacterAnimStateRuleAction>},   {0, Base(BS::RuleAction3), MakeState<CharacterAnimStateRuleAction>},
        {0, Base(BS::RuleAction4), MakeState<CharacterAnimStateRuleAction>},
    };
    controller.RegisterStates(kTable);
    ApplyListedStates(controller);
}

void RegisterPlayableCharacterStates(CharacterAnimBase& controller) {
    static const StateRow kTable[] = {
        {0, Base(BS::Locomotion), MakeState<PlayableLocomotionState>},         {0, Base(BS::Idle), MakeState<PlayableIdleState>},
        {0, Base(BS::TurnLeft), MakeState<CharacterAnimStateH2>},              {0, Base(BS::TurnRight), MakeState<CharacterAnimStateH2>},
        {0, Base(BS::Jump), MakeState<CharacterAnimStateH4>},                  {0, Base(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, Base(BS::Land), MakeState<CharacterAnimStateH6>},                  {0, Base(BS::Slide), MakeState<CharacterAnimStateH8>},
        {0, Base(BS::LedgeDrop), MakeState<CharacterAnimStateH22>},            {0, Base(BS::Recover), MakeState<CharacterAnimStateH23>},
        {0, Base(BS::FallWatch), MakeState<CharacterAnimStateH27>},            {0, Base(BS::PlainState), MakeState<CharacterAnimState>},
    };
    controller.RegisterStates(kTable);
}

}  // namespace game
