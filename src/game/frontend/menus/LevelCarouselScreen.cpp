/*
 * Drives a row of level entries and the insight count of the selected level. Each entry decides
 * from the save whether it is shown, and the screen then lays out the grid and centres on the last
 * entry left. Selecting a level stores its build index and plays the info tween backwards; when
 * that ends, the tween's callback writes the new count and plays it forwards. Awake collects the
 * entries and hooks the tween before Start launches the centring and the thumbnail loading.
 */
#include "game/frontend/menus/LevelCarouselScreen.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/frontend/menus/LevelListScreen.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIScrollView.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"

namespace game {

// ---- LevelCarouselEntry --------------------------------------------------------------------

void LevelCarouselEntry::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("alwaysUnlocked", alwaysUnlocked);
    r.Field("thumbnail", thumbnail);
    r.Field("levelName", levelName);
}

// The widget is looked up once and kept. An entry without one answers -1.
int LevelCarouselEntry::BuildIndex() {
    if (!widget) widget = GetComponent<ThumbnailWidget>();
    return widget ? widget->argument : -1;
}

// A name already set wins over the lookup. A name found by build index is stored in the same
// field, so later calls skip the zone manager; a failed lookup stores nothing and is tried again
// at the next call.
std::string LevelCarouselEntry::LevelName() {
    if (!levelName.empty()) return levelName;
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return {};
    if (const std::string* name = zones->GetLevelNameByBuildIndex(BuildIndex())) levelName = *name;
    return levelName;
}

// Without a save manager or a level name the entry counts as locked, unless alwaysUnlocked is set.
bool LevelCarouselEntry::IsUnlocked() {
    if (alwaysUnlocked) return true;
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save) return false;
    const std::string name = LevelName();
    return !name.empty() && save->IsLevelUnlocked(name);
}

bool LevelCarouselEntry::Refresh() {
    const bool unlocked = IsUnlocked();
    gameObject()->SetActive(unlocked);
    return unlocked;
}

void LevelCarouselEntry::LoadThumbnail() {
    // The entry object's name chooses the resource: an object named "Forest" loads
    // "Thumbnails/Forest". Renaming the object therefore changes its picture. A texture already
    // held is not loaded again.
    if (!texture) texture = Resources::Load<Texture>(std::string(kThumbnailPrefix) + gameObject()->name() + kThumbnailSuffix);
    if (thumbnail) thumbnail->set_mainTexture(texture);
}

void LevelCarouselEntry::UnloadThumbnail() {
    // The widget lets go of the texture before the asset is unloaded, so it is never left drawing
    // an unloaded one. Clearing the reference afterwards lets LoadThumbnail load it afresh.
    if (thumbnail) thumbnail->set_mainTexture(Ref<Texture>());
    if (texture) Resources::UnloadAsset(texture);
    texture = {};
}

// ---- LevelCarouselScreen -------------------------------------------------------------------

void LevelCarouselScreen::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("infoTween", infoTween);
    r.Field("insightCountLabel", insightCountLabel);
    r.Field("centerOnChild", centerOnChild);
    r.Field("spring", spring);
    r.Field("selectedBuildIndex", selectedBuildIndex);
    r.Method("UpdateInsightCount", &LevelCarouselScreen::UpdateInsightCount);
}

void LevelCarouselScreen::Awake() {
    panel = GetComponent<MenuPanel>();
    saveManager = GameRoot::Find<SaveGameManager>();
    // The callback runs at the end of both tween directions; UpdateInsightCount tells them apart
    // itself.
    if (infoTween) infoTween->SetOnFinished(kits::widgets::EventDelegate(this, &LevelCarouselScreen::UpdateInsightCount));
    entries = GetComponentsInChildren<LevelCarouselEntry>(true);
}

void LevelCarouselScreen::Start() {
    grid = GetComponentInChildren<kits::widgets::UIGrid>(true);
    StartCoroutine(CenterOnLatestUnlocked());
    started = true;
    StartCoroutine(LoadThumbnails());
}

void LevelCarouselScreen::OnEnable() {
    // Until Start has run, the grid is not known and Start does the first centring itself, so an
    // earlier enable is skipped.
    if (started) StartCoroutine(CenterOnLatestUnlocked());
}

Coroutine LevelCarouselScreen::CenterOnLatestUnlocked() {
    Ref<LevelCarouselEntry> best;
    // Starting from the lowest int lets sibling index 0 win too. The order in the row decides, not
    // the build index: with siblings 0 to 4 and only 0, 1 and 3 unlocked, the entry at 3 is
    // centred.
    int bestIndex = std::numeric_limits<int>::min();
    for (const Ref<LevelCarouselEntry>& entry : GetComponentsInChildren<LevelCarouselEntry>(true)) {
        if (!entry || !entry->Refresh()) continue;
        const int index = entry->transform()->GetSiblingIndex();
        if (index > bestIndex) {
            best = entry;
            bestIndex = index;
        }
    }
    // The layout runs after the loop because Refresh has just shown or hidden entries.
    if (grid) grid->Reposition();
    if (!centerOnChild || !best) co_return;
    co_await WaitForEndOfFrame{};
    // Both references are tested again, as the objects may have been destroyed during the wait.
    if (!centerOnChild || !best) co_return;
    centerOnChild->CenterOn(best->transform());
    if (spring) spring->strength = std::numeric_limits<float>::max();
}

Coroutine LevelCarouselScreen::LoadThumbnails() {
    // The loop keeps its place in entries across frames, so the vector must not be resized or
    // reassigned while this coroutine runs.
    for (const Ref<LevelCarouselEntry>& entry : entries) {
        if (entry) entry->LoadThumbnail();
        co_await NextFrame{};
    }
}

void LevelCarouselScreen::SelectLevel(int buildIndex) {
    selectedBuildIndex = buildIndex;
    // The old count stays on the label while the tween plays back; the new one is written when it
    // finishes. Without a tween the count is written at once.
    if (infoTween) infoTween->PlayReverse();
    else UpdateInsightCount();
}

void LevelCarouselScreen::UpdateInsightCount() {
    // The text's fade-in ending is no new selection.
    if (infoTween && kits::widgets::UITweener::current() == infoTween &&
        infoTween->direction() == kits::widgets::TweenDirection::Forward)
        return;
    // The manager is looked up again when Awake found none.
    const Ref<SaveGameManager> save = saveManager ? saveManager : GameRoot::Find<SaveGameManager>();
    if (!save) return;
    const std::optional<std::vector<std::string>> ids = save->GetLevelItemIds(selectedBuildIndex);
    // A level without an item list leaves the label and the tween as they are.
    if (!ids) return;
    const int found = CountFoundInsights(*ids, save->GetUnlockedInsightIds());
    std::string word;
    if (const LocalisationManager* localisation = GameRoot::Find<LocalisationManager>())
        word = localisation->GetString(kInsightsWordKey);
    // The unsigned char parameter matters: passing a negative char value to toupper is undefined.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // With 3 of 8 insights found and the word "insights", the label reads "3 / 8 INSIGHTS".
    // Without a localisation manager the word is empty and only the numbers and separators remain.
    if (insightCountLabel)
        insightCountLabel->set_text(std::to_string(found) + kCountSeparator + std::to_string(ids->size()) + kWordSeparator + word);
    if (infoTween) infoTween->PlayForward();
}

}  // namespace game
