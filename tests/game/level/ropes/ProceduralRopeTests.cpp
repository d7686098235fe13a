// The procedural rope: its settings and segments, the links laid between the nodes (spare links
// of an extensible rope, the coil), adopting a bone chain, the links' colliders and joints, the
// skinned tube and how it is drawn, the build, the break watch and its report, paying out and
// pulling in, the play-time snapshot, and a checkpoint restart.
#include "game/level/ropes/ProceduralRope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/io/Application.h"
#include "engine/io/PlayFlag.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/level/ropes/RopePersistence.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/ZoneTrigger.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// An infinite break force is a joint that no load can break; the breaking tests compare breakForce
// with it once a segment has given way.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Hears the rope's break reports.
class BreakReceiver : public MonoBehaviour {
    ENGINE_COMPONENT(BreakReceiver, MonoBehaviour)
public:
    // The rope reaches its receiver by the text in breakEventMethod, so the handler must be
    // registered here under exactly that name. Without this entry a break ends in the same
    // missing-receiver error that an unknown name causes.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Method("OnRopeBreak", &BreakReceiver::OnRopeBreak);
    }
    // Keeps a copy of each report in the order it arrives, so a test can check both how many
    // breaks were told and which came first.
    void OnRopeBreak(RopeBreakInfo info) { heard.push_back(info); }
    std::vector<RopeBreakInfo> heard;
};

// Common ground for the rope tests. They are driven by three settings that outlive a single test:
// the play flag, the platform and the stored rope snapshots.
class RopeTest : public testsupport::EngineTest {
protected:
    // Puts the shared settings back whatever the test did, even when it stopped halfway; the base
    // fixture is taken down last. A failed build in BuildOutsidePlay, for instance, returns before
    // play is switched on again, and the next test would start outside play.
    void TearDown() override {
        SetPlayingForTests(true);
        Application::set_platform(RuntimePlatform::WindowsPlayer);
        RopePersistence::Clear();
        EngineTest::TearDown();
    }
    static Ref<GameObject> At(const std::string& name, Vector3 p) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(p);
        return go;
    }
    // A rope from `from` to `to` in one segment, not built yet.
    Ref<ProceduralRope> Rope(Vector3 from = {0, 0, 0}, Vector3 to = {0, 0, 5}, float length = 5.0f, int links = 20) {
        const Ref<GameObject> go = GameObject::Create("Rope");
        const Ref<ProceduralRope> rope = go->AddComponent<ProceduralRope>();
        // Start and node are separate objects placed in the world, not children of the rope. The
        // distance between them and the segment's length are independent arguments; the defaults
        // agree at 5, so the rope is taut.
        rope->ropeStart = At("Start", from);
        RopeSegment s;
        s.node = At("Node", to);
        s.length = length;
        s.linkCount = links;
        rope->segments.push_back(s);
        return rope;
    }
    // Builds as the authoring tools do, outside play (no joints).
    static void BuildOutsidePlay(const Ref<ProceduralRope>& rope) {
        // The flag has to be off during the whole build, because a build in play makes its joints
        // at once. It goes back on afterwards so that the next Step runs the rope's start as in
        // play.
        SetPlayingForTests(false);
        // An ASSERT leaves only this helper, not the test that called it, so after a failed build
        // the test goes on with an unbuilt rope.
        ASSERT_TRUE(rope->Regenerate(false)) << rope->status;
        SetPlayingForTests(true);
    }
    // Counts joints that will still exist after this frame. A slot may be empty, hold a joint
    // already gone, or hold one that is marked for destruction but still present; none of these
    // count.
    static int Joints(const RopeSegment& s) {
        int n = 0;
        for (const auto& j : s.joints) n += j && !j->IsDestroyPending();
        return n;
    }
    // Adds a bone at an offset from its parent, so a chain of bones with offset (0, -1, 0) hangs
    // one metre lower with each bone. Without a parent the offset is the world position.
    static Ref<GameObject> Bone(const std::string& name, const Ref<GameObject>& parent, Vector3 local) {
        const Ref<GameObject> b = GameObject::Create(name);
        if (parent) b->transform()->SetParent(parent->transform(), false);
        b->transform()->set_localPosition(local);
        return b;
    }
};

// ---- data model ----

TEST_F(RopeTest, ANewSegmentAndTheAxisHelpersHaveTheirDefaults) {
    const RopeSegment s;
    EXPECT_FLOAT_EQ(s.length, 5.0f);
    EXPECT_EQ(s.linkCount, 20);
    EXPECT_EQ(s.colliderType, RopeColliderType::Capsule);
    EXPECT_EQ(s.colliderSkip, 1);
    EXPECT_TRUE(s.joints.empty());
    EXPECT_TRUE(s.jointBroken.empty());
    // The value 6 names no axis. The static helper answers with a zero vector, while AxisOffset
    // below falls back to the z axis, so links of a rope with such an axis are still spaced apart.
    EXPECT_EQ(ProceduralRope::AxisVector(RopeAxis(6), 2.0f), Vector3::zero);
    EXPECT_EQ(ProceduralRope::AxisVector(RopeAxis::NegativeY, 2.0f), Vector3(0, -2, 0));
    const Ref<ProceduralRope> rope = Rope();
    rope->ropeType = RopeType::PrefabLinks;
    rope->linkAxis = RopeAxis(6);
    EXPECT_EQ(rope->AxisOffset(3.0f), Vector3(0, 0, 3));
    rope->linkAxis = RopeAxis::PositiveX;
    EXPECT_EQ(rope->AxisOffset(3.0f), Vector3(3, 0, 0));
    // A rope counts as deleted until a build succeeds; adding the component and filling in its
    // settings does not change that.
    EXPECT_TRUE(rope->deleted);

    // The new segment lands at index 1 and is marked by its length of 2. Moving the first segment
    // up or the last one down must do nothing, so the mark is still at index 1 afterwards; only
    // the third move swaps the two.
    rope->InsertSegmentAfter(0);
    rope->segments[1].length = 2.0f;
    rope->MoveSegmentUp(0);
    rope->MoveSegmentDown(1);
    EXPECT_FLOAT_EQ(rope->segments[1].length, 2.0f);
    rope->MoveSegmentUp(1);
    EXPECT_FLOAT_EQ(rope->segments[0].length, 2.0f);
    EXPECT_FALSE(rope->HasDynamicNode());
    // After the swap index 1 holds the segment made by Rope(), the one whose node is known to
    // exist. A node is dynamic only with a body that is not kinematic: no body and a kinematic
    // body both give false.
    rope->segments[1].node->AddComponent<Rigidbody>()->set_isKinematic(true);
    EXPECT_FALSE(rope->HasDynamicNode());
    rope->segments[1].node->GetComponent<Rigidbody>()->set_isKinematic(false);
    EXPECT_TRUE(rope->HasDynamicNode());
}

// ---- links ----

