#pragma once
// The application's build version as the platform declares it, read once through the native
// side and cached. Without a declared version the answer is none and the next call asks again.
#include <optional>
#include <string>

#include "game/core/Prelude.h"

namespace game {

class BuildVersionInfo {
public:
    // The native reader: a newly allocated UTF-8 copy (freed with std::free) or null.
    using NativeReader = char* (*)();

    static std::optional<std::string> Version();
    static std::optional<std::string> ReadBundleVersion();
    // The platform side: the build's declared version (TANDEM_BUILD_VERSION), else null.
    static char* GetBundleVersion();

    // Tests and platform ports replace the native reader; null restores GetBundleVersion.
    static void SetNativeReader(NativeReader reader);
    static void ForgetCachedVersion() { cachedVersion() = std::nullopt; }

private:
    static std::optional<std::string>& cachedVersion();
    static NativeReader& reader();
};

}  // namespace game
