#pragma once
// The argument of the menus' platform messages that carry one number: a captured key code (the
// key-capture popup's message 92 to the remapping page) or a command index.
#include "game/core/GameEventArgs.h"

namespace game {

class MenuCommandEventArgs : public GameEventArgs {
public:
    explicit MenuCommandEventArgs(int value) : value_(value) {}
    int get_Value() const { return value_; }

private:
    int value_ = 0;
};

}  // namespace game
