// The demo's pond, followed across: the girl stands on the step at its west end and the fox,
// swimming at its east end under its AI, dives under the rock arch between them over the route
// the navigation graph plans, and surfaces below her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

constexpr float kFloatPoint = 0.65f;  // above the fox's feet
constexpr float kArchHalfWidth = 0.2f;

class DemoPondFollowTest : public demotest::DemoPairTest {
protected:
    void SetUp() override {
        DemoPairTest::SetUp();
        if (HasFatalFailure()) return;
        ai = fox->GetComponent<FoxCompanionAI>();
        ASSERT_TRUE(ai);
        waterSurface = Pond("Surface").y;
    }
    // A place in the pit, by its name there.
    static Vector3 Pond(const char* name) { return demotest::Place(std::string("Pond Area/") + name); }
    static Vector3 Pos(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }
    // Whether the point is one of the graph's nodes in the water.
    bool IsPondNode(const Vector3& p) const {
        const Ref<NavNodeGraph> graph = ai->get_WaypointNetwork();
        if (!graph) return false;
        for (const Ref<NavNode>& node : graph->Nodes) {
            const Vector3 n = node->transform()->position();
            if (n.y < waterSurface && (n - p).magnitude() < 0.01f) return true;
        }
        return false;
    }

    Ref<FoxCompanionAI> ai;
    float waterSurface = 0.0f;
};

}  // namespace

TEST_F(DemoPondFollowTest, TheSwimmingFoxDivesUnderTheArchToTheGirlOverAPlannedRoute) {
    PlaceCharacter(girl->gameObject(), Pond("Step Lookout") + Vector3(0, 0.05f, 0));
    girl->SetFacing(0);
    // Floating east of the arch, facing her. Its last position goes with it: the walk states
    // put a character that the motor sees stepping off an edge back where it was.
    PlaceCharacter(fox->gameObject(), Pond("East Water") - Vector3(0, kFloatPoint, 0));
    fox->SetFacing(1);
    fox->PushLocomotion();
    ASSERT_TRUE(fox->get_InputProvider()->IsAIControlled());

    bool routedOverPondNodes = false;
    bool passedUnder = false;
    const Vector3 archFoot = Pond("Arch Foot");
    const float archWest = archFoot.x - kArchHalfWidth;
    const float archEast = archFoot.x + kArchHalfWidth;
    float lowest = Pos(fox).y;
    const bool arrived = StepUntil(
        [&] {
            const Vector3 p = Pos(fox);
            if (fox->get_IsMotorOverridden() && ai->IsInState(CompanionAI::kRouteState)) {
                routedOverPondNodes = routedOverPondNodes || IsPondNode(ai->get_Waypoint());
                for (const Vector3& w : ai->get_Route()) routedOverPondNodes = routedOverPondNodes || IsPondNode(w);
            }
            lowest = std::min(lowest, p.y);
            if (p.x > archWest && p.x < archEast) passedUnder = passedUnder || p.y < archFoot.y;
            return p.x < archWest - 0.5f && std::fabs(p.x - Pos(girl).x) < 0.5f;
        },
        60 * 12);
    EXPECT_TRUE(arrived) << "the fox ends at " << Pos(fox).x << "," << Pos(fox).y << ", the girl at " << Pos(girl).x;
    EXPECT_TRUE(routedOverPondNodes) << "its route leads over the graph's nodes in the pond";
    EXPECT_TRUE(passedUnder) << "it dives under the arch (lowest " << lowest << ")";
    EXPECT_TRUE(fox->get_IsMotorOverridden()) << "it still swims";
    // It comes up below her and floats there.
    Step(120);
    EXPECT_NEAR(Pos(fox).y + kFloatPoint, waterSurface, 0.15f);
    EXPECT_LT(std::fabs(Pos(fox).x - Pos(girl).x), 0.75f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}
