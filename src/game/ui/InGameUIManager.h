#pragma once
// The in-game interface's root component, registered with the game root and reached by type
// (GameRoot::GetManager). For now it holds what its neighbours read: whether an insight video is
// shown (while it is, the character motors stand still), whether the menus are disabled (the
// activation volume overlay shows only then), whether a modal UI is open (event 66 on a change)
// and the mask of shown UI elements (event 67 on a change; 1-based ids, InputButtonMask) that
// the touch buttons follow, whether the HUD shows, and the class-wide switch that suppresses its
// pause menu (the touch controls then stay visible during a pause).
#include <cstdint>

#include <string>

#include "engine/object/Component.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class MenuPanel;

class InGameUIManager : public MonoBehaviour {
    ENGINE_COMPONENT(InGameUIManager, MonoBehaviour)
public:
    static constexpr int kModalChangedEvent = 66;
    static constexpr int kBlockMaskChangedEvent = 67;

    InGameUIManager() = default;
    void Reflect(Reflector& r) override;

    bool get_IsInsightOpen() const { return insightOpen_; }
    void set_IsInsightOpen(bool open) { insightOpen_ = open; }
    bool get_MenuDisabled() const { return menuDisabled_; }
    void set_MenuDisabled(bool disabled) { menuDisabled_ = disabled; }
    bool get_IsModalOpen() const { return modalOpen_; }
    void set_IsModalOpen(bool open);
    int get_BlockMask() const { return blockMask_; }
    void set_BlockMask(int mask);
    bool IsHudShowing() const { return hudShowing_; }
    void set_HudShowing(bool showing) { hudShowing_ = showing; }

    // The heads-up button a confirm prompt listens to, and how long it has shown (0 hidden).
    Ref<Button> get_HudElement() const { return hudElement_; }
    void ShowHudElement();
    void HideHudElement();
    float get_HudTimerElapsed() const { return hudTimer_.IsRunning() ? hudTimer_.get_Elapsed() : 0.0f; }
    // A transition runs or the busy flag is set.
    bool IsBusy() const { return busy_; }
    void set_Busy(bool busy) { busy_ = busy; }
    // Nothing while a menu widget shows or without a widget prefab; otherwise the widget is made
    // under the widget parent, marked shown, and its MenuPanel returned (null when it has none).
    Ref<MenuPanel> AddMenuWidget();
    bool get_MenuWidgetShown() const { return static_cast<bool>(menuWidget_); }
    // The last prompt asked for by name (its panel comes with the in-game interface).
    void ShowPrompt(const std::string& name, const Ref<Object>& other);
    const std::string& get_LastPrompt() const { return lastPrompt_; }

    static bool get_PauseMenuSuppressed();
    static void set_PauseMenuSuppressed(bool suppressed);

    // The prompt card: shown or hidden, with its tweens played (animate) or jumped to their end.
    // So far the card's state; its panel comes with the in-game interface.
    void ShowCard(bool show, bool animate) {
        cardShown_ = show;
        cardAnimated_ = animate;
    }
    bool get_CardShown() const { return cardShown_; }
    bool get_CardAnimated() const { return cardAnimated_; }

private:
    void Announce(int eventId);

    bool insightOpen_ = false;
    bool menuDisabled_ = false;
    bool modalOpen_ = false;
    int blockMask_ = 0;
    bool hudShowing_ = false;
    Ref<Button> hudElement_;
    Ref<GameObject> menuWidgetPrefab_;
    Ref<Transform> widgetParent_;
    Ref<GameObject> menuWidget_;
    GameTimer hudTimer_;
    bool busy_ = false;
    std::string lastPrompt_;
    bool cardShown_ = false;
    bool cardAnimated_ = false;
};

}  // namespace game
