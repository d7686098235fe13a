/*
 * Keeps one process-wide record of the installed language, its shared dictionary and the
 * listeners, and answers text lookups from it. InstallLanguage replaces the language and
 * dictionary first and then notifies, so whatever relabels in response already reads the new
 * texts. A hook registered during static initialisation clears the record in the Reset phase.
 */
#include "kits/widgets/Localization.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/scene/Runtime.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"

namespace kits::widgets {
namespace {

struct State {
    std::string language;
    std::shared_ptr<const Localization::Dictionary> dictionary;
    engine::Delegate<void()> onLocalize;
};

State& state() {
    // Built on first use, so static initialisers in other source files can reach it whatever their
    // order.
    static State s;
    return s;
}

// A new player starts without an installed language.
const bool resetHook = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { Localization::Reset(); });
    return true;
}();

}  // namespace

void Localization::InstallLanguage(const std::string& language, std::shared_ptr<const Dictionary> dictionary) {
    State& s = state();
    s.language = language;
    s.dictionary = std::move(dictionary);
    engine::PlayerPrefs::SetString(kLanguagePrefsKey, language);
    if (s.onLocalize) s.onLocalize();
    // Every root hears the message (any component registering it relabels); localisation keys
    // outside a root are relabelled directly.
    UIRoot::Broadcast(kLocalizeMessage);
    // Skipping labels under a root keeps them from being relabelled twice, as the broadcast has
    // already gone to the roots.
    for (const engine::Ref<UILocalize>& localize : engine::Object::FindObjectsOfType<UILocalize>())
        if (localize && localize->isActiveAndEnabled() && !localize->gameObject()->GetComponentInParent<UIRoot>())
            localize->OnLocalize();
}

const std::string& Localization::language() { return state().language; }

std::string Localization::Get(const std::string& key) {
    const auto& dictionary = state().dictionary;
    // Returning the key keeps a label readable before any language is installed.
    if (!dictionary) return key;
    const auto it = dictionary->find(key);
    return it == dictionary->end() ? key : it->second;
}

bool Localization::Exists(const std::string& key) {
    const auto& dictionary = state().dictionary;
    return dictionary && dictionary->count(key) != 0;
}

std::shared_ptr<const Localization::Dictionary> Localization::dictionary() { return state().dictionary; }

engine::Delegate<void()>& Localization::onLocalize() { return state().onLocalize; }

// Assigns into the same object, so references from language() and onLocalize() stay valid but read
// as empty; the stored preference is kept.
void Localization::Reset() { state() = State{}; }

}  // namespace kits::widgets
