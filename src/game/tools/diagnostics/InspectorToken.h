#pragma once
// The remote inspector's shared token: the one the user gave in the environment, or one made
// from the system's secure random source and written to a file that only the user can read, so
// that a tool of the same user can read it there. The token itself never goes to a log.
#include <cstddef>
#include <string>

#include "game/core/Prelude.h"

namespace game {

class InspectorToken {
public:
    static constexpr const char* kEnvironmentVariable = "TANDEM_INSPECTOR_TOKEN";
    // Random bytes in a made token (twice as many hex digits).
    static constexpr std::size_t kRandomBytes = 32;
    // The shortest token taken from the environment.
    static constexpr std::size_t kMinimumLength = 32;

    // The variable's value; empty when it is not set.
    static std::string FromEnvironment();
    // Hex digits of fresh random bytes; empty when the random source fails.
    static std::string Generate();
    // Writes the token alone into the file, readable and writable by the user only (mode
    // 0600). A new file is made beside it and renamed over it, so whatever was there before
    // (another mode, a link) is replaced, never written through. False with the reason when the
    // file could not be written.
    static bool WriteFile(const std::string& path, const std::string& token, std::string& error);
};

}  // namespace game