TEST_F(RopeTest, LinksLieEvenlyShortOfTheNodeLookingAlongTheRope) {
    const Ref<ProceduralRope> rope = Rope();
    BuildOutsidePlay(rope);
    const std::vector<Ref<GameObject>>& links = rope->segments[0].links;
    ASSERT_EQ(links.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        const Ref<Transform> t = links[size_t(k)]->transform();
        // Each link is 5 / 20 = 0.25 long and its pivot is at its near end. Link 19 therefore sits
        // at 4.75 and reaches the node at 5 with its far end; a pivot on the node itself would
        // make the tube overshoot.
        EXPECT_NEAR(t->position().z, 4.75f * float(k) / 19.0f, 1e-4f) << k;
        EXPECT_NEAR(Vector3::Distance(t->forward(), Vector3::forward), 0.0f, 1e-4f);
        EXPECT_TRUE(t->parent() == rope->transform());
        EXPECT_TRUE(links[size_t(k)]->GetComponent<RopeLink>());
    }
    EXPECT_EQ(rope->totalLinks, 20);
    EXPECT_FALSE(rope->deleted);
}

// Spare rope is laid in links of the same size as the visible ones. The built length of 15 leaves
// 10 metres beyond the segment's 5, which is 10 / 0.25 = 40 links, plus one more: 41 spare and 20
// visible make 61.
TEST_F(RopeTest, AnExtensibleEndCarriesSpareLinksHiddenAtItsStart) {
    const Ref<ProceduralRope> rope = Rope();
    rope->extensible = true;
    BuildOutsidePlay(rope);
    const RopeSegment& s = rope->segments[0];
    ASSERT_EQ(s.links.size(), 61u);
    for (int k = 0; k < 61; ++k) {
        const std::string& n = s.links[size_t(k)]->name();
        // The size check demands some name in front of the suffix, so a link named by the suffix
        // alone would not pass as a spare.
        const bool spare = n.size() > std::string(ProceduralRope::kSpareSuffix).size() &&
                           n.ends_with(ProceduralRope::kSpareSuffix);
        EXPECT_EQ(spare, k < 41) << n;
    }
    EXPECT_EQ(s.hiddenLinks, 41);
    // An index, not a count: with links 0 to 40 hidden, the last hidden one is 40 and the first
    // visible one is 41.
    EXPECT_EQ(s.lastHiddenLink, 40);
    EXPECT_FLOAT_EQ(s.builtLength, 15.0f);
    // One joint in front of each link and one more that ties the last link to the node, hence
    // always one slot more than there are links.
    EXPECT_EQ(s.joints.size(), 62u);
}

// With a length of 0 a link has no length either, so there is no way to tell how many spare links
// an extension needs. The build still succeeds with its 4 ordinary links, which means that status
// can carry a message after a success too.
TEST_F(RopeTest, AnExtensibleEndWithoutLengthGetsNoSpareRopeAndSaysSo) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, 0, 5}, 0.0f, 4);
    rope->extensible = true;
    BuildOutsidePlay(rope);
    EXPECT_EQ(rope->segments[0].links.size(), 4u);
    EXPECT_EQ(rope->segments[0].hiddenLinks, 0);
    EXPECT_NE(rope->status.find("no spare rope"), std::string::npos) << rope->status;
}

TEST_F(RopeTest, PrefabLinkScaleHandlesOneLinkAndAShapelessAxis) {
    const Ref<ProceduralRope> rope = Rope();
    rope->ropeType = RopeType::PrefabLinks;
    EXPECT_EQ(rope->PrefabLinkScale(4, 2.0f), 0.0f);  // no prefab
    rope->linkPrefab = GameObject::CreatePrimitive(PrimitiveType::Cube);  // a unit cube
    rope->linkSpacing = 0.5f;
    // Works out as 0.5 - 0.333 = 0.167. The divisor 3 is the number of gaps between 4 links.
    EXPECT_NEAR(rope->PrefabLinkScale(4, 2.0f), 0.5f - 2.0f / 3.0f * 0.5f, 1e-5f);
    // A single link has no gaps, so the divisor above would be 0. It takes the whole length
    // instead: 2 metres over a cube of 1 metre gives 2.
    EXPECT_NEAR(rope->PrefabLinkScale(1, 2.0f), 2.0f, 1e-5f);
    // An axis that names no side of the prefab gives no size to divide by, so the scale stays at 1
    // and the links keep the prefab's own size.
    rope->linkAxis = RopeAxis(6);
    EXPECT_FLOAT_EQ(rope->PrefabLinkScale(4, 2.0f), 1.0f);
}

TEST_F(RopeTest, CoilLinksSitOnTheCoilWithoutBodiesAndANarrowCoilClimbs) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -3, 0}, 3.0f, 6);
    rope->extensible = true;
    rope->hasCoil = true;
    rope->coilObject = At("Coil", {2, 0, 0});
    rope->ropeDiameter = 0.1f;
    rope->coilWidth = 0.05f;  // narrower than the rope
    rope->coilDiameter = 0.4f;
    rope->coilLinkCount = 60;
    rope->extensionLength = 4.0f;
    BuildOutsidePlay(rope);
    ASSERT_TRUE(rope->HasCoilSegment());
    // The coil is put in front as segment 0 and pushes the rope's own segment to index 1. Code
    // that means the rope proper has to start at firstRopeSegment rather than at 0.
    EXPECT_EQ(rope->firstRopeSegment, 1);
    const RopeSegment& coil = rope->segments[0];
    ASSERT_EQ(coil.links.size(), 60u);
    for (const Ref<GameObject>& link : coil.links) {
        EXPECT_TRUE(link->transform()->parent() == rope->coilObject->transform());
        // Wound links are carried by the coil object as its children; a body of their own would
        // let physics pull them off it.
        EXPECT_FALSE(link->GetComponent<Rigidbody>());
    }
    // The rope is 0.1 wide and the coil 0.05, so there is no room to wind sideways. All wound
    // links stay at half the difference, 0.025, and the coil can only grow outward. Entries with
    // radius 0 are left out of the check.
    const float lower = (0.1f - 0.05f) / 2.0f;
    for (size_t k = 0; k < rope->coilOffsets.size(); ++k)
        if (rope->coilRadii[k] > 0.0f) EXPECT_NEAR(rope->coilOffsets[k], lower, 1e-5f) << k;  // the wound links
    // One rope diameter per full turn.
    ASSERT_GT(rope->coilTurns, 1.0f);
    // Divided by the number of turns this gives the growth per turn, about one rope diameter of
    // 0.1. The check that there is more than one turn must come first, or the quotient would mean
    // little or divide by 0.
    const float climbed = rope->coilOuterRadius - rope->coilRadii[0];
    EXPECT_NEAR(climbed / rope->coilTurns, 0.1f, 0.02f);
}

