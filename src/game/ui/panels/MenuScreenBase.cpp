/*
 * Fades menu screens in and out as the screen stack pushes, covers, reveals and pops them, and
 * builds two screens on that base. The base replaces the stack's immediate hide or destroy with a
 * fade whose end does the same job, and falls back to the stack's version when no fade can run.
 * The level-ready screen listens for the load event from push to pop, raises a continue prompt,
 * and activates the held level once the player answers. The action shortcut closes its panel and
 * runs an action on one button. Both poll their button in Update and ignore touch controllers.
 */
#include "game/ui/panels/MenuScreenBase.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "kits/audio/AudioController.h"

namespace game {

// ---- the menu screen base -------------------------------------------------------------------

void MenuScreenBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("transition", transition);
    r.Method("Show", &MenuScreenBase::Show);
    r.Method("Hide", &MenuScreenBase::Hide);
}

void MenuScreenBase::Awake() { transition = GetComponent<CanvasGroupTransition>(); }
void MenuScreenBase::Start() { transition = GetComponent<CanvasGroupTransition>(); }

// Looks the component up again while the field is empty, so a stack call that arrives before Awake
// still finds it. The result can be null, and callers test for that.
Ref<CanvasGroupTransition> MenuScreenBase::Transition() {
    if (!transition) transition = GetComponent<CanvasGroupTransition>();
    return transition;
}

// Gives null for a touch controller as well as for no controller, so the Update methods need a
// single test before polling a button.
InputController* MenuScreenBase::CurrentButtonController() {
    InputController* controller = InputWrapper::GetCurrentController();
    if (controller == nullptr || dynamic_cast<TouchInputController*>(controller) != nullptr) return nullptr;
    return controller;
}

void MenuScreenBase::FadeIn() {
    if (const Ref<CanvasGroupTransition> fade = Transition()) fade->Play(ActionHandler(), 1.0f);
}

void MenuScreenBase::OnPushed(bool animate) {
    StackScreen::OnPushed(animate);
    if (animate) FadeIn();
}

void MenuScreenBase::OnRevealed(bool animate) {
    StackScreen::OnRevealed(animate);
    if (animate) FadeIn();
}

// True means the fade has taken over and will call end when it finishes; false means nothing was
// started and the caller must finish at once. It is false without animation, without a transition
// component, or when the object is inactive in the hierarchy.
bool MenuScreenBase::FadeOutThen(bool animate, void (*end)(const Ref<GameObject>&)) {
    const Ref<CanvasGroupTransition> fade = animate ? Transition() : Ref<CanvasGroupTransition>();
    if (!fade || !gameObject()->activeInHierarchy()) return false;
    // The object stays up until the fade ends; a reveal meanwhile starts a new fade, and the
    // old one's end is dropped with it.
    const Ref<GameObject> go = gameObject();
    // The object may be destroyed during the fade, so the reference is tested again before end
    // runs.
    fade->Play(ActionHandler([go, end] {
                   if (go) end(go);
               }),
               0.0f);
    return true;
}

void MenuScreenBase::OnCovered(bool animate) {
    // When a fade starts, StackScreen::OnCovered is not called at all; deactivating the object at
    // the end of the fade stands in for it.
    if (!FadeOutThen(animate, [](const Ref<GameObject>& go) { go->SetActive(false); })) StackScreen::OnCovered(animate);
}

void MenuScreenBase::OnPopped(bool animate) {
    // Works like OnCovered, but the end of the fade destroys the object, so a popped screen lives
    // on until then.
    if (!FadeOutThen(animate, [](const Ref<GameObject>& go) { Object::Destroy(go); })) StackScreen::OnPopped(animate);
}

void MenuScreenBase::Show(bool animated) {
    lastAnimated_ = animated;
    // Counts calls to Show only; reveals that come from the stack go straight to OnRevealed and
    // leave it unchanged.
    ++showCount_;
    OnRevealed(animated);
}

void MenuScreenBase::Hide(bool animated) {
    lastAnimated_ = animated;
    OnCovered(animated);
}

// ---- the level-ready screen -----------------------------------------------------------------

void LevelReadyScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("loadingObject", loadingObject);
    r.Field("continueGroup", continueGroup);
    r.Field("newInsightsBadge", newInsightsBadge);
    r.Field("continueButton", continueButton);
    r.Field("continuing", continuing);
    r.Field("levelReady", levelReady);
    r.Method("Continue", &LevelReadyScreen::Continue);
}

// Fails early on an unassigned reference, in the order tested, so only the first missing one is
// reported.
void LevelReadyScreen::Start() {
    MenuScreenBase::Start();
    if (!loadingObject.IsSet()) throw MissingReferenceException("LevelReadyScreen: the loading object is not assigned");
    if (!continueGroup.IsSet()) throw MissingReferenceException("LevelReadyScreen: the continue group is not assigned");
    if (!newInsightsBadge.IsSet())
        throw MissingReferenceException("LevelReadyScreen: the new-insights badge is not assigned");
}

