/*
 * Carries the interface through a level change: loading screen up, a held ready level, then play.
 * A load start shows the screen and starts the timers, the ready point stops them and sets
 * levelTransition with time scale 0, and the zone entry clears the hold and hides the screen.
 * IsBusy reads a timer and that flag, so the two have to overlap for the state to stay busy from
 * start to entry. An exit asked for on the way is kept in exitRequested and carried out at zone
 * entry. Widgets, page stack and coroutines belong to the manager behind owner_.
 */
#include "game/frontend/ingame/InGameUILevelTransitions.h"

#include <string>

#include "engine/io/Application.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/core/DebugLog.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/InGameUIMessageTools.h"
#include "game/frontend/ingame/InGameUIPauseMenus.h"
#include "game/state/Insight.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/audio/AudioDynamicsProcessor.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTables.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"

namespace game {

using namespace ingameui;

namespace {

GameManager* Game() { return Singleton<GameManager>::get_ExistingInstance(); }

// The key goes to the LocalizedLabel and the text is set at once as well, so the component's key
// and the text shown agree.
void ShowKeyText(const Ref<kits::widgets::UILabel>& label, const std::string& key) {
    if (!label) return;
    if (const Ref<LocalizedLabel> keyed = label->GetComponent<LocalizedLabel>()) keyed->set_Key(key);
    label->set_text(LocalisedText(key));
}

}  // namespace

// Clears both things IsBusy reads and forgets a remembered exit. The time scale and the loading
// screen are left to the caller, as in OnLevelLoadFailed.
void InGameUILevelTransitions::Abandon() {
    levelTransition = false;
    exitRequested = false;
    transitionTimer.Stop();
    loadingTimer.Stop();
}

bool InGameUILevelTransitions::TryExitNow() {
    const ZoneManager* zones = ZoneManager::Get();
    // A loading index of 0 or below does not hold the exit back: index 3 gives false and a
    // remembered exit, index 0 without a hold gives true.
    if ((zones == nullptr || zones->get_LoadingLevelIndex() <= 0) && !levelTransition) return true;
    exitRequested = true;
    return false;
}

void InGameUILevelTransitions::FadeAmbience(float target) {
    // The fades run as the manager's coroutines, so a StopAllCoroutines on it ends them midway.
    for (const char* category : InGameUIManager::kAmbientCategories)
        owner_.StartCoroutine(AudioCategoryFade::Run(AudioCategoryFade::Create(category, target, InGameUIManager::kAmbientFadeSeconds)));
}

void InGameUILevelTransitions::OnLevelLoadStarted(GameEventArgs* args) {
    const auto* zone = dynamic_cast<const ZoneEventArgs*>(args);
    // Arguments of another type give -1, for which ShowLoadingScreen clears the pages and then
    // shows nothing.
    int levelId = zone != nullptr ? zone->get_ZoneId() : -1;
    // The zone manager's load event carries the build index it loads: the loading screen shows
    // the level record of that build index (the demo, build index 0, is level 1).
    if (ZoneManager* zones = ZoneManager::Get(); zones != nullptr && levelId >= 0)
        if (const LevelRecord* record = zones->FindLevelByBuildIndex(levelId)) levelId = record->id;
    ShowLoadingScreen(true, levelId);
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->Stop();
    // Older fades end before the new ones start; the other way round this call would stop the
    // fades just begun.
    owner_.StopAllCoroutines();
    FadeAmbience(1.0f);
}

void InGameUILevelTransitions::ShowLoadingScreen(bool show, int levelId) {
    // Cleared for hiding too: this is what takes the loading page down once the level is entered.
    if (owner_.panelStack) owner_.panelStack->Clear();
    if (!show) {
        if (owner_.loadingScreen) PlayTween(owner_.loadingScreen->gameObject(), false);
        InputWrapper::SetMenuInputMode(false);
        loadingScreenShown = false;
        return;
    }
    if (levelId < 0) return;
    loadingTimer.Start();
    // IsBusy is true from here until OnLevelReady takes over with levelTransition.
    transitionTimer.Start();
    if (owner_.subtitleLabel) {
        if (const Ref<LocalizedLabel> keyed = owner_.subtitleLabel->GetComponent<LocalizedLabel>()) keyed->set_Key("");
        owner_.subtitleLabel->set_text("");
    }
    if (owner_.loadingScreen) {
        // PlayTween does not switch an object on, so the screen is activated first.
        owner_.loadingScreen->gameObject()->SetActive(true);
        PlayTween(owner_.loadingScreen->gameObject(), true);
    }
    FillLoadingScreen(levelId);
    // The page waits for the player to go on into the ready level.
    if (owner_.loadingPanelPrefab) owner_.PushPage(owner_.loadingPanelPrefab, PanelAnimation::Both);
    InputWrapper::SetMenuInputMode(true);
    loadingScreenShown = true;
}

void InGameUILevelTransitions::FillLoadingScreen(int levelId) {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save) return;
    save->UnlockInsight(InGameUIManager::kLoadingInsightId, false, true);
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || levelId <= 0) return;
    const LevelRecord* record = nullptr;
    for (const LevelRecord& level : zones->get_Levels())
        if (level.id == levelId) {
            record = &level;
            break;
        }
    if (record == nullptr) {
        DebugLog::Log("InGameUIManager: no level record " + std::to_string(levelId));
        return;
    }
    auto setAlpha = [](const Ref<kits::widgets::UIWidget>& widget, float alpha) {
        if (widget) widget->set_alpha(alpha);
    };
    // A level without an insight gets the plain layout, as does every level while the switch is
    // on. Both alphas are written in either case, so that a layout left from an earlier load does
    // not show through.
    if (record->insightId.empty() || FeatureQuery::IsSwitchOn()) {
        setAlpha(owner_.loadingInsightLayout, 0.0f);
        setAlpha(owner_.loadingPlainLayout, 1.0f);
        ShowKeyText(owner_.loadingPlainTitle, record->titleText);
        ShowKeyText(owner_.loadingPlainSubtitle, record->bodyText);
        return;
    }
    setAlpha(owner_.loadingInsightLayout, 1.0f);
    setAlpha(owner_.loadingPlainLayout, 0.0f);
    ShowKeyText(owner_.loadingInsightTitle, record->titleText);
    ShowKeyText(owner_.loadingInsightSubtitle, record->bodyText);
    for (const InsightRecord& insight : Insight::GetCatalogue()) {
        if (insight.Id != record->insightId) continue;
        if (owner_.loadingThumbnail) {
            owner_.loadingThumbnail->set_mainTexture(Resources::Load<Texture>(InGameUIManager::kThumbnailPrefix + insight.Name + InGameUIManager::kThumbnailSuffix));
            owner_.loadingThumbnail->gameObject()->SetActive(true);
        }
        break;
    }
}

