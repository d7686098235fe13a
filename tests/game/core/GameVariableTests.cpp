/*
 * Pins down how a GameVariable holds its value and converts it between int, float and text. The
 * current kind decides which stored field the As getters read, while get_IntValue, get_FloatValue
 * and get_StringValue show the fields themselves, so the tests compare both views. Assigning text
 * depends on the kind too: a new or text variable takes the text as it is, whereas a numeric one
 * parses it and keeps its kind. The tests build their own variables and share no state.
 */
#include "game/core/GameVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using game::GameVariable;
using game::GameVariableKind;

TEST(GameVariableTest, ConversionsFollowTheKind) {
    struct Case {
        const char* name;
        // Runs the setters on a fresh variable, so a row can chain two of them and show how the
        // second treats the kind left by the first.
        std::function<void(GameVariable&)> make;
        GameVariableKind kind;
        int asInt;
        float asFloat;
        // nullopt marks a variable that has no value, which must stay distinct from one holding an
        // empty text.
        std::optional<std::string> asString;
    };
    // Floats become ints by dropping the fraction, so -2.7 gives -2, and 1e20 stops at the largest
    // int. On a numeric variable, " -7 " parses despite its spaces and "1,250.5" despite its
    // comma, while unparsable text sets 0 instead of keeping the old 4 or 1.0.
    const Case cases[] = {
        {"new", [](GameVariable&) {}, GameVariableKind::Unset, 0, 0.0f, std::nullopt},
        {"int", [](GameVariable& v) { v.SetInt(-12); }, GameVariableKind::Int, -12, -12.0f, "-12"},
        {"float", [](GameVariable& v) { v.SetFloat(-2.7f); }, GameVariableKind::Float, -2, -2.7f, "-2.7"},
        {"huge float", [](GameVariable& v) { v.SetFloat(1e20f); }, GameVariableKind::Float,
         std::numeric_limits<int>::max(), 1e20f, "1E+20"},
        {"text", [](GameVariable& v) { v.SetFromString("door"); }, GameVariableKind::String, 0, 0.0f, "door"},
        {"int over a text", [](GameVariable& v) { v.SetFromString("door"); v.SetInt(4); }, GameVariableKind::Int, 4,
         4.0f, "4"},
        {"text on an int", [](GameVariable& v) { v.SetInt(4); v.SetFromString("door"); }, GameVariableKind::Int, 0,
         0.0f, "0"},
        {"number text on an int", [](GameVariable& v) { v.SetInt(4); v.SetFromString(" -7 "); }, GameVariableKind::Int,
         -7, -7.0f, "-7"},
        {"number text on a float", [](GameVariable& v) { v.SetFloat(1.0f); v.SetFromString("1,250.5"); },
         GameVariableKind::Float, 1250, 1250.5f, "1250.5"},
        {"text on a float", [](GameVariable& v) { v.SetFloat(1.0f); v.SetFromString("soon"); }, GameVariableKind::Float,
         0, 0.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameVariable v;
        c.make(v);
        EXPECT_EQ(v.get_Kind(), c.kind);
        EXPECT_EQ(v.get_AsInt(), c.asInt);
        EXPECT_FLOAT_EQ(v.get_AsFloat(), c.asFloat);
        EXPECT_EQ(v.get_AsNullableString(), c.asString);
        // The plain string getter folds "no value" into an empty text; only the nullable one tells
        // them apart.
        EXPECT_EQ(v.get_AsString(), c.asString.value_or(""));
    }
}

TEST(GameVariableTest, SettersKeepTheOtherFields) {
    GameVariable v;
    v.SetFromString("door");
    v.SetInt(3);
    EXPECT_EQ(v.get_StringValue(), std::optional<std::string>("door")) << "the old text stays, unread";
    EXPECT_EQ(v.get_AsString(), "3");
    v.SetFloat(0.5f);
    EXPECT_EQ(v.get_IntValue(), 3);
    // The int field still holds 3, but the kind is now Float, so the conversion reads 0.5 and
    // drops its fraction.
    EXPECT_EQ(v.get_AsInt(), 0);
}

TEST(GameVariableTest, FactoriesAndTheCopy) {
    const auto i = GameVariable::CreateInt(5, true);
    i->set_Flags(7);
    EXPECT_TRUE(i->get_IsPersistent());
    // Only the int 5 was given, yet the copy also holds 5.0 and "5" in its other fields. Flags and
    // persistence are not carried over.
    const GameVariable copy(*i);
    EXPECT_EQ(copy.get_Kind(), GameVariableKind::Int);
    EXPECT_FLOAT_EQ(copy.get_FloatValue(), 5.0f);
    EXPECT_EQ(copy.get_StringValue(), std::optional<std::string>("5"));
    EXPECT_FALSE(copy.get_IsPersistent()) << "a copy is not persistent";
    EXPECT_EQ(copy.get_Flags(), 0);

    EXPECT_FALSE(GameVariable::CreateFloat(1.5f, false)->get_IsPersistent());
    EXPECT_EQ(GameVariable::CreateFloat(1.5f, false)->get_Kind(), GameVariableKind::Float);
    const auto text = GameVariable::CreateString("", true);
    EXPECT_EQ(text->get_Kind(), GameVariableKind::String);
    EXPECT_EQ(text->get_AsNullableString(), std::optional<std::string>("")) << "an empty text is a text";
    EXPECT_EQ(GameVariable(GameVariable()).get_AsNullableString(), std::nullopt);
}

TEST(GameVariableTest, FloatTextReadsBackAsTheSameFloat) {
    for (const float f : {0.1f, 1.0f / 3.0f, -3.25f, 1e20f, 1e-30f, 16777216.0f, -0.0f}) {
        GameVariable source;
        source.SetFloat(f);
        GameVariable back;
        // Gives the target the Float kind first, so that the text is parsed; on a new variable it
        // would be stored as text.
        back.SetFloat(99.0f);
        back.SetFromString(source.get_AsString());
        EXPECT_EQ(back.get_FloatValue(), f) << source.get_AsString();
    }
    GameVariable nan;
    nan.SetFloat(std::numeric_limits<float>::quiet_NaN());
    GameVariable back;
    // Starts from 0, which is also what unparsable text gives, so a NaN afterwards proves that the
    // text was really read. isnan is needed because NaN never equals itself.
    back.SetFloat(0.0f);
    back.SetFromString(nan.get_AsString());
    EXPECT_TRUE(std::isnan(back.get_FloatValue())) << nan.get_AsString();
    EXPECT_EQ(nan.get_AsInt(), 0);
}

TEST(GameVariableTest, KindNames) {
    EXPECT_STREQ(game::GameVariableKindName(GameVariableKind::Int), "Int");
    EXPECT_STREQ(game::GameVariableKindName(GameVariableKind::Float), "Float");
    EXPECT_STREQ(game::GameVariableKindName(GameVariableKind::String), "String");
    EXPECT_STREQ(game::GameVariableKindName(GameVariableKind::Unset), "Unset");
}

}  // namespace
