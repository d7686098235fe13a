/*
 * Tracks the current zone, announces its changes and takes the game from one level to another.
 * Zone changes are stored at once, while the update compares them with the zone announced last and
 * raises the change event. A level change passes from LoadLevelAsync to a coroutine that holds the
 * loaded scene until ActivatePendingLevel releases it; the update then watches the load to its
 * end. Failures on the way meet in EndFailedLoad, which resets the loading state so that another
 * change can start.
 */
#include "game/state/ZoneManager.h"

#include <string>
#include <utility>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/ConsolePort.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "game/core/DebugGraph.h"
#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/core/GameManager.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneTrigger.h"

namespace game {

// The state machine gets this object while it is still being built, which works because its
// constructor just stores the reference. The level list is read last, since its handlers write to
// the members.
ZoneManager::ZoneManager()
    : zoneTable_(std::make_unique<ZoneRecordTable>(PlatformPaths::GetZoneTablePath())),
      zoneLoadStateMachine_(std::make_unique<ZoneLoadStateMachine>(*this)) {
    LoadLevelList();
}

ZoneManager* ZoneManager::Get() {
    return GameRoot::Find<ZoneManager>();
}

// ZoneSet is raised at once, ZoneChanged by the next update. With zone 4 announced, SetZone(4)
// puts the announced id back to -1, so the update sees 4 against -1 and raises the event again.
void ZoneManager::SetZone(int zoneId) {
    // Re-entering the zone announced last announces it again.
    if (zoneId == announcedZoneId_) announcedZoneId_ = -1;
    currentZoneId_ = zoneId;
    EventManager::Raise(GameEventId::ZoneSet);
}

void ZoneManager::LoadFirstLevel() {
    ZoneManager* zones = Get();
    if (!zones) {
        // Without a manager there is nothing to run the coroutine, so the level is loaded
        // directly.
        Application::LoadLevel(1);
        return;
    }
    try {
        // Loads with activation at once, so no later request is needed. LoadLevelAsync throws when
        // it refuses a change; here that ends as a log line and the caller goes on.
        zones->LoadLevelAsync(1, true, false);
    } catch (const std::exception& e) {
        Debug::Log(std::string("ZoneManager: first level not loaded: ") + e.what());
    }
}

Ref<ZoneTrigger> ZoneManager::get_CurrentZone() const { return currentZone_.As<ZoneTrigger>(); }

bool ZoneManager::IsCurrentZoneRestricted() const {
    const Ref<ZoneTrigger> zone = get_CurrentZone();
    return zone && zone->get_IsRestricted();
}

Ref<ZoneTrigger> ZoneManager::CurrentZoneOfRoot() {
    const ZoneManager* zones = Get();
    return zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
}

void ZoneManager::EnterZoneTrigger(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    SetZone(zone->get_ZoneId());
    OnZoneEnter(zone);
}

bool ZoneManager::OnZoneEnter(const Ref<ZoneTrigger>& zone) {
    if (!zone) return false;
    SetZone(zone->get_ZoneId());
    // Id and reference are both set before the event, so its listeners already find the new zone
    // through the manager. The zone's settings follow after the listeners.
    currentZone_ = Ref<Object>(zone.get());
    if (ZoneEvent.IsSet()) {
        // The arguments live on the stack: a listener may read them during the call but must not
        // keep the pointer.
        ZoneEventArgs args(true, currentZoneId_, false);
        ZoneEvent(&args);
    }
    ApplyZoneSettings();
    return true;
}

void ZoneManager::OnZoneExit() {
    SetZone(-1);
    if (ZoneEvent.IsSet()) {
        ZoneEventArgs args(false, currentZoneId_, false);
        ZoneEvent(&args);
    }
}

void ZoneManager::ApplyZoneSettings() {
    // The cast gives null both for an id without a record and for a record of another type; the
    // level text then stays as it was.
    const auto record = std::dynamic_pointer_cast<ZoneRecord>(zoneTable_->FindById(currentZoneId_));
    if (!record || !GameManager::get_HasInstance()) return;
    GameManager::get_Instance()->set_LevelText(record->get_SettingText());
}

void ZoneManager::OnInitialise() {
    ManagerBase::OnInitialise();
    debugDisplaySwitch_ = std::make_unique<ConsoleVariable>(kLoadDisplaySwitchName, 0, 1);
    // Through Get, so that the answers follow whichever root is alive.
    GameManager::links().isOnDefaultLevel = [] {
        const ZoneManager* zones = Get();
        return zones != nullptr && zones->IsOnDefaultLevel();
    };
    GameManager::links().optionsChanged = [] {
        if (ZoneManager* zones = Get()) zones->OnOptionsChanged();
    };
}

// Takes back the two links set in OnInitialise before the base class shuts down.
void ZoneManager::OnShutdown() {
    GameManager::links().isOnDefaultLevel = nullptr;
    GameManager::links().optionsChanged = nullptr;
    ManagerBase::OnShutdown();
}

void ZoneManager::OnDrawGui() {
    // The switch exists from OnInitialise on; before that nothing is drawn.
    if (!debugDisplaySwitch_ || debugDisplaySwitch_->get_IntValue() <= 0) return;
    const float width = static_cast<float>(Screen::width());
    // On a screen 1000 wide the box starts at 750 and is 240 wide, which leaves 10 free at the
    // right edge.
    const Rect box(0.75f * width, 25.0f, 0.24f * width, 120.0f);
    GUI::Box(box, GUIContent(""));
    const ZoneLoadStateId state = zoneLoadStateMachine_->get_Current();
    const char* name = state == ZoneLoadStateId::Activating ? "Activating" : "Idle";
    GUI::Label(Rect(box.x + 5.0f, box.y + 5.0f, box.width - 10.0f, 22.0f), GUIContent(std::string("Zone load: ") + name));
    if (state == ZoneLoadStateId::Activating && pendingZoneLoad_)
        GUI::Label(Rect(box.x + 5.0f, box.y + 27.0f, box.width - 10.0f, 22.0f),
                   GUIContent("Progress: " + std::to_string(static_cast<int>(pendingZoneLoad_->progress() * 100.0f)) + "%"));
}

// Raises neither ZoneSet nor ZoneEvent. The next update merely brings the announced id to -1, so
// entering the same zone later is announced again.
void ZoneManager::ClearCurrentZone(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    currentZoneId_ = -1;
    currentZone_ = Ref<Object>();
}

void ZoneManager::OnUpdate() {
    DebugDraw::BeginProfileBlock("ZoneManager.OnUpdate");
    zoneLoadStateMachine_->Update();
    // A zone whose volume went with its level (left to the title) is current no more, whatever
    // order the level's volumes were switched off in.
    if (currentZoneId_ != -1 && currentZone_.IsSet() && !currentZone_) {
        // Another enabled volume with the same id keeps the zone current: of two volumes of zone
        // 4, losing one does not end the zone.
        bool held = false;
        for (const Ref<ZoneTrigger>& volume : Object::FindObjectsOfType<ZoneTrigger>())
            held = held || (volume && volume->get_ZoneId() == currentZoneId_ && volume->isActiveAndEnabled());
        if (!held) {
            currentZoneId_ = -1;
            currentZone_ = Ref<Object>();
        }
    }
    if (activatedLevelLoad_ && activatedLevelLoad_->isDone()) {
        // The member is emptied first, so a finished load is handled once. The local pointer keeps
        // the operation alive while its error is passed on, as EndFailedLoad resets the members.
        const AsyncOperationPtr done = std::exchange(activatedLevelLoad_, nullptr);
        if (!done->error().empty()) EndFailedLoad(activatedLevelIndex_, done->error());
    }
    // Runs after the check for lost volumes, so a zone dropped there is not announced. Going to -1
    // is remembered without an event, which lets a return to the same zone count as a change.
    if (currentZoneId_ != announcedZoneId_) {
        announcedZoneId_ = currentZoneId_;
        if (currentZoneId_ != -1) EventManager::Raise(GameEventId::ZoneChanged);
    }
    DebugDraw::EndProfileBlock();
}

void ZoneManager::LoadLevelList() {
    JsonDataFile().Load(PlatformPaths::GetLevelListPath(), JsonLoadBeginHandler([this] { ClearLevels(); }),
                        JsonElementHandler([this](const JSONObject& entry) { AddLevelFromJson(entry); }));
}

void ZoneManager::AddLevelFromJson(const JSONObject& entry) {
    LevelListEntry read = ReadLevelListEntry(entry);
    // The transition level stays out of the list, so neither the searches nor LoadNextLevel can
    // reach it. If several entries are marked as such, the last one counts.
    if (read.isTransitionLevel) transitionLevelIndex_ = read.record.buildIndex;
    else levels_.push_back(std::move(read.record));
}

// The first match wins. The pointer leads into the level vector and must not be kept across a
// reload of the list.
LevelRecord* ZoneManager::FindLevelByBuildIndex(int buildIndex) {
    for (LevelRecord& level : levels_)
        if (level.buildIndex == buildIndex) return &level;
    return nullptr;
}

LevelRecord* ZoneManager::FindLevelByZoneId(int id) {
    for (LevelRecord& level : levels_)
        if (level.id == id) return &level;
    return nullptr;
}

// Null when no listed level has this build index; otherwise the name belongs to the record and
// lives as long as it does.
const std::string* ZoneManager::GetLevelNameByBuildIndex(int buildIndex) {
    LevelRecord* level = FindLevelByBuildIndex(buildIndex);
    return level ? &level->get_Name() : nullptr;
}

int ZoneManager::GetZoneIdByListIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        Debug::Log("ZoneManager: no level at list position " + std::to_string(index));
        return -1;
    }
    return levels_[size_t(index)].id;
}

