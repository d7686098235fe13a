#pragma once
// Maps the device's system language onto one of the game's sixteen languages, as a name or as
// the code that names its string table. Reads the engine's system language on every call.
#include <string>

#include "engine/io/Application.h"
#include "game/core/Prelude.h"

namespace game {

class LanguageDetector {
public:
    // The code every unlisted system language falls back to.
    static constexpr const char* kDefaultCode = "en";
    static constexpr const char* kDefaultName = "English";

    static std::string GetLanguageName();
    static std::string GetLanguageCode();

    // The same answers for a given system language value (the getters feed it the engine's).
    static std::string NameFor(SystemLanguage language);
    static std::string CodeFor(SystemLanguage language);
};

}  // namespace game
