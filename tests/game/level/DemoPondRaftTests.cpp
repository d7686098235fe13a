// The demo's raft on the pond's east end: it floats, the girl and the fox standing on it ride it,
// the girl holding on pushes it along, it drifts on slowing down and stops at the stop it runs
// into; what is drawn shows the raft where it went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/level/water/TraversalSegment.h"
#include "game/level/water/WaterVolume.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr int kInteractButton = 2;  // pad X
constexpr float kRaftHalfLength = 0.7f;
constexpr float kStopHalfWidth = 0.2f;  // the stop volumes along x
constexpr float kRaftHalfHeight = 0.125f;
constexpr float kDeckTop = -3.375f;  // the raft afloat at rest

class DemoPondRaftTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        LoadDemoWithPad(1);
        LetThePairPart();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        const Ref<GameObject> raftObject = GameObject::Find("Raft");
        ASSERT_TRUE(girl && fox && raftObject);
        raft = raftObject->GetComponent<game::TraversalSegment>();
        ASSERT_TRUE(raft);
    }
    float RaftX() const { return raft->transform()->position().x; }
    // Both characters stand on the deck, the girl east of the middle facing east, the fox west.
    void BoardTheRaft() {
        const Vector3 spot = Vector3(RaftX(), kDeckTop + 0.05f, 0);
        PlaceCharacter(girl, spot + Vector3(0.25f, 0, 0));
        PlaceCharacter(fox, spot + Vector3(-0.4f, 0, 0));
        girl->GetComponent<game::CharacterAnimBase>()->SetFacing(0);
        // The camera catches up with them meanwhile.
        Step(150);
    }
    // The pixels of the main camera's picture between x0 and x1, over the raft's height, that
    // change when the raft is not drawn: where the picture shows it now.
    int RaftPixelsBetween(float x0, float x1) const {
        const Ref<Renderer> renderer = raft->GetComponent<Renderer>();
        EXPECT_TRUE(renderer) << "the dressing draws the raft";
        if (!renderer) return 0;
        const SideView::Image with = SideView::Render(kWidth, kHeight);
        renderer->set_enabled(false);
        const SideView::Image without = SideView::Render(kWidth, kHeight);
        renderer->set_enabled(true);
        const float y = raft->transform()->position().y;
        const Ref<Camera> camera = Camera::main();
        const Vector3 lo = camera->WorldToViewportPoint(Vector3(std::min(x0, x1), y - kRaftHalfHeight, 0));
        const Vector3 hi = camera->WorldToViewportPoint(Vector3(std::max(x0, x1), y + kRaftHalfHeight, 0));
        int n = 0;
        for (int py = int((1 - hi.y) * kHeight); py <= int((1 - lo.y) * kHeight); ++py)
            for (int px = int(lo.x * kWidth); px <= int(hi.x * kWidth); ++px) {
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                const Color32 p = with.GetPixel(px, py), q = without.GetPixel(px, py);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            }
        return n;
    }

    Ref<GameObject> girl, fox;
    Ref<game::TraversalSegment> raft;
};

}  // namespace

