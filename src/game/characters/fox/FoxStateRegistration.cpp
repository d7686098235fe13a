// The fox's whole set of animator states, from one table: 93 on layer 0, 5 on layer 1 and 5 on
// layer 2 (as many layers as its animator has), then the states its parameter driver lists.
#include <memory>

#include "game/characters/fox/FoxStates.h"
#include "game/characters/vitals/CharacterParamDriver.h"
#include "game/characters/fox/FoxSharedStates.h"

namespace game {

namespace {
using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
enum Table { kBase, kAnimal, kFox, kShared };
struct Row {
    int layer;
    Table table;
    int index;
    Factory make;
};

int HashOf(Table table, int index) {
    switch (table) {
    case kBase: return CharacterAnimBase::StateHash(index);
    case kAnimal: return AnimalAnimController::AnimalHash(index);
    case kFox: return FoxAnimController::FoxHash(index);
    case kShared: return FoxSharedHash(index);
    }
    return 0;
}

#define STATE(T) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(o); }
using A = AnimalAnimController;
using F = FoxAnimController;

const Row kRows[] = {
    {0, kBase, 0, STATE(F::StateBaseHash0)},
    {0, kBase, 1, STATE(F::StateBaseHash1)},
    {0, kBase, 3, STATE(A::StateBaseHash2)},
    {0, kBase, 2, STATE(A::StateBaseHash2)},
    {0, kBase, 13, STATE(A::StateBaseHash12)},
    {0, kBase, 12, STATE(A::StateBaseHash12)},
    {0, kBase, 24, STATE(CharacterAnimStateH24)},
    {0, kBase, 7, STATE(A::StateBaseHash7)},
    {0, kBase, 8, STATE(CharacterAnimStateH8)},
    {0, kBase, 9, STATE(A::StateBaseHash9)},
    {0, kBase, 14, STATE(A::StateBaseHash14)},
    {0, kBase, 10, STATE(F::StateBaseHash10)},
    {0, kBase, 11, STATE(F::StateBaseHash11)},
    {0, kBase, 4, STATE(F::StateBaseHash4)},
    {0, kAnimal, 0, STATE(CharacterAnimStateH5)},
    {0, kBase, 5, STATE(F::StateBaseHash5)},
    {0, kBase, 6, STATE(F::StateBaseHash6)},
    {0, kAnimal, 1, STATE(A::StateBaseHash6)},
    {0, kBase, 15, STATE(F::StateBaseHash15)},
    {0, kBase, 16, STATE(F::StateBaseHash16)},
    {0, kBase, 17, STATE(F::StateBaseHash17)},
    {0, kBase, 19, STATE(CharacterAnimStateH19)},
    {0, kFox, 1, STATE(F::StateFoxHash1)},
    {0, kBase, 18, STATE(F::StateBaseHash18)},
    {0, kFox, 0, STATE(F::StateFoxHash0)},
    {0, kBase, 21, STATE(CharacterAnimStateH21)},
    {0, kFox, 2, STATE(F::StateFoxHash2)},
    {0, kShared, 36, STATE(F::StateSharedHash36)},
    {0, kBase, 22, STATE(F::StateBaseHash22)},
    {0, kBase, 23, STATE(F::StateBaseHash23)},
    {0, kBase, 39, STATE(F::StateBaseHash39)},
    {0, kBase, 40, STATE(F::StateBaseHash40)},
    {0, kBase, 26, STATE(CharacterAnimStateH26)},
    {0, kFox, 10, STATE(F::StateFoxHash10)},
    {0, kAnimal, 2, STATE(A::StateAnimalHash2)},
    {0, kAnimal, 3, STATE(SharedState0)},
    {0, kAnimal, 4, STATE(A::StateAnimalHash4)},
    {0, kFox, 6, STATE(F::StateFoxHash6)},
    {0, kFox, 7, STATE(F::StateFoxHash7)},
    {0, kFox, 8, STATE(F::StateFoxHash8)},
    {0, kFox, 9, STATE(F::StateFoxHash9)},
    {0, kShared, 1, STATE(SharedState0)},
    {0, kShared, 2, STATE(SharedState0)},
    {0, kShared, 4, STATE(SharedState4)},
    {0, kBase, 38, STATE(CharacterAnimStateH38)},
    {0, kBase, 28, STATE(F::StateBaseHash28)},
    {0, kBase, 29, STATE(F::StateBaseHash29)},
    {0, kFox, 16, STATE(F::StateFoxHash16)},
    {0, kBase, 30, STATE(CharacterAnimStateH30)},
    {0, kBase, 36, STATE(CharacterAnimStateH36)},
    {0, kBase, 31, STATE(CharacterAnimStateH31)},
    {0, kBase, 32, STATE(CharacterAnimStateH32)},
    {0, kBase, 33, STATE(CharacterAnimStateH33)},
    {0, kBase, 34, STATE(CharacterAnimStateH34)},
    {0, kBase, 35, STATE(CharacterAnimState)},
    {0, kBase, 37, STATE(CharacterAnimStateH37)},
    {0, kShared, 12, STATE(SharedState12)},
    {0, kBase, 46, STATE(CharacterAnimStateH46)},
    {0, kBase, 42, STATE(CharacterAnimStateH42)},
    {0, kBase, 43, STATE(CharacterAnimStateH42)},
    {0, kBase, 44, STATE(CharacterAnimStateH42)},
    {0, kShared, 14, STATE(SharedState14)},
    {0, kShared, 15, STATE(SharedState14)},
    {0, kShared, 5, STATE(F::StateSharedHash5)},
    {0, kShared, 6, STATE(F::StateSharedHash6)},
    {0, kShared, 7, STATE(F::StateSharedHash7)},
    {0, kShared, 8, STATE(SharedState8)},
    {0, kShared, 9, STATE(SharedState9)},
    {0, kShared, 10, STATE(SharedState9)},
    {0, kShared, 11, STATE(SharedState11)},
    {0, kShared, 20, STATE(SharedState20)},
    {0, kShared, 21, STATE(SharedState21)},
    {0, kShared, 22, STATE(SharedState22)},
    {0, kShared, 18, STATE(SharedState18)},
    {0, kShared, 19, STATE(SharedState18)},
    {0, kFox, 3, STATE(F::StateFoxHash3)},
    {0, kFox, 4, STATE(F::StateFoxHash4)},
    {0, kFox, 5, STATE(F::StateFoxHash5)},
    {0, kAnimal, 5, STATE(A::StateAnimalHash5)},
    {0, kBase, 27, STATE(CharacterAnimStateH27)},
    {0, kShared, 13, STATE(SharedState13)},
    {0, kFox, 17, STATE(F::StateFoxHash17)},
    {0, kFox, 18, STATE(F::StateFoxHash18)},
    {0, kShared, 16, STATE(SharedState16)},
    {0, kShared, 17, STATE(SharedState17)},
    {0, kShared, 29, STATE(F::StateSharedHash29)},
    {0, kShared, 31, STATE(F::StateSharedHash31)},
    {0, kShared, 32, STATE(F::StateSharedHash32)},
    {0, kShared, 37, STATE(SharedState37)},
    {0, kFox, 19, STATE(SharedState37)},
    {0, kShared, 38, STATE(SharedState38)},
    {0, kShared, 39, STATE(SharedState39)},
    {0, kShared, 40, STATE(SharedState40)},
    {1, kBase, 25, STATE(CharacterAnimStateH25)},
    {1, kBase, 47, STATE(CharacterAnimStateRuleAction)},
    {1, kBase, 48, STATE(CharacterAnimStateRuleAction)},
    {1, kBase, 49, STATE(CharacterAnimStateRuleAction)},
    {1, kBase, 50, STATE(CharacterAnimStateRuleAction)},
    {2, kFox, 11, STATE(F::StateFoxHash11)},
    {2, kFox, 12, STATE(F::StateFoxHash12)},
    {2, kFox, 13, STATE(F::StateFoxHash12)},
    {2, kFox, 14, STATE(F::StateFoxHash12)},
    {2, kFox, 15, STATE(F::StateFoxHash12)},
};
#undef STATE
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 103, "the fox registers 93 + 5 + 5 states");
}  // namespace

void RegisterFoxStates(FoxAnimController& fox) {
    const size_t layers = fox.get_LayerMaps().size();
    for (const Row& row : kRows) {
        if (size_t(row.layer) >= layers) continue;
        fox.RegisterState(row.layer, HashOf(row.table, row.index), row.make(fox.gameObject()));
    }
    if (const Ref<CharacterParamDriver> driver = fox.GetComponent<CharacterParamDriver>()) driver->ApplyAll(&fox);
}

std::vector<FoxStateRow> FoxStateTable() {
    std::vector<FoxStateRow> rows;
    for (const Row& row : kRows) rows.push_back({row.layer, HashOf(row.table, row.index)});
    return rows;
}

void FoxAnimController::BuildStates() { RegisterFoxStates(*this); }

}  // namespace game
