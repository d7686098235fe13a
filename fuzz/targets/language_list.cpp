// The language list: the input is Data/Languages.json. Every listed code must be found again,
// a listed code with a shipped table (English, French) must load, and the string lookups keep
// answering whatever the list names.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/LocalisationManager.h"
#include "support/FuzzSupport.h"

using game::LocalisationManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    engine::Application::set_systemLanguage(engine::SystemLanguage::French);
    fuzz::WriteFile(game::PlatformPaths::GetLanguageListPath(), fuzz::Bytes(data, size));

    LocalisationManager manager;
    const std::vector<game::LanguageInfo> languages = manager.GetLanguages();
    int tried = 0;
    for (const game::LanguageInfo& info : languages) {
        const game::LanguageInfo* found = manager.FindLanguage(info.languageCode);
        fuzz::Check(found != nullptr && found->languageCode == info.languageCode, "a listed code is found");
        if (++tried > 16) continue;
        const bool shipped = info.languageCode == "en" || info.languageCode == "fr";
        const bool loaded = manager.LoadLanguage(info.languageCode);
        if (shipped) fuzz::Check(loaded, "a listed code with a shipped table loads");
        (void)manager.GetString(info.key);
    }
    if (languages.empty()) fuzz::Check(manager.LoadLanguage("en") && !manager.LoadLanguage("fr"), "without a list only English loads");
    (void)manager.GetString("MENU_QUIT");
    return 0;
}
