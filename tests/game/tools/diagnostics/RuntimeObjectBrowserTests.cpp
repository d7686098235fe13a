#include "game/tools/diagnostics/RuntimeObjectBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "support/RootServices.h"

namespace game {
// A value whose field can be neither read nor written.
struct Unreadable {};
}  // namespace game

namespace engine {
template <>
struct FieldTraits<game::Unreadable> {
    static std::string Name() { return "unreadable"; }
    static Json Save(const game::Unreadable&, const SaveContext&) { throw InvalidOperationException("cannot read"); }
    static void Load(game::Unreadable&, const Json&, const LoadContext&) { throw InvalidOperationException("cannot write"); }
    static void Copy(game::Unreadable&, const game::Unreadable&, const CloneContext&) {}
};
}  // namespace engine

namespace game {

class BrowserProbe : public MonoBehaviour {
    ENGINE_COMPONENT(BrowserProbe, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("speed", speed);
        r.Field("broken", broken);
        r.Field("armed", armed);
        r.Field("count", count);
        r.Field("target", target);
    }
    float speed = 1.5f;
    Unreadable broken;
    bool armed = false;
    int count = 3;
    Ref<GameObject> target;
};

}  // namespace game

namespace {

using engine::GameObject;
using engine::GUI;
using engine::GuiDrawCommand;
using engine::GuiInput;
using engine::Rect;
using engine::Ref;
using game::RuntimeObjectBrowser;
using Row = RuntimeObjectBrowser::Row;

class RuntimeObjectBrowserTest : public gametest::DiagnosticsTest {
protected:
    RuntimeObjectBrowser& Boot() {
        BootWithSampler();
        RuntimeObjectBrowser* browser = testsupport::RootManager<RuntimeObjectBrowser>();
        EXPECT_NE(browser, nullptr);
        return *browser;
    }
    static void Show(int value) {
        std::shared_ptr<game::GameVariable> variable;
        ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(RuntimeObjectBrowser::kEnabledVariable, variable));
        variable->SetInt(value);
    }
    Ref<game::BrowserProbe> MakeProbe(const std::string& name) {
        auto go = GameObject::Create(name);
        auto probe = go->AddComponent<game::BrowserProbe>();
        probe->target = GameObject::Create("Goal");
        return probe;
    }
    static const GuiDrawCommand* TextCommand(const std::string& text) {
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.text == text) return &c;
        return nullptr;
    }
    static bool Drawn(const std::string& text) { return TextCommand(text) != nullptr; }
    void ClickAt(float x, float y) {
        GuiInput::PushMouse(engine::EventType::MouseDown, x, y);
        GuiInput::PushMouse(engine::EventType::MouseUp, x, y);
        Step(1);
    }
    static float W() { return static_cast<float>(engine::Screen::width()); }
    static float H() { return static_cast<float>(engine::Screen::height()); }
    // The centre of detail row r's right part (its edit field or toggle).
    static engine::Vector2 DetailEditor(int r) {
        const float panelX = W() * 0.5f, panelW = W() * 0.5f;
        const float rowW = panelW - 20.0f - 5.0f;
        return engine::Vector2(panelX + 5.0f + rowW * 0.875f, H() * 0.5f + 25.0f + 20.0f * static_cast<float>(r) + 10.0f);
    }
    static int RowIndex(const std::vector<Row>& rows, const std::string& name) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name && rows[i].kind != Row::Kind::Header) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(RuntimeObjectBrowserTest, TheListFiltersObjectsByName) {
    RuntimeObjectBrowser& browser = Boot();
    GameObject::Create("Alpha");
    GameObject::Create("Beta");
    GameObject::Create("Alphabet");
    browser.set_NameFilter("Alpha");
    const std::vector<Ref<GameObject>> listed = browser.ListedObjects();
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& go : listed) EXPECT_EQ(go->name().rfind("Alpha", 0), 0u);
    browser.set_NameFilter("alpha");  // case matters
    EXPECT_TRUE(browser.ListedObjects().empty());

    Show(1);
    browser.set_NameFilter("nothing like it");
    Step(1);
    EXPECT_EQ(browser.get_ListContentHeight(), 0.0f);
    browser.set_NameFilter("Beta");
    Step(1);
    EXPECT_EQ(browser.get_ListContentHeight(), 20.0f);
    EXPECT_TRUE(Drawn("Beta"));
}

TEST_F(RuntimeObjectBrowserTest, DetailRowsShowEachComponentsPropertiesAndFields) {
    RuntimeObjectBrowser& browser = Boot();
    auto probe = MakeProbe("Probe");
    const std::vector<Row> rows = browser.DetailRows(probe->gameObject());
    std::vector<std::string> texts;
    for (const Row& row : rows) texts.push_back(row.text);
    const std::vector<std::string> expected = {
        "--- Transform ---",
        "  position = (0.0, 0.0, 0.0)",
        "  eulerAngles = (0.0, 0.0, 0.0)",
        "  childCount = 0",
        "  m_LocalPosition = [0.0, 0.0, 0.0]",
        "  m_LocalRotation = [0.0, 0.0, 0.0, 1.0]",
        "  m_LocalScale = [1.0, 1.0, 1.0]",
        "--- BrowserProbe ---",
        "  isActiveAndEnabled = True",
        "  m_Enabled",
        "  speed",  // the unreadable field is left out; the rows below move up
        "  armed",
        "  count = 3",
        "  target = \"Goal\"",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(rows[static_cast<size_t>(RowIndex(rows, "speed"))].kind, Row::Kind::FloatField);
    EXPECT_EQ(rows[static_cast<size_t>(RowIndex(rows, "m_Enabled"))].kind, Row::Kind::BoolField);

    browser.set_MemberFilter("e");
    std::vector<std::string> names;
    for (const Row& row : browser.DetailRows(probe->gameObject()))
        if (row.kind != Row::Kind::Header) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"eulerAngles", "m_LocalScale", "isActiveAndEnabled", "m_Enabled",
                                               "speed", "armed", "target"}));
}

