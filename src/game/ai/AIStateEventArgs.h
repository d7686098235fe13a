#pragma once
// The argument of bus event 40: a character controller's AI-state flag changed (1 set, 0 clear).
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class AIStateEventArgs : public GameEventArgs {
public:
    explicit AIStateEventArgs(int value) : value_(value) {}
    int get_Value() const { return value_; }

private:
    int value_ = 0;
};

}  // namespace game
