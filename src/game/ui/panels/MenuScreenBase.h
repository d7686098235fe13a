#pragma once
// The standard screen of the menus' panel stacks: a stack page that fades its canvas group in
// when it comes into view and out before it is hidden or destroyed. An animated cover or pop
// leaves the object up until its fade ends; a page revealed again meanwhile cancels that end.
//
// Two screens stand on it here: the level-ready screen shown while the next level loads behind
// it, which holds the level until the player continues, and the action shortcut, which answers
// one controller button by closing the top page of its stack and raising its own event.
#include <string>

#include "engine/ui/UnityEvent.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/stack/StackScreen.h"

namespace game {

class InputController;

class MenuScreenBase : public StackScreen {
    ENGINE_COMPONENT(MenuScreenBase, StackScreen)
public:
    void Reflect(Reflector& r) override;

    void OnPushed(bool animate) override;
    void OnPopped(bool animate) override;
    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;

    // The screen toggle's names for revealing and covering (with the animate flag).
    virtual void Show(bool animated);
    virtual void Hide(bool animated);
    bool get_LastAnimated() const { return lastAnimated_; }
    int get_ShowCount() const { return showCount_; }

    // The fade of the screen's own canvas group; none: the changes happen at once.
    Ref<CanvasGroupTransition> transition;

    // The first player's controller when it is a real one (the touch screen presses its
    // buttons on screen instead), else null.
    static InputController* CurrentButtonController();

protected:
    void Awake() override;
    void Start() override;
    // The transition, taken from the own object when start has not yet run (a page pushed in
    // the frame it was made).
    Ref<CanvasGroupTransition> Transition();

private:
    void FadeIn();
    // With animate and a transition on an active object: fades out, then runs `end` on the
    // object, and answers true; otherwise false, and nothing happened.
    bool FadeOutThen(bool animate, void (*end)(const Ref<GameObject>&));

    bool lastAnimated_ = false;
    int showCount_ = 0;
};

// Shown while the next level loads: a loading object first, then (once the level is ready and
// waits to be let in) a continue prompt that the player confirms.
class LevelReadyScreen : public MenuScreenBase {
    ENGINE_COMPONENT(LevelReadyScreen, MenuScreenBase)
public:
    // The two audio categories whose attenuation a continue lifts (the load fades them out).
    static constexpr const char* kFadedCategoryA = "Ambience";
    static constexpr const char* kFadedCategoryB = "Effects";

    void Reflect(Reflector& r) override;

    void OnPushed(bool animate) override;
    void OnRevealed(bool animate) override;
    void OnPopped(bool animate) override;

    // Lets the held level in: nothing before it is ready, a second time, or without one.
    void Continue();
    // Event 53 (a loading level reached its ready point).
    void OnLevelReady(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<GameObject> loadingObject;
    Ref<CanvasGroupTransition> continueGroup;
    Ref<GameObject> newInsightsBadge;
    InputAction continueButton = InputAction::Jump;
    bool continuing = false;
    bool levelReady = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowBadge();
    void FadePromptIn();
    EventSubscription events_;
    bool promptUp_ = false;
};

// A page (or part of one) that one controller button closes, raising its event afterwards.
class ActionShortcut : public MenuScreenBase {
    ENGINE_COMPONENT(ActionShortcut, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;

    UnityEvent<>& get_OnAction() { return onAction; }
    void set_OnAction(const UnityEvent<>& e) { onAction = e; }
    // Closes the top page of the nearest stack, then raises the event.
    void Invoke();

    UnityEvent<> onAction;
    InputAction actionButton = InputAction::Jump;

protected:
    void Update() override;
};

}  // namespace game