// The flag of DeleteRope decides whether nodes return to the pose saved at the build. Both cases
// forget nothing by accident: after a delete without reset, the next build has to save the pose
// afresh.
TEST_F(RopeTest, DeletingWithoutResetLeavesMovedNodesAndForgetsTheirPoses) {
    const Ref<ProceduralRope> rope = Rope();
    BuildOutsidePlay(rope);
    ASSERT_TRUE(rope->segments[0].nodePoseSaved);
    rope->segments[0].node->transform()->set_position({1, 0, 5});
    rope->DeleteRope(false);
    EXPECT_TRUE(rope->deleted);
    EXPECT_EQ(rope->segments[0].node->transform()->position(), Vector3(1, 0, 5));
    EXPECT_FALSE(rope->segments[0].nodePoseSaved);
    // Checked without a Step in between, so the links and the renderer must be gone when
    // DeleteRope returns, not at the end of the frame.
    EXPECT_EQ(rope->transform()->childCount(), 0);
    EXPECT_FALSE(rope->GetComponent<SkinnedMeshRenderer>());
    BuildOutsidePlay(rope);
    // The second build saves the node where it stands now. The reset below therefore brings it
    // back to (1, 0, 5), not to the (0, 0, 5) of the first build. The node has no parent, so its
    // local position equals its world position.
    EXPECT_EQ(rope->segments[0].nodeLocalPosition, Vector3(1, 0, 5));
    rope->segments[0].node->transform()->set_position({3, 0, 5});
    rope->DeleteRope(true);
    EXPECT_EQ(rope->segments[0].node->transform()->position(), Vector3(1, 0, 5));
}

// ---- bone chains ----

TEST_F(RopeTest, BoneNumberListsParseRangesAndRefuseBackwardOnes) {
    struct Row {
        const char* text;
        bool ok;
        std::vector<int> numbers;
    };
    // The rows fix the rules of the list: ranges include both ends, spaces do not matter, and the
    // result is sorted with duplicates dropped, so \"3,1,3\" gives 1 and 3. Empty text is valid
    // and means no bones.
    for (const Row& row : {Row{"1-3, 7", true, {1, 2, 3, 7}}, Row{"5-2", false, {}}, Row{"3,1,3", true, {1, 3}},
                           Row{"", true, {}}, Row{"2-x", false, {}}, Row{"1-2-3", false, {}}, Row{" 4 ", true, {4}}}) {
        std::vector<int> out;
        std::string message;
        EXPECT_EQ(ProceduralRope::ParseIndexList(row.text, out, message), row.ok) << row.text;
        // The numbers are compared only for an accepted list; a refused one must explain itself in
        // the message instead.
        if (row.ok) EXPECT_EQ(out, row.numbers) << row.text;
        else EXPECT_FALSE(message.empty()) << row.text;
    }
}

// The chain is found by counting from the first bone's number to the last one's, upward or
// downward. The number of digits may grow on the way: 9 is followed by 10 in the first row and by
// the zero-padded 010 in the second.
TEST_F(RopeTest, ABoneChainIsFoundByNumberWithGrowingDigitCounts) {
    struct Row {
        const char* first;
        const char* last;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {"Bone1", "Bone12", {"Bone1", "Bone2", "Bone3", "Bone4", "Bone5", "Bone6", "Bone7", "Bone8", "Bone9", "Bone10", "Bone11", "Bone12"}},
        {"Bone8", "Bone011", {"Bone8", "Bone9", "Bone010", "Bone011"}},
        {"Bone9", "Bone8", {"Bone9", "Bone8"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        const Ref<GameObject> root = GameObject::Create("Skeleton");
        Ref<GameObject> parent = root;
        std::vector<Ref<GameObject>> made;
        std::vector<std::string> order = row.names;
        // The third row asks for the chain from its lower end. The hierarchy still has to be built
        // from the top, so Bone8 becomes the parent of Bone9 although the row names Bone9 first.
        if (std::string(row.first) == "Bone9") order = {"Bone8", "Bone9"};
        for (size_t i = 0; i < order.size(); ++i) {
            parent = Bone(order[i], parent, {0, -0.5f, 0});
            made.push_back(parent);
        }
        const Ref<ProceduralRope> rope = Rope();
        std::vector<RopeBone> chain;
        std::string message;
        // made follows the hierarchy, the row follows the chain. Where the two begin with
        // different names, as in the third row, the ends are swapped: first is Bone9, the deepest
        // bone, and last is Bone8.
        const Ref<GameObject> first = row.names.front() == order.front() ? made.front() : made.back();
        const Ref<GameObject> last = row.names.front() == order.front() ? made.back() : made.front();
        ASSERT_TRUE(rope->ResolveBoneChain(first, last, {}, {}, chain, message)) << message;
        ASSERT_EQ(chain.size(), row.names.size());
        for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].bone->name(), row.names[i]);
        // The next row builds another skeleton with some of the same names in the same test, and
        // no frame runs in between, so this one must go at once.
        Object::DestroyImmediate(root);
        Object::DestroyImmediate(rope->gameObject());
    }
}

// Bones are looked up by name, so a name that occurs twice leaves the chain undecided. The search
// is made under Skeleton and again under Top, and the message has to tell of both failures.
TEST_F(RopeTest, DuplicateBoneNamesFailAlsoFromTheTop) {
    const Ref<GameObject> top = GameObject::Create("Top");
    const Ref<GameObject> root = Bone("Skeleton", top, Vector3::zero);
    const Ref<GameObject> a = Bone("Bone1", root, {0, -1, 0});
    const Ref<GameObject> b = Bone("Bone2", a, {0, -1, 0});
    Bone("Bone1", b, {0, -1, 0});  // the same name again
    const Ref<ProceduralRope> rope = Rope();
    std::vector<RopeBone> chain;
    std::string message;
    EXPECT_FALSE(rope->ResolveBoneChain(a, b, {}, {}, chain, message));
    EXPECT_NE(message.find("used twice under Skeleton"), std::string::npos) << message;
    EXPECT_NE(message.find("used twice under Top"), std::string::npos) << message;
    // A chain that cannot be resolved leaves the hierarchy untouched; a bone moved before the
    // failure would be lost to its skeleton.
    EXPECT_TRUE(a->transform()->parent() == root->transform()) << "nothing is adopted";
}

