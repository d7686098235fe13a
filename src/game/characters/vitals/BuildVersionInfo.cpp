/*
 * Reads the build version through a replaceable native function and keeps the first one found in a
 * function-local static.
 */
#include "game/characters/vitals/BuildVersionInfo.h"

#include <cstdlib>
#include <cstring>

namespace game {

std::optional<std::string>& BuildVersionInfo::cachedVersion() {
    static std::optional<std::string> version;
    return version;
}

BuildVersionInfo::NativeReader& BuildVersionInfo::reader() {
    static NativeReader r = &BuildVersionInfo::GetBundleVersion;
    return r;
}

// Leaves the cache alone: a version already read is still returned until ForgetCachedVersion is
// called.
void BuildVersionInfo::SetNativeReader(NativeReader r) { reader() = r ? r : &BuildVersionInfo::GetBundleVersion; }

std::optional<std::string> BuildVersionInfo::Version() {
    if (!cachedVersion()) cachedVersion() = ReadBundleVersion();
    return cachedVersion();
}

std::optional<std::string> BuildVersionInfo::ReadBundleVersion() {
    char* text = reader()();
    if (text == nullptr) return std::nullopt;
    std::string version(text);
    // The reader hands over ownership, so the text is released once the string has copied it.
    std::free(text);
    return version;
}

char* BuildVersionInfo::GetBundleVersion() {
#ifdef TANDEM_BUILD_VERSION
    const char* declared = TANDEM_BUILD_VERSION;
    // One byte more for the terminator: "1.2" takes 4. A failed allocation returns null, which
    // reads as no version.
    char* copy = static_cast<char*>(std::malloc(std::strlen(declared) + 1));
    if (copy != nullptr) std::strcpy(copy, declared);
    return copy;
#else
    return nullptr;
#endif
}

}  // namespace game
