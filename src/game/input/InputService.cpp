/*
 * Turns game events into controller rumble and keeps the vibration switch. An event arrives at
 * OnGameEvent, which finds out whether a playable character sent it, looks up the matching entry
 * in the settings asset and hands its curve to one controller or to all of them. The play calls
 * first ask CanPlay, so they start nothing while the service is disabled or suspended; the stop,
 * pause and resume calls go through regardless. Pausing parks the vibration switch in
 * savedVibrationOn_ until the resume.
 */
#include "game/input/InputService.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/ControllerRumble.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/core/AsyncSaveWriter.h"

namespace game {

namespace {

// Trace lines of the service write nothing, as every plain log entry point of the game.
void Trace(const std::string& /*line*/) {}

// Runs f on every current controller and does nothing without a manager. GetControllers returns
// its own list of plain pointers; the manager keeps ownership.
template <class F>
void ForEachController(F&& f) {
    InputManager* manager = InputWrapper::get_InputManager();
    if (manager == nullptr) return;
    for (InputController* c : manager->GetControllers()) f(*c);
}

// The character id (5 or 6) of a sender that is one of the two playable characters, else 0.
int PlayableCharacterOf(const Ref<GameObject>& sender) {
    if (!sender.IsSet() || !GameManager::get_HasInstance()) return 0;
    const Ref<GameManager> gm = GameManager::get_Instance();
    if (!gm) return 0;
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = gm->GetCharacter(id);
        // Compared by object identity, so a child object of the character does not count as the
        // character.
        if (character.IsSet() && character.identity() == sender.identity()) return id;
    }
    return 0;
}

}  // namespace

InputService* InputService::Get() {
    return GameRoot::Find<InputService>();
}

void InputService::SetEnabled(bool on) {
    enabled_ = on;
    // The switch follows in both directions: enabling the service also turns vibration on, even if
    // it had been switched off separately before.
    vibrationOn_ = on;
    if (!on) StopAll();
}

void InputService::SetVibrationOn(bool on) {
    vibrationOn_ = on;
    if (!on) StopAll();
}

void InputService::PlayAll(const AnimationCurve& curve, float low, float high, float duration) {
    if (!CanPlay()) return;
    ForEachController([&](InputController& c) { c.PlayRumbleCurve(curve, low, high, duration); });
}

void InputService::PlayPresetAll(int strength, int curve, int duration) {
    if (!CanPlay()) return;
    ForEachController([&](InputController& c) { c.PlayRumblePreset(strength, curve, duration); });
}

void InputService::SendFeedbackToControllers(Ref<GameObject>, float low, float high, float duration) {
    if (!CanPlay()) return;
    ForEachController([&](InputController& c) { c.PlayRumble(low, high, duration); });
}

void InputService::PlayForCharacter(int characterId, const AnimationCurve& curve, float low, float high, float duration) {
    // Any other id ends here, before an input source is asked for.
    if (!CanPlay() || (characterId != CharacterId::Girl && characterId != CharacterId::Fox)) return;
    IPlayableCharacter* source = InputHooks::Get().characterInputSource(characterId);
    // AI-driven, missing or half-built: no rumble (rather than a fault in the event bus).
    const std::optional<int> player = InputHookDefaults::FollowedLocalPlayer(source);
    if (!player) return;
    if (InputController* c = InputWrapper::GetControllerForPlayer(*player))
        c->PlayRumbleCurve(curve, low, high, duration);
}

void InputService::StopAll() { ForEachController([](InputController& c) { c.StopRumble(); }); }
void InputService::PauseAll() { ForEachController([](InputController& c) { c.PauseRumble(); }); }
void InputService::ResumeAll() { ForEachController([](InputController& c) { c.ResumeRumble(); }); }

void InputService::OnInitialise() {
    events_.SubscribeAll(GameEventHandler::Bind(this, &InputService::OnGameEvent),
                         {{GameEventId::GamePaused, GameEventHandler::Bind(this, &InputService::OnPaused)},
                          {GameEventId::GameResumed, GameEventHandler::Bind(this, &InputService::OnResumed)}});
}

void InputService::OnShutdown() {
    events_.Unsubscribe();
}

void InputService::OnSaveSettings(AsyncSaveWriter* store) {
    if (store != nullptr) store->Set(kVibrationKey, vibrationOn_);
}

void InputService::OnLoadSettings(AsyncSaveWriter* store) {
    // Without a stored key the present value stays, which is true for a new service.
    if (store != nullptr && store->HasKey(kVibrationKey)) vibrationOn_ = store->GetBool(kVibrationKey);
}

void InputService::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs*) {
    if (!CanPlay()) return;
    const int eventId = static_cast<int>(id);
    const Ref<InputSettingsAsset> asset = InputSettingsAsset::Find();
    if (const int character = PlayableCharacterOf(sender); character != 0) {
        if (!asset.IsSet() || !asset) return;
        const RumbleEventEntry* entry = asset->FindForCharacter(eventId, character);
        // A character's event without an entry ends here; it does not fall back to the general
        // entries, so the other controllers stay still.
        if (entry == nullptr) return;
        PlayForCharacter(character, entry->curve, entry->low, entry->high, entry->duration);
        Trace("rumble for event " + std::to_string(eventId) + " of character " + std::to_string(character));
        return;
    }
    if (!asset.IsSet() || !asset) return;
    if (const RumbleEventEntry* entry = asset->FindGeneral(eventId))
        PlayAll(entry->curve, entry->low, entry->high, entry->duration);
}

void InputService::OnPaused(GameEventId, Ref<GameObject>, GameEventArgs*) {
    // A second pause must not run the lines below: it would save the false written by the first
    // one, and the resume would then leave vibration off.
    if (suspended_) return;
    suspended_ = true;
    savedVibrationOn_ = vibrationOn_;
    vibrationOn_ = false;
    PauseAll();
}

void InputService::OnResumed(GameEventId, Ref<GameObject>, GameEventArgs*) {
    // A resume without a pause is ignored; otherwise it would overwrite the switch with an old
    // saved value.
    if (!suspended_) return;
    suspended_ = false;
    vibrationOn_ = savedVibrationOn_;
    ResumeAll();
}

}  // namespace game