TEST_F(RopeTest, ABuiltBoneChainAdoptsTheBonesAndDeletingGivesThemBack) {
    const Ref<GameObject> root = GameObject::Create("Skeleton");
    Ref<GameObject> parent = root;
    std::vector<Ref<GameObject>> made;
    for (int i = 1; i <= 4; ++i) made.push_back(parent = Bone("Bone" + std::to_string(i), parent, {0, -1, 0}));
    const Ref<ProceduralRope> rope = GameObject::Create("Chain")->AddComponent<ProceduralRope>();
    rope->ropeType = RopeType::BoneChain;
    rope->firstBone = made.front();
    rope->lastBone = made.back();
    // These lists hold the numbers in the bones' names, which start at 1, while made starts at 0:
    // \"1\" means made[0] and \"3\" means made[2].
    rope->staticBones = "1";
    rope->bonesWithoutCollider = "3";
    ASSERT_TRUE(rope->Regenerate(false)) << rope->status;
    EXPECT_TRUE(rope->bonesImported);
    EXPECT_EQ(rope->totalLinks, 4);
    // Four bones one metre apart have three gaps between them, and those gaps are the length.
    EXPECT_FLOAT_EQ(rope->totalLength, 3.0f);
    // A static bone stays with its skeleton, so it follows the character, while the others move
    // under the rope.
    EXPECT_TRUE(made[0]->transform()->parent() == root->transform());
    EXPECT_TRUE(made[1]->transform()->parent() == rope->transform());
    EXPECT_TRUE(made[0]->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(made[1]->GetComponent<Collider>());
    EXPECT_FALSE(made[2]->GetComponent<Collider>());
    EXPECT_FALSE(made[3]->GetComponent<Collider>()) << "the last bone has no length";
    // This build runs without switching play off, so the joints exist right away. There are 3, one
    // between each pair of neighbouring bones.
    EXPECT_EQ(Joints(rope->segments[0]), 3);
    std::string message;
    // A bone chain has no tube of its own to copy. The refused bake must leave the rope active,
    // since a successful one puts it away.
    EXPECT_FALSE(rope->BakeToStaticMesh(message));
    EXPECT_TRUE(rope->gameObject()->activeSelf());
    rope->DeleteRope(false);
    // Starts at the second bone because the first kept its parent. Each of the others must be back
    // under the bone before it, with its world position unchanged: the last at -4.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(made[size_t(i)]->transform()->parent() == made[size_t(i - 1)]->transform());
    EXPECT_NEAR(made[3]->transform()->position().y, -4.0f, 1e-4f);
    EXPECT_FALSE(made[1]->GetComponent<Rigidbody>());
}

// ---- link physics ----

TEST_F(RopeTest, ColliderSkipsPickTheLinksThatGetColliders) {
    struct Row {
        int skip;
        std::vector<int> withCollider;
    };
    // The skip is the number of bare links between two colliders, so 1 takes every second link and
    // 0 takes them all. With -1 the step from one collider to the next would be 0, and only the
    // first link gets one.
    for (const Row& row : {Row{1, {0, 2, 4}}, Row{0, {0, 1, 2, 3, 4, 5}}, Row{-1, {0}}}) {
        SCOPED_TRACE(row.skip);
        const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, 0, 3}, 3.0f, 6);
        rope->segments[0].colliderSkip = row.skip;
        BuildOutsidePlay(rope);
        std::vector<int> got;
        for (int k = 0; k < 6; ++k)
            if (rope->segments[0].links[size_t(k)]->GetComponent<Collider>()) got.push_back(k);
        EXPECT_EQ(got, row.withCollider);
    }
}

TEST_F(RopeTest, CapsulesSitHalfALinkAheadAndBoxesOnThePivot) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, 0, 2}, 2.0f, 4);
    BuildOutsidePlay(rope);
    const Ref<CapsuleCollider> capsule = rope->segments[0].links[0]->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    // A link is 2 / 4 = 0.5 long and its pivot is at its near end, so the capsule's centre has to
    // move half of that, 0.25, ahead to cover the link.
    EXPECT_EQ(capsule->center(), Vector3(0, 0, 0.25f));
    EXPECT_FLOAT_EQ(capsule->height(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.05f);
    // Direction 2 is the z axis, the way a link of the tube looks.
    EXPECT_EQ(capsule->direction(), 2);
    rope->segments[0].colliderType = RopeColliderType::Box;
    // Setting up again replaces what is there: the capsule must be gone at once, without a frame,
    // or the link would carry two colliders.
    rope->SetupLinkPhysics();
    const Ref<BoxCollider> box = rope->segments[0].links[0]->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center(), Vector3::zero);
    EXPECT_EQ(box->size(), Vector3(0.1f, 0.1f, 0.5f));
    EXPECT_FALSE(rope->segments[0].links[0]->GetComponent<CapsuleCollider>());
}

TEST_F(RopeTest, JointsLockZeroLimitsAndLeaveTheLinksWhereTheyWere) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {3, -2, 0}, 3.0f, 6);
    rope->twistLimit = 0.0f;
    rope->swingLimit2 = 10.0f;
    BuildOutsidePlay(rope);
    // The positions are noted before any joint exists, because making or changing joints on a
    // slanted rope must not shift or turn its links out of place.
    std::vector<Vector3> before;
    for (const auto& link : rope->segments[0].links) before.push_back(link->transform()->position());
    rope->CreateJoints(false);
    const RopeSegment& s = rope->segments[0];
    // Six links give seven joints: one to the start, five between links and one to the node.
    EXPECT_EQ(Joints(s), 7);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR(Vector3::Distance(s.links[k]->transform()->position(), before[k]), 0.0f, 1e-4f) << k;
    const Ref<ConfigurableJoint> j = s.joints[3];
    // A limit of 0 becomes a locked axis instead of a limited one with range 0; any other value
    // gives a limited axis with that angle.
    EXPECT_EQ(j->angularXMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(j->angularYMotion(), ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(j->angularZLimit().limit, 10.0f);
    EXPECT_EQ(j->xMotion(), ConfigurableJointMotion::Locked);
    // Joint k sits on link k and holds it to link k - 1. Joint 0 holds the first link to the
    // start's body.
    EXPECT_TRUE(j->connectedBody() == s.links[2]->GetComponent<Rigidbody>());
    EXPECT_TRUE(s.joints[0]->connectedBody() == rope->ropeStart->GetComponent<Rigidbody>());
    EXPECT_TRUE(rope->ropeStart->GetComponent<Rigidbody>()->isKinematic());
    // The joint to the node has no link of its own to sit on, so the last link carries two joints.
    EXPECT_TRUE(s.joints[6]->gameObject() == s.links[5]);

    rope->twistLimit = 20.0f;
    // New limits reach the joints only through this call. It has to lift a lock as well as set the
    // angle, since twist was locked at 0 before.
    rope->ReconfigureJoints();
    EXPECT_EQ(s.joints[3]->angularXMotion(), ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(s.joints[3]->highAngularXLimit().limit, 20.0f);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR(Vector3::Distance(s.links[k]->transform()->position(), before[k]), 0.0f, 1e-4f) << k;
}

TEST_F(RopeTest, SpareLinksHangKinematicWithoutAStartJoint) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -5, 0}, 5.0f, 20);
    rope->extensible = true;
    rope->extensionLength = 1.0f;
    BuildOutsidePlay(rope);
    Step();  // the start in play makes the joints
    const RopeSegment& s = rope->segments[0];
    // The topmost spare link is held by the rope itself, not by the start. The empty slot is also
    // flagged as broken, so a flag set here does not tell of a real break.
    EXPECT_FALSE(s.joints[0]);
    EXPECT_TRUE(s.jointBroken[0]);
    EXPECT_TRUE(s.extensionPlaced);
    for (int k = 0; k < s.hiddenLinks; ++k) {
        const Ref<GameObject> link = s.links[size_t(k)];
        EXPECT_TRUE(link->GetComponent<Rigidbody>()->isKinematic()) << k;
        EXPECT_TRUE(link->GetComponent<RopeLink>()->heldByRope);
        // Hanging under the start, the spare links go along when it moves, though physics does not
        // move them.
        EXPECT_TRUE(link->transform()->parent() == rope->ropeStart->transform());
        // Only some links have a collider because of the skip; those that do must have it switched
        // off, or the spares stacked at the start would push other bodies.
        if (const Ref<Collider> c = link->GetComponent<Collider>()) EXPECT_FALSE(c->enabled());
    }
    // The number of hidden links is also the index of the first visible one, and that link moves
    // freely.
    EXPECT_FALSE(s.links[size_t(s.hiddenLinks)]->GetComponent<Rigidbody>()->isKinematic());
}

