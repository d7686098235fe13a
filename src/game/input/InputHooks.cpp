#include "game/input/InputHooks.h"

#include "engine/scene/Runtime.h"

namespace game {

InputHooks& InputHooks::Get() {
    static InputHooks hooks;
    return hooks;
}

void InputHooks::Reset() { Get() = InputHooks(); }

namespace {
// A torn-down player takes the installed answers with it, so the next run starts clean.
const bool kResetRegistered = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { InputHooks::Reset(); });
    return true;
}();
}  // namespace

}  // namespace game
