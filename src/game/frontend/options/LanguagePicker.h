#pragma once
// The language popup: a snapping paged view with one page per language, a confirm and a cancel
// button. It opens on the page of the language in use; confirming reports the language of the
// page in view (none off a language page), cancelling reports only that. It never changes the
// language itself: whoever listens to the confirmation does.
#include <optional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UnityEvent.h"
#include "game/core/Prelude.h"
#include "game/data/LocalisationManager.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace game {

class LanguageOptionItem : public SnapPageItem {
    ENGINE_COMPONENT(LanguageOptionItem, SnapPageItem)
public:
    static constexpr const char* kDefaultLanguageCode = "en";

    void Reflect(Reflector& r) override;
    const std::string& get_LanguageCode() const { return languageCode; }
    const std::string& LanguageCode() const { return languageCode; }
    // Throws InvalidOperationException without a localisation manager.
    LocalisationManager& Localisation();
    // The language record of this page's code; none when the list lacks it.
    std::optional<LanguageInfo> Language();

    std::string languageCode = kDefaultLanguageCode;
    LocalisationManager* localisation = nullptr;

protected:
    void Awake() override;
};

class LanguagePicker : public MonoBehaviour {
    ENGINE_COMPONENT(LanguagePicker, MonoBehaviour)
public:
    static constexpr const char* kConfirmSound = "ui_accept";
    static constexpr const char* kCancelSound = "ui_back";

    void Reflect(Reflector& r) override;

    void Open();
    void Close();
    std::optional<LanguageInfo> SelectedLanguage() const;
    UnityEvent<>& get_OnCancelled() { return onCancelled; }
    void set_OnCancelled(const UnityEvent<>& e) { onCancelled = e; }
    UnityEvent<std::optional<LanguageInfo>>& get_OnConfirmed() { return onConfirmed; }
    void set_OnConfirmed(const UnityEvent<std::optional<LanguageInfo>>& e) { onConfirmed = e; }

    Ref<Button> cancelButton;
    Ref<Button> confirmButton;
    Ref<SnappingScrollRect> languageList;
    UnityEvent<> onCancelled;
    UnityEvent<std::optional<LanguageInfo>> onConfirmed;
    std::string confirmSoundId = kConfirmSound;
    std::string cancelSoundId = kCancelSound;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCancelClicked();
    void OnConfirmClicked();
    void Listen(bool on);
    bool listening_ = false;
};

}  // namespace game
