/*
 * Steps the engine frame by frame through plain, additive and asynchronous level loads and checks
 * when the old scene goes, when the new one appears and what is reported on failure. A load is
 * only requested by the Application calls; Step() carries it out, so checks between the two see
 * the state before the switch. SceneManager::LoadLevelNow skips that wait and serves to set up a
 * starting scene. Tests with their own levels write a build.json into a test folder, where the
 * order of the scenes gives the level indices.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneProbe.h"
#include "support/TestFolder.h"

using namespace engine;
using testsupport::SceneProbe;

namespace {

class SceneManagerTest : public testsupport::SceneTest {};

TEST_F(SceneManagerTest, BuildSettingsAndPlainLoad) {
    EXPECT_EQ(Application::levelCount(), 2);
    // No level is loaded yet, and -1 can't be mistaken for index 0, the first level.
    EXPECT_EQ(Application::loadedLevel(), -1);
    Application::LoadLevel("First");
    EXPECT_TRUE(Application::isLoadingLevel());
    EXPECT_FALSE(GameObject::Find("Root"));  // not before the frame
    Step();
    EXPECT_TRUE(GameObject::Find("Root"));
    EXPECT_EQ(Application::loadedLevel(), 0);
    EXPECT_EQ(Application::loadedLevelName(), "First");
    EXPECT_FALSE(Application::isLoadingLevel());

    Application::LoadLevelAdditive(1);
    Step();
    EXPECT_TRUE(GameObject::Find("Root"));
    EXPECT_TRUE(GameObject::Find("SecondRoot"));
    EXPECT_EQ(Application::loadedLevel(), 0);  // additive loads leave it

    // Unloading works at once: the object is already gone on the next line, with no Step() between
    // them.
    EXPECT_TRUE(Application::UnloadLevel("Second"));
    EXPECT_FALSE(GameObject::Find("SecondRoot"));
    EXPECT_FALSE(Application::UnloadLevel(7));

    // An unknown name is turned down at the request itself, so the error is logged and nothing is
    // pending before any frame runs.
    Application::LoadLevel("Missing");
    EXPECT_TRUE(Debug::Contains("couldn't be loaded"));
    EXPECT_FALSE(Application::isLoadingLevel());
}

TEST_F(SceneManagerTest, AsyncLoadWaitsForActivationAndKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Ref<GameObject> oldRoot = GameObject::Find("Root");
    ASSERT_TRUE(oldRoot);
    Ref<GameObject> survivor = GameObject::Create("Survivor");
    auto sp = survivor->AddComponent<SceneProbe>();
    // Must be set before the load starts to matter, because the switch destroys the old scene's
    // other objects, as oldRoot shows below.
    Object::DontDestroyOnLoad(survivor);
    // Started by name, which works because SceneProbe registers "Tick" in Reflect. It adds one
    // tick a frame and so measures whether coroutines run on during the load.
    sp->StartCoroutine("Tick");
    Step();
    int ticksBefore = sp->ticks;
    float loadTime = Time::time();

    auto op = Application::LoadLevelAsync("Second");
    ASSERT_TRUE(op);
    // Set before the first frame, so the load can't reach activation before it is held.
    op->set_allowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    // Progress moves in steps and stops at 0.9 while activation is held.
    EXPECT_GT(progress[0], 0.0f);
    EXPECT_LT(progress[0], 0.9f);
    // Compared exactly and not within a tolerance, since callers may test for 0.9 itself.
    EXPECT_EQ(progress.back(), 0.9f) << "held at exactly 0.9, the ready point readers test";
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(Application::isLoadingLevel());
    EXPECT_TRUE(oldRoot);
    EXPECT_FALSE(GameObject::Find("SecondRoot"));

    op->set_allowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(oldRoot);  // the old scene's objects are gone
    Ref<GameObject> second = GameObject::Find("SecondRoot");
    ASSERT_TRUE(second);
    EXPECT_EQ(Application::loadedLevel(), 1);
    EXPECT_EQ(Application::loadedLevelName(), "Second");
    EXPECT_GT(Time::s().levelLoadTime, loadTime);
    // The new level was activated in the frame just stepped, so almost no time has passed since.
    EXPECT_LT(Time::timeSinceLevelLoad(), 1e-4f);

    // OnLevelWasLoaded reaches the survivor and the new scene's behaviours.
    ASSERT_TRUE(survivor);
    EXPECT_EQ(sp->levelsLoaded, 1);
    EXPECT_EQ(sp->lastLevel, 1);
    EXPECT_EQ(second->GetComponent<SceneProbe>()->lastLevel, 1);
    // The survivor's coroutine kept running through the load and after it.
    Step(3);
    // Nine frames are the eight held ones and the one that activated the level; three more follow
    // it.
    EXPECT_EQ(sp->ticks, ticksBefore + 9 + 3);
}

TEST_F(SceneManagerTest, BrokenLevelIsLoggedAndTheLoadedSceneStays) {
    const std::string dir = testsupport::TestFolder() + "/tandem-broken-level";
    Directory::CreateDirectory(dir + "/scenes");
    File::WriteAllText(dir + "/build.json", R"({"scenes": ["scenes/Good.scene.json", "scenes/Bad.scene.json"]})");
    File::WriteAllText(dir + "/scenes/Good.scene.json", R"({"objects": [{"id": 1, "name": "Keeper"}]})");
    File::WriteAllText(dir + "/scenes/Bad.scene.json",
                       R"({"objects": [{"id": 1, "name": "Bad", "components": [{"type": "SceneProbe", "fields": {"target": {"ref": 5}}}]}]})");
    Application::SetAssetsDirectory(dir);
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    // The same broken level is requested twice, asynchronously and plainly, and neither request
    // may replace the scene or stay pending.
    auto op = Application::LoadLevelAsync("Bad");
    Application::LoadLevel(1);
    Step(6);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_FALSE(GameObject::Find("Bad"));
    EXPECT_EQ(Application::loadedLevelName(), "Good");
    EXPECT_TRUE(Debug::Contains("Bad.scene.json: object 'Bad' (id 1), component SceneProbe"));
    EXPECT_TRUE(Debug::Contains("dangling reference"));
    EXPECT_FALSE(Application::isLoadingLevel());
}

// An asynchronous load that ends without its scene says why, whether the file can't be parsed
// (read in the loading steps) or its build fails (at activation); one that worked says nothing.
TEST_F(SceneManagerTest, AnAsyncLoadThatFailsEndsWithItsError) {
    const std::string dir = testsupport::TestFolder() + "/tandem-failing-loads";
    Directory::CreateDirectory(dir + "/scenes");
    File::WriteAllText(dir + "/build.json",
                       R"({"scenes": ["scenes/Good.scene.json", "scenes/Cut.scene.json", "scenes/Dangling.scene.json"]})");
    File::WriteAllText(dir + "/scenes/Good.scene.json", R"({"objects": [{"id": 1, "name": "Keeper"}]})");
    // Stops inside a string, so it fails as JSON. Dangling below is well-formed and fails only
    // when reference 5 finds no object.
    File::WriteAllText(dir + "/scenes/Cut.scene.json", R"({"objects": [{"id": 1, "name": "Cu)");
    File::WriteAllText(dir + "/scenes/Dangling.scene.json",
                       R"({"objects": [{"id": 1, "name": "Bad", "components": [{"type": "SceneProbe", "fields": {"target": {"ref": 5}}}]}]})");
    Application::SetAssetsDirectory(dir);
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    struct Case {
        int index;
        bool holdFirst;  // held at the ready point, then let in
        const char* named;
    };
    // Level 7 lies outside the three listed and still gives an operation, which carries the error.
    // The last case has an empty name and stands for a load that must succeed.
    for (const Case c : {Case{1, false, "Cut.scene.json"}, Case{2, true, "Dangling.scene.json"}, Case{7, false, "Level 7"},
                         Case{0, true, ""}}) {
        auto op = Application::LoadLevelAsync(c.index);
        ASSERT_TRUE(op);
        if (c.holdFirst) {
            op->set_allowSceneActivation(false);
            Step(6);
            // At the ready point the file has been parsed but not built, so even the dangling
            // reference hasn't shown up yet.
            EXPECT_TRUE(op->error().empty()) << c.index << ": the file reads";
            op->set_allowSceneActivation(true);
        }
        Step(6);
        EXPECT_TRUE(op->isDone()) << c.index;
        if (*c.named == 0) {
            EXPECT_TRUE(op->error().empty()) << op->error();
        } else {
            EXPECT_NE(op->error().find(c.named), std::string::npos) << c.index << ": " << op->error();
        }
        EXPECT_TRUE(GameObject::Find("Keeper")) << c.index << ": the loaded scene stays";
        EXPECT_EQ(Application::loadedLevel(), 0);
    }
}

// A behaviour that loads a level from a coroutine and waits on the operation.
class LevelLoader : public MonoBehaviour {
    ENGINE_COMPONENT(LevelLoader, MonoBehaviour)
public:
    bool resumed = false;
    // Starts at a value that progress doesn't take, so a coroutine that never resumed can't look
    // like one that did.
    float progressSeen = -1;
    void Reflect(Reflector& r) override { Super::Reflect(r); }
    Coroutine Load() {
        auto op = Application::LoadLevelAsync(1);
        // The coroutine sleeps here until the operation is done, which is why the progress read
        // afterwards is 1. The local op keeps its handle across the wait.
        co_await *op;
        resumed = true;
        progressSeen = op->progress();
    }
};

TEST_F(SceneManagerTest, CoroutineAwaitsAnAsyncLoad) {
    Ref<GameObject> go = GameObject::Create("Loader");
    // Level 1 replaces the current scene. Without this the loader would be destroyed with it, and
    // its coroutine would never get to set resumed.
    Object::DontDestroyOnLoad(go);
    auto loader = go->AddComponent<LevelLoader>();
    // Passes the coroutine itself, since Load isn't registered in Reflect and so has no name to
    // start it by.
    loader->StartCoroutine(loader->Load());
    Step(10);
    EXPECT_TRUE(loader->resumed);
    EXPECT_FLOAT_EQ(loader->progressSeen, 1.0f);
    EXPECT_TRUE(GameObject::Find("SecondRoot"));
}

}  // namespace
