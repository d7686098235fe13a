/*
 * Checks a JSON tree through parsing, typed reading, printing, editing and very deep nesting. A
 * node holds its children in list and, when it is an object, their names in keys at the same
 * positions. Parse is lenient and returns whatever it could build, while TryParse yields the same
 * tree with a verdict and an error text. Numbers are stored as floats, which explains many
 * expected values. Several tests print a tree, parse the text and compare the two.
 */
#include "engine/io/JSONObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using Ptr = std::unique_ptr<JSONObject>;

// A tree touching every kind, with a repeated key and nesting.
Ptr SampleTree() {
    // AddField appends even when the key exists, so the second name below makes a true duplicate.
    // AddArray and Add return a plain pointer to the new child, which the tree owns; that allows
    // the chained call for deep.
    auto root = JSONObject::CreateObject();
    root->AddField("name", "fox \"Rusty\"\n\ttab\\slash");
    root->AddField("count", 3);
    root->AddField("ratio", 2.7f);
    root->AddField("on", true);
    root->AddField("nothing", JSONObject::CreateNull());
    JSONObject* list = root->AddArray("list");
    list->Add(1);
    list->Add("two");
    list->Add(JSONObject::CreateObject())->AddField("deep", -0.5f);
    root->AddObject("empty");
    root->AddArray("none");
    root->AddField("name", "second");
    root->AddField("utf8", "caf\xC3\xA9 \xE2\x9C\x93");
    return root;
}

