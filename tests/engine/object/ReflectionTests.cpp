// Serialised fields: listing, get and set by name, copying with references remapped.
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// A plain struct, not a component: its own Reflect is what lets Fields pass it to r.Field as one
// value. It then reads and writes as a JSON object keyed by these names, such as {"speed": 3.0,
// "steps": [1, 2]}.
struct Tuning {
    float speed = 1.0f;
    std::vector<int> steps;
    void Reflect(Reflector& r) {
        r.Field("speed", speed);
        r.Field("steps", steps);
    }
};

// Holds one member for each kind of value the tests push through reflection. The strings given to
// r.Field are the keys that SetField and GetField take, and their order is the order the listing
// test expects.
class Fields : public MonoBehaviour {
    ENGINE_COMPONENT(Fields, MonoBehaviour)
public:
    int count = 3;
    float weight = 0.5f;
    bool on = true;
    std::string label = "x";
    Vector3 offset{1, 2, 3};
    Color tint = Color::red;
    LayerMask mask = 1;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    Tuning tuning;
    Ref<Transform> target;
    std::vector<Ref<GameObject>> others;
    void Reflect(Reflector& r) override {
        // The base goes first because it registers m_Enabled, which the listing test expects at
        // index 0. Calling it after the fields below would move "count" away from index 1.
        MonoBehaviour::Reflect(r);
        r.Field("count", count);
        r.Field("weight", weight);
        r.Field("on", on);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("mask", mask);
        r.Field("curve", curve);
        r.Field("tuning", tuning);
        r.Field("target", target);
        // Stays the last field: the listing test checks that names.back() is "others".
        r.Field("others", others);
    }
};
// Counts what switching sends it.
class Switched : public MonoBehaviour {
    ENGINE_COMPONENT(Switched, MonoBehaviour)
public:
    // Running totals that are not reset between cases, so the test compares them with values read
    // just before each switch. They are not registered as fields, so copying one Switched onto
    // another leaves the counts alone.
    int enables = 0, disables = 0, updates = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
};

using ReflectionTest = testsupport::EngineTest;
}  // namespace

TEST_F(ReflectionTest, FieldsListInDeclarationOrderBaseFirst) {
    auto f = GameObject::Create("a")->AddComponent<Fields>();
    auto fields = Reflection::Fields(*f);
    std::vector<std::string> names;
    for (auto& fi : fields) names.push_back(fi.name);
    // An ASSERT, so that a list that is too short ends the test here instead of being indexed past
    // its end below.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "m_Enabled");  // a component's name is its object's
    EXPECT_EQ(names[1], "count");
    EXPECT_EQ(names.back(), "others");
}

TEST_F(ReflectionTest, GetAndSetByName) {
    auto f = GameObject::Create("a")->AddComponent<Fields>();
    struct Case {
        const char* field;
        Json value;
    };
    // Each value differs from the default in Fields, so a write that did nothing would show. The
    // fractions (2.25, 0.5) are exact in binary and survive the trip through a float member; 0.1
    // would come back as a slightly different double and fail the equality check.
    const Case cases[] = {
        {"count", 9},
        {"weight", 2.25},
        {"on", false},
        {"label", "door"},
        {"offset", Json::array({4, 5, 6})},
        {"tint", Json::array({0, 0.5, 1, 1})},
        {"mask", 6},
        {"tuning", Json{{"speed", 3.0}, {"steps", {1, 2}}}},
    };
    for (const auto& c : cases) {
        Reflection::SetField(*f, c.field, c.value);
        Json back = Reflection::GetField(*f, c.field);
        EXPECT_EQ(back, c.value) << c.field;
    }
    // A colour also takes a hex string. The last two digits are alpha, and 0x80 is 128, hence 128
    // / 255, about 0.502. The member is read directly because what was written is a string, not
    // the array form used above.
    Reflection::SetField(*f, "tint", "#00FF0080");
    EXPECT_NEAR(f->tint.g, 1.0f, 1e-6f);
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6f);
    Reflection::SetField(*f, "curve", Json::array({Json::array({0, 0, 0, 0}), Json::array({2, 4, 0, 0})}));
    EXPECT_EQ(f->curve.length(), 2);
    // Three ways to fail, all reported as ArgumentException: a string for an int, a name that no
    // field has, and an array with one number where a Vector3 needs three.
    EXPECT_THROW(Reflection::SetField(*f, "count", "nine"), ArgumentException);
    EXPECT_THROW(Reflection::SetField(*f, "nosuch", 1), ArgumentException);
    EXPECT_THROW(Reflection::SetField(*f, "offset", Json::array({1})), ArgumentException);
}

