/*
 * Checks how a Gradient blends its colour and alpha keys. The two lists are sorted and sampled
 * independently, so their key times need not match. A fresh gradient evaluates to white.
 */
#include <gtest/gtest.h>

#include "engine/math/Gradient.h"

using namespace engine;

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white);
    g.SetKeys({{Color::blue, 1.0f}, {Color::red, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    EXPECT_EQ(g.colorKeys()[0].time, 0.0f);  // sorted
    // A quarter of the way from red to blue, and halfway from alpha 1 to 0 at time 0.5.
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f));
    EXPECT_EQ(g.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0.0f));
    EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0, 1));  // clamped
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));
}

TEST(Gradient, FixedModeHoldsTheNextKey) {
    Gradient g;
    g.SetKeys({{Color::red, 0.2f}, {Color::green, 0.6f}, {Color::blue, 1.0f}}, {});
    g.set_mode(GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.1f), Color::red);
    EXPECT_EQ(g.Evaluate(0.3f), Color::green);
    // A key's own time still belongs to it; the next colour starts just after.
    EXPECT_EQ(g.Evaluate(0.6f), Color::green);
    EXPECT_EQ(g.Evaluate(0.61f), Color::blue);
    EXPECT_EQ(g.Evaluate(std::nanf("")), Color::red);
}
