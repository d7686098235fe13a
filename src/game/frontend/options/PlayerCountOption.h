#pragma once
// The one-or-two-players option of the options pages (entry 0 one player, value on; entry 1
// two players, value off). Choosing one player while two play asks first; the change after the
// affirmative answer drops player 2, closes the menus and resumes. Choosing two players while
// one plays shows a prompt for a second controller; once one is connected the menus close and
// the game resumes without further input. Platform messages 101 and 22 make the option show the
// current mode at the next frame.
#include <string>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/ui/panels/MenuPanelHooks.h"

namespace game {

class MenuPanel;
class OptionsMenu;

class PlayerCountOption : public MonoBehaviour, public IMenuPanelHooks, public IPlatformMessageHandler {
    ENGINE_COMPONENT(PlayerCountOption, MonoBehaviour)
public:
    static constexpr const char* kRemoveTitleKey = "OPTIONS_PLAYERS_REMOVE_TITLE";
    static constexpr const char* kRemoveTextKey = "OPTIONS_PLAYERS_REMOVE_TEXT";
    static constexpr const char* kConnectTitleKey = "OPTIONS_PLAYERS_CONNECT_TITLE";
    static constexpr const char* kConnectTextKey = "OPTIONS_PLAYERS_CONNECT_TEXT";
    static constexpr const char* kCancelButton = "Cancel";

    void Reflect(Reflector& r) override;

    // The panel's option-changed message (a step, or the activation after a dialog's answer).
    void OnOptionChanged(Ref<Component> option);
    void Handle(int code, int value, GameEventArgs* payload) override;
    void ClearAwaitingAnswer() override { awaitingAnswer = false; }
    bool get_AwaitingAnswer() const { return awaitingAnswer; }
    void set_AwaitingAnswer(bool awaiting) { awaitingAnswer = awaiting; }

    // Entry 1 in two-player mode, entry 0 otherwise.
    static void SetupFromMode(const Ref<OptionsMenu>& option);
    static void RemoveSecondPlayer();

    // Fields, in declared order.
    Ref<MenuPanel> panel;
    bool waitingForController = false;
    bool awaitingAnswer = false;
    bool refreshPending = false;
    Ref<GameObject> connectPromptPrefab;
    Ref<GameObject> removeConfirmPrefab;
    int optionItem = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnShown(Ref<MenuPanel>) {}
    void Listen(bool on);
    void SetDialogPrefab(const Ref<GameObject>& prefab);
    Ref<OptionsMenu> Option() const;
    void LeaveMenusAndResume();
    bool listening_ = false;
};

}  // namespace game
