// The fox's whole set of animator states, from one table: 93 on layer 0, 5 on layer 1 and 5 on
// layer 2 (as many layers as its animator has), then the states its parameter driver lists.
#include <memory>
#include <span>

#include "game/characters/fox/FoxStates.h"
#include "game/characters/vitals/CharacterParamDriver.h"
#include "game/characters/fox/FoxSharedStates.h"

namespace game {

namespace {
using A = AnimalAnimController;
using F = FoxAnimController;
using BS = CharacterAnimBase::BaseState;

// Takes a plain int, so the BaseState names in the table convert without a cast. The index is
// turned into the hash under which the animator state is registered.
int Base(int k) { return CharacterAnimBase::StateHash(k); }
// This numbering is separate from the ones beside it: Animal(0) and Fox(0) are two different rows,
// so an index means nothing without its helper.
int Animal(int k) { return AnimalAnimController::AnimalHash(k); }
// Indices for states of the fox's own. A row's index need not match its class number: Fox(13) to
// Fox(15) run StateFoxHash12, and Fox(19) runs a shared state.
int Fox(int k) { return FoxAnimController::FoxHash(k); }
// Goes through FoxSharedHash, which takes an index at run time. The SharedState aliases name
// classes instead, so a row can pair a shared hash with a fox class, as Shared(36) does.
int Shared(int k) { return FoxSharedHash(k); }

// Hashed on first use.
std::span<const StateRow> FoxRows() {
    // A static local is built once, on the first call, and lives until the program ends, so the
    // span returned below stays valid for callers. Each row holds a layer, a state hash and the
    // maker for its class. Makers may repeat, since the hash tells the states apart: both turns
    // share one class, and so do the four rule actions on layer 1. When adding a row, pick the
    // layer with care, because the same hash helpers serve all three layers.
    static const StateRow rows[] = {
        {0, Base(BS::Locomotion), MakeState<F::StateBaseHash0>},
        {0, Base(BS::Idle), MakeState<F::StateBaseHash1>},
        {0, Base(BS::TurnRight), MakeState<A::StateBaseHash2>},
        {0, Base(BS::TurnLeft), MakeState<A::StateBaseHash2>},
        {0, Base(BS::Shared13), MakeState<A::StateBaseHash12>},
        {0, Base(BS::Shared12), MakeState<A::StateBaseHash12>},
        {0, Base(BS::PushWall), MakeState<CharacterAnimStateH24>},
        {0, Base(BS::SlideNpc), MakeState<A::StateBaseHash7>},
        {0, Base(BS::Slide), MakeState<CharacterAnimStateH8>},
        {0, Base(BS::Shared09), MakeState<A::StateBaseHash9>},
        {0, Base(BS::Shared14), MakeState<A::StateBaseHash14>},
        {0, Base(BS::Shared10), MakeState<F::StateBaseHash10>},
        {0, Base(BS::Shared11), MakeState<F::StateBaseHash11>},
        {0, Base(BS::Jump), MakeState<F::StateBaseHash4>},
        {0, Animal(0), MakeState<CharacterAnimStateH5>},
        {0, Base(BS::Airborne), MakeState<F::StateBaseHash5>},
        {0, Base(BS::Land), MakeState<F::StateBaseHash6>},
        {0, Animal(1), MakeState<A::StateBaseHash6>},
        {0, Base(BS::MoveToHang), MakeState<F::StateBaseHash15>},
        {0, Base(BS::LedgeHang), MakeState<F::StateBaseHash16>},
        {0, Base(BS::LedgeHold), MakeState<F::StateBaseHash17>},
        {0, Base(BS::GrabPointHang), MakeState<CharacterAnimStateH19>},
        {0, Fox(1), MakeState<F::StateFoxHash1>},
        {0, Base(BS::FastFollowHang), MakeState<F::StateBaseHash18>},
        {0, Fox(0), MakeState<F::StateFoxHash0>},
        {0, Base(BS::SlideToGrab), MakeState<CharacterAnimStateH21>},
        {0, Fox(2), MakeState<F::StateFoxHash2>},
        {0, Shared(36), MakeState<F::StateSharedHash36>},
        {0, Base(BS::LedgeDrop), MakeState<F::StateBaseHash22>},
        {0, Base(BS::Recover), MakeState<F::StateBaseHash23>},
        {0, Base(BS::WindStaggerA), MakeState<F::StateBaseHash39>},
        {0, Base(BS::WindStaggerB), MakeState<F::StateBaseHash40>},
        {0, Base(BS::BoolReset), MakeState<CharacterAnimStateH26>},
        {0, Fox(10), MakeState<F::StateFoxHash10>},
        {0, Animal(2), MakeState<A::StateAnimalHash2>},
        {0, Animal(3), MakeState<SharedState0>},
        {0, Animal(4), MakeState<A::StateAnimalHash4>},
        {0, Fox(6), MakeState<F::StateFoxHash6>},
        {0, Fox(7), MakeState<F::StateFoxHash7>},
        {0, Fox(8), MakeState<F::StateFoxHash8>},
        {0, Fox(9), MakeState<F::StateFoxHash9>},
        {0, Shared(1), MakeState<SharedState0>},
        {0, Shared(2), MakeState<SharedState0>},
        {0, Shared(4), MakeState<SharedState4>},
        {0, Base(BS::FloatBreathe), MakeState<CharacterAnimStateH38>},
        {0, Base(BS::SurfaceSwim), MakeState<F::StateBaseHash28>},
        {0, Base(BS::SwimStart), MakeState<F::StateBaseHash29>},
        {0, Fox(16), MakeState<F::StateFoxHash16>},
        {0, Base(BS::SwimEnter), MakeState<CharacterAnimStateH30>},
        {0, Base(BS::WaterJump), MakeState<CharacterAnimStateH36>},
        {0, Base(BS::Swim), MakeState<CharacterAnimStateH31>},
        {0, Base(BS::SwimJumpHeld), MakeState<CharacterAnimStateH32>},
        {0, Base(BS::AIStateReset), MakeState<CharacterAnimStateH33>},
        {0, Base(BS::PulseReset), MakeState<CharacterAnimStateH34>},
        {0, Base(BS::PlainState), MakeState<CharacterAnimState>},
        {0, Base(BS::Sink), MakeState<CharacterAnimStateH37>},
        {0, Shared(12), MakeState<SharedState12>},
        {0, Base(BS::MotorHold), MakeState<CharacterAnimStateH46>},
        {0, Base(BS::BoolResetA), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::BoolResetB), MakeState<CharacterAnimStateH42>},
        {0, Base(BS::BoolResetC), MakeState<CharacterAnimStateH42>},
        {0, Shared(14), MakeState<SharedState14>},
        {0, Shared(15), MakeState<SharedState14>},
        {0, Shared(5), MakeState<F::StateSharedHash5>},
        {0, Shared(6), MakeState<F::StateSharedHash6>},
        {0, Shared(7), MakeState<F::StateSharedHash7>},
        {0, Shared(8), MakeState<SharedState8>},
        {0, Shared(9), MakeState<SharedState9>},
        {0, Shared(10), MakeState<SharedState9>},
        {0, Shared(11), MakeState<SharedState11>},
        {0, Shared(20), MakeState<SharedState20>},
        {0, Shared(21), MakeState<SharedState21>},
        {0, Shared(22), MakeState<SharedState22>},
        {0, Shared(18), MakeState<SharedState18>},
        {0, Shared(19), MakeState<SharedState18>},
        {0, Fox(3), MakeState<F::StateFoxHash3>},
        {0, Fox(4), MakeState<F::StateFoxHash4>},
        {0, Fox(5), MakeState<F::StateFoxHash5>},
        {0, Animal(5), MakeState<A::StateAnimalHash5>},
        {0, Base(BS::FallWatch), MakeState<CharacterAnimStateH27>},
        {0, Shared(13), MakeState<SharedState13>},
        {0, Fox(17), MakeState<F::StateFoxHash17>},
        {0, Fox(18), MakeState<F::StateFoxHash18>},
        {0, Shared(16), MakeState<SharedState16>},
        {0, Shared(17), MakeState<SharedState17>},
        {0, Shared(29), MakeState<F::StateSharedHash29>},
        {0, Shared(31), MakeState<F::StateSharedHash31>},
        {0, Shared(32), MakeState<F::StateSharedHash32>},
        {0, Shared(37), MakeState<SharedState37>},
        {0, Fox(19), MakeState<SharedState37>},
        {0, Shared(38), MakeState<SharedState38>},
        {0, Shared(39), MakeState<SharedState39>},
        {0, Shared(40), MakeState<SharedState40>},
        {1, Base(BS::Plain), MakeState<CharacterAnimStateH25>},
        {1, Base(BS::RuleAction1), MakeState<CharacterAnimStateRuleAction>},
        {1, Base(BS::RuleAction2), MakeState<CharacterAnimStateRuleAction>},
        {1, Base(BS::RuleAction3), MakeState<CharacterAnimStateRuleAction>},
        {1, Base(BS::RuleAction4), MakeState<CharacterAnimStateRuleAction>},
        {2, Fox(11), MakeState<F::StateFoxHash11>},
        {2, Fox(12), MakeState<F::StateFoxHash12>},
        {2, Fox(13), MakeState<F::StateFoxHash12>},
        {2, Fox(14), MakeState<F::StateFoxHash12>},
        {2, Fox(15), MakeState<F::StateFoxHash12>},
    };
    // Adding or removing a row breaks the build until this number is changed too, which guards
    // against a row lost in an edit. It checks the total alone, so the split by layer in the
    // message has to be kept right by hand.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 103, "the fox registers 93 + 5 + 5 states");
    // The array converts to a span that carries its length, so no separate count is passed along.
    return rows;
}
}  // namespace

// Registers the table first and the driver's states after it, so the driver works on a controller
// that already has its fixed set. Keep this order when adding another source of states.
void RegisterFoxStates(FoxAnimController& fox) {
    fox.RegisterStates(FoxRows());
    // The driver is an optional component: a fox without one keeps just the states of the table.
    // The Ref holds the lookup's result for the length of the call.
    if (const Ref<CharacterParamDriver> driver = fox.GetComponent<CharacterParamDriver>()) driver->ApplyAll(&fox);
}

// Gives a reader the layer and hash of each row without needing a fox. The maker is left out, so
// nothing can be created from the result.
std::vector<FoxStateRow> FoxStateTable() {
    std::vector<FoxStateRow> rows;
    // Copies in table order, so the position in the result equals the position in the table. The
    // vector belongs to the caller, and changing it leaves the static rows as they are.
    for (const StateRow& row : FoxRows()) rows.push_back({row.layer, row.hash});
    return rows;
}

// Hands this controller to the free function above, so registration lives in one place whether it
// is started from here or through RegisterFoxStates directly.
void FoxAnimController::BuildStates() { RegisterFoxStates(*this); }

}  // namespace game