int ZoneManager::GetBuildIndexByZoneId(int id) const {
    for (const LevelRecord& level : levels_)
        if (level.id == id) return level.buildIndex;
    return -1;
}

namespace {
// Without a console the text is dropped.
void ConsolePrint(const std::string& text) {
    if (ConsolePort* console = GameRoot::Find<ConsolePort>()) console->Print(text);
}
}  // namespace

// Returned by reference, so assigning to it replaces the loader for both the transition level and
// the level itself.
ZoneManager::LevelLoader& ZoneManager::levelLoader() {
    static LevelLoader loader = [](int buildIndex) { return Application::LoadLevelAsync(buildIndex); };
    return loader;
}

ZoneManager::LoadFailureHandler& ZoneManager::loadFailureHandler() {
    static LoadFailureHandler handler;
    return handler;
}

int ZoneManager::get_LoadedLevel() { return Application::loadedLevel(); }

CoroutineHandle ZoneManager::LoadLevelAsync(int buildIndex, bool activateAtOnce, bool useTransition) {
    if (pendingLevelLoad_) throw InvalidOperationException("ZoneManager: a loaded level waits for its activation");
    // A change still before its held load would otherwise run beside this one.
    if (get_IsLoading())
        throw InvalidOperationException("ZoneManager: level " + std::to_string(loadingLevelIndex_) + " is loading");
    // Build indices run from 0 to one below the level count.
    if (buildIndex < 0 || buildIndex >= Application::levelCount())
        throw ArgumentOutOfRangeException("buildIndex: no level of build index " + std::to_string(buildIndex));
    const Ref<GameRoot> root = GameRoot::Find<GameRoot>();
    if (!root.IsSet()) throw InvalidOperationException("ZoneManager: no game root to load the level on");
    // Set after all checks, so a refused call changes nothing, and before the coroutine starts:
    // one that ended at once resets this to -1, which a later assignment would overwrite.
    loadingLevelIndex_ = buildIndex;
    // On the root's persistent object, so it outlives the scene it replaces.
    return root->StartCoroutine(LoadLevelRoutine(buildIndex, activateAtOnce, useTransition));
}

