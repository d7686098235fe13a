#pragma once
// The base of the characters' hands-on interactions (activate, push and pull, lift and carry,
// ...), and the argument records that behaviours and the character controllers raise. So far
// the base holds only its active flag; beginning, ending and the approach come with the
// interaction behaviours.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

// Active: true when the behaviour (or the action) began, false when it ended.
class BehaviorEventArgs : public GameEventArgs {
public:
    BehaviorEventArgs(Ref<GameObject> target, bool active) : Target(std::move(target)), Active(active) {}

    Ref<GameObject> Target;
    bool Active = false;
};

class BehaviorFlagEventArgs : public BehaviorEventArgs {
public:
    BehaviorFlagEventArgs(Ref<GameObject> target, bool flag, bool active)
        : BehaviorEventArgs(std::move(target), active), Flag(flag) {}

    bool Flag = false;
};

class PlayerBehavior : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerBehavior, MonoBehaviour)
public:
    PlayerBehavior() = default;

    bool get_IsActive() const { return isActive_; }
    void set_IsActive(bool value) { isActive_ = value; }

private:
    bool isActive_ = false;
};

}  // namespace game
