// A character jumping at a step from its foot, the stick toward it, and coming down on the step's
// corner (its round bottom on the edge, its middle over the drop) lands on the step or slides off
// the corner to the ground below, and walks on with the stick: it never stays in the air, held up
// by the corner. The east walk's step and the far wall, from the east, for the girl and the fox.
#include <gtest/gtest.h>

#include <string>

#include "DemoPairSupport.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kJumpButton = 0;  // pad A

struct Corner {
    const char* name;
    float faceX;   // the step's east face
    float footY;   // the ground at its foot
    float topY;    // its top
};

constexpr Corner kCorners[] = {{"the east walk's step", 42.0f, -0.5f, 0.0f}, {"the far wall", 37.0f, 0.5f, 1.1f}};

class DemoCornerLandingTest : public demotest::DemoPairTest {
protected:
    // From x east of the face: the stick west for `run` frames, then a jump, the stick let go with
    // it; false when 2.5 s later the character is still off the ground beside the corner, below
    // the step's top.
    bool JumpsAndComesDown(const Ref<CharacterAnimBase>& c, const Corner& corner, float x, int run, std::string& where) {
        const Ref<CharacterMotor> motor = c->GetComponent<CharacterMotor>();
        PlaceCharacter(c->gameObject(), Vector3(x, corner.footY + 0.05f, 0.0f));
        Step(30);
        input->SetJoystickAxis(1, 0, -1.0f);
        Step(run);
        input->PressJoystickButton(1, kJumpButton);
        Step(10);
        input->ReleaseJoystickButton(1, kJumpButton);
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(150);
        const Vector3 at = c->transform()->position();
        where = at.ToString();
        const bool besideCorner = at.x > corner.faceX && at.x < corner.faceX + 0.5f && at.y < corner.topY;
        return motor->get_IsGrounded() || !besideCorner;
    }
};

TEST_F(DemoCornerLandingTest, AJumpThatComesDownOnAStepsCornerEndsOnTheGround) {
    for (const bool playFox : {false, true}) {
        if (playFox) {
            GameManager::get_ExistingInstance()->SwitchCharacter(true);
            Step(5);
        }
        const Ref<CharacterAnimBase> c = playFox ? Ref<CharacterAnimBase>(fox) : Ref<CharacterAnimBase>(girl);
        const Ref<CharacterAnimBase> other = playFox ? Ref<CharacterAnimBase>(girl) : Ref<CharacterAnimBase>(fox);
        const char* who = playFox ? "the fox" : "the girl";
        for (const Corner& corner : kCorners) {
            // The other one out of the way, up on the step.
            PlaceCharacter(other->gameObject(), Vector3(corner.faceX - 1.2f, corner.footY + 1.0f, 0.0f));
            for (int i = 0; i < 5; ++i) {
                const float x = corner.faceX + 0.3f + 0.2f * float(i);
                for (int run = 0; run < 30; run += 8) {
                    std::string where;
                    EXPECT_TRUE(JumpsAndComesDown(c, corner, x, run, where))
                        << who << " jumping at " << corner.name << " from x " << x << " after " << run
                        << " frames of the stick: held in the air by its corner at " << where;
                }
            }
            // And walks on with the stick, away from the step.
            const float start = c->transform()->position().x;
            input->SetJoystickAxis(1, 0, 1.0f);
            Step(180);
            input->SetJoystickAxis(1, 0, 0.0f);
            EXPECT_GT(c->transform()->position().x - start, 0.5f) << who << " walks on from " << corner.name << " at x " << start << " to " << c->transform()->position().ToString();
            Step(30);
        }
    }
}

}  // namespace
