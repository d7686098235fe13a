#pragma once
// The level carousel on a menu panel: a row of level thumbnails (one entry per level, shown
// only while the level is unlocked) and, for the level the panel's selection shows, how many of
// its insights were found. Starting or enabling the screen centres the row on the last unlocked
// level; the thumbnails load one per frame so that opening the screen does not stall.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanelHooks.h"

namespace kits::widgets {
class UICenterOnChild;
class UIGrid;
class UILabel;
class UITexture;
class UITweener;
class SpringPanel;
}  // namespace kits::widgets

namespace game {

class MenuPanel;
class SaveGameManager;
class ThumbnailWidget;

class LevelCarouselEntry : public MonoBehaviour {
    ENGINE_COMPONENT(LevelCarouselEntry, MonoBehaviour)
public:
    // The picture of an entry: a resource named prefix + the entry object's name + suffix.
    static constexpr const char* kThumbnailPrefix = "Thumbnails/";
    static constexpr const char* kThumbnailSuffix = "";

    void Reflect(Reflector& r) override;

    // Shows the entry exactly when it is unlocked; answers that.
    bool Refresh();
    bool IsUnlocked();
    std::string LevelName();
    int BuildIndex();
    void LoadThumbnail();
    void UnloadThumbnail();

    bool alwaysUnlocked = false;
    Ref<kits::widgets::UITexture> thumbnail;
    Ref<Texture> texture;
    std::string levelName;
    Ref<ThumbnailWidget> widget;

protected:
    void OnDestroy() override { UnloadThumbnail(); }
};

class LevelCarouselScreen : public MonoBehaviour, public IMenuPanelHooks {
    ENGINE_COMPONENT(LevelCarouselScreen, MonoBehaviour)
public:
    // The count's separators and the localisation key of the word after it.
    static constexpr const char* kCountSeparator = " / ";
    static constexpr const char* kWordSeparator = " ";
    static constexpr const char* kInsightsWordKey = "UI_INSIGHTS";

    void Reflect(Reflector& r) override;

    // The panel's selection shows the level of this build index.
    void SelectLevel(int buildIndex);
    void OnPanelCentredOn(int argument) override { SelectLevel(argument); }
    void UpdateInsightCount();
    Coroutine CenterOnLatestUnlocked();
    Coroutine LoadThumbnails();
    bool get_started() const { return started; }
    void set_started(bool s) { started = s; }
    int get_SelectedLevel() const { return selectedBuildIndex; }

    Ref<kits::widgets::UITweener> infoTween;
    Ref<kits::widgets::UILabel> insightCountLabel;
    Ref<kits::widgets::UICenterOnChild> centerOnChild;
    Ref<kits::widgets::SpringPanel> spring;
    int selectedBuildIndex = 0;
    Ref<SaveGameManager> saveManager;
    Ref<MenuPanel> panel;
    Ref<kits::widgets::UIGrid> grid;
    std::vector<Ref<LevelCarouselEntry>> entries;
    bool started = false;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace game
