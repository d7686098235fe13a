// Flow volumes: the strength over the width and the height, the edge fades, the reversal, the
// placement under the surface anchor, and the listeners told about stays and exits.
#include "game/triggers/FlowVolume.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Counts what the volumes tell it.
class ListeningBody : public MonoBehaviour, public IFlowVolumeListener {
    ENGINE_COMPONENT(ListeningBody, MonoBehaviour)
public:
    void OnFlowVolumeStay(FlowVolume*) override { ++stays; }
    void OnFlowVolumeExit(FlowVolume*) override { ++exits; }
    int stays = 0, exits = 0;
};

// Samples one box-shaped volume at chosen points and compares the strength with values worked out
// from a small speed table on a game manager. Levels are indexes into that table, so the volume's
// level 1 stands for 4, the entry level for 2 and the exit level for 8. Points are given in world
// x and y, over a box whose corners lie at (0, 0) and (10, 2). The placement and listener tests
// use real frames instead: one checks the height taken at start, the other moves a body through
// the box.
class FlowVolumeTest : public testsupport::EngineTest {
protected:
    static constexpr float kBody = 4.0f;   // the table's entry 1
    static constexpr float kEntry = 2.0f;  // entry 0
    static constexpr float kExit = 8.0f;   // entry 2

    void SetUp() override {
        EngineTest::SetUp();
        // Three different speeds, in the order entry, body, exit, so a strength read from the
        // wrong index cannot pass by chance.
        GameObject::Create("Game manager")->AddComponent<GameManager>()->speedTable = {kEntry, kBody, kExit};
    }
    // A box from x = 0 to 10 and y = 0 to 2, of level 1.
    static Ref<FlowVolume> MakeVolume(const Ref<Transform>& anchor = {}) {
        const Ref<GameObject> go = GameObject::Create("Current");
        // The object stays inactive until the level and the anchor are set. Placement under the
        // anchor happens once, so an anchor assigned after the start would come too late.
        go->SetActive(false);
        // The position is the box's centre: half the width of 10 and half the height of 2 put its
        // lower left corner at the origin.
        go->transform()->set_position(Vector3(5, 1, 0));
        go->AddComponent<BoxCollider>()->set_size(Vector3(10, 2, 2));
        go->GetComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<FlowVolume> volume = go->AddComponent<FlowVolume>();
        volume->level = 1;
        volume->surfaceAnchor = anchor;
        go->SetActive(true);
        return volume;
    }
};

TEST_F(FlowVolumeTest, TheStrengthIsFullInTheTopPartAndFallsToNothingAtTheBottom) {
    const Ref<FlowVolume> volume = MakeVolume();
    struct Case {
        const char* name;
        float y, strength;
    };
    // The upper half has full strength and the lower half falls off in a straight line: y 0.5 is a
    // quarter of the height, half of the ramp, and gives 2 of 4.
    for (const Case& c : {Case{"top", 2.0f, kBody}, Case{"half height", 1.0f, kBody}, Case{"quarter height", 0.5f, kBody / 2},
                          Case{"bottom", 0.0f, 0.0f}, Case{"below (clamped)", -3.0f, 0.0f}}) {
        EXPECT_NEAR(volume->SampleStrength(5.0f, c.y), c.strength, 1e-5f) << c.name;
    }
}

TEST_F(FlowVolumeTest, TheEdgesFadeFromAndToTheirLevelsAndTheEntryFadeWinsWhereTheyOverlap) {
    const Ref<FlowVolume> volume = MakeVolume();
    volume->fadeIn = true;
    // Fade widths are shares of the volume's width: 0.2 of 10 is 2 units, so x 1 is halfway into
    // the entry fade and gives (2 + 4) / 2 = 3, and x 9 gives (4 + 8) / 2 = 6.
    volume->fadeInWidth = 0.2f;
    volume->fadeInLevel = 0;
    volume->fadeOut = true;
    volume->fadeOutWidth = 0.2f;
    volume->fadeOutLevel = 2;
    struct Case {
        const char* name;
        float x, strength;
    };
    for (const Case& c : {Case{"entry edge", 0.0f, kEntry}, Case{"halfway into the entry fade", 1.0f, (kEntry + kBody) / 2},
                          Case{"body", 5.0f, kBody}, Case{"halfway into the exit fade", 9.0f, (kBody + kExit) / 2},
                          Case{"exit edge", 10.0f, kExit}, Case{"before the volume (clamped)", -5.0f, kEntry}}) {
        EXPECT_NEAR(volume->SampleStrength(c.x, 2.0f), c.strength, 1e-4f) << c.name;
    }
    // Two fades of 6 units overlap between x 4 and x 6. At x 5 the entry fade gives 2 + 2 * 0.5 /
    // 0.6, about 3.67; the exit fade would give about 4.67.
    volume->fadeInWidth = volume->fadeOutWidth = 0.6f;
    EXPECT_NEAR(volume->SampleStrength(5.0f, 2.0f), kEntry + (kBody - kEntry) * (0.5f / 0.6f), 1e-4f) << "overlap";
}

