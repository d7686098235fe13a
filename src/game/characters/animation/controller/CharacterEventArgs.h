#pragma once
// The argument records of a character controller's eleven events and of the bus events its
// shared states dispatch, and the events' delegate types. Every event is raised as
// (sender, arguments); the platform event's sender is the platform, or none.
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

// A ledge the character hangs from or climbs (the ledge event with kind 0, the climb start
// with kind 4, bus event 14).
class LedgeEventArgs : public GameEventArgs {
public:
    LedgeEventArgs(Ref<GameObject> ledge, int kind, bool flag) : Ledge(std::move(ledge)), Kind(kind), Flag(flag) {}

    Ref<GameObject> Ledge;
    int Kind = 1;
    bool Flag = false;
};

// The wind stagger became current (entered) or exited; the variant is the motion variant.
class StaggerStateEventArgs : public GameEventArgs {
public:
    StaggerStateEventArgs(bool entered, bool variant) : Entered(entered), Variant(variant) {}

    bool Entered = false;
    bool Variant = false;
};

// Bus event 1: the body the motor stands on, and what happened (1 landed, 2 hangs from a grab
// point, 3 slides to a grab point).
class CharacterGameEventArgs : public GameEventArgs {
public:
    CharacterGameEventArgs(Ref<Object> target, int value) : Target(std::move(target)), Value(value) {}

    Ref<Object> Target;
    int Value = 0;
};

class ReplacementBodyEventArgs : public GameEventArgs {
public:
    explicit ReplacementBodyEventArgs(Ref<GameObject> body) : Body(std::move(body)) {}

    Ref<GameObject> Body;
};

// Entering (true) or leaving (false) water.
class WaterEventArgs : public GameEventArgs {
public:
    explicit WaterEventArgs(bool entering) : Entering(entering) {}

    bool Entering = false;
};

using CharacterAnimHandler01 = Delegate<void(CharacterAnimBase* sender, BehaviorEventArgs* args)>;
using CharacterAnimHandler02 = Delegate<void(CharacterAnimBase* sender, LedgeEventArgs* args)>;
using CharacterAnimHandler03 = Delegate<void(CharacterAnimBase* sender, ReplacementBodyEventArgs* args)>;
using CharacterAnimHandler04 = Delegate<void(CharacterAnimBase* sender, BehaviorFlagEventArgs* args)>;
using CharacterAnimHandler05 = Delegate<void(CharacterAnimBase* sender, BehaviorEventArgs* args)>;
using CharacterAnimHandler06 = Delegate<void(CharacterAnimBase* sender, WaterEventArgs* args)>;
using CharacterAnimHandler07 = Delegate<void(AutoparentCharacter* sender, AutoparentEventArgs* args)>;
using CharacterAnimHandler08 = Delegate<void(CharacterAnimBase* sender, BehaviorFlagEventArgs* args)>;
using CharacterAnimHandler09 = Delegate<void(CharacterAnimBase* sender, GameEventArgs* args)>;
using CharacterAnimHandler10 = Delegate<void(CharacterAnimBase* sender, StaggerStateEventArgs* args)>;
using CharacterAnimHandler11 = Delegate<void(CharacterAnimBase* sender, LedgeEventArgs* args)>;

// Raises an event only when something is subscribed, making its arguments only then.
template <class Sig, class Sender, class MakeArgs>
void RaiseCharacterEvent(const Delegate<Sig>& handler, Sender* sender, MakeArgs&& makeArgs) {
    if (!handler.IsSet()) return;
    auto args = makeArgs();
    handler(sender, &args);
}

}  // namespace game
