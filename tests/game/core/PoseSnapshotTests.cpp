/*
 * Drives the settling, snapshot and deferred-build components through stepped frames in small
 * scenes built by hand or loaded from JSON. Debris has to wait out its delay and come to rest
 * before its bodies, joints and colliders are taken out of play, while a snapshot gives back its
 * starting pose on request. The frame counts in the tests assume sixty frames to the second.
 */
#include "game/core/PoseSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneFile.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using game::DebrisSettler;
using game::DeferredBuildBehaviour;
using game::PoseSnapshot;

// Counts the calls of OnBuild, so a test can tell a build that ran once from one repeated each
// frame.
class CountingBuild : public DeferredBuildBehaviour {
    ENGINE_COMPONENT(CountingBuild, DeferredBuildBehaviour)
public:
    int builds = 0;
    void OnBuild() override { ++builds; }
};

class PoseSnapshotTest : public testsupport::EngineTest {
protected:
    // The parent is set before the world position, so the given position holds in world space
    // whatever the parent's own pose is.
    static Ref<GameObject> Box(const std::string& name, const Vector3& position, const Vector3& size,
                               const Ref<GameObject>& parent = Ref<GameObject>()) {
        Ref<GameObject> go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        go->transform()->set_position(position);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }
    // Three loose pieces above a floor whose top is y = 0, the second two jointed together.
    Ref<DebrisSettler> DropDebris() {
        Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
        Ref<GameObject> group = GameObject::Create("Debris");
        // The group stays inactive until the pieces, their bodies and the joint are all in place,
        // so the settler becomes active with its whole hierarchy present.
        group->SetActive(false);
        Ref<DebrisSettler> settler = group->AddComponent<DebrisSettler>();
        for (int i = 0; i < 3; ++i) {
            // The pieces start at heights 1, 2 and 3, so they land at different times and the
            // settler has to wait for the last one. They stand 2 apart with sides of 0.5, so they
            // do not touch at the start.
            Ref<GameObject> piece = Box("Piece" + std::to_string(i), Vector3(float(i) * 2.0f, 1.0f + float(i), 0.0f),
                                        Vector3(0.5f, 0.5f, 0.5f), group);
            pieces.push_back(piece->AddComponent<Rigidbody>());
        }
        pieces[2]->gameObject()->AddComponent<FixedJoint>()->set_connectedBody(pieces[1]);
        group->SetActive(true);
        return settler;
    }
    // Filled by DropDebris in piece order. A Ref tests false once its object is destroyed, which
    // lets a test ask whether a body is still there.
    std::vector<Ref<Rigidbody>> pieces;
};

