#pragma once
// The widget kit's localisation: the installed language's name and its dictionary of texts.
// The dictionary is shared with whoever filled it (the game's localisation manager refills
// the same object on every language load), so the kit always reads the current texts.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/object/Delegate.h"

namespace kits::widgets {

class Localization {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    // The preferences key under which the installed language's name is kept.
    static constexpr const char* kLanguagePrefsKey = "Language";
    // The message every root's hierarchy receives when a language is installed.
    static constexpr const char* kLocalizeMessage = "OnLocalize";

    // Takes the dictionary by reference, stores the language name in the preferences, tells
    // the listeners, then sends the localise message to every root, so that every enabled
    // UILocalize relabels its label (those outside any root are relabelled too).
    static void InstallLanguage(const std::string& language, std::shared_ptr<const Dictionary> dictionary);

    static const std::string& language();
    // The key's text, or the key itself when the dictionary lacks it (or none is installed).
    static std::string Get(const std::string& key);
    static bool Exists(const std::string& key);
    static std::shared_ptr<const Dictionary> dictionary();

    static engine::Delegate<void()>& onLocalize();

    // Forgets the installed language and the listeners (the player's reset does this).
    static void Reset();
};

}  // namespace kits::widgets
