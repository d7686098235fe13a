/*
 * Runs a dialog that pages through languages and reports the outcome through two events, without
 * setting or storing the language itself. Open shows the object and jumps to the page of the game
 * options' current language. Confirming looks up the language of the page in view and hands it to
 * onConfirmed, while cancelling raises onCancelled. Neither click hides the dialog here; Close
 * does that.
 */
#include "game/frontend/options/LanguagePicker.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "kits/audio/AudioController.h"

namespace game {

// ---- LanguageOptionItem --------------------------------------------------------------------

void LanguageOptionItem::Reflect(Reflector& r) {
    SnapPageItem::Reflect(r);
    r.Field("languageCode", languageCode);
}

void LanguageOptionItem::Awake() {
    SnapPageItem::Awake();
    // Called for its side effects: it fills the cached pointer and throws at wake-up when there is
    // no manager.
    Localisation();
}

// Looks the manager up once and keeps the pointer; after a failure the pointer stays null, so the
// next call searches again.
LocalisationManager& LanguageOptionItem::Localisation() {
    if (localisation == nullptr) localisation = GameRoot::Find<LocalisationManager>();
    if (localisation == nullptr) throw InvalidOperationException("LanguageOptionItem: no localisation manager");
    return *localisation;
}

// An unknown code gives an empty result, whereas a missing manager throws.
std::optional<LanguageInfo> LanguageOptionItem::Language() {
    const LanguageInfo* found = Localisation().FindLanguage(languageCode);
    if (found == nullptr) return std::nullopt;
    return *found;
}

// ---- LanguagePicker ------------------------------------------------------------------------

void LanguagePicker::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("cancelButton", cancelButton);
    r.Field("confirmButton", confirmButton);
    r.Field("languageList", languageList);
    r.Field("onCancelled", onCancelled);
    r.Field("onConfirmed", onConfirmed);
    r.Field("confirmSoundId", confirmSoundId);
    r.Field("cancelSoundId", cancelSoundId);
    r.Method("Open", &LanguagePicker::Open);
    r.Method("Close", &LanguagePicker::Close);
}

void LanguagePicker::Awake() {
    if (!languageList) throw MissingReferenceException("LanguagePicker: the language list is not assigned");
    if (!cancelButton) throw MissingReferenceException("LanguagePicker: the cancel button is not assigned");
    if (!confirmButton) throw MissingReferenceException("LanguagePicker: the confirm button is not assigned");
}

void LanguagePicker::OnEnable() { Listen(true); }
void LanguagePicker::OnDisable() { Listen(false); }

void LanguagePicker::Listen(bool on) {
    // Makes repeated calls harmless: a second registration could make one click raise its event
    // twice.
    if (on == listening_) return;
    const auto cancel = Delegate<void()>::Bind(this, &LanguagePicker::OnCancelClicked);
    const auto confirm = Delegate<void()>::Bind(this, &LanguagePicker::OnConfirmClicked);
    if (on) {
        if (cancelButton) cancelButton->onClick().AddListener(cancel);
        if (confirmButton) confirmButton->onClick().AddListener(confirm);
    } else {
        if (cancelButton) cancelButton->onClick().RemoveListener(cancel);
        if (confirmButton) confirmButton->onClick().RemoveListener(confirm);
    }
    listening_ = on;
}

void LanguagePicker::Open() {
    // The object is activated before any check, so it stays shown even when the missing game
    // options raise the exception below.
    gameObject()->SetActive(true);
    GameOptions* options = GameRoot::Find<GameOptions>();
    if (options == nullptr) throw InvalidOperationException("LanguagePicker: no game options");
    const std::optional<LanguageInfo>& current = options->get_Language();
    if (!current || !languageList || !languageList->content()) return;
    const Ref<Transform> content = languageList->content()->transform();
    // The child index doubles as the page number, so children without a language item count too.
    // With children en, fr and ja and the current code ja, the list jumps to page 2. Without a
    // match it stays where it was.
    for (int i = 0; i < content->childCount(); ++i) {
        const Ref<LanguageOptionItem> item = content->GetChild(i)->gameObject()->GetComponent<LanguageOptionItem>();
        if (!item || item->languageCode != current->languageCode) continue;
        languageList->JumpToPage(i);
        return;
    }
}

void LanguagePicker::Close() { gameObject()->SetActive(false); }

// Empty when there is no list, when the current page is not a language item, or when its code is
// unknown.
std::optional<LanguageInfo> LanguagePicker::SelectedLanguage() const {
    if (!languageList) return std::nullopt;
    const Ref<LanguageOptionItem> item = languageList->CurrentPageItem().As<LanguageOptionItem>();
    if (!item) return std::nullopt;
    return item->Language();
}

void LanguagePicker::OnCancelClicked() {
    kits::audio::AudioController::PlayById(cancelSoundId);
    onCancelled.Invoke();
}

void LanguagePicker::OnConfirmClicked() {
    kits::audio::AudioController::PlayById(confirmSoundId);
    // The argument can be empty, so listeners must check it before using the language.
    onConfirmed.Invoke(SelectedLanguage());
}

}  // namespace game
