#pragma once
// The insight videos of the menus: a paged list of video download items with a row of page dots
// marking the unlocked insights, opening on the most recently unlocked one and showing an error
// popup for every failed download; and the animated host screen around it, whose back button
// closes it and resumes the game.
#include <vector>

#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/frontend/options/GameOptionsPage.h"

namespace game {

class PageDotsSlider;
class VideoDownloadItem;

class VideoListScreen : public PagedListScreen {
    ENGINE_COMPONENT(VideoListScreen, PagedListScreen)
public:
    // The two insights every player has.
    static constexpr const char* kBuiltInInsightA = "1";
    static constexpr const char* kBuiltInInsightB = "2";

    void Reflect(Reflector& r) override;

    void OnPushed(bool animate) override;
    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;
    // What a show reads: the unlocked and viewed insights, the sizes, the newest page.
    void Refresh();
    void OnVideoError(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void SelectNewest();

    Ref<GameObject> errorPopupPrefab;
    Ref<PageDotsSlider> pageDots;
    std::vector<Ref<VideoDownloadItem>> items;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    EventSubscription events_;
};

class VideoScreenHost : public MenuScreenBase {
    ENGINE_COMPONENT(VideoScreenHost, MenuScreenBase)
public:
    static constexpr const char* kBackSound = "ui_back";

    void Reflect(Reflector& r) override;

    // Pushed or revealed, the list inside is shown afresh.
    void OnPushed(bool animate) override;
    void OnRevealed(bool animate) override;
    void ResumeGame();

    InputAction backButtonId = InputAction::Action;
    // A second back button (0: none), as the pause page's Escape and a pad's Start (19).
    InputAction backButtonIdB = InputAction::None;

protected:
    void Update() override;

private:
    bool closeNextFrame_ = false;
};

}  // namespace game
