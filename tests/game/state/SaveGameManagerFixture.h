#pragma once
// A game for the save game manager: the phone player (so that the achievements service is the
// test's), a game root whose root prefab carries the save game manager and the in-game UI, a
// running game manager, a level list (zone 10 at build index 1 counting for progress, zone 20 at
// build index 2, zone 30 at build index 3 counting too) and a zone table whose default zone is 9,
// an insight catalogue of ids 1 to 4, and a wall clock the test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/RootServices.h"

namespace savetest {

using namespace game;

// What the achievements service was told, one line a call.
class RecordingAchievements : public AchievementsBase {
public:
    explicit RecordingAchievements(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void ReportCount(int kind, int value) override { Add("count " + std::to_string(kind) + " " + std::to_string(value)); }
    void ReportProgress(int kind, float value) override {
        Add("percent " + std::to_string(kind) + " " + std::to_string(int(value + 0.5f)));
    }
    void Synchronise() override { Add("flush"); }
    void Unlock(int id) override { Add("unlock " + std::to_string(id)); }

private:
    void Add(std::string line) { log_->push_back(std::move(line)); }
    std::shared_ptr<std::vector<std::string>> log_;
};

inline std::chrono::system_clock::time_point At(int64_t unixSeconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

class SaveManagerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
        AchievementsFactory::iPhoneService() = [log = reports] { return std::make_unique<RecordingAchievements>(log); };
        // A build of four empty scenes, so that level loads have somewhere to go.
        engine::Application::SetAssetsDirectory(temp.str());
        engine::File::WriteAllText(temp.str() + "/build.json",
                                   R"({"scenes": ["scenes/S0.scene.json", "scenes/S1.scene.json", "scenes/S2.scene.json", "scenes/S3.scene.json"]})");
        std::filesystem::create_directories(temp.str() + "/scenes");
        for (int i = 0; i < 4; ++i)
            engine::File::WriteAllText(temp.str() + "/scenes/S" + std::to_string(i) + ".scene.json", R"({"objects": []})");
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        savedLoader_ = ZoneManager::levelLoader();
        engine::File::WriteAllText(PlatformPaths::GetLevelListPath(), R"({
            "level": {"sceneName": "Meadow", "buildIndex": "1", "id": "10", "countsForProgress": true, "itemList": "5,6,7"},
            "level": {"sceneName": "Caves", "buildIndex": "2", "id": "20"},
            "level": {"sceneName": "Summit", "buildIndex": "3", "id": "30", "countsForProgress": true}})");
        engine::File::WriteAllText(PlatformPaths::GetZoneTablePath(),
                                   R"({"zone": {"id": "9", "name": "Menu", "settingText": "front end", "default": true}})");
        engine::File::WriteAllText(PlatformPaths::GetInsightCataloguePath(), R"({
            "insight": {"id": "1", "titleKey": "insight_1", "name": "first"},
            "insight": {"id": "2", "titleKey": "insight_2", "name": "second"},
            "insight": {"id": "3", "titleKey": "insight_3", "name": "third"},
            "insight": {"id": "4", "titleKey": "insight_4", "name": "fourth"}})");
        SaveGameManager::wallClock() = [this] { return now; };
        savedInstantiator_ = GameRoot::prefabInstantiator();
        GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
            const Ref<GameObject> go = GameObject::Create("Services(Clone)");
            go->AddComponent<SaveGameManager>();
            go->AddComponent<InGameUIManager>();
            return go;
        };
        StartGame();
    }
    void TearDown() override {
        PlatformTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
        AchievementsFactory::iPhoneService() = nullptr;
        SaveGameManager::wallClock() = [] { return std::chrono::system_clock::now(); };
        ZoneManager::levelLoader() = savedLoader_;
        engine::Debug::set_isDebugBuild(true);
    }

    // A root with its services and a game manager; one frame runs the start-up load.
    void StartGame() {
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("ServicesPrefab"));
        rootObject->SetActive(true);
        MakeRoot();
        saves = testsupport::RootComponent<SaveGameManager>();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        Object::DontDestroyOnLoad(manager->gameObject());
        manager->set_StateDirect(PlayState::Playing);
        zones = ZoneManager::Get();
        Step(1);
        store = SaveGameManager::GetSaveStorage();
        reports->clear();
    }
    // Ends the run as the program does (the player's quit), and starts a new one on the same
    // folders.
    void RestartGame() {
        player.reset();
        engine::AsyncFileWrite::WaitForAll();
        player = std::make_unique<engine::Player>();
        StartGame();
    }
    // The zone becomes current; the next frame announces it (event 49).
    void EnterZone(int id) {
        zones->SetZone(id);
        Step(1);
    }
    std::string Stored(const std::string& key) const { return store->GetString(key); }

    std::shared_ptr<std::vector<std::string>> reports = std::make_shared<std::vector<std::string>>();
    std::chrono::system_clock::time_point now = At(1700000000);
    Ref<SaveGameManager> saves;
    Ref<GameManager> manager;
    ZoneManager* zones = nullptr;
    AsyncSaveWriter* store = nullptr;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
    ZoneManager::LevelLoader savedLoader_;
};

}  // namespace savetest