void ZoneManager::StopCurrentZoneSystems() {
    const Ref<ZoneTrigger> zone = get_CurrentZone();
    if (!zone) return;
    for (const Ref<CauseAndEffectSystem>& system : zone->gameObject()->GetComponentsInChildren<CauseAndEffectSystem>())
        if (system) system->SetStopped(true);
}

namespace {
// A listener's fault is logged and the change goes on: thrown into the coroutine it would end
// the change and leave the manager loading for good, refusing every later change.
void DispatchLoadEvent(GameEventId id, ZoneEventArgs& args) {
    try {
        EventManager::Raise(id, Ref<GameObject>(), &args);
    } catch (const std::exception& e) {
        Debug::LogError("ZoneManager: a listener of event " + std::to_string(static_cast<int>(id)) + " failed: " + e.what());
    }
}
}  // namespace

Coroutine ZoneManager::LoadLevelRoutine(int buildIndex, bool activateAtOnce, bool useTransition) {
    levelReady_ = false;
    StopCurrentZoneSystems();
    Resources::UnloadUnusedAssets();
    if (useTransition && transitionLevelIndex_ != -1) {
        // The transition level is waited for until it is done, so it is in place before the start
        // event and the real load. A loader that returns null just skips the wait.
        const AsyncOperationPtr transition = levelLoader()(transitionLevelIndex_);
        while (transition && !transition->isDone()) co_await NextFrame{};
    }
    // These arguments serve the start event and all progress events. They live in the coroutine's
    // frame, so they last across the waits.
    ZoneEventArgs started(false, buildIndex, activateAtOnce);
    DispatchLoadEvent(GameEventId::LevelLoadStarted, started);
    const AsyncOperationPtr load = levelLoader()(buildIndex);
    if (!load) {
        Debug::Log("ZoneManager: level " + std::to_string(buildIndex) + " did not start loading");
        // Without this reset the manager would still count as loading a level that never started.
        loadingLevelIndex_ = -1;
        co_return;
    }
    pendingLevelLoad_ = load;
    // Activation is held back before the first wait, so that the scene can't replace the current
    // one before it is asked to.
    load->set_allowSceneActivation(false);
    while (load->progress() < kLoadReadyProgress) {
        co_await NextFrame{};
        // Sent after each waited frame, so a load that is ready at once sends no progress event.
        DispatchLoadEvent(GameEventId::LevelLoadProgress, started);
    }
    // A scene that can't be read ends the change here, rather than at a ready point that would
    // hold the player on the loading screen for good.
    if (!load->error().empty()) {
        EndFailedLoad(buildIndex, load->error());
        co_return;
    }
    // Must come before the ready event, because ActivatePendingLevel throws while this is false
    // and a listener may call it. If nobody activates the level here, the coroutine ends with the
    // load still held, and LoadLevelAsync refuses further changes until ActivatePendingLevel is
    // called.
    levelReady_ = true;
    ZoneEventArgs ready(true, buildIndex, activateAtOnce);
    DispatchLoadEvent(GameEventId::LevelLoadReady, ready);
    // A listener of event 53 may have activated it already.
    if (pendingLevelLoad_ == load && (FeatureQuery::IsSwitchOn() || activateAtOnce)) ActivatePendingLevel();
}

