// The traversal band volume: its strict central band, and the segment contact it writes into
// the character standing in it.
#include "game/triggers/CharacterProgressTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

class CharacterProgressTriggerTest : public ControllerTest {};

}  // namespace

TEST_F(CharacterProgressTriggerTest, TheCentralBandLeavesOutItsEdges) {
    // A volume 10 wide from x = 0 to 10.
    Ref<CharacterProgressTrigger> band = MakeZone<CharacterProgressTrigger>("Band", Vector3(5, 20, 0), Vector3(10, 1, 2));
    band->options = TriggerOptions::ExcludeLayer;
    Step();
    struct Case {
        float width, progress;
        bool inside;
    };
    for (const Case& k : {Case{0.8f, 0.1f, false}, Case{0.8f, 0.9f, false}, Case{0.8f, 0.5f, true}, Case{0.8f, 0.11f, true},
                          Case{1.0f, 0.01f, true}, Case{0.0f, 0.5f, false}}) {
        band->bandWidth = k.width;
        EXPECT_EQ(band->IsInCentralBand(k.progress * 10.0f), k.inside) << k.width << " " << k.progress;
    }
}

TEST_F(CharacterProgressTriggerTest, TheCharacterInsideKnowsTheSegmentAndTheBandUntilItLeaves) {
    Character c = Standing(0.0f, true);
    const Ref<TraversalSegment> segment = GameObject::Create("Beam")->AddComponent<TraversalSegment>();
    // 4 wide from x = -2.9: the character at 0 is at 0.725, inside a band of 0.6 (0.2 .. 0.8).
    Ref<CharacterProgressTrigger> band = MakeZone<CharacterProgressTrigger>("Band", Vector3(-0.9f, 0.5f, 0), Vector3(4, 1, 4));
    band->options = TriggerOptions::ExcludeLayer;
    band->segment = segment;
    band->bandWidth = 0.6f;
    Step(2);
    const SegmentContact& contact = c.controller->get_SegmentContact();
    EXPECT_TRUE(contact.get_Segment().SameHandle(segment));
    EXPECT_TRUE(contact.IsInBand());
    band->bandWidth = 0.4f;  // 0.3 .. 0.7: the character is in a side strip now
    Step(2);
    EXPECT_TRUE(contact.IsOutsideBand());
    c.controller->walkVelocity = Vector3(3, 0, 0);
    Step(60);
    EXPECT_FALSE(contact.HasSegment());
}