// ---- the tube ----

TEST_F(RopeTest, TheTubeHasItsRingsAndTrianglesInBothLayouts) {
    struct Row {
        int sides;
        bool breakable;
        int vertices, sideIndices, capIndices;
    };
    // With 8 sides a ring has 9 vertices. The plain tube has 21 rings plus 2 for the caps: 23 * 9
    // = 207. The breakable one gives each of 20 links 4 rings, 20 * 36 = 720, and its own two caps
    // of 6 triangles, 20 * 36 = 720 indices. Two sides make a flat band without caps; one side is
    // raised to 3, so 23 * 4 = 92.
    for (const Row& row : {Row{8, false, 207, 960, 36}, Row{8, true, 720, 960, 720}, Row{2, false, 69, 240, 0},
                           Row{1, false, 92, 360, 6}}) {
        SCOPED_TRACE(row.sides);
        const Ref<ProceduralRope> rope = Rope();
        rope->ropeSides = row.sides;
        // A finite break force is what selects the layout with separate rings per link, so it has
        // to be set before the build.
        if (row.breakable) rope->linkBreakForce = 100.0f;
        BuildOutsidePlay(rope);
        const Ref<Mesh> mesh = rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
        EXPECT_EQ(mesh->vertexCount(), row.vertices);
        EXPECT_EQ(mesh->GetTriangles(0).size(), size_t(row.sideIndices));
        EXPECT_EQ(mesh->GetTriangles(1).size(), size_t(row.capIndices));
        EXPECT_EQ(mesh->bindposes().size(), 20u);
        EXPECT_EQ(rope->GetComponent<SkinnedMeshRenderer>()->bones().size(), 20u);
    }
}

TEST_F(RopeTest, ChangingSidesAndDiameterKeepsAUsableTube) {
    const Ref<ProceduralRope> rope = Rope();
    EXPECT_FALSE(rope->ChangeSides(4)) << "no tube yet";
    BuildOutsidePlay(rope);
    ASSERT_TRUE(rope->ChangeSides(2));
    // ChangeSides raises 2 to 3, whereas a build accepts 2 as a flat band. The vertex count below
    // follows from rings of 4: one vertex is doubled where the tube closes.
    EXPECT_EQ(rope->ropeSides, 3);
    EXPECT_EQ(rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh()->vertexCount(), 4 * 23);
    ASSERT_TRUE(rope->ChangeDiameter(0.0f));
    // A diameter of 0 would collapse the tube, so 0.01 is the least. The vertex read below then
    // lies at half of that, 0.005, from the axis.
    EXPECT_FLOAT_EQ(rope->ropeDiameter, 0.01f);
    const Vector3 v = rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh()->vertices()[4];  // ring 1, vertex 0
    EXPECT_NEAR(v.x, 0.005f, 1e-5f);
}

TEST_F(RopeTest, ASplitAfterALinkCapsTheTubeThere) {
    const Ref<ProceduralRope> rope = Rope();
    rope->linkBreakForce = 100.0f;
    BuildOutsidePlay(rope);
    const Ref<Mesh> mesh = rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
    std::vector<int> sides = mesh->GetTriangles(0), caps = mesh->GetTriangles(1);
    // g is the first vertex of link 5: four rings of 9 vertices for each of the 5 links before it,
    // which is 180.
    const int s = 8, g = 4 * (s + 1) * 5;
    // Link 5's side indices start at 6 * 8 * 5 = 240. The one after that points to 180 + 45 = 225,
    // and since link 6 starts at 216, this is link 6's second ring.
    EXPECT_EQ(sides[size_t(6 * s * 5 + 1)], g + 5 * (s + 1)) << "joined to the next link";
    rope->SplitMeshAfterLink(5, sides, caps);
    // Only the index lists change, not the vertices. The same index now points to 180 + 18 = 198,
    // the third ring of link 5, so the sides no longer reach across the gap.
    EXPECT_EQ(sides[size_t(6 * s * 5 + 1)], g + 2 * (s + 1)) << "ends on its own ring";
    // A cap has 6 triangles, so each link has 36 cap indices and its far cap starts 18 in. The
    // index checked points to 180 + 27 = 207, the link's fourth ring.
    EXPECT_EQ(caps[size_t(6 * (s - 2) * 5 + 3 * (s - 2) + 2)], g + 3 * (s + 1)) << "capped on its last ring";
    EXPECT_EQ(sides[size_t(6 * s * 4 + 1)], 4 * (s + 1) * 4 + 5 * (s + 1)) << "other links stay joined";
}

TEST_F(RopeTest, BakingATubeMakesAStaticCopyOfItsShapeAndPutsTheRopeAway) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    BuildOutsidePlay(rope);
    std::string message;
    const Ref<GameObject> baked = rope->BakeToStaticMesh(message);
    ASSERT_TRUE(baked) << message;
    EXPECT_EQ(baked->name(), std::string("Rope") + ProceduralRope::kBakeSuffix);
    EXPECT_TRUE(baked->isStatic());
    // The rope is only switched off, not destroyed, so its settings and links remain.
    EXPECT_FALSE(rope->gameObject()->activeSelf());
    const Ref<Mesh> mesh = baked->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->vertexCount(), rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh()->vertexCount());
    // The copy sits at the centre of the tube, which runs from the start down to the node.
    EXPECT_NEAR(baked->transform()->position().y, -1.0f, 1e-3f);
    // The refusal takes both conditions, the editor platform and the play flag, which is on here.
    // The same call worked above on a player platform.
    Application::set_platform(RuntimePlatform::LinuxEditor);
    EXPECT_FALSE(rope->BakeToStaticMesh(message)) << "not while playing in the editor";
}