TEST_F(RuntimeObjectBrowserTest, ClickingAnObjectShowsItsComponentsInTheDetailPanel) {
    RuntimeObjectBrowser& browser = Boot();
    auto probe = MakeProbe("Probe");
    Show(1);
    browser.set_NameFilter("Probe");
    Step(1);
    EXPECT_FALSE(Drawn("--- BrowserProbe ---"));
    ClickAt(5.0f + 5.0f + 140.0f, H() * 0.5f + 25.0f + 10.0f);
    ASSERT_EQ(browser.get_Selected().get(), probe->gameObject().get());
    Step(1);
    const GuiDrawCommand* header = TextCommand("--- BrowserProbe ---");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->color, engine::Color(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(TextCommand("  isActiveAndEnabled = True")->color, engine::Color(0.8f, 0.6f, 0.8f, 1.0f));
    EXPECT_EQ(TextCommand("  count = 3")->color, engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(Drawn("1.5"));  // the float's edit field
    EXPECT_EQ(browser.get_DetailContentHeight(), 20.0f * 14.0f);
    // The first row sits at the top of the scrolled area.
    EXPECT_EQ(TextCommand("--- Transform ---")->rect.y, H() * 0.5f + 25.0f);

    // Destroyed while shown: the detail panel goes.
    engine::Object::Destroy(probe->gameObject());
    Step(2);
    EXPECT_FALSE(Drawn("--- BrowserProbe ---"));
    EXPECT_FALSE(Drawn("--- Transform ---"));

    // Switched off: the selection is forgotten and nothing is drawn.
    auto other = MakeProbe("Other");
    browser.set_Selected(other->gameObject());
    Show(0);
    Step(1);
    EXPECT_FALSE(browser.get_Selected().IsSet());
    EXPECT_FALSE(Drawn("Other"));
}

TEST_F(RuntimeObjectBrowserTest, FloatAndBoolFieldsAreEditedInPlaceAndBadTextIsRefused) {
    RuntimeObjectBrowser& browser = Boot();
    auto probe = MakeProbe("Probe");
    Show(1);
    browser.set_Selected(probe->gameObject());
    browser.set_NameFilter("no list");
    Step(1);
    const std::vector<Row> rows = browser.DetailRows(probe->gameObject());
    const engine::Vector2 speed = DetailEditor(RowIndex(rows, "speed"));
    ClickAt(speed.x, speed.y);  // focus the field

    // Typed through texts that do not parse yet ("1." does: 1): each leaves the value and says why.
    for (int i = 0; i < 3; ++i) GuiInput::PushKey(engine::GuiKey::Backspace, true);
    Step(1);
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);
    EXPECT_NE(browser.get_LastError().find("is not a number"), std::string::npos);
    GuiInput::PushText("-");
    Step(1);
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);
    EXPECT_TRUE(Drawn("-"));  // the typed text stays while the field has the focus
    GuiInput::PushText("2.25");
    Step(1);
    EXPECT_FLOAT_EQ(probe->speed, -2.25f);
    EXPECT_TRUE(browser.get_LastError().empty());
    GuiInput::PushText("x");
    Step(1);
    EXPECT_FLOAT_EQ(probe->speed, -2.25f);
    EXPECT_EQ(browser.get_LastError(), "BrowserProbe.speed: '-2.25x' is not a number");
    EXPECT_TRUE(Drawn(browser.get_LastError()));

    // The component's enabled switch through its toggle.
    const engine::Vector2 enabled = DetailEditor(RowIndex(rows, "m_Enabled"));
    ClickAt(enabled.x, enabled.y);
    EXPECT_FALSE(probe->enabled());
    EXPECT_TRUE(Drawn("-2.25x"));  // still focused

    // Another field takes the focus: the float field shows its value again.
    ClickAt(W() * 0.5f + 5.0f + W() * 0.5f * 0.35f * 0.5f, H() * 0.5f + 12.0f);
    EXPECT_FALSE(Drawn("-2.25x"));
    EXPECT_TRUE(Drawn("-2.25"));
}

TEST_F(RuntimeObjectBrowserTest, AFailedWriteIsReportedAndChangesNothing) {
    RuntimeObjectBrowser& browser = Boot();
    auto probe = MakeProbe("Probe");
    Row row;
    row.kind = Row::Kind::FloatField;
    row.component = probe;
    row.name = "broken";
    for (const engine::FieldInfo& f : engine::Reflection::Fields(*probe))
        if (f.name == "broken") row.field = f;
    ASSERT_NE(row.field.type, nullptr);
    EXPECT_FALSE(browser.EditFloat(row, "4"));
    EXPECT_EQ(browser.get_LastError(), "BrowserProbe.broken: cannot write");

    // A row whose component has gone is not written.
    Row speed = browser.DetailRows(probe->gameObject())[static_cast<size_t>(
        RowIndex(browser.DetailRows(probe->gameObject()), "speed"))];
    engine::Object::DestroyImmediate(probe->gameObject());
    EXPECT_FALSE(browser.EditFloat(speed, "4"));
}

}  // namespace
