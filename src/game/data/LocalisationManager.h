#pragma once
// Serves the strings of the current language. One string table per language is read from a
// JSON data file; the list of languages comes from a second file. The loaded table is shared
// with the widget kit's localisation, which relabels the interface when a language is
// installed.
//
// Only codes of the language list are accepted (the code becomes part of a file path), and a
// language change happens whole or not at all: the new table is read aside and replaces the
// current one only when it was found and read without a fault.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/JSONObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

struct LanguageInfo {
    std::string displayName;
    std::string storedChoice;
    std::string languageCode;
    std::string key;
    std::string fontName;
    std::string smallFontName;

    friend bool operator==(const LanguageInfo&, const LanguageInfo&) = default;
};

class LocalisationManager : public ManagerBase {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    // Member names of the string tables and the language list (the list's key member shares
    // the tables' name), the table extension and the placeholder language.
    static constexpr const char* kKeyMember = "key";
    static constexpr const char* kTextMember = "text";
    static constexpr const char* kDisplayNameMember = "name";
    static constexpr const char* kStoredChoiceMember = "choice";
    static constexpr const char* kCodeMember = "code";
    static constexpr const char* kFontMember = "font";
    static constexpr const char* kSmallFontMember = "smallFont";
    static constexpr const char* kTableExtension = ".json";
    static constexpr const char* kNoLanguage = "none";
    // The console variable that forces a language whatever is asked for.
    static constexpr const char* kOverrideVariable = "loc_language";

    // Loads the table of the device's language.
    LocalisationManager();

    // Loads and installs a language's table. False, with nothing changed, when the code is not
    // in the language list, or its table file is missing, empty, broken or not an object.
    bool LoadLanguage(const std::string& language);
    std::string GetString(const std::string& key) const;
    const std::vector<LanguageInfo>& GetLanguages();
    // The entry with exactly this code; null when none has it.
    const LanguageInfo* FindLanguage(const std::string& code);
    const std::string& get_LoadedLanguage() const { return loadedLanguage_; }
    const std::string& get_RequestedLanguage() const { return requestedLanguage_; }
    bool get_TableLoaded() const { return tableLoaded_; }
    static std::string GetTablePath(const std::string& language);

private:
    // The code LoadLanguage works with: the default for an empty one, the override when set.
    std::string AdjustLanguage(const std::string& language) const;
    bool IsListedCode(const std::string& code);
    void AddTableEntry(Dictionary& table, const JSONObject& node) const;

    std::vector<LanguageInfo> languages_;
    // One dictionary object for the manager's life; the widget kit holds it too.
    std::shared_ptr<Dictionary> strings_;
    std::string loadedLanguage_ = kNoLanguage;
    bool tableLoaded_ = false;
    std::string requestedLanguage_ = kNoLanguage;
};

}  // namespace game