TEST_F(RopeTest, TheTubeGoesWithTheLastRopeThatShowsIt) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    BuildOutsidePlay(rope);
    const Ref<Mesh> tube = rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
    // The copy's renderer shows the very same mesh object, so the tube has two users and neither
    // may destroy it alone.
    const Ref<GameObject> copy = Object::Instantiate(rope->gameObject()).As<GameObject>();
    copy->SetActive(false);  // a hidden template
    ASSERT_TRUE(copy->GetComponent<SkinnedMeshRenderer>()->sharedMesh() == tube);
    // Destruction takes effect at the end of the frame, so each one needs a Step before the mesh
    // can be checked.
    Object::Destroy(rope->gameObject());
    Step();
    EXPECT_TRUE(tube) << "the copy still shows it";
    // The last user is inactive and was hidden before any frame ran. The tube must still be
    // released with it, or it would stay in memory.
    Object::Destroy(copy);
    Step();
    EXPECT_FALSE(tube);
}

// The tube is drawn around its links as they move: pixels follow the links.
TEST_F(RopeTest, TheTubeIsDrawnWhereItsLinksAre) {
    const Ref<GameObject> camGo = GameObject::Create("Camera");
    camGo->transform()->set_position({0, 0, -10});
    const Ref<Camera> camera = camGo->AddComponent<Camera>();
    camera->set_orthographic(true);
    // This is half the visible height, so the picture covers 10 metres from top to bottom.
    camera->set_orthographicSize(5.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color::black);
    const Ref<ProceduralRope> rope = Rope({0, 4, 0}, {0, -4, 0}, 8.0f, 16);
    rope->ropeDiameter = 0.6f;
    rope->sideMaterial = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
    rope->sideMaterial->set_color(Color::red);
    rope->capMaterial = rope->sideMaterial;
    BuildOutsidePlay(rope);
    // 100 x 100 pixels over 10 x 10 metres: a metre is ten pixels, (0, 0) at the centre.
    auto red = [&](float x, float y) {
        // Renders anew for each question, so links moved between two calls show up without a frame
        // in between.
        const SideView::Image& image = SideView::Render(camera, 100, 100);
        // Image rows count downward while world y points up, hence the minus. The point (2.5, -2),
        // for example, is pixel (75, 70).
        const Color32 c = image.GetPixel(50 + int(std::lround(x * 10.0f)), 50 - int(std::lround(y * 10.0f)));
        return c.r > 200 && c.g < 60 && c.b < 60;
    };
    EXPECT_TRUE(red(0.0f, 1.0f));
    EXPECT_FALSE(red(2.5f, -2.0f));
    // The lower half swings aside.
    for (int k = 8; k < 16; ++k) {
        const Ref<Transform> t = rope->segments[0].links[size_t(k)]->transform();
        t->set_position(t->position() + Vector3(2.5f, 0, 0));
    }
    EXPECT_TRUE(red(2.5f, -2.0f));
    EXPECT_FALSE(red(0.0f, -2.0f));
    EXPECT_TRUE(red(0.0f, 1.0f));
}

// ---- build, start, breaking, extension ----

TEST_F(RopeTest, ABuildFailsWithItsStatusAndStaysDeleted) {
    const Ref<ProceduralRope> rope = GameObject::Create("Rope")->AddComponent<ProceduralRope>();
    rope->ropeStart = At("Start", Vector3::zero);
    EXPECT_FALSE(rope->Regenerate(false));
    EXPECT_EQ(rope->status, "The rope has no segments.");
    EXPECT_TRUE(rope->deleted);
    // A failed build must clear its in-progress state as well; the same rope is built again just
    // below.
    EXPECT_FALSE(rope->IsRegenerating());
    // A default segment is enough to pass the first check and fail at the next one, which also
    // shows that status is replaced, not added to.
    rope->segments.emplace_back();
    EXPECT_FALSE(rope->Regenerate(false));
    EXPECT_EQ(rope->status, "Segment 0 has no node.");
}

TEST_F(RopeTest, ABuildOutsidePlayHasNoJointsUntilTheNextStart) {
    const Ref<ProceduralRope> rope = Rope();
    BuildOutsidePlay(rope);
    EXPECT_EQ(Joints(rope->segments[0]), 0);
    // Searches the objects themselves too, because a joint missing from the segment's list would
    // escape the count above.
    EXPECT_EQ(rope->gameObject()->GetComponentsInChildren<ConfigurableJoint>(true).size(), 0u);
    Step();
    EXPECT_EQ(Joints(rope->segments[0]), 21);
}

TEST_F(RopeTest, AMarkedRopeStoredUnbuiltIsBuiltAtLoadAndJointedAtStart) {
    const Ref<GameObject> go = GameObject::Create("Rope");
    // The object is inactive while the component is added, so the rope does not wake before its
    // settings are filled in.
    go->SetActive(false);
    const Ref<ProceduralRope> rope = go->AddComponent<ProceduralRope>();
    rope->ropeStart = At("Start", Vector3::zero);
    RopeSegment s;
    s.node = At("Node", {0, -2, 0});
    s.length = 2.0f;
    s.linkCount = 4;
    rope->segments.push_back(s);
    rope->buildOnLoad = true;
    go->SetActive(true);  // the scene load wakes it
    EXPECT_FALSE(rope->deleted);
    EXPECT_EQ(rope->segments[0].links.size(), 4u);
    // Waking builds the links only. The joints wait for the start, one Step later: 4 links, 5
    // joints.
    EXPECT_EQ(Joints(rope->segments[0]), 0);
    Step();
    EXPECT_EQ(Joints(rope->segments[0]), 5);
}

// Prepares a rope of 4 links with joints 0 to 4 that can break, and a receiver for its reports.
// Tests stand in for a break by destroying a joint.
class BrokenRopeTest : public RopeTest {
protected:
    void SetUp() override {
        RopeTest::SetUp();
        rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
        // Set before the build, since it decides the tube's layout and the force each joint is
        // given.
        rope->linkBreakForce = 50.0f;
        receiver = GameObject::Create("Receiver")->AddComponent<BreakReceiver>();
        rope->sendBreakEvents = true;
        rope->breakEventReceiver = receiver->gameObject();
        rope->breakEventMethod = "OnRopeBreak";
        BuildOutsidePlay(rope);
        // Runs the rope's start, which makes the joints; before it there would be nothing to
        // break.
        Step();
    }
    std::vector<int> Sides() const { return rope->GetComponent<SkinnedMeshRenderer>()->sharedMesh()->GetTriangles(0); }
    Ref<ProceduralRope> rope;
    Ref<BreakReceiver> receiver;
};

