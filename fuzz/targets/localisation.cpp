// Localisation tables: the input is the English string table. The manager loads the device's
// language (English) at construction, as the game root builds it; a language change is whole or
// nothing, so switching to the shipped French table and back must end where the first load did.
#include <cstdint>
#include <string>

#include "engine/io/Application.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/LocalisationManager.h"
#include "support/FuzzSupport.h"

using game::LocalisationManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    engine::Application::set_systemLanguage(engine::SystemLanguage::English);
    fuzz::WriteFile(LocalisationManager::GetTablePath("en"), fuzz::Bytes(data, size));

    LocalisationManager manager;
    const bool loaded = manager.get_TableLoaded();
    const std::string first = manager.get_LoadedLanguage();
    const char* keys[] = {"LANG_ENGLISH", "MENU_QUIT", "", "key", "text"};
    std::string before[5];
    for (int i = 0; i < 5; ++i) before[i] = manager.GetString(keys[i]);

    fuzz::Check(manager.LoadLanguage("fr"), "the shipped French table loads after any English one");
    const bool again = manager.LoadLanguage("en");
    fuzz::Check(again == loaded, "a table loads the second time exactly when it loaded the first");
    if (!again) fuzz::Check(manager.get_LoadedLanguage() == "fr", "a refused table changes nothing");
    if (again) {
        fuzz::Check(manager.get_LoadedLanguage() == first, "the language is back");
        for (int i = 0; i < 5; ++i) fuzz::Check(manager.GetString(keys[i]) == before[i], "the same table is back");
    }
    return 0;
}
