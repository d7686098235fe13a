/*
 * Steps to the next language on a key press and refreshes the interface's labels. NextLanguage
 * goes through the game options when they have a store, and otherwise loads the language, its
 * fonts and the labels itself. Separately, the component sits on the handler stack and relabels
 * everything when a local player is added.
 */
#include "demo/DemoLanguageSwitch.h"

#include <vector>

#include "engine/object/Reflection.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/InGameUIManager.h"

namespace game {

void DemoLanguageSwitch::Start() {
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    }
}

void DemoLanguageSwitch::OnDestroy() {
    // Only a component that found a stack in Start has anything to unregister.
    if (!registered_) return;
    if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    registered_ = false;
}

void DemoLanguageSwitch::Handle(int code, int, GameEventArgs*) {
    if (code != PlatformMessage::kLocalPlayerAdded) return;
    if (const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>()) ui->RelocaliseAllLabels();
}

void DemoLanguageSwitch::Update() {
    // Read through the game's gate: a key typed into the developer console switches nothing.
    if (InputWrapper::GetKeyDown(kSwitchKey, false)) NextLanguage();
}

bool DemoLanguageSwitch::NextLanguage() {
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    if (localisation == nullptr) return false;
    const std::vector<LanguageInfo>& languages = localisation->GetLanguages();
    if (languages.empty()) return false;
    std::size_t next = 0;
    // The step wraps: of three languages, index 2 leads to (2 + 1) % 3 = 0. If the loaded language
    // is not in the list, next stays 0 and the first one is taken.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].languageCode == localisation->get_LoadedLanguage()) next = (i + 1) % languages.size();
    const LanguageInfo language = languages[next];
    GameOptions* options = GameRoot::Find<GameOptions>();
    if (options != nullptr && options->get_Store() != nullptr) return options->SetLanguage(language);
    if (!localisation->LoadLanguage(language.languageCode)) return false;
    // Reached only after a successful load, so a failed one leaves fonts and labels as they were.
    LanguagePage::ApplyLanguageFonts(language, nullptr);
    if (const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>()) ui->RelocaliseLabels();
    return true;
}

}  // namespace game
