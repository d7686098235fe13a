#pragma once
// A running player whose data folder is a fresh temp folder, the subtitle sample files, and a
// game root whose root prefab carries the save game manager (so that the timed-text reader finds
// the language in the settings storage).
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "engine/object/GameObject.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/SaveSlot.h"
#include "game/data/TestTempFolder.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "support/EngineFixture.h"

namespace game {
inline void PrintTo(const SubtitleEntry& e, std::ostream* os) {
    *os << "{" << e.StartMs << ", " << e.EndMs << ", \"" << e.Text << "\"}";
}
}  // namespace game

namespace gametest {

class SubtitleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetDataDirectory(folder.path());
        savedInstantiator_ = game::GameRoot::prefabInstantiator();
        testsupport::EngineTest::SetUp();
    }
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        engine::AsyncFileWrite::WaitForAll();  // nothing may still write into the temp folder
        game::GameRoot::prefabInstantiator() = savedInstantiator_;
        engine::Application::ResetForTests();
    }

    // A sample file's bytes as they are (a byte-order mark kept).
    static std::string Sample(const std::string& name) {
        std::ifstream in(std::string(TANDEM_FIXTURES_DIR) + "/subtitles/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The root, with one root prefab instance carrying the save game manager.
    void BootWithSaveGameManager() {
        game::GameRoot::prefabInstantiator() = [](const engine::Ref<engine::GameObject>&) -> engine::Ref<engine::Object> {
            engine::Ref<engine::GameObject> go = engine::GameObject::Create("SaveGameManager(Clone)");
            go->AddComponent<game::SaveGameManager>();
            return go;
        };
        engine::Ref<engine::GameObject> go = engine::GameObject::Create("GameRoot");
        go->SetActive(false);
        engine::Ref<game::GameRoot> root = go->AddComponent<game::GameRoot>();
        root->rootPrefabs().push_back(engine::GameObject::Create("SaveGameManagerPrefab"));
        go->SetActive(true);
    }
    static game::AsyncSaveWriter* Storage() { return game::SaveGameManager::GetSaveStorage(); }

    testsupport::TempFolder folder;

private:
    game::GameRoot::PrefabInstantiator savedInstantiator_;
};

}  // namespace gametest