TEST_F(DemoPondRaftTest, TheRaftFloatsOnThePondBetweenItsStops) {
    Step(120);
    const Ref<game::WaterVolume> water = raft->GetComponent<game::WaterVolume>();
    ASSERT_TRUE(water);
    ASSERT_EQ(water->GetOccupants().size(), 1u);
    EXPECT_EQ(water->GetOccupants()[0]->gameObject()->name(), "Water Top");
    const float y = raft->transform()->position().y;
    EXPECT_NEAR(y, -3.5f, 0.06f) << "afloat, half its depth under the surface";
    EXPECT_NEAR(RaftX(), demotest::Place("Pond Area/Raft Spot").x, 1e-3f) << "where it was moored";
    EXPECT_FALSE(raft->get_EndABlocked());
    EXPECT_FALSE(raft->get_EndBBlocked());
    EXPECT_EQ(raft->get_Speed(), 0.0f) << "nothing drives it";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoPondRaftTest, TheGirlPushesTheRaftItDriftsOnWithBothAboardAndStopsAtTheStopItReaches) {
    struct Case {
        const char* name;
        float stick;       // behind her: the first drive, the way she faces; ahead: the second, back
        float direction;   // the way the raft goes
        const char* stop;  // where it ends
    };
    const float startX = RaftX();
    for (const Case& c : {Case{"east", -1.0f, 1.0f, "Raft East Stop"}, Case{"west", 1.0f, -1.0f, "Raft West Stop"}}) {
        SCOPED_TRACE(c.name);
        BoardTheRaft();
        const Ref<game::CharacterAnimBase> g = girl->GetComponent<game::CharacterAnimBase>();
        ASSERT_TRUE(g->get_CurrentTraversal() == raft) << "she stands on it as her segment";
        EXPECT_NEAR(raft->get_Load(), 1.0f, 1e-4f) << "her load";
        const float x0 = RaftX();
        // Its trailing end, drawn before the push.
        const float trail = x0 - c.direction * kRaftHalfLength;
        EXPECT_GT(RaftPixelsBetween(trail, trail + c.direction * 0.3f), 10) << "drawn at its start";
        const float girlOffset = girl->transform()->position().x - x0;
        const float foxOffset = fox->transform()->position().x - x0;

        // Holding on, the stick behind her pushes it the way she faces, ahead of her pulls it back.
        input->SetJoystickAxis(1, 0, c.stick);
        input->PressJoystickButton(1, kInteractButton);
        Step(40);
        input->ReleaseJoystickButton(1, kInteractButton);
        input->SetJoystickAxis(1, 0, 0.0f);
        const float pushed = raft->get_Speed();
        EXPECT_GT(pushed * c.direction, 0.3f) << "driven";
        EXPECT_LE(std::fabs(pushed), 1.5f) << "within its top speed";
        // Let go, it drifts on, slower and slower.
        Step(20);
        EXPECT_GT(raft->get_Speed() * c.direction, 0.0f) << "still drifting";
        EXPECT_LT(std::fabs(raft->get_Speed()), std::fabs(pushed)) << "slowed by the water";

        const bool stopped = StepUntil([&] { return raft->get_Speed() == 0.0f; }, 60 * 6);
        ASSERT_TRUE(stopped) << "at " << RaftX();
        const float stopX = demotest::Place(std::string("Pond Area/") + c.stop).x;
        EXPECT_TRUE(c.direction > 0 ? raft->get_EndABlocked() : raft->get_EndBBlocked()) << "it ran into " << c.stop;
        EXPECT_NEAR(RaftX() + c.direction * kRaftHalfLength, stopX - c.direction * kStopHalfWidth, 0.1f) << "its end at the stop";
        Step(30);
        EXPECT_EQ(raft->get_Speed(), 0.0f) << "it stays";
        EXPECT_NEAR(girl->transform()->position().x - RaftX(), girlOffset, 0.15f) << "the girl rode along";
        EXPECT_NEAR(fox->transform()->position().x - RaftX(), foxOffset, 0.15f) << "the fox rode along";
        EXPECT_NEAR(girl->transform()->position().y, kDeckTop, 0.1f) << "on the deck";

        // The picture shows the raft where it went, and the water where its trailing end was.
        const float lead = RaftX() + c.direction * kRaftHalfLength;
        EXPECT_GT(RaftPixelsBetween(lead, lead - c.direction * 0.3f), 10) << "drawn at the stop";
        EXPECT_EQ(RaftPixelsBetween(trail, trail + c.direction * 0.3f), 0) << "and gone from where it was";
        demotest::DumpPicture(std::string("raft-") + c.name, SideView::Render(kWidth, kHeight));
    }
    EXPECT_NE(RaftX(), startX);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << "the riders' animators declare what the raft sets";
}
