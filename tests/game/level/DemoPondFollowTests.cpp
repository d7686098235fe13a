// The demo's pond, followed across: the girl stands on the step at its west end and the fox,
// swimming at its east end under its AI, dives under the rock arch between them over the route
// the navigation graph plans, and surfaces below her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DemoPairSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kStepTop = -1.3f;
constexpr float kWaterSurface = -3.5f;
constexpr float kFloatPoint = 0.65f;  // above the fox's feet
constexpr float kArchWest = 12.0f;
constexpr float kArchEast = 12.4f;
constexpr float kArchBottom = -4.05f;

class DemoPondFollowTest : public demotest::DemoPairTest {
protected:
    void SetUp() override {
        DemoPairTest::SetUp();
        if (HasFatalFailure()) return;
        ai = fox->GetComponent<FoxCompanionAI>();
        ASSERT_TRUE(ai);
    }
    static Vector3 Pos(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }
    // Whether the point is one of the graph's nodes in the water.
    bool IsPondNode(const Vector3& p) const {
        const Ref<NavNodeGraph> graph = ai->get_WaypointNetwork();
        if (!graph) return false;
        for (const Ref<NavNode>& node : graph->Nodes) {
            const Vector3 n = node->transform()->position();
            if (n.y < kWaterSurface && (n - p).magnitude() < 0.01f) return true;
        }
        return false;
    }

    Ref<FoxCompanionAI> ai;
};

}  // namespace

TEST_F(DemoPondFollowTest, TheSwimmingFoxDivesUnderTheArchToTheGirlOverAPlannedRoute) {
    PlaceCharacter(girl->gameObject(), Vector3(10.9f, kStepTop + 0.05f, 0));
    girl->SetFacing(0);
    // Floating east of the arch, facing her. Its last position goes with it: the walk states
    // put a character that the motor sees stepping off an edge back where it was.
    PlaceCharacter(fox->gameObject(), Vector3(13.0f, kWaterSurface - kFloatPoint, 0));
    fox->SetFacing(1);
    fox->PushLocomotion();
    ASSERT_TRUE(fox->get_InputProvider()->IsAIControlled());

    bool routedOverPondNodes = false;
    bool passedUnder = false;
    float lowest = Pos(fox).y;
    const bool arrived = StepUntil(
        [&] {
            const Vector3 p = Pos(fox);
            if (fox->get_IsMotorOverridden() && ai->IsInState(CompanionAI::kRouteState)) {
                routedOverPondNodes = routedOverPondNodes || IsPondNode(ai->get_Waypoint());
                for (const Vector3& w : ai->get_Route()) routedOverPondNodes = routedOverPondNodes || IsPondNode(w);
            }
            lowest = std::min(lowest, p.y);
            if (p.x > kArchWest && p.x < kArchEast) passedUnder = passedUnder || p.y < kArchBottom;
            return p.x < kArchWest - 0.5f && std::fabs(p.x - Pos(girl).x) < 0.5f;
        },
        60 * 12);
    EXPECT_TRUE(arrived) << "the fox ends at " << Pos(fox).x << "," << Pos(fox).y << ", the girl at " << Pos(girl).x;
    EXPECT_TRUE(routedOverPondNodes) << "its route leads over the graph's nodes in the pond";
    EXPECT_TRUE(passedUnder) << "it dives under the arch (lowest " << lowest << ")";
    EXPECT_TRUE(fox->get_IsMotorOverridden()) << "it still swims";
    // It comes up below her and floats there.
    Step(120);
    EXPECT_NEAR(Pos(fox).y + kFloatPoint, kWaterSurface, 0.15f);
    EXPECT_LT(std::fabs(Pos(fox).x - Pos(girl).x), 0.75f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}