void ZoneManager::ActivatePendingLevel() {
    if (!pendingLevelLoad_)
        throw InvalidOperationException("ZoneManager: no held level to activate (loading " +
                                        std::to_string(loadingLevelIndex_) + ")");
    if (!levelReady_) throw InvalidOperationException("ZoneManager: the held level is not ready yet");
    // Building the scene may still fail: the update watches the load until it is done.
    activatedLevelLoad_ = pendingLevelLoad_;
    // The index is copied before it is reset, as a late failure is reported with it: for level 3
    // the activated index becomes 3 and the loading index -1.
    activatedLevelIndex_ = loadingLevelIndex_;
    loadingLevelIndex_ = -1;
    pendingLevelLoad_->set_allowSceneActivation(true);
    pendingLevelLoad_.reset();
}

void ZoneManager::EndFailedLoad(int buildIndex, const std::string& error) {
    Debug::LogWarning("ZoneManager: level " + std::to_string(buildIndex) + " could not be loaded: " + error);
    // All loading state is cleared before the title is loaded and the handler called, so the
    // handler may ask for a new level itself.
    pendingLevelLoad_.reset();
    activatedLevelLoad_.reset();
    activatedLevelIndex_ = -1;
    loadingLevelIndex_ = -1;
    levelReady_ = false;
    // The player goes back to the title, unless the title itself is what failed.
    constexpr int kTitleBuildIndex = 1;
    // A failure of level 3 leads to level 1; a failure of level 1 loads nothing, which would
    // otherwise fail over and over.
    if (buildIndex != kTitleBuildIndex && kTitleBuildIndex < Application::levelCount()) Application::LoadLevel(kTitleBuildIndex);
    // Works on a copy, so the handler may replace the stored one while it runs. An empty handler
    // is skipped.
    if (const LoadFailureHandler handler = loadFailureHandler()) {
        try {
            handler(buildIndex, error);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("ZoneManager: the load failure's listener failed: ") + e.what());
        }
    }
}

// Steps by list position, not by id or build index. With zone ids 4 and 7 in the list, zone 4
// leads to the level of zone 7, and zone 7, being last, leads to build index 0. Exceptions from
// LoadLevelAsync reach the caller.
void ZoneManager::LoadNextLevel() {
    if (currentZoneId_ == -1) return;
    const std::string zoneText = "Next level: zone " + std::to_string(currentZoneId_) + " at list position ";
    int position = -1;
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].id == currentZoneId_) {
            position = static_cast<int>(i);
            break;
        }
    if (position < 0) {
        ConsolePrint(zoneText + "-1, not in the level list");
        return;
    }
    ConsolePrint(zoneText + std::to_string(position) + " (build index " +
                 std::to_string(levels_[size_t(position)].buildIndex) + ")");
    const int next = position + 1;
    if (next >= static_cast<int>(levels_.size())) {
        LoadLevelAsync(0, false, true);
        return;
    }
    const int buildIndex = levels_[size_t(next)].buildIndex;
    ConsolePrint("Loading list position " + std::to_string(next) + ": build index " + std::to_string(buildIndex));
    LoadLevelAsync(buildIndex, false, true);
}

// Takes a position in the level list and turns it into a build index. The level is loaded through
// the transition level and not activated at once, as in LoadNextLevel.
void ZoneManager::LoadLevelByListIndex(int index) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        Debug::Log("ZoneManager: no level at list position " + std::to_string(index) + " to load");
        return;
    }
    const int buildIndex = levels_[size_t(index)].buildIndex;
    ConsolePrint("Loading build index " + std::to_string(buildIndex));
    LoadLevelAsync(buildIndex, false, true);
}

// Prints in list order, the order LoadNextLevel follows; the transition level is not among them.
void ZoneManager::LogLevels() {
    for (LevelRecord& level : levels_)
        ConsolePrint("level " + std::to_string(level.id) + ": build index " + std::to_string(level.buildIndex) + ", " +
                     level.sceneName);
}

}  // namespace game
