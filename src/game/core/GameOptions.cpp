/*
 * Keeps the player's options in memory and moves them between a settings store, which it points to
 * but does not own, and the audio, localisation and touch subsystems. Receiving a non-null store
 * triggers a load that resets the values, overlays the stored keys and applies the results. The
 * setters look up the store before changing anything, so without one they throw and the options
 * stay as they were. Subsystems reached through the links are skipped when their entry is empty.
 */
#include "game/core/GameOptions.h"

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/GameRoot.h"
#include "game/core/LanguageDetector.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/AsyncSaveWriter.h"
#include "kits/audio/AudioController.h"

namespace game {
namespace {

// N is deduced from the array, so one helper serves the category lists of three, four and one
// names.
template <std::size_t N>
void SetVolumes(const std::array<const char*, N>& categories, float volume) {
    for (const char* category : categories) kits::audio::AudioController::SetCategoryVolume(category, volume);
}

const char* Key(OptionKey key) { return GameOptions::KeyText(key); }

}  // namespace

// The links are built on the first call and shared by the whole class, so replacing an entry
// affects every later load and setter.
GameOptions::Links& GameOptions::links() {
    static Links l;
    return l;
}

AsyncSaveWriter& GameOptions::RequireStore(const char* operation) const {
    if (store_ == nullptr) throw InvalidOperationException(std::string("GameOptions::") + operation + ": no settings store");
    return *store_;
}

LocalisationManager& GameOptions::RequireLocalisation(const char* operation) const {
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    if (localisation == nullptr)
        throw InvalidOperationException(std::string("GameOptions::") + operation + ": no localisation manager");
    return *localisation;
}

// A later null store replaces the earlier pointer: the values in memory stay readable, but the
// setters throw again.
void GameOptions::OnLoadSettings(AsyncSaveWriter* store) {
    ManagerBase::OnLoadSettings(store);
    store_ = store;
    // No store handed over (no save slot yet): nothing to read; the setters stay refused.
    if (store_ != nullptr) Load();
}

// Both requirements are checked before the reset, so a throw here leaves the previous options
// intact.
void GameOptions::Load() {
    AsyncSaveWriter& store = RequireStore("Load");
    LocalisationManager& localisation = RequireLocalisation("Load");
    // The values follow the field order of GameOptionsData: no language, three full volumes, three
    // switches on, touch layout 1, touch setting 0. Keys absent from the store keep these.
    data_ = GameOptionsData{std::nullopt, 1.0f, 1.0f, 1.0f, true, true, true, 1, 0};
    if (store.HasKey(Key(OptionKey::Extras))) data_.switchA = store.GetBool(Key(OptionKey::Extras));
    // The key stores "hidden" while the switch means "shown": a stored 0 gives true, a stored 1
    // gives false. The setters write the same inversion.
    if (store.HasKey(Key(OptionKey::SubtitlesHidden))) data_.switchB = store.GetInt(Key(OptionKey::SubtitlesHidden)) == 0;
    if (store.HasKey(Key(OptionKey::InsightSubtitlesHidden))) data_.switchC = store.GetInt(Key(OptionKey::InsightSubtitlesHidden)) == 0;
    if (store.HasKey(Key(OptionKey::VolumeMusic))) data_.volumeA = store.GetFloat(Key(OptionKey::VolumeMusic));
    if (store.HasKey(Key(OptionKey::VolumeEffects))) data_.volumeB = store.GetFloat(Key(OptionKey::VolumeEffects));
    if (store.HasKey(Key(OptionKey::VolumeVoice))) data_.volumeC = store.GetFloat(Key(OptionKey::VolumeVoice));
    ApplyVolumes();

    // The detected code stands unless the platform keeps its options in the store and a code was
    // saved there; elsewhere a saved code is ignored on load.
    std::string code = LanguageDetector::GetLanguageCode();
    if (PlatformInfo::IsStoredOptionsPlatform() && store.HasKey(Key(OptionKey::LanguageCode))) code = store.GetString(Key(OptionKey::LanguageCode));
    const LanguageInfo* language = localisation.FindLanguage(code);
    // If the fallback is not listed either, the language stays empty and neither a table nor fonts
    // are applied.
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

    // Without a stored key the touch link is not called; only the default in memory is set.
    if (store.HasKey(Key(OptionKey::TouchSetting))) {
        data_.touchSetting = store.GetInt(Key(OptionKey::TouchSetting));
        if (links().setTouchSetting) links().setTouchSetting(data_.touchSetting);
    }
    if (store.HasKey(Key(OptionKey::TouchLayout))) {
        data_.touchLayout = store.GetInt(Key(OptionKey::TouchLayout));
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
    store.SetValue(Key(OptionKey::Extras), value);
    data_.switchA = value;
    store.Save();
}

void GameOptions::SetBoolOptionB(bool value) {
    AsyncSaveWriter& store = RequireStore("SetBoolOptionB");
    // Turning the option on writes 0, so Load reads it back as true.
    store.SetValue(Key(OptionKey::SubtitlesHidden), value ? 0 : 1);
    data_.switchB = value;
    store.Save();
}

void GameOptions::SetBoolOptionC(bool value) {
    AsyncSaveWriter& store = RequireStore("SetBoolOptionC");
    store.SetValue(Key(OptionKey::InsightSubtitlesHidden), value ? 0 : 1);
    data_.switchC = value;
    store.Save();
}

void GameOptions::SetVolumeA(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeA");
    store.SetValue(Key(OptionKey::VolumeMusic), value);
    data_.volumeA = value;
    store.Save();
    SetVolumes(kVolumeACategories, value);
}

void GameOptions::SetVolumeB(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeB");
    store.SetValue(Key(OptionKey::VolumeEffects), value);
    data_.volumeB = value;
    store.Save();
    SetVolumes(kVolumeBCategories, value);
}

void GameOptions::SetVolumeC(float value) {
    AsyncSaveWriter& store = RequireStore("SetVolumeC");
    store.SetValue(Key(OptionKey::VolumeVoice), value);
    data_.volumeC = value;
    store.Save();
    SetVolumes(kVolumeCCategories, value);
}

void GameOptions::SetTouchLayout(int value) {
    AsyncSaveWriter& store = RequireStore("SetTouchLayout");
    store.SetValue(Key(OptionKey::TouchLayout), value);
    data_.touchLayout = value;
    store.Save();
    if (links().setTouchLayout) links().setTouchLayout(value);
}

void GameOptions::SetTouchSetting(int value) {
    AsyncSaveWriter& store = RequireStore("SetTouchSetting");
    store.SetValue(Key(OptionKey::TouchSetting), value);
    data_.touchSetting = value;
    store.Save();
    if (links().setTouchSetting) links().setTouchSetting(value);
}

// The table is loaded first because a failure must leave the store, the fonts and the current
// language untouched. While refreshPrompts runs, the new table and fonts are in place but
// get_Language still returns the previous language; languageChosen runs last, after the save and
// the update in memory.
bool GameOptions::SetLanguage(const LanguageInfo& language) {
    AsyncSaveWriter& store = RequireStore("SetLanguage");
    LocalisationManager& localisation = RequireLocalisation("SetLanguage");
    if (!localisation.LoadLanguage(language.languageCode)) return false;
    ApplyLanguage(language);
    store.SetValue(Key(OptionKey::LanguageChoice), language.storedChoice);
    store.SetValue(Key(OptionKey::LanguageCode), language.languageCode);
    if (links().refreshPrompts) links().refreshPrompts();
    store.Save();
    data_.language = language;
    if (links().languageChosen) links().languageChosen(language);
    return true;
}

// Needs no store, so it also works before one has been handed over.
void GameOptions::KeepVolumes(float a, float b, float c) {
    data_.volumeA = a;
    data_.volumeB = b;
    data_.volumeC = c;
}

}  // namespace game
