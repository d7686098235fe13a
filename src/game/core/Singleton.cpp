#include "game/core/Singleton.h"

#include <vector>

#include "engine/scene/Runtime.h"

namespace game::detail {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

// A torn-down player takes every object with it, so the instances it held are forgotten.
const bool resetHookInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] {
        for (auto& reset : resets()) reset();
    });
    return true;
}();
}  // namespace

void AddSingletonReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

}  // namespace game::detail