TEST_F(ReflectionTest, CopyRemapsReferencesInsideTheCopy) {
    auto outside = GameObject::Create("outside");
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    auto fa = a->AddComponent<Fields>();
    fa->target = a->transform();
    fa->others = {outside, a};
    fa->count = 42;
    auto fb = b->AddComponent<Fields>();
    CloneContext ctx;
    // The map leads from each source object to its counterpart in the copy. The transform needs an
    // entry of its own because target refers to the Transform, not to its GameObject. "outside"
    // has no entry, so the reference to it is copied unchanged.
    ctx.map[a.get()] = b.get();
    ctx.map[a->transform().get()] = b->transform().get();
    // The destination comes first and the source second.
    Reflection::Copy(*fb, *fa, ctx);
    EXPECT_EQ(fb->count, 42);
    EXPECT_TRUE(fb->target == b->transform());
    EXPECT_TRUE(fb->others[0] == outside);
    EXPECT_TRUE(fb->others[1] == b);
}

TEST_F(ReflectionTest, SwitchesWrittenByReflectionActLikeTheirSetters) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    auto s = child->AddComponent<Switched>();
    // Serves only as the source for the Copy case. It sits on the same child and is switched along
    // with it in the m_IsActive cases, but only the counts of s are compared.
    auto other = child->AddComponent<Switched>();
    Step();
    struct Case {
        const char* what;
        std::function<void(bool)> write;
    };
    const Case cases[] = {
        {"SetField m_Enabled", [&](bool on) { Reflection::SetField(*s, "m_Enabled", on); }},
        {"Load m_Enabled", [&](bool on) { Reflection::Load(*s, Json{{"m_Enabled", on}}); }},
        {"Copy m_Enabled", [&](bool on) {
             // Copy carries over whatever state the source has, so other is switched first and s
             // takes it from there. Turning other back on afterwards leaves it enabled for the
             // next use.
             other->set_enabled(on);
             Reflection::Copy(*s, *other, CloneContext{});
             other->set_enabled(true);
         }},
        {"SetField m_IsActive", [&](bool on) { Reflection::SetField(*child, "m_IsActive", on); }},
        {"Load m_IsActive of the parent", [&](bool on) { Reflection::Load(*parent, Json{{"m_IsActive", on}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same component goes through each case in turn, so the baselines are taken afresh
        // every time.
        const int enables = s->enables, disables = s->disables;
        c.write(false);
        EXPECT_EQ(s->disables, disables + 1);
        EXPECT_FALSE(s->isActiveAndEnabled());
        // Read after switching off and before the step, so that any Update still delivered to a
        // disabled component would change it.
        const int updates = s->updates;
        Step();
        EXPECT_EQ(s->updates, updates);  // out of the update list
        // Switching back on must send one OnEnable and also put the component back in the update
        // list, which the next step shows by exactly one more Update. It also restores the state
        // that the next case starts from.
        c.write(true);
        EXPECT_EQ(s->enables, enables + 1);
        Step();
        EXPECT_EQ(s->updates, updates + 1);
    }
    EXPECT_EQ(Reflection::GetField(*s, "m_Enabled"), Json(true));
    EXPECT_EQ(Reflection::GetField(*child, "m_IsActive"), Json(true));
}

// The by-name index of a type's methods: every name found, the first of a repeated name wins,
// unknown names and empty tables find nothing, before and after indexing.
TEST(MethodTableTest, FindsEachNameOnceIndexedAndBefore) {
    for (int count : {0, 1, 2, 7, 33}) {
        MethodTable table;
        // The argument count is set to the entry's position, so it tells which entry a lookup
        // returned.
        for (int i = 0; i < count; ++i) table.methods.push_back({"m" + std::to_string(i), i, {}, {}});
        // Added only for the sizes 7 and 33, where m3 already exists. Find("m3") must then return
        // the entry with argCount 3, not the later one with 99.
        if (count > 3) table.methods.push_back({"m3", 99, {}, {}});  // a repeat of a name
        // The first pass looks names up without an index and the second after BuildIndex. The
        // index is built once the table is complete; nothing is pushed after it.
        for (bool indexed : {false, true}) {
            if (indexed) table.BuildIndex();
            for (int i = 0; i < count; ++i) {
                const MethodEntry* m = table.Find("m" + std::to_string(i));
                ASSERT_NE(m, nullptr) << count << " methods, m" << i;
                EXPECT_EQ(m->argCount, i);
            }
            EXPECT_EQ(table.Find("missing"), nullptr) << count;
            EXPECT_EQ(table.Find(""), nullptr) << count;
        }
    }
}
