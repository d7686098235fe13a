// The status icon's choice, the trigger box visual, the text table writer and the JSON helper.
#include <nlohmann/json.hpp>

#include "engine/io/JSONObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/GeometryMath.h"
#include "game/data/JsonUtil.h"
#include "game/data/TextDictionary.h"
#include "game/core/DebugMarkers.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::BoxColliderVisualizer;
using game::GizmoStatusIcon;

namespace {
using DebugMarkers = testsupport::EngineTest;
}

TEST_F(DebugMarkers, StatusIconPicksByFlags) {
    auto icon = GameObject::Create("node")->AddComponent<GizmoStatusIcon>();
    struct Case {
        bool enabled, selected, b, c, highlighted;
        const char* expected;
    };
    // The flags do not act independently: flagB alone gives no icon, but together with selected
    // and highlighted it gives the highlighted one. The last row shows that a disabled icon wins
    // over selected and highlighted.
    const Case cases[] = {
        {true, false, false, false, false, GizmoStatusIcon::kPlainIcon},
        {true, true, false, false, false, GizmoStatusIcon::kSelectedIcon},
        {true, true, true, false, true, GizmoStatusIcon::kHighlightedIcon},
        {true, false, true, false, false, nullptr},
        {true, false, false, true, false, nullptr},
        {false, true, false, false, true, nullptr},
    };
    // One icon serves all cases, so each pass sets all five inputs; one left out would carry over
    // from the row before.
    for (const auto& c : cases) {
        icon->set_IconEnabled(c.enabled);
        icon->selected = c.selected;
        icon->flagB = c.b;
        icon->flagC = c.c;
        icon->set_Highlighted(c.highlighted);
        const char* got = icon->CurrentIcon();
        if (c.expected) EXPECT_STREQ(got, c.expected);
        else EXPECT_EQ(got, nullptr);
    }
    // The last case leaves selected and highlighted true and the icon switch false, so the clear
    // has something to reset.
    icon->ClearFlags();
    EXPECT_FALSE(icon->selected || icon->flagB || icon->flagC || icon->highlighted);
    EXPECT_FALSE(icon->iconEnabled);  // ClearFlags leaves the icon switch as it was
}

TEST_F(DebugMarkers, BoxVisualMatchesTheColliderAndGoesWithHide) {
    auto trigger = GameObject::Create("trigger");
    trigger->transform()->set_position({3, 1, 0});
    auto box = trigger->AddComponent<BoxCollider>();
    box->set_size({2, 4, 1});
    box->set_center({0, 0.5f, 0});
    auto vis = trigger->AddComponent<BoxColliderVisualizer>();
    // The visual is read only after a frame has run with the component in place.
    Step();
    Ref<GameObject> cube = vis->visual;
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->name(), BoxColliderVisualizer::kVisualName);
    // A collider on the cube would add a second shape to the physics scene beside the trigger's
    // own.
    EXPECT_FALSE(cube->GetComponent<Collider>());
    EXPECT_TRUE(cube->transform()->parent() == trigger->transform());
    // Size and center are carried over as local values under the trigger. With the trigger at (3,
    // 1, 0), a center of (0, 0.5, 0) puts the cube at (3, 1.5, 0) in the world, so comparing world
    // positions here would fail.
    EXPECT_EQ(cube->transform()->localScale(), Vector3(2, 4, 1));
    EXPECT_EQ(cube->transform()->localPosition(), Vector3(0, 0.5f, 0));
    Ref<Material> m = cube->GetComponent<Renderer>()->sharedMaterial();
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->GetColor("_Color").a, 0.5f);
    Object::Destroy(vis);
    Step();
    // A Ref reads false once its object is destroyed, even while the Ref is still held. The
    // material is checked separately because it has to go along with the cube that used it.
    EXPECT_FALSE(cube);
    EXPECT_FALSE(m);
}

TEST_F(DebugMarkers, TextDictionaryWritesAJsonObject) {
    EXPECT_EQ(game::TextDictionary::ToText(game::TextDictionary::Entries{}), "{\n}\n");
    EXPECT_EQ(game::TextDictionary::ToText(game::TextDictionary::Entries{{"slot", "1"}}), "{\n\"slot\": \"1\"\n}\n");  // three lines, no separator
    // Two entries need a separator between them, so the text goes through a real JSON parser,
    // which rejects a missing or trailing comma. The order of the entries is not checked.
    std::string two = game::TextDictionary::ToText(game::TextDictionary::Entries{{"a", "x"}, {"b", "y"}});
    nlohmann::json parsed = nlohmann::json::parse(two);
    EXPECT_EQ(parsed["a"], "x");
    EXPECT_EQ(parsed["b"], "y");
}

TEST_F(DebugMarkers, HasArrayFieldAndTolerance) {
    auto obj = JSONObject::Parse(R"({"list": [1, 2], "word": "x"})");
    EXPECT_TRUE(game::JsonUtil::HasArrayField(obj.get(), "list"));
    // The field must exist and hold an array: a string value, a missing key and a null object all
    // answer false instead of throwing.
    EXPECT_FALSE(game::JsonUtil::HasArrayField(obj.get(), "word"));
    EXPECT_FALSE(game::JsonUtil::HasArrayField(obj.get(), "missing"));
    EXPECT_FALSE(game::JsonUtil::HasArrayField(nullptr, "list"));
    // The limit itself counts as within: 1.0, 1.5 and 0.5 are exact in binary, so the difference
    // equals the tolerance. A difference of 0.51 is outside it.
    EXPECT_TRUE(game::GeometryMath::IsWithinTolerance(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(game::GeometryMath::IsWithinTolerance(1.0f, 1.51f, 0.5f));
}
