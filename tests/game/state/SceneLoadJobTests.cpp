/*
 * Runs scene load requests against small scene files in a temporary folder, then moves objects
 * between zone roots. A request creates one job per zone, and each queue update looks at the
 * progress of the job's operation. From 0.9 on the handler is called once and the queue drops the
 * job, while the scene itself stays held until its operation is allowed to activate. The second
 * fixture builds a nested tree under one root and checks that attaching an object elsewhere
 * rebuilds the plain grouping objects above it, or refuses and leaves it in place.
 */
#include "game/state/SceneLoadJob.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/state/ZoneSceneRoot.h"

namespace {

using namespace game;

// Two scenes in the build; zone 5 of the zone table names the second, zone 6 a scene the build lacks.
class SceneLoadJobTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        File::WriteAllText(temp.str() + "/build.json", R"({"scenes": ["scenes/One.scene.json", "scenes/Two.scene.json"]})");
        std::filesystem::create_directories(temp.str() + "/scenes");
        for (const char* name : {"One", "Two"})
            File::WriteAllText(temp.str() + "/scenes/" + name + ".scene.json",
                               std::string(R"({"name": ")") + name + R"(", "objects": [{"id": 1, "name": "In )" + name + R"("}]})");
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        // The member name "zone" is repeated, once per entry, so the reader has to keep
        // duplicates: were the last to win, zone 5 would be lost.
        File::WriteAllText(PlatformPaths::GetZoneTablePath(), R"({"zone": {"id": "5", "name": "Two", "settingText": ""},
                                                                 "zone": {"id": "6", "name": "Nowhere", "settingText": ""}})");
        MakeRoot();
    }
    // The handler captures the fixture, so a queue or job holding it must not outlive the test. It
    // records the zone id and never activates the load.
    SceneLoadJobHandler Listener() {
        return SceneLoadJobHandler([this](SceneLoadJob& job) { reported.push_back(job.get_ZoneId()); });
    }

    std::vector<int> reported;
};

TEST_F(SceneLoadJobTest, AHeldLoadIsReportedOnceAndActivatesOnlyWhenAsked) {
    SceneLoadQueue queue;
    engine::AsyncOperationPtr held;
    const SceneLoadJobHandler grab([&](SceneLoadJob& job) {
        reported.push_back(job.get_ZoneId());
        // The job is gone from the queue once it has been reported, so the operation must be taken
        // here; afterwards the test has no other way to let the scene activate.
        held = job.operation;  // the listener activates it later
    });
    // Build indices count from 0, so 1 is the scene Two. Zone 7 is missing from the zone table,
    // which does not matter when loading by index.
    ASSERT_TRUE(queue.RequestLoad(7, grab, 1, SceneLoadMode::ByBuildIndex));
    EXPECT_FALSE(queue.RequestLoad(7, Listener(), 0, SceneLoadMode::ByBuildIndex)) << "one job per zone";
    // Zone 8 has no job yet, so this refusal comes from the mode value and not from the one-job
    // rule.
    EXPECT_FALSE(queue.RequestLoad(8, Listener(), 0, static_cast<SceneLoadMode>(2)));
    ASSERT_EQ(queue.get_Count(), 1);
    EXPECT_EQ(queue.GetZoneIdAt(0), 7);
    EXPECT_EQ(queue.GetZoneIdAt(1), -1);
    for (int frame = 0; frame < 10 && reported.empty(); ++frame) {
        // Checked before Update, because Update may report and drop the job, and at(7) would then
        // throw. The loop condition guarantees that the job is still there at this point.
        EXPECT_EQ(queue.jobs.at(7)->get_IsReady(), queue.GetProgressAt(0) >= 0.9f);
        queue.Update();
        Step();
    }
    ASSERT_EQ(reported, std::vector<int>{7});
    EXPECT_EQ(queue.get_Count(), 0) << "reported, then forgotten";
    queue.Update();
    EXPECT_EQ(reported.size(), 1u);
    Step(3);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->isDone()) << "held until activated";
    EXPECT_FALSE(GameObject::Find("In Two"));
    held->set_allowSceneActivation(true);
    Step(3);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(GameObject::Find("In Two"));
}

TEST_F(SceneLoadJobTest, ByNameTheZoneTableNamesTheSceneAndAnUnknownSceneIsNeverReady) {
    SceneLoadQueue queue;
    EXPECT_FALSE(queue.RequestLoad(4, Listener(), -1, SceneLoadMode::ByName)) << "not in the zone table";
    ASSERT_TRUE(queue.RequestLoad(5, Listener(), -1, SceneLoadMode::ByName));
    // Accepted although the build lacks the scene: a name in the table is enough for a job, and
    // the failure shows only as a missing operation.
    ASSERT_TRUE(queue.RequestLoad(6, Listener(), -1, SceneLoadMode::ByName));
    EXPECT_EQ(queue.jobs[5]->get_SceneName(), "Two");
    EXPECT_TRUE(queue.jobs[5]->operation) << "scenes/Two resolves to the build's scene";
    // The job belongs to the queue, so this reference must not be used after RemoveJob(6).
    SceneLoadJob& nowhere = *queue.jobs[6];
    EXPECT_FALSE(nowhere.operation);
    for (int frame = 0; frame < 8; ++frame) {
        queue.Update();
        Step();
    }
    EXPECT_EQ(reported, std::vector<int>{5});
    EXPECT_EQ(queue.get_Count(), 1);
    // With zone 5 reported and dropped, position 0 now belongs to zone 6, whose progress stays 0
    // without an operation.
    EXPECT_EQ(queue.GetProgressAt(0), 0.0f);
    EXPECT_FALSE(nowhere.get_IsReady());
    EXPECT_FALSE(nowhere.get_IsDone());
    nowhere.Activate();  // nothing to activate
    queue.RemoveJob(6);
    EXPECT_EQ(queue.get_Count(), 0);
}

