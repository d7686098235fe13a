#pragma once
// The tab row of the pause menu: toggles of one group, a highlight that moves under the tab that
// is on, shoulder buttons or the horizontal direction stepping through them (an on-screen arrow
// button flashes when a step runs into either end; no wrap), and the cancel buttons that resume
// the game and close the menu. Input and the flash run only while the owner page is the top one.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UnityEvent.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class StackScreen;
class FlagSelector;

// Names a tab of the row. A tab shows its page while it is on, and the confirm button runs its
// action. A tab that only acts (Quit) acts as soon as a click chooses it and hands the selection
// back to the tab before it; stepped onto or selected, it waits for the confirm button.
class MenuTab : public MonoBehaviour {
    ENGINE_COMPONENT(MenuTab, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    int get_Id() const { return Id; }
    void set_Id(int id) { Id = id; }
    int Id = 0;
    // Active exactly while the tab is on (none: nothing to show).
    Ref<GameObject> page;
    // The tab's action: the confirm button while it is on, or a click on a tab that only acts.
    UnityEvent<> onChosen;
    // False for a tab that only acts: after a click the tab that was on before comes back on.
    bool keepsSelection = true;
};

// Shows an arrow button's pressed sprite for the owner's flash time of real time, one step per
// frame of the owner's update.
class ButtonPressFlash {
public:
    ButtonPressFlash(Ref<Selectable> button, FlagSelector* owner) : button_(std::move(button)), owner_(owner) {}
    // True once the flash is over (the sprite cleared).
    bool Step();
    float get_Elapsed() const { return elapsed; }

    float elapsed = 0.0f;

private:
    Ref<Selectable> button_;
    FlagSelector* owner_;
    int step_ = 0;  // 0 first step, 1 resumed, -1 finished
};

class FlagSelector : public MonoBehaviour {
    ENGINE_COMPONENT(FlagSelector, MonoBehaviour)
public:
    static constexpr const char* kBackSoundId = "ui_back";
    // The controller's buttons and axis the row reads.
    static constexpr InputAction kStepAxis = InputAction::Trigger;
    static constexpr InputAction kNextButton = InputAction::PageForward;
    static constexpr InputAction kPreviousButton = InputAction::PageBack;
    // Runs the action of the tab that is on.
    static constexpr InputAction kConfirmButton = InputAction::Jump;

    FlagSelector() = default;
    ~FlagSelector() override;
    void Reflect(Reflector& r) override;

    // Selects the tabs that carry the id, in order (the last one ends up on).
    void Select(int id);
    void SelectIndex(int index);
    // The last tab that is on, or -1.
    int SelectedIndex() const;
    void Step(int delta);
    // Clicks the button through the event system and flashes its pressed sprite.
    void PressButton(const Ref<Selectable>& button);
    // Event 72: show the achievements view.
    void OpenAchievements();
    // Resumes play through the in-game interface, which must exist.
    static void ResumeGame();
    // The same, for the menu's buttons (content calls it by name).
    void ResumeGameAction() { ResumeGame(); }
    // The interface's quit question (the Quit tab's action); the interface must exist.
    void OpenQuitPanel();

    Ref<StackScreen> ownerScreen;
    InputAction cancelButtonA = InputAction::Action;
    InputAction cancelButtonB = InputAction::InterfacePause;
    Ref<Transform> highlight;
    Ref<Selectable> lastArrowButton;
    Ref<Selectable> firstArrowButton;
    float flashDuration = 0.15f;
    Ref<ToggleGroup> toggleGroup;
    std::vector<Ref<Toggle>> toggles;
    std::unique_ptr<ButtonPressFlash> runningFlash;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnToggleChanged(bool on);
    void MoveHighlightTo(const Ref<Toggle>& toggle);
    // Each tab's page is active exactly while the tab is on.
    void ShowPages();
    // A tab that only acts, clicked: the selection goes back, then its action runs (outside the
    // toggles' own notifications, which are still under way when it is chosen).
    void RunChosenAction();
    void Unsubscribe();
    // Closes the owner page when it is still its stack's top (resuming may have closed it).
    void CloseOwner();

    int keptIndex_ = -1;    // the last tab on that keeps the selection
    bool selecting_ = false;  // the selection moves by a step or a Select, not by a click
    Ref<MenuTab> chosen_;  // an acting tab waiting for its action
};

}  // namespace game
