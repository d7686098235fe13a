#pragma once
// The paged screens of the front end and the game options page built on them.
// - PagedListScreen: a stack page whose content is a strip of pages in a snapping view, turned
//   by the controller's page axis (10) while its owner screen is the top of its stack.
// - GameOptionsPage: every option is a small strip of value pages; the option takes the value
//   of the page its strip settles on, written and saved through the game options at once. Two
//   destructive actions (delete the downloaded videos, reset the saved progress) ask first.
// - PagedValueRow: a row that lets a controller turn one value strip with previous and next.
#include <optional>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include "game/core/Prelude.h"
#include "game/data/LocalisationManager.h"
#include "game/input/InputAction.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/MenuItemBase.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace game {

class GameOptions;

class PagedListScreen : public StackScreen {
    ENGINE_COMPONENT(PagedListScreen, StackScreen)
public:
    static constexpr InputAction kPageAxis = InputAction::MoveX;

    void Reflect(Reflector& r) override;

    Ref<SnappingScrollRect> pages;
    Ref<StackScreen> ownerScreen;

protected:
    void Awake() override;
    void Update() override;
    // The T components below the screen whose objects are active themselves up to the screen,
    // in hierarchy order (the screen may be waking while its own activation runs).
    template <class T>
    std::vector<Ref<T>> ActiveChildren() const {
        std::vector<Ref<T>> found;
        for (const Ref<T>& c : GetComponentsInChildren<T>(true)) {
            bool active = true;
            for (Ref<Transform> t = c->transform(); t && t != transform(); t = t->parent())
                active = active && t->gameObject()->activeSelf();
            if (active) found.push_back(c);
        }
        return found;
    }
    // The page index of a child of the strip's content: its place among the shown pages (a
    // hidden entry is no page of the strip); -1 for a hidden one.
    int PageIndexOf(const Ref<Transform>& child) const;
    // Stops the inertia of the first scroll view on the page, so that nothing coasts while the
    // page is hidden.
    void StopScrolling();
};

class GameOptionsPage : public PagedListScreen {
    ENGINE_COMPONENT(GameOptionsPage, PagedListScreen)
public:
    void Reflect(Reflector& r) override;

    void RefreshFromOptions();
    void OnSwitchAChanged();
    void OnSwitchBChanged();
    void OnSwitchCChanged();
    void OnVolumeAChanged();
    void OnVolumeBChanged();
    void OnVolumeCChanged();
    void OnTouchValueChanged();
    void OnTouchLayoutChanged();
    void OnLanguageItemSelected(Ref<SnapPageItem> item);
    void SetLanguageIfChanged(std::optional<LanguageInfo> language);
    void AskDeleteVideos();
    void AskResetProgress();
    void DeleteVideoCache();
    void ResetSaveData();
    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;

    // The index of the first page carrying `value`; 0 when none does.
    static int FindPageByValue(const Ref<SnappingScrollRect>& strip, int value);
    // The value of the strip's current page; none when it is not a value page.
    static std::optional<int> CurrentValue(const Ref<SnappingScrollRect>& strip);

    Ref<SnappingScrollRect> switchAStrip;
    Ref<SnappingScrollRect> switchBStrip;
    Ref<SnappingScrollRect> switchCStrip;
    Ref<SnappingScrollRect> volumeAStrip;
    Ref<SnappingScrollRect> volumeBStrip;
    Ref<SnappingScrollRect> volumeCStrip;
    Ref<SnappingScrollRect> touchValueStrip;
    Ref<SnappingScrollRect> touchLayoutStrip;
    Ref<GameObject> deleteVideosDialogPrefab;
    Ref<GameObject> resetProgressDialogPrefab;
    GameOptions* options = nullptr;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSwitchChanged(const Ref<SnappingScrollRect>& strip, void (GameOptions::*setter)(bool));
    void OnVolumeChanged(const Ref<SnappingScrollRect>& strip, void (GameOptions::*setter)(float));
    void Ask(const Ref<GameObject>& prefab, void (GameOptionsPage::*onConfirmed)());
    void DeleteVideoCacheConfirmed() { Confirmed(&GameOptionsPage::DeleteVideoCache); }
    void ResetSaveDataConfirmed() { Confirmed(&GameOptionsPage::ResetSaveData); }
    void Confirmed(void (GameOptionsPage::*action)());
    Ref<StackScreen> openDialog_;
};

class PagedValueRow : public MenuRowBase {
    ENGINE_COMPONENT(PagedValueRow, MenuRowBase)
public:
    void Reflect(Reflector& r) override;

    void Select() override;
    void Deselect() override;
    void OnPreviousHeld() override;
    void OnNextHeld() override;
    void OnSubmit() override {}

    Ref<SnappingScrollRect> strip;
    Ref<GameObject> arrows;
};

}  // namespace game