TEST_F(FlowVolumeTest, ReversingFlipsTheSignAndTheGraphsDirectionValueReverses) {
    const Ref<FlowVolume> volume = MakeVolume();
    volume->SetReversed(true);
    EXPECT_FLOAT_EQ(volume->SampleStrength(5, 2), -kBody);
    volume->ToggleReversed();
    EXPECT_FLOAT_EQ(volume->SampleStrength(5, 2), kBody);
    // A negative direction switches the reversal on and reads back as the same -2, and the graph's
    // query then agrees with the sampled strength.
    volume->set_Direction(-2);
    EXPECT_TRUE(volume->reversed);
    EXPECT_EQ(volume->get_Direction(), -2);
    EXPECT_FLOAT_EQ(volume->EvaluateProgress(5, 2), -kBody);
    // The strength of an unknown level reads as nothing.
    volume->set_Direction(0);
    // The table ends at index 2, so level 9 must yield zero instead of reading past the end.
    volume->level = 9;
    EXPECT_FLOAT_EQ(volume->SampleStrength(5, 2), 0.0f);
}

TEST_F(FlowVolumeTest, InsideMeansWithinTheWidthAndTheHeight) {
    const Ref<FlowVolume> volume = MakeVolume();
    struct Case {
        float x, y;
        bool inside;
    };
    // The edges belong to the volume: both corners, (0, 0) and (10, 2), count as inside, and a
    // tenth beyond the top or the left edge does not.
    for (const Case& c : {Case{0, 0, true}, Case{10, 2, true}, Case{5, 2.1f, false}, Case{-0.1f, 1, false}}) {
        EXPECT_EQ(volume->IsInside(c.x, c.y), c.inside) << c.x << ", " << c.y;
        EXPECT_EQ(volume->IsInsideRange(c.x, c.y), c.inside);
    }
}

TEST_F(FlowVolumeTest, AtStartTheTopMovesToTheAnchorsHeightAndWithoutAnchorItStays) {
    const Ref<Transform> anchor = GameObject::Create("Surface")->transform();
    anchor->set_position(Vector3(40, 7, 3));
    const Ref<FlowVolume> anchored = MakeVolume(anchor);
    // The box's top is 1 above its centre, so a surface at 7 puts the centre at 6. The anchor's x
    // of 40 and z of 3 are not taken over.
    EXPECT_EQ(anchored->transform()->position(), Vector3(5, 6, 0));
    EXPECT_TRUE(anchored->SurfaceAnchor() == anchor);
    // A volume that followed its anchor would now move to y 19.
    anchor->set_position(Vector3(40, 20, 3));
    Step();
    EXPECT_EQ(anchored->transform()->position(), Vector3(5, 6, 0)) << "placed once";
    EXPECT_EQ(MakeVolume()->transform()->position(), Vector3(5, 1, 0));
}

TEST_F(FlowVolumeTest, AListenerHearsEveryStayAndItsExit) {
    // The returned handle is not needed; the object lives on in the scene and meets the body
    // there.
    MakeVolume();
    const Ref<GameObject> body = GameObject::Create("Body");
    body->transform()->set_position(Vector3(-5, 1, 0));
    body->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    // A kinematic body takes part in trigger messages but is not moved by gravity, so it stays
    // where the test puts it.
    body->AddComponent<Rigidbody>()->set_isKinematic(true);
    const Ref<ListeningBody> listener = body->AddComponent<ListeningBody>();
    Step(3);
    EXPECT_EQ(listener->stays, 0);
    body->transform()->set_position(Vector3(5, 1, 0));
    Step(20);
    // A lower bound and not an exact count, because how many physics steps fall into 20 frames is
    // not fixed here.
    EXPECT_GT(listener->stays, 5);
    EXPECT_EQ(listener->exits, 0);
    body->transform()->set_position(Vector3(-5, 1, 0));
    Step(3);
    // The exit is told once, although frames go on running with the body outside.
    EXPECT_EQ(listener->exits, 1);
}

}  // namespace
