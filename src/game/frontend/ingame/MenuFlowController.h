#pragma once
// The modal popup controller of the in-game interface, a component beside the in-game UI
// manager. It shows numbered popups (message boxes) over the game and the menus, one copy of the
// popup prefab each, stacked: the newest takes the input and the one beneath hides until the top
// one closes. While any popup is open the game stays paused and the menu panels ignore their
// own input (MenuPanel::inputLocked). The player's accept or back input sends the popup's
// command, which carries out the popup's action (return to the title, the storage action of the
// platform, start a level, prepare the players, capture a key) and usually closes it.
//
// All its timing is real time, so popups answer while the time scale is 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace kits::widgets {
class UITweener;
class UIWidget;
}  // namespace kits::widgets

namespace game {

class InputController;
class LabelTextSetter;

// The commands of the popups' buttons (the menus' command numbers; only these mean something
// here, any other one only closes the popups that close on every command).
namespace PopupCommand {
constexpr int kStartLevel = 0;
constexpr int kConfirm = 3;
constexpr int kReturnToTitle = 5;
constexpr int kNoButton = 20;  // its caption is emptied
constexpr int kStorageAction = 28;
constexpr int kBack = 32;  // its glyph follows whether a controller is current
}  // namespace PopupCommand

// One popup that can be shown.
struct PopupDefinition {
    void Reflect(Reflector& r);

    int id = 0;
    std::string titleKey;
    std::string bodyKey;
    int acceptCommand = PopupCommand::kConfirm;
    std::string acceptLabelKey;
    int backCommand = PopupCommand::kNoButton;
    std::string backLabelKey;
    // A menu panel object; none of the popups reads it.
    Ref<GameObject> panel;
    // The accept caption shows the joystick's glyph while a joystick is connected.
    bool acceptUsesJoystickGlyphs = false;
};

// The component of the popup prefab: its six captions, and the definition it shows (filled at
// show). The prefab also carries the tween (forward shows, reverse hides) and the widget that
// is anchored to its parent.
class PopupView : public MonoBehaviour {
    ENGINE_COMPONENT(PopupView, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<kits::widgets::UITweener> Tween() const;
    Ref<kits::widgets::UIWidget> Widget() const;

    Ref<LabelTextSetter> titleLabel;
    Ref<LabelTextSetter> bodyLabel;
    Ref<LabelTextSetter> extraLabel1;
    Ref<LabelTextSetter> extraLabel2;
    Ref<LabelTextSetter> acceptLabel;
    Ref<LabelTextSetter> backLabel;
    PopupDefinition definition;
};

class MenuFlowController : public MonoBehaviour {
    ENGINE_COMPONENT(MenuFlowController, MonoBehaviour)
public:
    static constexpr const char* kPopupObjectName = "Popup";
    static constexpr const char* kOpenPopupVariableName = "ui_open_popup";
    // The caption prefixes: prompt tokens put before the accept and back captions.
    static constexpr const char* kAcceptPrefix = "[jump]  ";
    static constexpr const char* kControllerBackPrefix = "[pause]  ";
    static constexpr const char* kDefaultBackPrefix = "";
    // The popups the controller refuses to show.
    static constexpr int kDisabledPopupA = 8;
    static constexpr int kDisabledPopupB = 12;
    static constexpr int kKeyCapturePopup = 11;
    // The key codes a key capture tests (Escape is never captured; mouse and joystick codes
    // lie above the range).
    static constexpr int kLastCapturedKey = 322;
    static constexpr int kEscapeKey = 27;

    MenuFlowController() = default;
    void Reflect(Reflector& r) override;

    // The controller on the in-game UI manager's object; null without either (never creates the
    // game root).
    static Ref<MenuFlowController> Instance();

    // Opens popup `id`; 8 and 12, unknown ids and an id already open change nothing.
    void ShowPopup(int id);
    // What the platform messages and the game manager ask for by their older name.
    void ChangeState(int state) { ShowPopup(state); }
    // Two texts into the extra labels of the first popup under the root (keys, or plain texts).
    void SetLabels(const std::string& text1, const std::string& text2);
    static bool IsPopupOpen();
    // A popup is fading out: the key that closed it is not heard again by the page under it.
    static bool IsPopupClosing();
    // Closes the top popup without a command; nothing without one.
    void DismissTopPopup();
    float get_ReportedFrameRate() const { return reportedFrameRate; }
    void set_ReportedFrameRate(float rate) { reportedFrameRate = rate; }
    // Carries out `command` for the top popup; `sender` is the controller whose input made it.
    void HandleCommand(InputController* sender, int command);

    int get_OpenCount() const { return static_cast<int>(openPopups.size()); }
    Ref<PopupView> get_TopPopup() const { return openPopups.empty() ? Ref<PopupView>() : openPopups.back(); }
    bool get_InputEnabled() const { return inputEnabled; }
    ConsoleVariable* get_OpenPopupVariable() const { return openPopupVariable.get(); }

    Ref<Transform> popupRoot;
    std::vector<PopupDefinition> definitions;
    int levelIndex = 12;
    Ref<GameObject> popupPrefab;
    float inputLockDuration = 0.3f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    const PopupDefinition* FindDefinition(int id) const;
    void HandleInput(InputController* controller, const PopupDefinition& definition);
    void CloseTopPopup();
    void OnPopupHidden();
    void CaptureKey();
    void RefreshPromptLabels();
    void PreparePlayers(int popup);
    void RelocaliseLabels(const Ref<PopupView>& shown);
    // A modal popup paints over the page it answers, and so takes its clicks: the popups' panel
    // is kept above every other panel and canvas of its camera while one is open, whatever
    // depths the pages under it carry (a page opened while it is up included).
    void KeepPopupsOnTop();

    bool inputEnabled = true;
    Ref<PopupView> closingPopup;
    std::unique_ptr<ConsoleVariable> openPopupVariable;
    float reportedFrameRate = 0.0f;
    std::vector<Ref<PopupView>> openPopups;
    RealtimeGameTimer inputLockTimer;
};

}  // namespace game
