#pragma once
// Plain helpers: an interval stopwatch for the debug window's timings, the build identifier
// that a console command prints, and a stub whose operations are not implemented.
#include <chrono>
#include <cstdint>
#include <string>

#include "game/core/Prelude.h"
#include "game/core/StopwatchTimer.h"

namespace game {

class BuildIdentifier {
public:
    static int get_Value() { return value_; }
    static bool get_IsSet() { return value_ != -1; }
    static std::string get_Text() { return std::to_string(value_); }

private:
    // Nothing in the game sets it.
    static inline int value_ = -1;
};

// Three operations that throw NotImplementedException; nothing calls them.
class ThrowingStub {
public:
    void OperationA();
    void OperationB();
    void OperationC();
};

}  // namespace game