TEST_F(SceneLoadJobTest, ReadyFromNinetyPercent) {
    SceneLoadJob job(Listener(), "", 1, 1, SceneLoadMode::ByBuildIndex);
    // A hand-made operation lets the test set the progress exactly: 0.89 must not report and 0.9
    // must, which makes the limit inclusive.
    job.operation = std::make_shared<engine::AsyncOperation>();
    job.operation->SetProgress_(0.89f);
    EXPECT_FALSE(job.NotifyIfReady());
    job.operation->SetProgress_(0.9f);
    EXPECT_TRUE(job.NotifyIfReady());
    EXPECT_EQ(reported, std::vector<int>{1});
}

// Source root (zone 2) holding Props/Crates/Crate; target root of the same zone.
class ZoneSceneRootTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        source = Root("Source", 2);
        target = Root("Target", 2);
        props = Child("Props", source->transform());
        crates = Child("Crates", props->transform());
        crates->transform()->set_position({1, 2, 0});
        crate = Child("Crate", crates->transform());
        // World positions, set after parenting: the crate at (4, 5, 0) below a grouping at (1, 2,
        // 0) has the local offset (3, 3, 0). Different values let the test tell a kept world pose
        // from a kept local one.
        crate->transform()->set_position({4, 5, 0});
    }
    static Ref<ZoneSceneRoot> Root(const char* name, int zone) {
        const Ref<ZoneSceneRoot> root = GameObject::Create(name)->AddComponent<ZoneSceneRoot>();
        root->zoneId = zone;
        return root;
    }
    static Ref<GameObject> Child(const char* name, const Ref<Transform>& parent) {
        const Ref<GameObject> o = GameObject::Create(name);
        // With false the local pose is kept, so a new child sits exactly on its parent.
        o->transform()->SetParent(parent, false);
        return o;
    }
    static std::string PathOf(const Ref<GameObject>& o) {
        std::string path;
        // Climbs from the object to its root and puts each name in front, so the path grows from
        // "/Crate" to "/Crates/Crate" and ends as "/Source/Props/Crates/Crate".
        for (Ref<Transform> t = o->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
        return path;
    }

    Ref<ZoneSceneRoot> source, target;
    Ref<GameObject> props, crates, crate;
};

TEST_F(ZoneSceneRootTest, AttachMovesUnderGroupingOfTheSameNamesMakingWhatIsMissing) {
    const Ref<GameObject> direct = Child("Direct", source->transform());
    ASSERT_TRUE(target->AttachObject(direct));
    EXPECT_EQ(PathOf(direct), "/Target/Direct");

    // Counted after Direct has moved over, so the one extra child expected below is the new Props;
    // Crates goes under it and adds nothing at this level.
    const int before = target->transform()->childCount();
    ASSERT_TRUE(target->AttachObject(crate));
    EXPECT_EQ(PathOf(crate), "/Target/Props/Crates/Crate") << "the grouping was made";
    EXPECT_EQ(target->transform()->childCount(), before + 1);
    EXPECT_EQ(crate->transform()->position(), Vector3(4, 5, 0)) << "world pose kept";
    EXPECT_EQ(crate->transform()->parent()->position(), Vector3(1, 2, 0)) << "grouping copied in place";

    // The source keeps its own Crates after the crate has left, so a second object can start from
    // the same path.
    const Ref<GameObject> second = Child("Second", crates->transform());
    ASSERT_TRUE(target->AttachObject(second));
    EXPECT_EQ(PathOf(second), "/Target/Props/Crates/Second");
    EXPECT_EQ(second->transform()->parent(), crate->transform()->parent()) << "existing grouping reused";
    EXPECT_EQ(target->transform()->childCount(), before + 1);
}

TEST_F(ZoneSceneRootTest, AGroupingObjectWithComponentsOrAnotherZoneRefuses) {
    // A collider makes Crates more than a bare grouping object, and one such object anywhere on
    // the path is enough to refuse the move.
    crates->AddComponent<BoxCollider>();
    Ref<ZoneSceneRoot> found;
    std::vector<Ref<Transform>> path;
    EXPECT_FALSE(target->IsUnderRoot(crate, found, &path, false));
    EXPECT_FALSE(target->AttachObject(crate));
    EXPECT_EQ(PathOf(crate), "/Source/Props/Crates/Crate") << "left as it was";

    const Ref<GameObject> loose = Child("Loose", props->transform());
    const Ref<ZoneSceneRoot> other = Root("Other", 3);
    // Both are outputs, emptied before each call so that an earlier result cannot pass for a new
    // one.
    found = Ref<ZoneSceneRoot>();
    path.clear();
    EXPECT_FALSE(other->IsUnderRoot(loose, found, &path, false)) << "zone 2 is not zone 3";
    found = Ref<ZoneSceneRoot>();
    ASSERT_TRUE(target->IsUnderRoot(loose, found, &path, false));
    EXPECT_TRUE(found == source);
    // The path holds the groupings between object and root without either end: Loose, Props,
    // Source leaves Props alone.
    ASSERT_EQ(path.size(), 1u);
    EXPECT_TRUE(path[0] == props->transform());
}

}  // namespace
