#include "game/state/ZoneManager.h"

#include <string>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/SceneManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "game/data/console/DevConsole.h"
#include "game/state/ZoneTrigger.h"

namespace game {

ZoneManager::ZoneManager() : zoneTable_(std::make_unique<ZoneRecordTable>(PlatformPaths::GetZoneTablePath())) {
    LoadLevelList();
}

ZoneManager* ZoneManager::Get() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<ZoneManager>() : nullptr;
}

void ZoneManager::SetZone(int zoneId) {
    // Re-entering the zone announced last announces it again.
    if (zoneId == announcedZoneId_) announcedZoneId_ = -1;
    currentZoneId_ = zoneId;
    if (EventManager* bus = EventManager::Get())
        bus->Dispatch(GameEventId(kZoneSetEvent), Ref<GameObject>(), EventManager::get_EmptyArgs());
}

void ZoneManager::LoadFirstLevel() { Application::LoadLevel(1); }

Ref<ZoneTrigger> ZoneManager::get_CurrentZone() const { return currentZone_.As<ZoneTrigger>(); }

void ZoneManager::EnterZoneTrigger(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    SetZone(zone->get_ZoneId());
    OnZoneEnter(zone);
}

bool ZoneManager::OnZoneEnter(const Ref<ZoneTrigger>& zone) {
    if (!zone) return false;
    SetZone(zone->get_ZoneId());
    currentZone_ = Ref<Object>(zone.get());
    return true;
}

void ZoneManager::ClearCurrentZone(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    currentZoneId_ = -1;
    currentZone_ = Ref<Object>();
}

void ZoneManager::OnUpdate() {
    if (currentZoneId_ == announcedZoneId_) return;
    announcedZoneId_ = currentZoneId_;
    if (currentZoneId_ == -1) return;
    if (EventManager* bus = EventManager::Get())
        bus->Dispatch(GameEventId(kZoneChangedEvent), Ref<GameObject>(), EventManager::get_EmptyArgs());
}

void ZoneManager::LoadLevelList() {
    JsonDataFile().Load(PlatformPaths::GetLevelListPath(), JsonLoadBeginHandler([this] { ClearLevels(); }),
                        JsonElementHandler([this](const JSONObject& entry) { AddLevelFromJson(entry); }));
}

void ZoneManager::AddLevelFromJson(const JSONObject& entry) {
    LevelListEntry read = ReadLevelListEntry(entry);
    if (read.isTransitionLevel) transitionLevelIndex_ = read.record.buildIndex;
    else levels_.push_back(std::move(read.record));
}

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
void ConsolePrint(const std::string& text) {
    if (DevConsole* console = DevConsole::get_Instance()) console->Print(text);
}
}  // namespace

void ZoneManager::LoadLevel(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Application::levelCount())
        throw ArgumentOutOfRangeException("ZoneManager: no level of build index " + std::to_string(buildIndex));
    Application::LoadLevel(buildIndex);
}

void ZoneManager::LoadNextLevel() {
    const int current = Application::loadedLevel();
    if (current < 0) return;
    const int count = Application::levelCount();
    if (current >= count) {
        ConsolePrint("Level " + std::to_string(current) + " is not in the level list");
        return;
    }
    const int next = current + 1 < count ? current + 1 : 0;
    ConsolePrint("Next level: " + std::to_string(current) + " -> " + std::to_string(next));
    Application::LoadLevel(next);
}

void ZoneManager::LogLevels() const {
    const auto& scenes = BuildSettings::Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) ConsolePrint("level " + std::to_string(i) + ": " + scenes[i].name);
}

}  // namespace game
