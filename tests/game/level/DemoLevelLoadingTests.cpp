// The demo level's way out: the girl walks east past the humanoids' square into the next-level
// volume; the level list's next level (Hillside) loads through the transition level behind the
// loading screen, whose level-ready page holds it until the player continues.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoPairSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "demo/DemoScreenBar.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

// Plays the demo level frame by frame with scripted input and checks what loading does to it. The
// first fixture logs level-load events while a test moves the girl, so the test can compare the
// zone manager, the screen and the log as one load runs its course. The second fixture counts live
// meshes and materials across repeated loads, where any growth means something was left behind.
constexpr float kSquareTop = -0.5f;
constexpr int kHillside = 2;
constexpr int kTransition = 3;

class DemoLevelLoadingTest : public demotest::DemoPairTest {
protected:
    void SetUp() override {
        DemoPairTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would run on a half-built level.
        if (HasFatalFailure()) return;
        zones = ZoneManager::Get();
        ASSERT_NE(zones, nullptr);
        for (GameEventId id : {GameEventId::LevelLoadStarted, GameEventId::LevelLoadProgress, GameEventId::LevelLoadReady})
            testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId e, Ref<GameObject>, GameEventArgs* args) {
                                                 // Arguments of another type give a null cast and are
                                                 // logged as -1, which the test's closing loop over
                                                 // the ids rejects.
                                                 const auto* load = dynamic_cast<ZoneEventArgs*>(args);
                                                 events.push_back(e);
                                                 zoneIds.push_back(load ? load->get_ZoneId() : -1);
                                                 // Read while the event is being sent, so it records
                                                 // which level was in at that moment. The three lists
                                                 // grow together: one index describes one event.
                                                 levels.push_back(Application::loadedLevel());
                                             }),
                                             GameEventId(id));
    }
    // Drops the character from 0.05 above the square's top, at y = -0.45. Tracker, speeds and
    // cached height are reset after the move and before the first frame, so the 20 settling frames
    // start from rest at the new place.
    void Place(const Ref<CharacterAnimBase>& c, float x) {
        c->transform()->set_position(Vector3(x, kSquareTop + 0.05f, 0));
        if (const Ref<VelocityTracker> tracker = c->GetComponent<VelocityTracker>()) tracker->Reset();
        c->SetVerticalSpeed(0.0f);
        c->SetHorizontalSpeed(0.0f);
        c->CachePositionY();
        c->SetFacing(0);
        Step(20);
    }
    // Rebuilds the draw list first, so the answer is for the current frame. The match is on a
    // whole drawn text, not part of one.
    static bool Painted(const std::string& text) {
        CanvasDrawList::Build();
        const std::vector<std::string> texts = CanvasDrawList::DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    int Count(GameEventId id) const {
        int n = 0;
        for (GameEventId e : events) n += e == id;
        return n;
    }

    // Fetched once in SetUp and used until after Hillside is in, so the manager has to outlive
    // both level changes.
    ZoneManager* zones = nullptr;
    std::vector<GameEventId> events;
    std::vector<int> zoneIds;
    std::vector<int> levels;
};

TEST_F(DemoLevelLoadingTest, WalkingIntoTheNextLevelVolumeLoadsHillsideThroughTheTransition) {
    ASSERT_EQ(zones->get_TransitionLevelIndex(), kTransition);
    Place(girl, 76.5f);
    EXPECT_EQ(zones->get_CurrentZoneId(), 1) << "the east end lies in the demo's zone";
    EXPECT_FALSE(zones->get_IsLoading());
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return zones->get_IsLoading(); }, 240)) << "the girl reaches the volume";
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_EQ(zones->get_LoadingLevelIndex(), kHillside);
    // The fox following into the volume starts nothing more.
    if (fox) Place(fox, 79.5f);
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(StepUntil([&] { return zones->get_LevelReady(); }, 120));
    EXPECT_EQ(Application::loadedLevel(), kTransition);
    EXPECT_EQ(ui->panelStack->Count(), 1) << "the loading screen's level-ready page";
    Step(30);  // the continue prompt fades in
    EXPECT_TRUE(Painted("Continue"));
    EXPECT_FALSE(Painted("Loading")) << "the level is ready";
    EXPECT_TRUE(ui->IsBusy());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the ready level waits, and time with it";
    // The wait counts frames, which still step at time scale 0.
    Step(30);
    EXPECT_EQ(Application::loadedLevel(), kTransition) << "held until the player continues";
    EXPECT_TRUE(zones->get_IsLoading());
    TapPadButton(0);  // pad A: the level-ready page's continue
    ASSERT_TRUE(StepUntil([&] { return Application::loadedLevel() == kHillside; }, 120));
    ASSERT_TRUE(StepUntil([&] { return !ui->IsBusy(); }, 240)) << "the characters enter Hillside's first zone";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Step(30);  // the page fades out
    EXPECT_FALSE(Painted("Continue")) << "the page goes with the loading screen";
    EXPECT_EQ(ui->panelStack->Count(), 0);
    // Stops here when nothing was logged, as front() and back() on an empty vector are undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), GameEventId::LevelLoadStarted);
    EXPECT_EQ(levels.front(), kTransition) << "started once the transition level is in";
    EXPECT_EQ(Count(GameEventId::LevelLoadStarted), 1);
    // The number of progress reports is left open. With one start at the front and one ready at
    // the back, they can only lie in between.
    EXPECT_GE(Count(GameEventId::LevelLoadProgress), 1);
    EXPECT_EQ(Count(GameEventId::LevelLoadReady), 1);
    EXPECT_EQ(events.back(), GameEventId::LevelLoadReady);
    for (int id : zoneIds) EXPECT_EQ(id, kHillside);
    EXPECT_FALSE(zones->get_IsLoading()) << "let in by the continue";
    EXPECT_TRUE(GameObject::Find("Hillside Ground"));
    EXPECT_FALSE(GameObject::Find("Humanoid Square"));
    EXPECT_FALSE(GameObject::Find("Transition Camera"));
}

}  // namespace

namespace {

// What the demo's pieces make for themselves at run time goes with them: reloading the level
// again and again leaves no mesh or material behind.
class DemoReloadTest : public demotest::DemoLevelTest {
protected:
    // Walks the registry of live objects; IsA counts derived types too.
    static size_t LiveMeshesAndMaterials() {
        size_t count = 0;
        ObjectRegistry::ForEach([&count](Object* o) {
            if (o->GetType().IsA(Mesh::StaticType()) || o->GetType().IsA(Material::StaticType())) ++count;
        });
        return count;
    }
};

TEST_F(DemoReloadTest, ReloadingTheLevelTwentyTimesLeavesNoMeshOrMaterialBehind) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(2);
    ASSERT_EQ(Object::FindObjectsOfType<DemoScreenBar>().size(), 4u) << "the pieces that make their own";
    // The baseline follows a first load and two frames, the same steps as each round below, so the
    // counts compare like with like. One mesh leaked per load would end at first + 20.
    const size_t first = LiveMeshesAndMaterials();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(2);
    }
    EXPECT_EQ(LiveMeshesAndMaterials(), first);
}

}  // namespace
