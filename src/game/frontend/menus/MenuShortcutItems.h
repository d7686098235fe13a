#pragma once
// Entries of the front end's paged menus:
// - PanelShortcutItem opens a page on the interface's panel stack, or, when the menus were
//   opened from the game (the in-game menu widget shows), resumes and removes the top page.
// - TabSwitcherItem: a row of language tabs stepped through with previous and next, wrapping.
// - LanguageToggle: one tab; a tab switched on applies its language 0.1 s (real time) later,
//   and only if it is still on then.
// - CycleSelectorItem steps the highlight through a list of option rows with the horizontal
//   navigation axis, wrapping.
// - ClickForwardRow clicks another object when submitted.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/data/LocalisationManager.h"
#include "game/input/InputAction.h"
#include "game/ui/widgets/MenuItemBase.h"

namespace game {

class GameOptions;

class PanelShortcutItem : public MenuItemBase {
    ENGINE_COMPONENT(PanelShortcutItem, MenuItemBase)
public:
    void Reflect(Reflector& r) override;
    void Activate();

    InputAction actionButton = InputAction::Jump;
    Ref<GameObject> panelPrefab;

protected:
    void Update() override;
};

class LanguageToggle : public MonoBehaviour {
    ENGINE_COMPONENT(LanguageToggle, MonoBehaviour)
public:
    static constexpr const char* kDefaultLanguageCode = "en";
    static constexpr const char* kDefaultSound = "ui_click";
    static constexpr float kSwitchDelay = 0.1f;

    void Reflect(Reflector& r) override;

    const std::string& LanguageCode() const { return languageCode; }
    const std::optional<LanguageInfo>& Language() const { return language; }
    void Select();
    void OnToggleChanged(bool isOn);

    std::string languageCode = kDefaultLanguageCode;
    Ref<Component> marker;
    std::string soundId = kDefaultSound;
    Ref<Toggle> toggle;
    std::optional<LanguageInfo> language;
    GameOptions* options = nullptr;
    RealtimeGameTimer delayTimer;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsCurrentLanguage() const;
    void MoveMarker();
    bool listening_ = false;
};

class TabSwitcherItem : public MenuItemBase {
    ENGINE_COMPONENT(TabSwitcherItem, MenuItemBase)
public:
    void Reflect(Reflector& r) override;

    void OnBecameCurrent() override;
    void OnLostCurrent() override;
    void SelectTab(int index);
    void PreviousTab();
    void NextTab();
    void SyncToCurrentLanguage();

    Ref<CanvasGroup> canvasGroup;
    InputAction previousButton = InputAction::Interact;
    InputAction nextButton = InputAction::Special;
    std::vector<Ref<LanguageToggle>> tabs;
    int tabIndex = 0;

protected:
    void Start() override;
    void Update() override;
};

class CycleSelectorItem : public MenuItemBase {
    ENGINE_COMPONENT(CycleSelectorItem, MenuItemBase)
public:
    static constexpr InputAction kNavigationAxis = InputAction::MoveY;

    void Reflect(Reflector& r) override;

    void OnBecameCurrent() override;
    void OnLostCurrent() override;
    void PreviousRow();
    void NextRow();

    std::vector<Ref<MenuRowBase>> rows;
    Ref<CanvasGroup> canvasGroup;
    int rowIndex = 0;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<MenuRowBase> RowAt(int index) const;
    void SetGroup(bool on);
};

class ClickForwardRow : public MenuRowBase {
    ENGINE_COMPONENT(ClickForwardRow, MenuRowBase)
public:
    void Reflect(Reflector& r) override;
    void OnSubmit() override;

    Ref<Component> target;
};

}  // namespace game
