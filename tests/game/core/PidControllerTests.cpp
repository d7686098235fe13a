/*
 * Runs a controller through tables of steps and compares each returned value, which is the current
 * value plus the scaled correction, not the correction alone. Integral and last error carry over
 * from one step to the next, so the steps of a case depend on their order.
 */
#include "game/core/PidController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The arguments of one call and the value it must return.
struct Step {
    float current, target, dt, expected;
};

}  // namespace

TEST(PidController, StepsFromGivenGains) {
    struct Case {
        const char* name;
        float scale, kp, ki, kd;
        std::vector<Step> steps;
        float integralAfter;
    };
    // In the integral row the second step adds 0.5 * 0.5 to the 0.5 already held, so 0.75 is added
    // to the current 0.5 and gives 1.25. The integral grows even where ki is 0.
    const Case cases[] = {
        {"proportional applies the error in full", 1, 1, 0, 0, {{2, 10, 0.1f, 10}}, 0.8f},
        {"output scale multiplies the correction", 2, 0.5f, 0, 0, {{0, 4, 1, 4}}, 4},
        {"integral accumulates error times dt", 1, 0, 1, 0, {{0, 1, 0.5f, 0.5f}, {0.5f, 1, 0.5f, 1.25f}}, 0.75f},
        {"first derivative is against a last error of 0", 1, 0, 0, 1, {{0, 1, 0.5f, 2}}, 0.5f},
        {"derivative of a constant error is 0", 1, 0, 0, 1, {{0, 1, 0.5f, 2}, {0, 1, 0.5f, 0}}, 1},
        {"default controller keeps the value", 1, 0, 0, 0, {{3, 8, 0.1f, 3}}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::PidController pid(c.scale, c.kp, c.ki, c.kd);
        for (const auto& s : c.steps) EXPECT_FLOAT_EQ(pid.Step(s.current, s.target, s.dt), s.expected);
        EXPECT_FLOAT_EQ(pid.get_Integral(), c.integralAfter);
        EXPECT_FLOAT_EQ(pid.get_LastError(), c.steps.back().target - c.steps.back().current);
    }
}

TEST(PidController, DefaultsAndResettingTheState) {
    game::PidController pid;
    EXPECT_EQ(pid.get_OutputScale(), 1.0f);
    EXPECT_EQ(pid.get_Kp(), 0.0f);
    EXPECT_EQ(pid.Step(3, 8, 0.1f), 3.0f);

    game::PidController integrating(1, 0, 1, 0);
    integrating.Step(0, 1, 1);
    // The first step left an integral of 1; kept, it would make the next result 1.5 instead of
    // 0.5.
    integrating.set_Integral(0);
    integrating.set_LastError(0);
    EXPECT_FLOAT_EQ(integrating.Step(0, 1, 0.5f), 0.5f);  // as from fresh
}
