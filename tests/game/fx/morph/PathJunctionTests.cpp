// The path junction: a watched character inside its volume points each link at the path of the
// way it faces, or at the up or down path in the frame the player presses up or down.
#include "game/fx/morph/PathJunction.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/core/CharacterId.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"

using namespace motortest;

namespace {

// Checks which path a junction gives a link when a character's collider is reported inside it. The
// fixture builds a trigger junction, a link and four candidate paths, and starts the link on a
// fifth path, so a link left alone can be told from one that was switched. Most tests call
// OnTriggerStay themselves and compare path handles straight after, with no frame in between; the
// last one leaves that call to the physics step. Request flags stay set between direct calls and
// are cleared by a step, so the order of calls and steps matters.
class PathJunctionTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        const Ref<GameObject> go = GameObject::Create("Junction");
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        junction = go->AddComponent<PathJunction>();
        link = GameObject::Create("Lift")->AddComponent<BezierPathLink>();
        // The order is fixed: 0 is left, 1 right, 2 up and 3 down. WatchFox and the tests pick
        // paths by these indices.
        for (const char* name : {"Left", "Right", "Up", "Down"}) paths.push_back(GameObject::Create(name)->AddComponent<BezierPath>());
        original = GameObject::Create("Original")->AddComponent<BezierPath>();
        link->set_Path(original);
    }
    // An entry for the fox with one link over the four paths (the up and down ones when asked).
    void WatchFox(bool upAndDown = true) {
        PathJunctionEntry entry;
        entry.CharacterKind = CharacterId::Fox;
        entry.Links.push_back({link, paths[0], paths[1], upAndDown ? paths[2] : Ref<BezierPath>(), upAndDown ? paths[3] : Ref<BezierPath>()});
        junction->Entries.push_back(entry);
    }
    // The fox facing +x (or -x, or into the picture), its capsule reported inside.
    Ref<Collider> Fox(float yaw) {
        // The fox is made and registered on the first call only; later calls just turn it. Until a
        // test calls Fox, the game manager has been given no fox.
        if (!fox.go) {
            fox = MakeCharacter(Vector3(0, kSkin, 0));
            GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Fox, fox.go);
        }
        fox.go->transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
        return fox.go->GetComponent<Collider>();
    }
    Ref<PathJunction> junction;
    Ref<BezierPathLink> link;
    std::vector<Ref<BezierPath>> paths;
    Ref<BezierPath> original;
    Character fox;
};

}  // namespace

TEST_F(PathJunctionTest, TheFacingPicksTheLeftOrRightPathAndFacingIntoThePictureChangesNothing) {
    WatchFox();
    // Yaw 0 has to come first, while the link still holds its original path. After a switch, an
    // unchanged link would no longer hold that path.
    junction->OnTriggerStay(Fox(0.0f));
    EXPECT_TRUE(link->get_Path().SameHandle(original)) << "h = 0 leaves the link alone";
    junction->OnTriggerStay(Fox(90.0f));
    EXPECT_TRUE(link->get_Path().SameHandle(paths[1])) << "facing +x: right";
    junction->OnTriggerStay(Fox(-90.0f));
    EXPECT_TRUE(link->get_Path().SameHandle(paths[0])) << "facing -x: left";
}

TEST_F(PathJunctionTest, UpAndDownPressesPickTheirPathsAndUpWinsWhenBothCome) {
    WatchFox();
    const Ref<Collider> c = Fox(90.0f);
    // The fox faces +x, so without the press the link would get paths[1]. Getting paths[3] shows
    // that the press overrides the facing.
    junction->DownRequested = true;
    junction->OnTriggerStay(c);
    EXPECT_TRUE(link->get_Path().SameHandle(paths[3]));
    // DownRequested is still set from above because no step has run, so the junction sees both
    // presses here.
    junction->UpRequested = true;
    junction->OnTriggerStay(c);
    EXPECT_TRUE(link->get_Path().SameHandle(paths[2])) << "up and down in one frame: up";
    // Without an up path the down press takes it.
    junction->Entries.clear();
    WatchFox(false);
    // Both requests are still set, but this link has an empty up path, so up cannot win and the
    // down path is taken.
    junction->Entries[0].Links[0].PathDown = paths[3];
    junction->OnTriggerStay(c);
    EXPECT_TRUE(link->get_Path().SameHandle(paths[3]));
    // The presses live one frame.
    Step();
    EXPECT_FALSE(junction->UpRequested);
    EXPECT_FALSE(junction->DownRequested);
}

TEST_F(PathJunctionTest, OneSharedSideAppliesWhateverTheFacingAndLinksWithoutTargetsOrSidesAreSkipped) {
    PathJunctionEntry entry;
    entry.CharacterKind = CharacterId::Fox;
    const Ref<BezierPathLink> other = GameObject::Create("Other")->AddComponent<BezierPathLink>();
    // The link without a target comes first on purpose: skipping it must not end the loop, since
    // the last link still has to be switched.
    entry.Links.push_back({Ref<BezierPathLink>(), paths[0], paths[1], {}, {}});
    entry.Links.push_back({other, {}, {}, paths[2], {}});
    entry.Links.push_back({link, paths[0], paths[0], {}, {}});
    junction->Entries.push_back(entry);
    // The last link has no up path either, so the up press leaves it to its shared left and right
    // path.
    junction->UpRequested = true;
    junction->OnTriggerStay(Fox(0.0f));
    EXPECT_TRUE(link->get_Path().SameHandle(paths[0])) << "the same path left and right, facing into the picture";
    // This link was never given a path, so an empty one means it was not touched.
    EXPECT_FALSE(other->get_Path()) << "no left or right path: skipped, even for up";
}

TEST_F(PathJunctionTest, AFixedObjectEntryFollowsItsObjectAndACharacterNotThereYetIsTriedLater) {
    const Ref<GameObject> cart = GameObject::Create("Cart");
    const Ref<Collider> cartBox = cart->AddComponent<BoxCollider>();
    cart->transform()->set_rotation(Quaternion::Euler(0, -90.0f, 0));
    PathJunctionEntry fixed;
    fixed.CharacterKind = PathJunctionEntry::kFixedObject;
    fixed.FixedObject = cart->transform();
    fixed.Links.push_back({link, paths[0], paths[1], {}, {}});
    junction->Entries.push_back(fixed);
    // This adds the fox's entry but not the fox, which is first made by the Fox call further down.
    WatchFox();
    junction->OnTriggerStay(cartBox);
    EXPECT_TRUE(link->get_Path().SameHandle(paths[0]));
    EXPECT_TRUE(junction->Entries[0].Resolved.SameHandle(cart->transform()));
    EXPECT_FALSE(junction->Entries[1].Resolved) << "no fox yet";
    junction->OnTriggerStay(Fox(90.0f));
    EXPECT_TRUE(junction->Entries[1].Resolved.SameHandle(fox.go->transform()));
    // The cart still faces -x and its entry comes first, so a move from paths[0] to paths[1] can
    // only come from the fox's entry.
    EXPECT_TRUE(link->get_Path().SameHandle(paths[1]));
}

TEST_F(PathJunctionTest, TheFoxStandingInTheVolumeSwitchesTheLinkThroughThePhysicsStep) {
    WatchFox();
    // Called for its effect, which is to make the fox and turn it to +x; the collider it returns
    // is not needed.
    Fox(90.0f);
    junction->transform()->set_position(Vector3(0, 1, 0));
    Step(5);
    EXPECT_TRUE(link->get_Path().SameHandle(paths[1]));
}
