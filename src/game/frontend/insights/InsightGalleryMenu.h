#pragma once
// The gallery of insights: a menu panel listing every insight of the catalogue as an entry in
// a centred list. It opens centred on the insight unlocked last and loads the entries outward
// from it, one a frame, while they are not interactive; the title shows how many of how many
// are unlocked. A download started on one entry disables them all until it has ended; a ready
// entry is centred and played full screen; a failed download opens the error dialog when the
// gallery is the current panel.
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/frontend/insights/InsightEntryButton.h"
#include "game/ui/panels/MenuPanel.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UIScrollView.h"

namespace game {

class InsightGalleryMenu : public MenuPanel {
    ENGINE_COMPONENT(InsightGalleryMenu, MenuPanel)
public:
    static constexpr const char* kDefaultThumbnailPath = "Insights/Thumbnails/default_thumb";
    static constexpr const char* kLockedThumbnailPath = "Insights/Thumbnails/locked_thumb";
    // The title: the unlocked count, the separator, the total, a space and the localised word.
    static constexpr const char* kTitleSeparator = " / ";
    static constexpr const char* kTitleKey = "insight_gallery_title";

    void Reflect(Reflector& r) override;

    void SetButtonsDisabled(bool value);
    void PlayEntry(const Ref<InsightEntryButton>& entry);
    // The entries in catalogue order, and the order they were loaded in (for the gallery's
    // own checks and tests).
    const std::vector<Ref<InsightEntryButton>>& get_Buttons() const { return buttons; }
    const std::vector<int>& get_LoadOrder() const { return loadOrder_; }
    bool get_IsLoading() const { return loading_; }
    // The loading order from the selected entry outward.
    static std::vector<int> OutwardOrder(int selected, int count);

    // ---- fields, in declared order ----
    Ref<Behaviour> listBehaviour;
    Ref<kits::widgets::SpringPanel> spring;
    Ref<kits::widgets::UIGrid> grid;
    Ref<kits::widgets::UICenterOnChild> centerOnChild;
    Ref<GameObject> errorDialogPrefab;
    // (The title with the counts is the panel's titleLabel.)
    Ref<InsightEntryButton> buttonPrefab;
    std::vector<Ref<InsightEntryButton>> buttons;
    bool isBuilt = false;
    Ref<Texture> defaultThumbnail;
    Ref<Texture> lockedThumbnail;

protected:
    void BuildEntries() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build();
    Coroutine LoadEntries();
    void OnDownloadFailed(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnDownloadStarted(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnDownloadEnded(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnPlayRequested(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void Subscribe();
    void SetListActive(bool on);
    void OnCentredForPlay();

    EventSubscription events_;
    std::vector<int> loadOrder_;
    bool loading_ = false;
    Delegate<void()>::Handler centredHandler_;
    Ref<InsightEntryButton> centredEntry_;
};

}  // namespace game
