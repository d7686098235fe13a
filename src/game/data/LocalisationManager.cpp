/*
 * Loads one language's string table at a time and answers text lookups from it. LoadLanguage
 * settles the code, checks it against the language list, tests the file's text, reads it into a
 * separate table and only then swaps the contents and notifies the widget kit. The dictionary is
 * shared with that kit, so its contents are replaced but never the object itself. The language
 * list is read on first need and kept once it has entries.
 */
#include "game/data/LocalisationManager.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/object/Debug.h"
#include "game/core/ConsolePort.h"
#include "game/core/GameRoot.h"
#include "game/core/GameVariable.h"
#include "game/core/LanguageDetector.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "kits/widgets/Localization.h"

namespace game {
namespace {

void Warn(const std::string& text) { Debug::LogWarning("Localisation: " + text); }

// The platform that keeps its preferences in memory only.
constexpr int kNoPrefsSavePlatform = 9;

// Drops the backslash before each quote, so say \"hi\" becomes say "hi". The search resumes after
// the quote just uncovered; other backslashes stay.
std::string Unescaped(std::string text) {
    for (std::size_t at = text.find("\\\""); at != std::string::npos; at = text.find("\\\"", at + 1)) text.erase(at, 1);
    return text;
}

}  // namespace

// The dictionary exists before the load, so a refused language leaves an empty table and GetString
// answers with the keys themselves.
LocalisationManager::LocalisationManager() : strings_(std::make_shared<Dictionary>()) {
    if (!LoadLanguage(LanguageDetector::GetLanguageCode())) Warn("the device language's table did not load");
}

std::string LocalisationManager::GetTablePath(const std::string& language) {
    return PlatformPaths::GetLocalisationFolder() + PlatformPaths::GetLocalisationSubfolder() + language + kTableExtension;
}

// The console override beats the requested code. Quotes are stripped from its value, so "fr" typed
// with quotes gives fr, and a value of nothing but quotes counts as unset.
std::string LocalisationManager::AdjustLanguage(const std::string& language) const {
    std::string adjusted = language.empty() ? LanguageDetector::kDefaultCode : language;
    std::shared_ptr<GameVariable> forced;
    if (ConsolePort* console = GameRoot::Find<ConsolePort>();
        console != nullptr && console->TryGetVariable(kOverrideVariable, forced) && forced) {
        std::string text = forced->get_AsString();
        text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
        if (!text.empty()) adjusted = text;
    }
    return adjusted;
}

bool LocalisationManager::IsListedCode(const std::string& code) {
    // Without a language list only the default code, a fixed text, can name a table.
    if (GetLanguages().empty()) return code == LanguageDetector::kDefaultCode;
    // Listed codes are compared exactly, including case. This check must come before GetTablePath,
    // which puts the code into a file path as it stands.
    return FindLanguage(code) != nullptr;
}

bool LocalisationManager::LoadLanguage(const std::string& requested) {
    std::string language = requested;
    if (Application::isPlaying()) {
        if (static_cast<int>(Application::platform()) != kNoPrefsSavePlatform) PlayerPrefs::Save();
        language = AdjustLanguage(language);
    }
    // Recorded before the checks, so after a refusal this can name a language that did not load,
    // while loadedLanguage_ still names the one in use.
    requestedLanguage_ = language;
    if (!IsListedCode(language)) {
        Warn("\"" + language + "\" is not a language of the language list; the language stays " + loadedLanguage_);
        return false;
    }

    const std::string path = GetTablePath(language);
    // A table that is missing, cut short or not an object would leave the interface without
    // its texts; such a language is refused before anything changes.
    {
        // This parse serves only as a test. JsonDataFile::Load below accepts damaged text, hands
        // over what precedes the damage and still answers true, so without the test a cut-off
        // table would be installed as if whole.
        std::unique_ptr<JSONObject> parsed;
        std::string error;
        const std::string text = JsonDataFile::LoadText(path);
        if (text.empty()) {
            Warn("no string table at " + path + "; the language stays " + loadedLanguage_);
            return false;
        }
        if (!JSONObject::TryParse(text, parsed, &error) || !parsed->IsObject()) {
            // An empty error here means that the text parsed but its root is not an object.
            Warn("the string table " + path + " is broken (" + (error.empty() ? "not an object" : error) +
                 "); the language stays " + loadedLanguage_);
            return false;
        }
    }
    Dictionary table;
    // Load also answers true when there is no text, without calling onBegin; this flag tells that
    // case from a table that was read.
    bool began = false;
    const bool read = JsonDataFile().Load(
        path,
        JsonLoadBeginHandler([&] {
            began = true;
            table.clear();
        }),
        JsonElementHandler([&](const JSONObject& node) { AddTableEntry(table, node); }));
    if (!read || !began) {
        Warn(std::string(read ? "no string table at " : "the string table did not load: ") + path +
             "; the language stays " + loadedLanguage_);
        return false;
    }

    // The dictionary object stays the same, so the widget kit's reference sees the new texts.
    *strings_ = std::move(table);
    loadedLanguage_ = language;
    tableLoaded_ = true;
    kits::widgets::Localization::InstallLanguage(language, strings_);
    // The install names the language in the preferences: they are written again, so that the
    // preferences file names the language the game now shows, not the one before it.
    if (Application::isPlaying() && static_cast<int>(Application::platform()) != kNoPrefsSavePlatform) PlayerPrefs::Save();
    return true;
}

void LocalisationManager::AddTableEntry(Dictionary& table, const JSONObject& node) const {
    const std::string key = JsonDataFile::GetString(&node, kKeyMember, "");
    const std::string text = Unescaped(JsonDataFile::GetString(&node, kTextMember, ""));
    // The first entry for a key wins, because emplace leaves an existing one alone. With "ok"
    // given as "Yes" and then "Fine", "Yes" stays and the warning names both.
    const auto [it, added] = table.emplace(key, text);
    if (!added) Warn("key \"" + key + "\" repeated with \"" + text + "\"; kept \"" + it->second + "\"");
}

std::string LocalisationManager::GetString(const std::string& key) const {
    const auto it = strings_->find(key);
    // A missing key is shown as its own text, which keeps the interface readable and makes the gap
    // visible.
    return it == strings_->end() ? key : it->second;
}

const std::vector<LanguageInfo>& LocalisationManager::GetLanguages() {
    // Only a list with entries counts as cached; after a failed or empty read the next call tries
    // the file again.
    if (!languages_.empty()) return languages_;
    std::vector<LanguageInfo> list;
    const bool read = JsonDataFile().Load(
        PlatformPaths::GetLanguageListPath(), JsonLoadBeginHandler([&] { list.clear(); }),
        JsonElementHandler([&](const JSONObject& node) {
            auto member = [&](const char* name) { return JsonDataFile::GetString(&node, name, ""); };
            list.push_back({member(kDisplayNameMember), member(kStoredChoiceMember), member(kCodeMember),
                            member(kKeyMember), member(kFontMember), member(kSmallFontMember)});
        }));
    if (read) languages_ = std::move(list);
    return languages_;
}

// The pointer refers into languages_, which is not replaced once it has entries, so it stays valid
// as long as the manager lives.
const LanguageInfo* LocalisationManager::FindLanguage(const std::string& code) {
    for (const LanguageInfo& info : GetLanguages())
        if (info.languageCode == code) return &info;
    return nullptr;
}

}  // namespace game
