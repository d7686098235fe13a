// The demo's helper-yard step, climbed by the one played and then by its
// follower: the girl catches the step's ledge from a jump and climbs up; the
// fox, following under its AI, jumps to its hold on the step and climbs up
// after her. After a switch the fox leads and the girl's AI climbs the ledge
// after it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kJumpButton = 0;
constexpr int kSwitchButton = 3;  // pad Y
constexpr int kHangState = 17;

class DemoLedgeFollowTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterComponent<FoxAnimController>(CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    // A place in the helper yard, by its name there.
    static Vector3 Yard(const char* name) { return demotest::Place(std::string("Helper Yard Area/") + name); }
    // The step's west edge: its face and top.
    static Vector3 Edge() { return Yard("Yard Step Ledge"); }
    // Both at rest on the yard before the step, facing it. The leader's AI keeps
    // where it stood as the point its follower waits for it to leave; a teleport
    // does not move that point.
    void PlaceBoth(const Ref<CharacterAnimBase>& leader) {
        const Vector3 leaderAt = Yard("Before The Step");
        const Vector3 followerAt = Yard("Behind The Step");
        for (const auto& [c, at] : {std::pair{leader, leaderAt}, std::pair{Other(leader), followerAt}}) {
            PlaceCharacter(c->gameObject(), at);
            c->SetFacing(0);
        }
        Step(20);
        leader->GetComponent<CompanionAI>()->StoreReferencePosition();
        follower = Other(leader);
    }
    Ref<CharacterAnimBase> Other(const Ref<CharacterAnimBase>& c) const {
        return c.SameHandle(girl) ? Ref<CharacterAnimBase>(fox) : Ref<CharacterAnimBase>(girl);
    }
    void Stick(float x) { input->SetJoystickAxis(1, 0, x); }
    void PlayTheFox() {
        TapPadButton(kSwitchButton);
        Step();
        ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
    }
    static int State(const Ref<CharacterAnimBase>& c) {
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (c->GetCurrentStateHash() == CharacterAnimBase::StateHash(i)) return i;
        return -1;
    }
    static Vector3 Pos(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }
    static bool OnTop(const Ref<CharacterAnimBase>& c) {
        const Vector3 edge = Edge();
        return Pos(c).x > edge.x + 0.1f && std::fabs(Pos(c).y - edge.y) < 0.1f && !c->airborneFlag;
    }
    // Until done, noting whether the follower held on (the girl's hang at the
    // ledge, the fox's hold on the step) on the way.
    bool Watch(const std::function<bool()>& done, int frames) {
        return StepUntil(
            [&] {
                followerHeld = followerHeld || State(follower) == kHangState;
                return done();
            },
            frames);
    }
    // The played one walks on along the top, then waits.
    void WalkOnTo(const Ref<CharacterAnimBase>& played, float x) {
        Stick(1.0f);
        EXPECT_TRUE(Watch([&] { return Pos(played).x >= x; }, 60 * 4)) << "walked only to " << Pos(played).x;
        Stick(0.0f);
    }
    // Until the follower stands on the top.
    bool FollowerClimbs() {
        std::string trail;
        const bool up = Watch(
            [&] {
                if (trail.size() < 3000)
                    trail += std::to_string(State(follower)) + ":" + std::to_string(Pos(follower).y).substr(0, 5) + " ";
                return OnTop(follower);
            },
            60 * 12);
        if (!up) ADD_FAILURE() << "the follower stays below, at " << Pos(follower).x << ": " << trail;
        return up;
    }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }

    Ref<GirlAnimController> girl;
    Ref<FoxAnimController> fox;
    Ref<CharacterAnimBase> follower;
    bool followerHeld = false;
};

}  // namespace

TEST_F(DemoLedgeFollowTest, TheFoxClimbsTheStepAfterTheGirl) {
    PlaceBoth(girl);
    ASSERT_TRUE(fox->get_InputProvider()->IsAIControlled());
    // To the face, a jump catches the ledge, toward the face climbs her up.
    Stick(1.0f);
    const float face = Edge().x;
    ASSERT_TRUE(Watch([&] { return Pos(girl).x > face - 0.45f; }, 120));
    TapPadButton(kJumpButton, 3);
    ASSERT_TRUE(Watch([&] { return State(girl) == kHangState; }, 90)) << State(girl);
    ASSERT_TRUE(Watch([&] { return OnTop(girl); }, 180)) << State(girl) << " at " << Pos(girl).y;
    WalkOnTo(girl, Yard("Along The Step").x);
    ASSERT_TRUE(FollowerClimbs());
    EXPECT_TRUE(followerHeld) << "the fox held on at the step before it climbed";
    Step(120);
    EXPECT_TRUE(OnTop(fox)) << "where it stays: " << Pos(fox).x << ", " << Pos(fox).y;
    EXPECT_TRUE(OnTop(girl));
    ExpectNoFaults();
}

TEST_F(DemoLedgeFollowTest, AfterASwitchTheGirlClimbsTheLedgeAfterTheFox) {
    PlayTheFox();
    PlaceBoth(fox);
    ASSERT_TRUE(girl->get_InputProvider()->IsAIControlled());
    // Walked into its hold the fox jumps onto the step's edge and climbs up by
    // itself.
    Stick(1.0f);
    ASSERT_TRUE(Watch([&] { return State(fox) == kHangState; }, 120)) << State(fox) << " at " << Pos(fox).x;
    Stick(0.0f);
    ASSERT_TRUE(Watch([&] { return OnTop(fox); }, 60 * 5)) << State(fox) << " at " << Pos(fox).y;
    WalkOnTo(fox, Yard("Along The Step").x);
    ASSERT_TRUE(FollowerClimbs());
    EXPECT_TRUE(followerHeld) << "she hung from the ledge before she climbed";
    Step(120);
    EXPECT_TRUE(OnTop(girl)) << "where she stays: " << Pos(girl).x << ", " << Pos(girl).y;
    ExpectNoFaults();
}
