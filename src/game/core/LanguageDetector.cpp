/*
 * Turns a system language into a position in the game's own list through kFromSystem, then reads
 * the name or code at that position. GameLanguage, kNames and kCodes share one order, so a
 * language added or moved in one must change in the others too.
 */
#include "game/core/LanguageDetector.h"

#include <array>

namespace game {
namespace {

// The values count from 0 and serve directly as indices into kNames and kCodes.
enum GameLanguage : int {
    Chinese, Danish, Dutch, English, Finnish, French, German, Italian,
    Japanese, Korean, Norwegian, Polish, Portuguese, Russian, Spanish, Swedish,
};

constexpr std::array<const char*, 16> kNames = {
    "Chinese", "Danish", "Dutch",     "English", "Finnish",   "French",  "German",  "Italian",
    "Japanese", "Korean", "Norwegian", "Polish", "Portuguese", "Russian", "Spanish", "Swedish",
};
constexpr std::array<const char*, 16> kCodes = {
    "zh", "da", "nl", "en", "fi", "fr", "de", "it", "ja", "ko", "no", "pl", "pt", "ru", "es", "sv",
};

// System language values 6 (Chinese) to 35 (Swedish); the ones the game has no texts for read English.
constexpr std::array<GameLanguage, 30> kFromSystem = {
    Chinese,  English /*Czech*/, Danish, Dutch, English, English /*Estonian*/, English /*Faroese*/,
    Finnish,  French, German, English /*Greek*/, English /*Hebrew*/, English /*Hungarian*/,
    English /*Icelandic*/, English /*Indonesian*/, Italian, Japanese, Korean, English /*Latvian*/,
    English /*Lithuanian*/, Norwegian, Polish, Portuguese, English /*Romanian*/, Russian,
    English /*Serbo-Croatian*/, English /*Slovak*/, English /*Slovenian*/, Spanish, Swedish,
};

// Rebases the system value so that Chinese is 0: German, 15, gives index 9, whose entry German (6)
// selects "de".
GameLanguage Detect(SystemLanguage language) {
    const int index = static_cast<int>(language) - static_cast<int>(SystemLanguage::Chinese);
    // Values outside 6 to 35 read as English, which also keeps the lookup below in bounds.
    if (index < 0 || index >= static_cast<int>(kFromSystem.size())) return English;
    return kFromSystem[static_cast<std::size_t>(index)];
}

}  // namespace

std::string LanguageDetector::NameFor(SystemLanguage language) { return kNames[Detect(language)]; }
std::string LanguageDetector::CodeFor(SystemLanguage language) { return kCodes[Detect(language)]; }
std::string LanguageDetector::GetLanguageName() { return NameFor(Application::systemLanguage()); }
std::string LanguageDetector::GetLanguageCode() { return CodeFor(Application::systemLanguage()); }

}  // namespace game
