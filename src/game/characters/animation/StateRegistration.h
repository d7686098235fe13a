#pragma once
// What a controller registers its states with: the rows of its state table (registered by
// BasicAnimation::RegisterStates), the hashes of its tables of state names, and the one state
// class that only lowers the bool that sent the animator there.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/animation/Animator.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/core/Prelude.h"

namespace game {

// One line of a controller's state table: the layer, the state's hash and what makes the state
// object for an owner (MakeState<T>, or MakeStateWith<T>(arguments) for a state built with more).
using StateFactory = std::function<std::unique_ptr<AnimStateBase>(Ref<GameObject>)>;
struct StateRow {
    int layer;
    int hash;
    StateFactory make;
};
template <class T>
std::unique_ptr<AnimStateBase> MakeState(Ref<GameObject> owner) {
    return std::make_unique<T>(std::move(owner));
}
template <class T, class... Args>
StateFactory MakeStateWith(Args... args) {
    return [=](Ref<GameObject> owner) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(std::move(owner), args...); };
}

// ---- state hashes ----

// The animator hashes of a table of state names, in the table's order.
template <std::size_t N>
std::array<int, N> HashStateNames(const std::array<const char*, N>& names) {
    std::array<int, N> hashes{};
    for (std::size_t i = 0; i < N; ++i) hashes[i] = engine::Animator::StringToHash(names[i]);
    return hashes;
}
template <std::size_t N>
std::array<int, N> HashStateNames(const char* const (&names)[N]) {
    return HashStateNames(std::to_array(names));
}
// The hash at the index, 0 outside the table.
template <std::size_t N>
int StateHashAt(const std::array<int, N>& hashes, int index) {
    return index >= 0 && std::size_t(index) < N ? hashes[std::size_t(index)] : 0;
}
// A class-wide hash by index, for a names function: hashed once, on first use.
template <auto Names>
int NamedStateHash(int index) {
    static const auto hashes = HashStateNames(Names());
    return StateHashAt(hashes, index);
}

// ---- the one-bool state ----

// What a one-bool state does when its controller is gone by its entry.
enum class WithoutController { Skip, Fault };

// A state whose entry, after its base's, lowers the animator bool that sent the animator there
// (or two of them; a null name is none). Base is a character state (Alive, Character). Skip:
// a controller gone by then lowers nothing; Fault: that is the hook's null-reference fault,
// as in the other shared states.
template <class Base, WithoutController kMissing = WithoutController::Skip>
class BoolResetState : public Base {
public:
    BoolResetState(Ref<GameObject> owner, const char* parameter, const char* second = nullptr)
        : Base(std::move(owner)), parameters_{parameter, second} {}
    void Enter() override {
        Base::Enter();
        if (kMissing == WithoutController::Skip && !this->Alive()) return;
        for (const char* name : parameters_)
            if (name != nullptr) this->Character().SetBool(name, false);
    }

private:
    std::array<const char*, 2> parameters_;
};

}  // namespace game