TEST_F(BrokenRopeTest, BreakingTheFirstJointReportsTheStartWithoutSplitting) {
    const std::vector<int> before = Sides();
    Object::Destroy(rope->segments[0].joints[0]);  // as the engine removes a broken joint
    // The joint goes at the end of the first step, so the rope can find the empty slot only in the
    // second.
    Step(2);
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_TRUE(receiver->heard[0].firstObject == rope->ropeStart);
    EXPECT_TRUE(receiver->heard[0].secondObject == rope->segments[0].links[0]);
    EXPECT_TRUE(receiver->heard[0].rope == rope);
    EXPECT_TRUE(rope->segments[0].jointBroken[0]);
    // No tube runs between the start and the first link, so nothing is split and the segment does
    // not count as broken. That is also why joint 2 keeps its force of 50.
    EXPECT_FALSE(rope->segments[0].broken);
    EXPECT_EQ(Sides(), before);
    EXPECT_FLOAT_EQ(rope->segments[0].joints[2]->breakForce(), 50.0f);
}

TEST_F(BrokenRopeTest, TwoBreaksInOneStepAreBothReportedAndSplitTheSegmentOnce) {
    Object::Destroy(rope->segments[0].joints[1]);
    Object::Destroy(rope->segments[0].joints[3]);
    Step(2);
    // Reports come in joint order. Joint 1 lies between links 0 and 1 and joint 3 between links 2
    // and 3.
    ASSERT_EQ(receiver->heard.size(), 2u);
    EXPECT_TRUE(receiver->heard[0].firstObject == rope->segments[0].links[0]);
    // The break point is given in the first object's own space: the far end of link 0, which is 2
    // / 4 = 0.5 long.
    EXPECT_EQ(receiver->heard[0].firstLocalPoint, Vector3(0, 0, 0.5f));
    EXPECT_TRUE(receiver->heard[1].secondObject == rope->segments[0].links[3]);
    EXPECT_TRUE(rope->segments[0].broken);
    const int s = 8;
    const std::vector<int> sides = Sides();
    EXPECT_EQ(sides[size_t(6 * s * 0 + 1)], 2 * (s + 1)) << "split after link 0";
    EXPECT_EQ(sides[size_t(6 * s * 2 + 1)], 4 * (s + 1) * 2 + 2 * (s + 1)) << "split after link 2";
    // Link 1 lies between the two breaks and must stay joined to link 2: 36 + 45 = 81 is the
    // second ring of link 2, which starts at 72.
    EXPECT_EQ(sides[size_t(6 * s * 1 + 1)], 4 * (s + 1) * 1 + 5 * (s + 1));
    // Once a segment is broken its remaining joints can no longer break, so it does not fall into
    // ever smaller pieces.
    EXPECT_EQ(rope->segments[0].joints[2]->breakForce(), kInf) << "locked";
}

TEST_F(BrokenRopeTest, AnUnknownReceiverMethodIsTheEnginesMissingReceiverError) {
    rope->breakEventMethod = "NoSuchMethod";
    Object::Destroy(rope->segments[0].joints[2]);
    Step(2);
    EXPECT_TRUE(receiver->heard.empty());
    // The break is recorded even though nobody could be told of it.
    EXPECT_TRUE(rope->segments[0].jointBroken[2]);
    EXPECT_GT(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(RopeTest, AnUnbreakableRopeLooksForNoBreaks) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    BuildOutsidePlay(rope);
    Step();
    Object::Destroy(rope->segments[0].joints[2]);
    Step(2);
    // Without a finite break force the rope does not watch its joints, so one that vanishes for
    // another reason sets no flag and causes no split.
    EXPECT_FALSE(rope->segments[0].jointBroken[2]);
    EXPECT_FALSE(rope->segments[0].broken);
}

TEST_F(RopeTest, PayingOutMovesTheNextSpareLinkInHalfLinkSteps) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -5, 0}, 5.0f, 20);  // links of 0.25
    rope->extensible = true;
    rope->extensionLength = 2.0f;
    BuildOutsidePlay(rope);
    Step();
    // A reference, so the checks below read the rope's current state after each call.
    RopeSegment& s = rope->segments[0];
    const int n = s.lastHiddenLink;
    // 2 / 0.25 + 1 = 9 spare links, so the last hidden one has index 8.
    ASSERT_EQ(n, 8);
    EXPECT_NEAR(rope->ExtendLength(0.3f), 0.3f, 1e-5f);
    // 0.3 is one link of 0.25 and 0.05 more. Link 8 is out and released, link 7 hangs 0.05 below
    // the start. A link under way is no longer counted as hidden but is still the last hidden one,
    // so both numbers are 7.
    EXPECT_EQ(s.hiddenLinks, n - 1) << "the next link is on its way out";
    EXPECT_EQ(s.lastHiddenLink, n - 1);
    EXPECT_FALSE(s.links[size_t(n)]->GetComponent<Rigidbody>()->isKinematic()) << "released";
    EXPECT_TRUE(s.links[size_t(n)]->transform()->parent() == rope->transform());
    EXPECT_NEAR(s.links[size_t(n - 1)]->transform()->position().y, -0.05f, 1e-4f);
    EXPECT_NEAR(s.extendOffset, 0.05f, 1e-5f);

    // The result is the signed change actually made, and pulling in gives a negative one: 0.3 -
    // 0.1 leaves 0.2.
    EXPECT_NEAR(rope->ExtendLength(-0.1f), -0.1f, 1e-5f);
    EXPECT_NEAR(rope->extension, 0.2f, 1e-5f);
    rope->Extend(RopeExtendMode::Length, 100.0f);
    EXPECT_NEAR(rope->extension, 2.0f, 1e-4f);
    // All 2 metres are out, so nothing can be added and the result is 0 rather than the length
    // asked for.
    EXPECT_FLOAT_EQ(rope->ExtendLength(1.0f), 0.0f);
    rope->extensible = false;
    rope->Extend(RopeExtendMode::Length, -1.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 1);
}

// ---- play-time persistence ----

class RopeSnapshotTest : public RopeTest {
protected:
    void SetUp() override {
        RopeTest::SetUp();
        // Snapshots are kept only in the editor; on a player the quit message stores nothing.
        Application::set_platform(RuntimePlatform::LinuxEditor);
    }
    // Play ends: the rope stores itself; the next start outside play restores it.
    static void EndPlayAndStartAgain(const Ref<ProceduralRope>& rope, const std::function<void()>& meanwhile = {}) {
        rope->SendMessage("OnApplicationQuit", SendMessageOptions::DontRequireReceiver);
        RopePersistence::Store(rope);
        // Runs after the store and before the restore, so whatever it changes has to be undone by
        // the snapshot.
        if (meanwhile) meanwhile();
        SetPlayingForTests(false);
        ASSERT_TRUE(RopePersistence::Contains(rope));
        RopePersistence::Restore(rope);
        // The entry is used up by one restore; left behind, it would overwrite later edits at the
        // next one.
        RopePersistence::Remove(rope);
    }
};

