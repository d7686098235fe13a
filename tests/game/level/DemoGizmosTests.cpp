// The demo played twice on the same scripted pad, once with the gizmos collected after every
// frame (as a window showing the debug layer collects them) and once with nothing reading them:
// drawing the gizmos changes nothing in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/math/Random.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"

using namespace engine;
using game::CharacterAnimBase;

namespace {

constexpr int kFrames = 600;
constexpr int kSeed = 20261;
constexpr int kJumpButton = 0;
constexpr int kSwitchButton = 3;

// What a frame leaves of one character: where it is, its animation state, its ground and its rays.
struct CharacterFrame {
    Vector3 position;
    int state = 0;
    bool grounded = false;
    Vector3 groundRay, frontOuterRay, ledgeRay;

    bool operator==(const CharacterFrame& o) const {
        // To the bit: both runs take the same steps.
        return std::memcmp(&position, &o.position, sizeof(Vector3)) == 0 && state == o.state &&
               grounded == o.grounded && std::memcmp(&groundRay, &o.groundRay, sizeof(Vector3)) == 0 &&
               std::memcmp(&frontOuterRay, &o.frontOuterRay, sizeof(Vector3)) == 0 &&
               std::memcmp(&ledgeRay, &o.ledgeRay, sizeof(Vector3)) == 0;
    }
};

std::ostream& operator<<(std::ostream& out, const CharacterFrame& f) {
    return out << "at " << f.position.ToString() << " state " << f.state << (f.grounded ? " grounded" : " in the air")
               << " ground ray " << f.groundRay.ToString();
}

CharacterFrame Sample(const Ref<CharacterAnimBase>& c) {
    CharacterFrame f;
    f.position = c->transform()->position();
    f.state = c->GetCurrentStateHash();
    const Ref<game::CharacterMotor> motor = c->get_Motor();
    f.grounded = motor->get_IsGrounded();
    f.groundRay = motor->GetGroundRay().origin();
    f.frontOuterRay = motor->GetFrontOuterRay().origin();
    f.ledgeRay = motor->GetLedgeRay().origin();
    return f;
}

class DemoGizmosTest : public demotest::DemoLevelTest {
protected:
    struct Run {
        std::vector<CharacterFrame> girl, fox;
        size_t segments = 0;  // the most gizmo segments a frame drew
    };

    // The girl walks east over the step and back, jumps, then the pad goes to the fox, which
    // walks and jumps while the girl follows.
    Run Play(bool collect) {
        Run run;
        LoadDemoWithPad(kSeed);
        const auto girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        const auto fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        if (!girl || !fox) {
            ADD_FAILURE() << "the demo's characters";
            return run;
        }
        using demotest::PadCue;
        static constexpr PadCue cues[] = {
            {0, PadCue::Stick, 1.0f},   {200, PadCue::Stick, -1.0f}, {260, PadCue::Press, 0, kJumpButton},
            {280, PadCue::Release, 0, kJumpButton}, {320, PadCue::Stick, 0.0f}, {340, PadCue::Press, 0, kSwitchButton},
            {342, PadCue::Release, 0, kSwitchButton}, {360, PadCue::Stick, 1.0f}, {450, PadCue::Press, 0, kJumpButton},
            {470, PadCue::Release, 0, kJumpButton}, {540, PadCue::Stick, 0.0f}};
        PlayCues(cues, kFrames, 0, 200, [&] {
            if (collect) run.segments = std::max(run.segments, Gizmos::Segments().size());
            run.girl.push_back(Sample(girl));
            run.fox.push_back(Sample(fox));
        });
        return run;
    }
};

TEST_F(DemoGizmosTest, CollectingTheGizmosEveryFrameChangesNoCharactersPlaceStateOrRays) {
    const Random::State before = Random::get_state();
    const Run drawn = Play(true);
    EXPECT_GT(drawn.segments, 100u) << "the motors and the graphs drew";
    TearDown();
    SetUp();
    const Run undrawn = Play(false);
    Random::set_state(before);
    ASSERT_EQ(drawn.girl.size(), size_t(kFrames));
    ASSERT_EQ(undrawn.girl.size(), size_t(kFrames));
    EXPECT_GT(Vector3::Distance(drawn.girl[199].position, drawn.girl[0].position), 2.0f) << "the girl walked";
    EXPECT_GT(Vector3::Distance(drawn.fox[539].position, drawn.fox[350].position), 1.0f) << "the fox walked";
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(drawn.girl[size_t(frame)], undrawn.girl[size_t(frame)]) << "the girl, frame " << frame;
        ASSERT_EQ(drawn.fox[size_t(frame)], undrawn.fox[size_t(frame)]) << "the fox, frame " << frame;
    }
}

}  // namespace