TEST_F(PoseSnapshotTest, DebrisFreezesOnceEveryPieceHasComeToRest) {
    Ref<DebrisSettler> settler = DropDebris();
    Step(12);  // past the delay, falling
    EXPECT_FALSE(settler->get_Settled()) << "pieces still move";
    EXPECT_TRUE(pieces[0]);
    int frames = 12;
    // The limit of 600 frames ends the loop if the debris never rests; the assertion after it then
    // reports the failure.
    while (!settler->get_Settled() && frames < 600) {
        Step(1);
        ++frames;
    }
    ASSERT_TRUE(settler->get_Settled()) << "settles within ten seconds";
    EXPECT_GT(frames, 40) << "not before the pieces have landed";
    Step(1);  // the bodies and joints go at the end of the frame
    const Ref<GameObject> group = settler->gameObject();
    EXPECT_TRUE(group->GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_TRUE(group->GetComponentsInChildren<Joint>(true).empty());
    for (const Ref<Collider>& collider : group->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(collider->enabled());
    const Vector3 rest = group->transform()->GetChild(0)->position();
    // Half of a 0.5 box above a floor top at 0 gives 0.25; the tolerance allows for the contact
    // not being exact.
    EXPECT_NEAR(rest.y, 0.25f, 0.05f);
    Step(30);
    // Compared exactly, since with no body left nothing may move the piece even slightly.
    EXPECT_EQ(group->transform()->GetChild(0)->position(), rest) << "static scenery from now on";
}

// With no bodies to wait for, the delay alone decides. Five frames are 0.083 s, short of 0.1 s,
// and seven are 0.117 s, just past it. The collider is switched off here as well, though no body
// was removed.
TEST_F(PoseSnapshotTest, DebrisWithoutBodiesSettlesRightAfterTheDelay) {
    Ref<GameObject> group = GameObject::Create("Rubble");
    Box("Stone", Vector3::zero, Vector3::one, group);
    Ref<DebrisSettler> settler = group->AddComponent<DebrisSettler>();
    settler->delay = 0.1f;
    Step(5);  // 0.083 s
    EXPECT_FALSE(settler->get_Settled());
    Step(2);
    EXPECT_TRUE(settler->get_Settled());
    EXPECT_FALSE(group->GetComponentInChildren<Collider>(true)->enabled());
}

TEST_F(PoseSnapshotTest, ASnapshotPutsItsObjectBackWhereItStarted) {
    Ref<GameObject> go = GameObject::Create("Lever");
    go->transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    go->transform()->set_eulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    Ref<PoseSnapshot> snapshot = go->AddComponent<PoseSnapshot>();
    snapshot->index = 4;
    // The starting pose has to be set before this frame runs, and the object may be moved only
    // after it, or the snapshot could hold the wrong pose.
    Step(1);
    go->transform()->set_position(Vector3(9.0f, 9.0f, 9.0f));
    go->transform()->set_eulerAngles(Vector3(10.0f, 0.0f, 0.0f));
    // Restore is reached by its name as a message, so renaming the method would break this call
    // without a compile error.
    go->SendMessage("Restore");
    EXPECT_EQ(go->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(go->transform()->eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(snapshot->get_Index(), 4);
}

TEST_F(PoseSnapshotTest, DeferredBuildRunsOnceOnTheFirstFrame) {
    Ref<CountingBuild> build = GameObject::Create("Builder")->AddComponent<CountingBuild>();
    // Adding the component must not build at once; the build waits for a frame, and the two frames
    // after that must not repeat it.
    EXPECT_EQ(build->builds, 0);
    Step(3);
    EXPECT_EQ(build->builds, 1);
    EXPECT_TRUE(build->get_Built());
}

TEST_F(PoseSnapshotTest, HierarchyPosesCopyWhereBothSidesHaveChildren) {
    // root -> 3 middles -> a leaf each; the target root has 2 middles.
    auto make = [](const std::string& prefix, int middles, float offset) {
        // The offset shifts the root and middles in x and the leaves in local z, so source and
        // target differ at each level: 10 on one side, -5 on the other.
        Ref<GameObject> root = GameObject::Create(prefix + "Root");
        root->transform()->set_position(Vector3(offset, 0.0f, 0.0f));
        for (int i = 0; i < middles; ++i) {
            Ref<GameObject> middle = GameObject::Create(prefix + "Middle");
            middle->transform()->SetParent(root->transform());
            middle->transform()->set_position(Vector3(offset, float(i + 1), 0.0f));
            Ref<GameObject> leaf = GameObject::Create(prefix + "Leaf");
            leaf->transform()->SetParent(middle->transform());
            leaf->transform()->set_localPosition(Vector3(0.0f, 0.0f, offset));
        }
        return root;
    };
    Ref<GameObject> source = make("Source", 3, 10.0f);
    Ref<GameObject> target = make("Target", 2, -5.0f);
    const Vector3 leafBefore = target->transform()->GetChild(1)->GetChild(0)->localPosition();
    // The roots are matched, then their children by index up to the shorter list: the source's
    // third middle has no partner and is passed over. The copy stops at that level, so leaves keep
    // their local pose though they move in the world with their parents.
    DeferredBuildBehaviour::CopyHierarchyPose(source, target);
    EXPECT_EQ(target->transform()->position(), source->transform()->position());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(target->transform()->GetChild(i)->position(), source->transform()->GetChild(i)->position()) << i;
    EXPECT_EQ(target->transform()->GetChild(1)->GetChild(0)->localPosition(), leafBefore) << "leaves keep their pose";
    EXPECT_THROW(DeferredBuildBehaviour::CopyHierarchyPose(Ref<GameObject>(), target), NullReferenceException);

    std::vector<Ref<Transform>> roots;
    DeferredBuildBehaviour::CollectRootTransforms(roots);
    // Only the two made roots count; the middles and leaves have parents and are left out.
    EXPECT_EQ(roots.size(), 2u);
}

TEST_F(PoseSnapshotTest, SnapshotsAndSettlersLoadFromSceneFiles) {
    BuiltContent built = SceneFile::Load(R"({"objects": [
      {"id": 1, "name": "Lever", "components": [{"type": "PoseSnapshot", "fields": {"index": 7}}]},
      {"id": 2, "name": "Rubble", "components": [{"type": "DebrisSettler", "fields": {"restThreshold": 0.5, "delay": 2}}]}]})",
                                         "debris.scene.json");
    EXPECT_EQ(built.roots[0]->GetComponent<PoseSnapshot>()->get_Index(), 7);
    Ref<DebrisSettler> settler = built.roots[1]->GetComponent<DebrisSettler>();
    EXPECT_FLOAT_EQ(settler->restThreshold, 0.5f);
    EXPECT_FLOAT_EQ(settler->delay, 2.0f);
    // Sixty frames are one second, half of the loaded delay. Rubble has no bodies, so nothing but
    // the delay holds it back.
    Step(60);
    EXPECT_FALSE(settler->get_Settled()) << "waits for its delay";
}

}  // namespace