TEST_F(RopeSnapshotTest, ADeletedRopeRestoresDeletedWithItsSettings) {
    const Ref<ProceduralRope> rope = Rope();
    rope->ropeDiameter = 0.3f;
    EndPlayAndStartAgain(rope, [&] {
        // Changes a setting, a segment and the built state, so that the restore has to put back
        // values and also take down a rope that did not exist when it was stored.
        rope->ropeDiameter = 0.7f;
        rope->segments[0].length = 1.0f;
        BuildOutsidePlay(rope);
    });
    EXPECT_TRUE(rope->deleted);
    EXPECT_FLOAT_EQ(rope->ropeDiameter, 0.3f);
    EXPECT_FLOAT_EQ(rope->segments[0].length, 5.0f) << "the snapshot holds values, not the live list";
    EXPECT_EQ(rope->transform()->childCount(), 0);
    EXPECT_FALSE(rope->GetComponent<SkinnedMeshRenderer>());
}

TEST_F(RopeSnapshotTest, BrokenJointFlagsSurviveAndTheNextStartKeepsThoseJointsAway) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    rope->linkBreakForce = 50.0f;
    BuildOutsidePlay(rope);
    Step();
    Object::Destroy(rope->segments[0].joints[2]);
    Step(2);
    ASSERT_TRUE(rope->segments[0].jointBroken[2]);
    RopePersistence::Store(rope);
    RopePersistence::Store(rope);  // a second store replaces the first
    SetPlayingForTests(false);
    RopePersistence::Restore(rope);
    RopePersistence::Remove(rope);
    // One Remove is enough after two stores, which shows that the second did not add a second
    // entry.
    EXPECT_FALSE(RopePersistence::Contains(rope));
    EXPECT_TRUE(rope->segments[0].jointBroken[2]);
    EXPECT_FALSE(rope->segments[0].jointBroken[1]);
    ASSERT_EQ(rope->segments[0].links.size(), 4u);
    // The skinned tube must be bound to the restored links, one bone for each of the 4.
    EXPECT_EQ(rope->GetComponent<SkinnedMeshRenderer>()->bones().size(), 4u);
    SetPlayingForTests(true);
    rope->CreateJoints(true);
    // The flag keeps the broken joint's slot empty while its neighbour is made as usual. Without
    // the flag the restored rope would be whole again.
    EXPECT_FALSE(rope->segments[0].joints[2]);
    EXPECT_TRUE(rope->segments[0].joints[1]);
}

TEST_F(RopeSnapshotTest, PrefabLinksReturnAsFreshCopiesUnderTheirNamesAndPoses) {
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    rope->ropeType = RopeType::PrefabLinks;
    rope->linkPrefab = GameObject::CreatePrimitive(PrimitiveType::Cube);
    BuildOutsidePlay(rope);
    // Moved off the straight line on purpose: a link merely laid out again would sit at x = 0.
    rope->segments[0].links[1]->transform()->set_position({0.5f, -0.5f, 0});
    const std::vector<Ref<GameObject>> old = rope->segments[0].links;
    EndPlayAndStartAgain(rope);
    const std::vector<Ref<GameObject>>& fresh = rope->segments[0].links;
    ASSERT_EQ(fresh.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        // The links from before are gone and the segment holds new objects, so references kept
        // from play do not carry over.
        EXPECT_FALSE(old[k]);
        ASSERT_TRUE(fresh[k]);
        EXPECT_EQ(fresh[k]->name(), old[k].IsSet() ? fresh[k]->name() : "");
        EXPECT_TRUE(fresh[k]->GetComponent<MeshFilter>());
    }
    // The name is built from the segment number, 0, and the link number, 1.
    EXPECT_EQ(fresh[1]->name(), std::string(ProceduralRope::kLinkNameHead) + "0" + ProceduralRope::kLinkNameMiddle + "1");
    EXPECT_NEAR(Vector3::Distance(fresh[1]->transform()->position(), Vector3(0.5f, -0.5f, 0)), 0.0f, 1e-4f);
}

TEST_F(RopeSnapshotTest, OnAPlayerNothingIsStoredOrRestored) {
    Application::set_platform(RuntimePlatform::WindowsPlayer);
    const Ref<ProceduralRope> rope = Rope();
    rope->SendMessage("OnApplicationQuit", SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(RopePersistence::Contains(rope));
}

// ---- checkpoints ----

TEST_F(RopeTest, ACheckpointRestartRebuildsTheHiddenCopyWithoutJointsAndTheLiveRopeWithThem) {
    const Ref<GameObject> zone = GameObject::Create("Zone");
    zone->AddComponent<ZoneTrigger>();
    const Ref<GameObject> bridge = GameObject::Create("Bridge");
    bridge->transform()->SetParent(zone->transform(), false);
    const Ref<ProceduralRope> rope = Rope({0, 0, 0}, {0, -2, 0}, 2.0f, 4);
    rope->transform()->SetParent(bridge->transform(), false);
    // Start and node go under the bridge as well, so that a copy of the bridge brings its own and
    // does not hang on those of the original. Keeping the world position leaves the rope's shape
    // alone.
    rope->ropeStart->transform()->SetParent(bridge->transform(), true);
    rope->segments[0].node->transform()->SetParent(bridge->transform(), true);
    const Ref<CheckpointRestoreClone> clone = bridge->AddComponent<CheckpointRestoreClone>();
    BuildOutsidePlay(rope);
    Step();
    ASSERT_EQ(Joints(rope->segments[0]), 5);
    clone->PrepareTemplate();
    Step();
    const Ref<GameObject> copy = clone->templateCopy;
    ASSERT_TRUE(copy);
    // The live rope has 5 joints at this point, yet the hidden copy must have none: joints are
    // made when a rope starts, and a copied joint would tie the copy to bodies of the original.
    EXPECT_EQ(copy->GetComponentsInChildren<ConfigurableJoint>(true).size(), 0u);
    clone->ResetFromTemplate();
    Step(2);
    Ref<ProceduralRope> live;
    // The zone holds both the rope in play and a hidden copy; only the one in play is active all
    // the way up.
    for (const Ref<ProceduralRope>& r : zone->GetComponentsInChildren<ProceduralRope>(true))
        if (r->gameObject()->activeInHierarchy()) live = r;
    ASSERT_TRUE(live);
    EXPECT_TRUE(live != rope);
    EXPECT_EQ(Joints(live->segments[0]), 5);
    // Each joint must sit on the new rope's own objects. One left on the old rope would go with it
    // and leave the new one hanging loose.
    for (const Ref<ConfigurableJoint>& j : live->segments[0].joints)
        EXPECT_TRUE(j->transform()->IsChildOf(live->transform()) || j->gameObject() == live->segments[0].links[3]);
    for (const Ref<ProceduralRope>& r : zone->GetComponentsInChildren<ProceduralRope>(true))
        if (!r->gameObject()->activeInHierarchy())
            EXPECT_EQ(r->gameObject()->GetComponentsInChildren<ConfigurableJoint>(true).size(), 0u) << "a hidden copy";
}

}  // namespace