TEST(JSONObjectParse, RepeatedKeysKeptInOrderAndFirstFound) {
    auto root = JSONObject::Parse(R"({"a":1,"b":true,"a":2})");
    ASSERT_TRUE(root->IsObject());
    ASSERT_EQ(root->Count(), 3);
    // Both entries named a stay in the list, and a lookup by name gives the first. The second can
    // be reached by its index, 2.
    EXPECT_EQ(root->keys, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ((*root)[0]->n, 1.0f);
    EXPECT_EQ((*root)[2]->n, 2.0f);
    EXPECT_EQ(root->GetField("a"), (*root)[0]);
    EXPECT_EQ((*root)["a"], (*root)[0]);
    EXPECT_EQ(root->GetInt("a", -1), 1);
    EXPECT_TRUE(root->HasField("b"));
    EXPECT_FALSE(root->HasField("A"));  // case-sensitive
    // An index past the end gives null instead of reading outside the list.
    EXPECT_EQ((*root)[3], nullptr);
}

TEST(JSONObjectParse, EveryRootKind) {
    struct Case {
        const char* text;
        JSONObject::Type type;
    };
    const Case cases[] = {
        {"{}", JSONObject::OBJECT},   {"[1,2,3]", JSONObject::ARRAY}, {"\"s\"", JSONObject::STRING},
        {"-4.5e1", JSONObject::NUMBER}, {"true", JSONObject::BOOL},  {"null", JSONObject::NULL_TYPE},
    };
    for (const auto& c : cases) {
        Ptr out;
        std::string error;
        EXPECT_TRUE(JSONObject::TryParse(c.text, out, &error)) << c.text << ": " << error;
        EXPECT_EQ(out->type, c.type) << c.text;
    }
    auto array = JSONObject::Parse("[1,\"x\",[false]]");
    ASSERT_EQ(array->Count(), 3);
    // Arrays leave keys empty; names belong to objects.
    EXPECT_TRUE(array->keys.empty());
    EXPECT_EQ((*array)[1]->str, "x");
    EXPECT_FALSE((*(*array)[2])[0]->b);
    EXPECT_EQ(JSONObject::Parse("-4.5e1")->n, -45.0f);
}

// Pins the number behind each kind, so that reordering the enum shows up here.
TEST(JSONObjectParse, KindCodesAreStable) {
    EXPECT_EQ(JSONObject::NULL_TYPE, 0);
    EXPECT_EQ(JSONObject::STRING, 1);
    EXPECT_EQ(JSONObject::NUMBER, 2);
    EXPECT_EQ(JSONObject::OBJECT, 3);
    EXPECT_EQ(JSONObject::ARRAY, 4);
    EXPECT_EQ(JSONObject::BOOL, 5);
}

TEST(JSONObjectParse, NumbersAreFloatsAndIntsTruncateTowardZero) {
    auto root = JSONObject::Parse(
        R"({"p":2.7,"m":-2.7,"big":16777217,"huge":1e30,"u":18446744073709551615,"neg":-0.9})");
    // Truncation drops the fraction: -2.7 gives -2, where rounding down would give -3. For -0.9
    // the result is 0 and not the default 7, because the field is there and is a number.
    EXPECT_EQ(root->GetInt("p", 0), 2);
    EXPECT_EQ(root->GetInt("m", 0), -2);
    EXPECT_EQ(root->GetInt("neg", 7), 0);
    EXPECT_EQ(root->GetFloat("p", 0), 2.7f);
    // 16777217 is not a float: it becomes its nearest float, as the readers expect.
    EXPECT_EQ(root->GetFloat("big", 0), 16777216.0f);
    // Out of the int range saturates rather than wrapping or being undefined.
    EXPECT_EQ(root->GetInt("huge", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(root->GetInt("u", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(JSONObject::CreateNumber(-1e30f)->AsInt(), std::numeric_limits<int>::min());
    // NaN has no nearest int, so it is defined to read as 0.
    EXPECT_EQ(JSONObject::CreateNumber(std::nanf(""))->AsInt(), 0);
    EXPECT_EQ(JSONObject::CreateNumber(-2.7f)->i(), -2);
    // A double beyond the float range is an infinity (and prints as null).
    auto overflow = JSONObject::Parse("[1e39,-1e39]");
    EXPECT_EQ((*overflow)[0]->n, std::numeric_limits<float>::infinity());
    EXPECT_EQ((*overflow)[1]->n, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(overflow->Print(), "[null,null]");
}

TEST(JSONObjectRead, TypedReadersGiveDefaultOnMissingOrOtherKind) {
    auto root = JSONObject::Parse(R"({"s":"2","n":5.5,"t":"true","b":false,"o":{}})");
    struct Case {
        const char* key;
        std::string s;
        int i;
        float f;
        bool b;
    };
    // Defaults passed: "d", -1, -1.5, true.
    const Case cases[] = {
        {"s", "2", -1, -1.5f, true},        {"n", "d", 5, 5.5f, true},   {"t", "true", -1, -1.5f, true},
        {"b", "d", -1, -1.5f, false},       {"o", "d", -1, -1.5f, true}, {"missing", "d", -1, -1.5f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(root->GetString(c.key, "d"), c.s) << c.key;
        EXPECT_EQ(root->GetInt(c.key, -1), c.i) << c.key;
        EXPECT_EQ(root->GetFloat(c.key, -1.5f), c.f) << c.key;
        EXPECT_EQ(root->GetBool(c.key, true), c.b) << c.key;
    }
    // A node that is not an object has no members.
    auto array = JSONObject::Parse(R"(["s"])");
    EXPECT_EQ(array->GetString("0", "d"), "d");
    EXPECT_EQ(array->GetField("0"), nullptr);
}

TEST(JSONObjectParse, BrokenTextNeverCrashesAndKeepsWhatWasBuilt) {
    struct Case {
        std::string text;
        std::string expected;  // compact print of the lenient result
        bool clean;
    };
    // Unclosed containers keep the members finished so far, and a key without a value is dropped.
    // An unfinished string or a bad byte leaves null. Text after a complete value keeps the value
    // but is not clean, while spaces around it and a leading byte order mark are accepted. 1e999
    // is too large even for a double and gives null, unlike 1e39, which parses to an infinite
    // float.
    const std::vector<Case> cases = {
        {"", "null", false},
        {"  \n\t ", "null", false},
        {"{", "{}", false},
        {"{\"a\":", "{}", false},
        {"{\"a\":1,\"b\":", "{\"a\":1}", false},
        {"[1,2", "[1,2]", false},
        {"[1,[2,{\"x\":[", "[1,[2,{\"x\":[]}]]", false},
        {"nul", "null", false},
        {"}", "null", false},
        {"]", "null", false},
        {"{\"a\" 1}", "{}", false},
        {"[1,]", "[1]", false},
        {"\"unterminated", "null", false},
        {"\"bad \xFF utf8\"", "null", false},
        {"1e999", "null", false},
        {"\xEF\xBB\xBF", "null", false},
        {"\xEF\xBB\xBF{\"a\":[true]}", "{\"a\":[true]}", true},
        {"{\"a\":1} trailing", "{\"a\":1}", false},
        {"[1][2]", "[1]", false},
        {"  42  ", "42", true},
    };
    for (const auto& c : cases) {
        auto lenient = JSONObject::Parse(c.text);
        ASSERT_NE(lenient, nullptr) << c.text;
        EXPECT_EQ(lenient->Print(), c.expected) << c.text;
        Ptr out;
        std::string error;
        EXPECT_EQ(JSONObject::TryParse(c.text, out, &error), c.clean) << c.text;
        // A failed TryParse still fills out, with the same tree that Parse returns.
        EXPECT_TRUE(out->Equals(*lenient)) << c.text;
        if (!c.clean) {
            EXPECT_NE(error.find("at byte"), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(JSONObjectParse, ErrorNamesBytePosition) {
    Ptr out;
    std::string error;
    EXPECT_FALSE(JSONObject::TryParse("{\"a\":1,}", out, &error));
    // Bytes are counted from 1: in {"a":1,} the closing brace, found where a key should follow, is
    // the eighth.
    EXPECT_NE(error.find("at byte 8"), std::string::npos) << error;
    // The parsing library's own prefix must not show in the message.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
}

TEST(JSONObjectParse, RandomBytesNeverCrash) {
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(1234);
    const std::string alphabet = "{}[]:,\"\\ truefalsn0123456789.eE+-\x01\x80\xFF";
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 40, ' ');
        // Odd rounds draw from characters common in JSON, which get deeper into the parser; even
        // rounds use arbitrary bytes. Lengths run from 0 to 39, so empty text occurs too.
        for (char& ch : text) ch = round % 2 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        auto node = JSONObject::Parse(text);
        ASSERT_NE(node, nullptr);
        // Whatever came out prints as text that parses cleanly back to the same text (not
        // always the same tree: a number beyond the float range is an infinity, printed null).
        const std::string printed = node->Print();
        Ptr again;
        ASSERT_TRUE(JSONObject::TryParse(printed, again)) << printed;
        EXPECT_EQ(again->Print(), printed);
    }
}

TEST(JSONObjectPrint, CompactExact) {
    auto root = JSONObject::CreateObject();
    root->AddField("a", 1);
    root->AddField("b", "x");
    EXPECT_EQ(root->Print(), R"({"a":1,"b":"x"})");

    auto tree = SampleTree();
    EXPECT_EQ(tree->Print(),
              "{\"name\":\"fox \\\"Rusty\\\"\\n\\ttab\\\\slash\",\"count\":3,\"ratio\":2.7,\"on\":true,"
              "\"nothing\":null,\"list\":[1,\"two\",{\"deep\":-0.5}],\"empty\":{},\"none\":[],"
              "\"name\":\"second\",\"utf8\":\"caf\xC3\xA9 \xE2\x9C\x93\"}");
}

TEST(JSONObjectPrint, Numbers) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers print without a fraction. 123456789 has no exact float and prints as its
    // neighbour 123456792. JSON has no spelling for infinity or NaN, so these print as null and
    // are left out of the parse below.
    const Case cases[] = {
        {3.0f, "3"},           {-3.0f, "-3"},       {0.0f, "0"},          {2.7f, "2.7"},
        {0.1f, "0.1"},         {-0.5f, "-0.5"},     {16777216.0f, "16777216"},
        {123456789.0f, "123456792"}, {1e20f, "1e+20"}, {1.5e-7f, "1.5e-07"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONObject::CreateNumber(c.value)->Print(), c.text);
        if (std::isfinite(c.value)) {
            EXPECT_EQ(JSONObject::Parse(c.text)->n, c.value) << c.text;
        }
    }
    // Shortest form still round-trips arbitrary floats.
    std::mt19937 rng(7);
    for (int k = 0; k < 1000; ++k) {
        // Random bit patterns reach tiny, huge and negative floats alike. Patterns for infinity
        // and NaN are skipped, since they print as null.
        std::uint32_t bits = rng();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        EXPECT_EQ(JSONObject::Parse(JSONObject::CreateNumber(value)->Print())->n, value);
    }
}

TEST(JSONObjectPrint, PrettyParsesBackToEqualTree) {
    auto tree = SampleTree();
    const std::string pretty = tree->Print(true);
    EXPECT_NE(pretty.find("\n\t\"count\": 3,"), std::string::npos) << pretty;
    // Indentation is one tab per level: the object inside list stands at two tabs and its member
    // at three.
    EXPECT_NE(pretty.find("\n\t\t{\n\t\t\t\"deep\": -0.5\n\t\t}"), std::string::npos) << pretty;
    Ptr back;
    ASSERT_TRUE(JSONObject::TryParse(pretty, back));
    EXPECT_TRUE(back->Equals(*tree));
    EXPECT_EQ(back->Print(), tree->Print());
    // An empty object stays on one line even in the pretty form.
    EXPECT_EQ(JSONObject::CreateObject()->Print(true), "{}");
}

TEST(JSONObjectPrint, StringEscapesRoundTrip) {
    std::string all;
    // Characters are appended singly because the first is a zero byte, which would end a C string;
    // the node must keep it and what follows.
    for (int c = 0; c < 0x20; ++c) all += static_cast<char>(c);
    all += "\"\\/ plain \x7F \xC3\xA9\xF0\x9F\xA6\x8A";
    auto node = JSONObject::CreateString(all);
    const std::string printed = node->Print();
    EXPECT_NE(printed.find("\\u0000\\u0001"), std::string::npos);
    EXPECT_NE(printed.find("\\b\\t\\n\\u000b\\f\\r"), std::string::npos);
    // Read as unsigned char, since bytes from 0x80 up would be negative in a signed char and fail
    // the comparison.
    for (unsigned char c : printed) EXPECT_GE(c, 0x20) << printed;
    EXPECT_EQ(JSONObject::Parse(printed)->str, all);
    // Escapes written by others decode, \u surrogate pairs included.
    EXPECT_EQ(JSONObject::Parse(R"("\u00e9\ud83e\udd8a\/")")->str, "\xC3\xA9\xF0\x9F\xA6\x8A/");
}

TEST(JSONObjectPrint, NullNodeAndEntriesArrays) {
    EXPECT_EQ(JSONObject::CreateNull()->Print(), "null");
    EXPECT_EQ(JSONObject::Create()->Print(), "null");
    EXPECT_EQ(JSONObject::CreateArray()->Print(), "[]");
    // A reply's entries list that starts as a null node prints null until something is added.
    auto reply = JSONObject::CreateObject();
    reply->AddField("entries", JSONObject::CreateNull());
    EXPECT_EQ(reply->Print(), R"({"entries":null})");
    // Adding to a null node turns that same node into an array, so it keeps its place in the
    // reply.
    reply->GetField("entries")->Add(JSONObject::CreateObject())->AddField("name", "Fox");
    EXPECT_EQ(reply->Print(), R"({"entries":[{"name":"Fox"}]})");
}

TEST(JSONObjectBuild, KindConversions) {
    auto node = JSONObject::CreateObject();
    node->AddField("a", 1);
    node->AddField("b", 2);
    node->Add(3);  // unkeyed on an object: becomes an array of its values
    EXPECT_TRUE(node->IsArray());
    EXPECT_TRUE(node->keys.empty());
    EXPECT_EQ(node->Print(), "[1,2,3]");

    node->AddField("k", true);  // keyed on an array: an object keyed by index
    EXPECT_EQ(node->Print(), R"({"0":1,"1":2,"2":3,"k":true})");

    auto scalar = JSONObject::CreateString("x");
    // A scalar that receives a member becomes an object and loses its old value; the string is
    // emptied too.
    scalar->AddField("a", 1);
    EXPECT_EQ(scalar->Print(), R"({"a":1})");
    EXPECT_TRUE(scalar->str.empty());

    auto fromNull = JSONObject::CreateNull();
    fromNull->AddField("a", "b");
    EXPECT_TRUE(fromNull->IsObject());
    auto toArray = JSONObject::CreateNumber(4);
    // The number 4 is dropped and does not become the first element.
    toArray->Add(false);
    EXPECT_EQ(toArray->Print(), "[false]");
}

TEST(JSONObjectBuild, AddSetRemoveClear) {
    auto node = JSONObject::CreateObject();
    node->AddField("s", std::string("str"));
    node->AddField("d", 0.25);
    node->AddField("k", 1);
    node->AddField("k", 2);
    // An empty pointer is stored as a null node, so list never holds a missing child.
    JSONObject* added = node->AddField("child", Ptr());
    EXPECT_TRUE(added->IsNull());
    EXPECT_EQ(node->GetField("child"), added);

    // SetField replaces the first match in place, or appends.
    node->SetField("k", "first");
    node->SetField("new", 9);
    EXPECT_EQ(node->Print(), R"({"s":"str","d":0.25,"k":"first","k":2,"child":null,"new":9})");

    // Removes the first k alone, so the lookup then finds the second one, with value 2.
    EXPECT_TRUE(node->RemoveField("k"));
    EXPECT_EQ(node->GetInt("k", 0), 2);
    EXPECT_FALSE(node->RemoveField("absent"));
    // Names and children are matched by position, so removing one without the other would shift
    // the names that follow.
    EXPECT_EQ(node->keys.size(), node->list.size());

    node->Clear();
    // Clear leaves a null node, not an empty object.
    EXPECT_TRUE(node->IsNull());
    EXPECT_EQ(node->Count(), 0);
    EXPECT_EQ(node->Print(), "null");
}

TEST(JSONObjectBuild, CopyIsDeepAndEqual) {
    auto tree = SampleTree();
    auto copy = tree->Copy();
    EXPECT_TRUE(copy->Equals(*tree));
    // Changes the copy inside a nested array; a shallow copy would make the original's list grow
    // to four as well.
    copy->GetField("list")->Add(4);
    EXPECT_FALSE(copy->Equals(*tree));
    EXPECT_EQ(tree->GetField("list")->Count(), 3);

    // Equals looks at keys, kinds and values.
    EXPECT_FALSE(JSONObject::Parse(R"({"a":1})")->Equals(*JSONObject::Parse(R"({"b":1})")));
    EXPECT_FALSE(JSONObject::Parse("[1]")->Equals(*JSONObject::Parse(R"(["1"])")));
    EXPECT_FALSE(JSONObject::Parse("[]")->Equals(*JSONObject::Parse("{}")));
    // Two NaN nodes count as equal, although comparing the floats with == says otherwise.
    EXPECT_TRUE(JSONObject::CreateNumber(std::nanf(""))->Equals(*JSONObject::CreateNumber(std::nanf(""))));
}

TEST(JSONObjectDepth, DeepNestingDoesNotOverflow) {
    // Enough levels that one function call per level would be likely to exhaust the stack in
    // parsing, printing, copying, comparing or destroying.
    constexpr int kDepth = 100000;
    const std::string open(kDepth, '[');
    // Unclosed: a partial tree of full depth.
    auto partial = JSONObject::Parse(open);
    int depth = 0;
    // The innermost array is empty, so its [0] is null and ends the loop after that array has been
    // counted.
    for (const JSONObject* node = partial.get(); node && node->IsArray(); node = (*node)[0]) ++depth;
    EXPECT_EQ(depth, kDepth);

    const std::string closed = open + std::string(kDepth, ']');
    Ptr full;
    ASSERT_TRUE(JSONObject::TryParse(closed, full));
    EXPECT_EQ(full->Print(), closed);
    auto copy = full->Copy();
    EXPECT_TRUE(copy->Equals(*full));
    EXPECT_EQ(JSONObject::Parse(copy->Print(true))->Print(), closed);

    // Deep objects built by hand are destroyed, cleared and replaced iteratively too.
    auto root = JSONObject::CreateObject();
    JSONObject* at = root.get();
    for (int k = 0; k < kDepth; ++k) at = at->AddObject("o");
    // Copied before root loses its chain in the next line, so that replacing a field and Clear
    // both have a deep chain to destroy.
    auto second = root->Copy();
    root->SetField("o", 1);
    second->Clear();
    JSONObject moved = std::move(*full);
    // Move assignment has to free the full tree that moved already holds, another deep teardown,
    // before or while it takes over the partial one.
    moved = std::move(*partial);
    EXPECT_TRUE(moved.IsArray());
}

}  // namespace
}  // namespace engine
