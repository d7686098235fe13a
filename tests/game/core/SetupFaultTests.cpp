// Set-up faults reach the engine log as warnings naming the object and its place, once per
// object and fault; a level whose checkpoint volume lacks its checkpoint shows one such line.
#include "game/core/SetupFault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/fx/effects/SurfaceTypeMap.h"
#include "game/fx/morph/TimedMorphs.h"
#include "game/presentation/cinematics/PathComponent.h"
#include "game/triggers/LevelLogicTriggers.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Reads the log from its start and clears nothing, so lines from earlier steps of a test come back
// too. Callers that want one object's lines must match on its name.
std::vector<std::string> Warnings() {
    std::vector<std::string> lines;
    for (const LogEntry& e : Debug::Entries())
        if (e.type == LogType::Warning) lines.push_back(e.message);
    return lines;
}

class SetupFaultTest : public testsupport::EngineTest {};

TEST_F(SetupFaultTest, EachObjectReportsEachFaultOnceWithItsNameAndPath) {
    const Ref<GameObject> level = GameObject::Create("Level");
    const Ref<GameObject> gate = GameObject::Create("Gate");
    gate->transform()->SetParent(level->transform(), false);
    // Shares its name with the first gate but stands at the root. Its report must still come
    // through, so a fault may not be remembered by object name alone.
    const Ref<GameObject> other = GameObject::Create("Gate");
    const Ref<BoxCollider> component = gate->AddComponent<BoxCollider>();

    SetupFault::Report(*gate, "no key");
    SetupFault::Report(*component, "no key");  // a component reports for its object
    SetupFault::Report(*gate, "no key");
    SetupFault::Report(*gate, "no lock");
    SetupFault::Report(*other, "no key");

    // Five reports give three lines. The component's "no key" and the repeated one fall together
    // with the gate's first, while a new fault text or another object gets its own line.
    const std::vector<std::string> expected{"Set-up fault on 'Gate' (/Level/Gate): no key",
                                            "Set-up fault on 'Gate' (/Level/Gate): no lock",
                                            "Set-up fault on 'Gate' (/Gate): no key"};
    EXPECT_EQ(Warnings(), expected);
}

// A component left without what the scene must give it says so once, as a set-up fault, while
// it keeps running without it.
TEST_F(SetupFaultTest, ComponentsLeftWithoutWhatTheyNeedReportItOnce) {
    // The add function is a plain pointer, so the lambdas in the table must not capture anything.
    struct Case {
        const char* object;
        void (*add)(const Ref<GameObject>&);
        const char* fault;
    };
    const Case cases[] = {
        {"Follower", [](const Ref<GameObject>& go) { go->AddComponent<PathParticleFollower>(); }, "no path to follow"},
        {"Ripples", [](const Ref<GameObject>& go) { go->AddComponent<WaveSpeedMorpher>(); }, "no water surface"},
        {"Ground", [](const Ref<GameObject>& go) { go->AddComponent<SurfaceTypeMap>(); }, "a surface type map without a collider"},
        {"Interface", [](const Ref<GameObject>& go) { go->AddComponent<InGameUIManager>()->OpenPauseMenu(); }, "no pause menu prefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const Ref<GameObject> go = GameObject::Create(c.object);
        c.add(go);
        // Several frames, so that a component which reported on each update would be counted more
        // than once.
        Step(3);
        // Only the interface case has this component. Its fault arises on use, so the menu is
        // opened a second time to show that the repeat adds no line.
        if (const Ref<InGameUIManager> ui = go->GetComponent<InGameUIManager>()) ui->OpenPauseMenu();
        // The prefix constant runs up to the opening quote, so the first case looks for "Set-up
        // fault on 'Follower' (/Follower): ".
        const std::string expected = std::string(SetupFault::kPrefix) + c.object + "' (/" + c.object + "): ";
        int found = 0;
        // Lines of earlier cases are still in the log, but they start with another object's name
        // and are not counted.
        for (const std::string& line : Warnings())
            if (line.rfind(expected, 0) == 0 && line.find(c.fault) != std::string::npos) ++found;
        EXPECT_EQ(found, 1) << testsupport::LoggedText(LogType::Warning);
        // Destroy takes effect later, so a frame is run to remove the object before the next case
        // begins.
        Object::Destroy(go);
        Step();
    }
}

class SetupFaultLevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Set before the engine fixture starts and changed back only after it has ended, so the
        // fixture's whole life uses this folder.
        Application::SetAssetsDirectory(std::string(TANDEM_FIXTURES_DIR) + "/setupfault/assets");
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
    }
};

TEST_F(SetupFaultLevelTest, ACheckpointVolumeWithoutItsCheckpointWarnsOnceNamingTheVolume) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    const Ref<GameObject> volume = GameObject::Find("Gate Checkpoint Volume");
    ASSERT_TRUE(volume);
    const Ref<CheckpointTrigger> trigger = volume->GetComponent<CheckpointTrigger>();
    ASSERT_TRUE(trigger);
    Step(30);
    // The missing checkpoint does not keep the trigger from firing; it only adds the warning.
    ASSERT_TRUE(trigger->get_Fired()) << "the crates inside the volume set it off";

    // Both crates' entries met the fault: it is logged once all the same.
    int naming = 0;
    // Counts each warning that mentions the volume, not just set-up faults, so a second complaint
    // in other words would fail as well.
    for (const std::string& line : Warnings())
        if (line.find("Gate Checkpoint Volume") != std::string::npos) ++naming;
    EXPECT_EQ(naming, 1) << testsupport::LoggedText(LogType::Warning);
    EXPECT_TRUE(Debug::Contains("Set-up fault on 'Gate Checkpoint Volume' (/Setup Fault Level/Gate/Gate Checkpoint "
                                "Volume): CheckpointTrigger without a Checkpoint on its object"));
}

}  // namespace