void InGameUILevelTransitions::OnLevelReady(GameEventArgs* args) {
    GameManager* game = Game();
    if (game != nullptr) game->SetPaused(false, true);
    InputWrapper::SetMenuInputMode(true);
    // Set before the timer stops, so that IsBusy does not drop to false between loading and the
    // hold.
    levelTransition = true;
    owner_.CloseMenus();
    owner_.menus_.menuOpen = false;
    InGameUIPauseMenus::ClearOpenMenuPanels();
    Time::set_timeScale(0.0f);
    transitionTimer.Stop();
    loadingTimer.Stop();
    if (FeatureQuery::IsSwitchOn()) {
        owner_.menus_.transitionMenuAllowed = false;
    } else {
        owner_.menus_.transitionMenuAllowed = true;
        EventManager::Raise(GameEventId::InterfaceInputBlocked, owner_.gameObject());
    }
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    ZoneManager* zones = ZoneManager::Get();
    if (!save || zones == nullptr) return;
    const auto* zone = dynamic_cast<const ZoneEventArgs*>(args);
    const int levelId = zone != nullptr ? zone->get_ZoneId() : -1;
    // A zone id of 0 or below, or none at all, falls back to the current zone: -1 with current
    // zone 4 looks for level 4.
    const int wanted = levelId > 0 ? levelId : zones->get_CurrentZoneId();
    std::string insight;
    for (const LevelRecord& level : zones->get_Levels())
        if (level.id == wanted) {
            insight = level.insightId;
            break;
        }
    save->UnlockInsight(insight, true, false);
}

void InGameUILevelTransitions::OnLevelWasLoaded() {
    // The level let in after its ready point starts with its characters entering their first
    // zone, which only the physics steps notice: time runs again from here (the transition stays
    // busy until the zone is entered), else the zone change that ends the hold would never come.
    if (levelTransition) Time::set_timeScale(1.0f);
}

void InGameUILevelTransitions::OnZoneEntered() {
    levelTransition = false;
    Time::set_timeScale(1.0f);
    owner_.DestroyPopupMenu();
    // The id is not looked at when hiding, so -1 will do.
    ShowLoadingScreen(false, -1);
    owner_.StopAllCoroutines();
    FadeAmbience(0.0f);
    if (exitRequested) {
        // Cleared before the load, so that the request is used once.
        exitRequested = false;
        Application::LoadLevel(1);
    }
}

}  // namespace game
