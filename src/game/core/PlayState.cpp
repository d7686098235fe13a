/*
 * Turns play states into text through a table indexed by the state's number.
 */
#include "game/core/PlayState.h"

#include <ostream>

namespace game {

namespace {
// The order must match the enum's numbers: entry 3 is "Playing" because Playing is 3.
constexpr const char* kNames[] = {
    "NotStarted", "BeforeIntro", "Intro",          "Playing",           "Paused",
    "Quitting",   "Quit",        "RespawnPrompt",  "Respawn",           "RespawnFade",
    "SpawnTransitionIn", "SpawnTransitionOut", "SpawnTransitionInB", "SpawnTransitionOutB",
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
}  // namespace

const char* PlayStateName(PlayState state) {
    const int value = static_cast<int>(state);
    return value >= 0 && value < kCount ? kNames[value] : nullptr;
}

std::ostream& operator<<(std::ostream& out, PlayState state) {
    // A null name must not reach the stream as a C string, so state 14 prints as "14".
    if (const char* name = PlayStateName(state)) return out << name;
    return out << static_cast<int>(state);
}

}  // namespace game