// Called on reveal and again when the level is ready, so the badge follows the current count. With
// no save manager it is hidden.
void LevelReadyScreen::ShowBadge() {
    const SaveGameManager* save = GameRoot::Find<SaveGameManager>().get();
    if (newInsightsBadge) newInsightsBadge->SetActive(save != nullptr && save->CountUnviewedInsights() > 0);
}

void LevelReadyScreen::OnPushed(bool animate) {
    MenuScreenBase::OnPushed(animate);
    // The subscription lasts through being covered, so the level can become ready while this
    // screen is hidden; promptUp_ remembers that for the next reveal.
    events_.Subscribe({{GameEventId::LevelLoadReady, GameEventHandler::Bind(this, &LevelReadyScreen::OnLevelReady)}});
    if (loadingObject) loadingObject->SetActive(true);
    continuing = false;
}

void LevelReadyScreen::OnRevealed(bool animate) {
    MenuScreenBase::OnRevealed(animate);
    ShowBadge();
    // A prompt prepared while the screen was covered could not fade in: its object was down.
    if (promptUp_) FadePromptIn();
}

// Makes the group interactable even while the object is inactive, but plays the fade only when it
// is active; OnRevealed calls this again for the other case.
void LevelReadyScreen::FadePromptIn() {
    if (!continueGroup) return;
    if (continueGroup->canvasGroup) continueGroup->canvasGroup->set_interactable(true);
    if (continueGroup->gameObject()->activeInHierarchy()) continueGroup->Play(ActionHandler(), 1.0f);
}

void LevelReadyScreen::OnPopped(bool animate) {
    MenuScreenBase::OnPopped(animate);
    events_.Unsubscribe();
}

// The bus holds this component's address: it must not outlive it.
void LevelReadyScreen::OnDestroy() { events_.Unsubscribe(); }

void LevelReadyScreen::OnLevelReady(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    const auto* zone = dynamic_cast<const ZoneEventArgs*>(args);
    // A level that activates by itself needs no answer, so the prompt stays down and the loading
    // object stays up. Arguments of another type, or null, count as a held level and raise the
    // prompt.
    if (zone != nullptr && zone->get_ActivatesAtOnce()) {
        levelReady = true;
        return;
    }
    if (loadingObject) loadingObject->SetActive(false);
    promptUp_ = true;
    FadePromptIn();
    ShowBadge();
    levelReady = true;
}

void LevelReadyScreen::Update() {
    if (!panelEnabled || !levelReady || continuing) return;
    const InputController* controller = CurrentButtonController();
    if (controller != nullptr && controller->GetButtonDown(continueButton)) Continue();
}

// Repeats the tests made in Update because it is also exposed through Reflect and can be called
// without passing through there.
void LevelReadyScreen::Continue() {
    if (!levelReady || continuing) return;
    ZoneManager* zones = ZoneManager::Get();
    // A held level that is not ready yet would refuse to activate.
    if (zones == nullptr || !zones->get_HasPendingLevel() || !zones->get_LevelReady()) return;
    // Set only after the zone checks, so a refused press can be tried again, and before the
    // activation, so a second press is ignored.
    continuing = true;
    promptUp_ = false;
    if (continueGroup) {
        // Interaction goes off before the fade starts, so the prompt cannot be pressed while it is
        // still visible.
        if (continueGroup->canvasGroup) continueGroup->canvasGroup->set_interactable(false);
        continueGroup->Play(ActionHandler(), 0.0f);
    }
    if (loadingObject) loadingObject->SetActive(true);
    using kits::audio::AudioController;
    // Sets the attenuation of both faded categories to zero, skipping one that does not exist. It
    // runs on both sides of the activation, so they end at zero even if activating the level
    // changes them.
    const auto lift = [] {
        for (const char* category : {kFadedCategoryA, kFadedCategoryB})
            if (AudioController::GetCategory(category) != nullptr) AudioController::SetCategoryAttenuation(category, 0.0f);
    };
    AudioController::ResetCategories();
    lift();
    zones->ActivatePendingLevel();
    lift();
}

// ---- the action shortcut --------------------------------------------------------------------

void ActionShortcut::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("onAction", onAction);
    r.Field("actionButton", actionButton);
    r.Method("Invoke", &ActionShortcut::Invoke);
}

void ActionShortcut::Invoke() {
    // The panel is closed before the handlers run, so whatever they open comes after the close.
    ClosePanel();
    onAction.Invoke();
}

void ActionShortcut::Update() {
    if (!panelEnabled) return;
    const InputController* controller = CurrentButtonController();
    if (controller != nullptr && controller->GetButtonDown(actionButton)) Invoke();
}

}  // namespace game
