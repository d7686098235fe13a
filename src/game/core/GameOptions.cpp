#include "game/core/GameOptions.h"

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/GameRoot.h"
#include "game/core/LanguageDetector.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/state/AsyncSaveWriter.h"
#include "kits/audio/AudioController.h"

namespace game {
namespace {

template <std::size_t N>
void SetVolumes(const std::array<const char*, N>& categories, float volume) {
    for (const char* category : categories) kits::audio::AudioController::SetCategoryVolume(category, volume);
}

const char* Key(int index) { return GameOptions::kKeys[static_cast<std::size_t>(index)]; }

}  // namespace

GameOptions::Links& GameOptions::links() {
    static Links l;
    return l;
}

AsyncSaveWriter& GameOptions::RequireStore(const char* operation) const {
    if (store_ == nullptr) throw InvalidOperationException(std::string("GameOptions::") + operation + ": no settings store");
    return *store_;
}

LocalisationManager& GameOptions::RequireLocalisation(const char* operation) const {
    LocalisationManager* localisation = GameRoot::GetFromRoot<LocalisationManager>();
    if (localisation == nullptr)
        throw InvalidOperationException(std::string("GameOptions::") + operation + ": no localisation manager");
    return *localisation;
}

void GameOptions::OnLoadSettings(AsyncSaveWriter* store) {
    ManagerBase::OnLoadSettings(store);
    store_ = store;
    // No store handed over (no save slot yet): nothing to read; the setters stay refused.
    if (store_ != nullptr) Load();
}

void GameOptions::Load() {
    AsyncSaveWriter& store = RequireStore("Load");
    LocalisationManager& localisation = RequireLocalisation("Load");
    data_ = GameOptionsData{std::nullopt, 1.0f, 1.0f, 1.0f, true, true, true, 1, 0};
    if (store.HasKey(Key(4))) data_.switchA = store.GetBool(Key(4));
    if (store.HasKey(Key(0))) data_.switchB = store.GetInt(Key(0)) == 0;
    if (store.HasKey(Key(1))) data_.switchC = store.GetInt(Key(1)) == 0;
    if (store.HasKey(Key(5))) data_.volumeA = store.GetFloat(Key(5));
    if (store.HasKey(Key(6))) data_.volumeB = store.GetFloat(Key(6));
    if (store.HasKey(Key(7))) data_.volumeC = store.GetFloat(Key(7));
    ApplyVolumes();

    std::string code = LanguageDetector::GetLanguageCode();
    if (PlatformInfo::IsStoredOptionsPlatform() && store.HasKey(Key(3))) code = store.GetString(Key(3));
    const LanguageInfo* language = localisation.FindLanguage(code);
    if (language == nullptr) {
        Debug::LogWarning("GameOptions: stored language \"" + code + "\" is not listed; using " + kFallbackLanguageCode);
        language = localisation.FindLanguage(kFallbackLanguageCode);
    }
    if (language != nullptr) {
        data_.language = *language;
        // The table of a stored choice may differ from the device language loaded at start.
        if (localisation.get_LoadedLanguage() != language->languageCode) localisation.LoadLanguage(language->languageCode);
        ApplyLanguage(*language);
    }

    if (store.HasKey(Key(9))) {
        data_.touchSetting = store.GetInt(Key(9));
        if (links().setTouchSetting) links().setTouchSetting(data_.touchSetting);
    }
    if (store.HasKey(Key(8))) {
        data_.touchLayout = store.GetInt(Key(8));
        if (links().setTouchLayout) links().setTouchLayout(data_.touchLayout);
    }
}

void GameOptions::ApplyVolumes() {
    SetVolumes(kVolumeACategories, data_.volumeA);
    SetVolumes(kVolumeBCategories, data_.volumeB);
    SetVolumes(kVolumeCCategories, data_.volumeC);
}

void GameOptions::ApplyLanguage(const LanguageInfo& language) {
    if (links().applyLanguageFonts) links().applyLanguageFonts(language);
}

void GameOptions::SetBoolOption(bool value) {
    AsyncSaveWriter& store = RequireStore("SetBoolOption");
    store.SetValue(Key(4), value);
    data_.switchA = value;
    store.Save();
}

void GameOptions::SetBoolOptionB(bool value) {
    AsyncSaveWriter& store = RequireStore("SetBoolOptionB");
    store.SetValue(Key(0), value ? 0 : 1);
    data_.switchB = value;
    store.Save();
}

void GameOptions::SetBoolOptionC(bool value) {
    AsyncSaveWriter& store = RequireStore("SetBoolOptionC");
    store.SetValue(Key(1), value ? 0 : 1);
    data_.switchC = value;
    store.Save();
}

void GameOptions::SetVolumeA(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeA");
    store.SetValue(Key(5), value);
    data_.volumeA = value;
    store.Save();
    SetVolumes(kVolumeACategories, value);
}

void GameOptions::SetVolumeB(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeB");
    store.SetValue(Key(6), value);
    data_.volumeB = value;
    store.Save();
    SetVolumes(kVolumeBCategories, value);
}

void GameOptions::SetVolumeC(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeC");
    store.SetValue(Key(7), value);
    data_.volumeC = value;
    store.Save();
    SetVolumes(kVolumeCCategories, value);
}

void GameOptions::SetTouchLayout(int value) {
    AsyncSaveWriter& store = RequireStore("SetTouchLayout");
    store.SetValue(Key(8), value);
    data_.touchLayout = value;
    store.Save();
    if (links().setTouchLayout) links().setTouchLayout(value);
}

void GameOptions::SetTouchSetting(int value) {
    AsyncSaveWriter& store = RequireStore("SetTouchSetting");
    store.SetValue(Key(9), value);
    data_.touchSetting = value;
    store.Save();
    if (links().setTouchSetting) links().setTouchSetting(value);
}

bool GameOptions::SetLanguage(const LanguageInfo& language) {
    AsyncSaveWriter& store = RequireStore("SetLanguage");
    LocalisationManager& localisation = RequireLocalisation("SetLanguage");
    if (!localisation.LoadLanguage(language.languageCode)) return false;
    ApplyLanguage(language);
    store.SetValue(Key(2), language.storedChoice);
    store.SetValue(Key(3), language.languageCode);
    if (links().refreshPrompts) links().refreshPrompts();
    store.Save();
    data_.language = language;
    return true;
}

}  // namespace game
