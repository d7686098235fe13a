/*
 * Checks the text produced for floats and tuples under "F" and "G" formats, and the exception for
 * formats that are not understood.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

using namespace engine;

TEST(FormatFloat, FixedDecimalsRoundHalfAwayFromZero) {
    struct Case { float v; const char* format; const char* text; };
    // 0.25 and 2.5 are exact ties and move away from zero, unlike Mathf::Round, which takes 2.5 to
    // 2. A negative value that rounds to zero loses its sign, so -0.04 prints as 0.0.
    const Case cases[] = {
        {0.25f, "F1", "0.3"},      {-0.25f, "F1", "-0.3"},   {2.5f, "F0", "3"},     {1.0f, "F1", "1.0"},
        {0.05f, "F1", "0.1"},      {0.04f, "F1", "0.0"},     {-0.04f, "F1", "0.0"}, {-0.0f, "F1", "0.0"},
        {123.456f, "F1", "123.5"}, {9.96f, "F1", "10.0"},    {1e10f, "F1", "10000000000.0"},
        {3.14159f, "F", "3.14"},   {0.5f, "F3", "0.500"},    {0.1f, "G", "0.1"},    {1e-7f, "F2", "0.00"},
        {std::nanf(""), "F1", "NaN"}, {INFINITY, "F1", "Infinity"}, {-INFINITY, "F1", "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.v, c.format), c.text) << c.v << " " << c.format;
}

TEST(FormatFloat, UnknownFormatIsAnError) {
    EXPECT_THROW(FormatFloat(1.0f, "Q"), FormatException);
    EXPECT_THROW(FormatFloat(1.0f, "F1x"), FormatException);
    EXPECT_EQ(FormatTuple({1, 2}, "F0"), "(1, 2)");
}
