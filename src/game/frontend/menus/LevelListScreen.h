#pragma once
// The level list of the menus: one entry per unlocked level, each with a row of icons counting
// the level's insights found. Confirming an entry starts its level from the beginning (after a
// confirmation when asked); on the entry of the level being played a second button restarts
// from the last checkpoint. The list opens on the level of save slot 1.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/Prelude.h"
#include "game/frontend/options/GameOptionsPage.h"
#include "game/input/InputAction.h"
#include "game/ui/widgets/MenuItemBase.h"

namespace game {

class PageDotsSlider;

// How many of the unlocked insight ids are among a level's ids (the level's insights found).
int CountFoundInsights(const std::vector<std::string>& levelIds, const std::vector<std::string>& unlocked);

class CollectableIcon : public MonoBehaviour {
    ENGINE_COMPONENT(CollectableIcon, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    bool IsOn() const { return isOn; }
    void SetOn(bool on);

    Ref<Image> image;
    Ref<Sprite> collectedSprite;
    Ref<Sprite> emptySprite;
    bool isOn = false;

protected:
    void Awake() override;
};

class LevelEntryItem : public MenuItemBase {
    ENGINE_COMPONENT(LevelEntryItem, MenuItemBase)
public:
    static constexpr const char* kActivateSound = "ui_accept";

    void Reflect(Reflector& r) override;

    bool IsUnlocked() const;
    int BuildIndex() const { return buildIndex; }
    int LevelId() const { return levelId; }
    void Activate();
    void StartLevel();
    void OnClicked() override;
    void OnBecameCurrent() override;
    void OnLostCurrent() override;
    void RefreshCollectables();

    int buildIndex = 0;
    int levelId = 0;
    bool alwaysUnlocked = false;
    Ref<GameObject> confirmDialogPrefab;
    bool requireConfirmation = true;
    std::string activateSoundId = kActivateSound;
    InputAction confirmButtonId = InputAction::Jump;
    InputAction restartButtonId = InputAction::Interact;
    Ref<GameObject> currentMarker;
    Ref<Component> iconParent;
    Ref<CollectableIcon> iconPrefab;
    std::vector<Ref<CollectableIcon>> icons;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
};

class LevelListScreen : public PagedListScreen {
    ENGINE_COMPONENT(LevelListScreen, PagedListScreen)
public:
    void Reflect(Reflector& r) override;

    void RefreshEntries();
    void SelectCurrent();
    void RequestRestart();
    void RestartFromCheckpoint();
    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;

    Ref<GameObject> confirmDialogPrefab;
    bool requireRestartConfirmation = true;
    Ref<PageDotsSlider> pageDots;
    std::vector<Ref<LevelEntryItem>> entries;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
