/*
 * Exercises a panel that asks the inspectable components on its object for named fields and either
 * gathers them as JSON or keeps them as text lines. The two probes supply fixed fields, so the
 * exported text and the number of passes can be checked exactly. Boot writes the start-up script
 * and then builds the root, PanelWithProbes puts the probes beside the panel, and Step runs the
 * frames in which exporting happens. The later tests skip Boot and cover the panel's own line
 * list, a frame logger and three comparers.
 */
#include "game/tools/diagnostics/DebugInspectorPanel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/object/Reflection.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"

namespace game {

// Two watched components, as a health and a trigger would describe themselves.
class HealthProbe : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(HealthProbe, MonoBehaviour)
public:
    void Reflect(Reflector& r) override { Super::Reflect(r); }
    void AddDebugFields(DebugWatchFields& panel) override {
        // The 2 is the number of decimals for a text line. The JSON export ignores it and prints
        // 3.14159 in full.
        panel.AddFloat("health", 3.14159f, 2);
        panel.AddBool("dead", false);
        // Zero components are left out of the export, so this vector comes out as {"y":2}.
        panel.AddVector("push", Vector3(0.0f, 2.0f, 0.0f), 1);
        ++calls;
    }
    // Counts the passes over this probe; tests compare it before and after a Step to see whether
    // the panel asked at all.
    int calls = 0;
};

class TriggerProbe : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(TriggerProbe, MonoBehaviour)
public:
    void Reflect(Reflector& r) override { Super::Reflect(r); }
    void AddDebugFields(DebugWatchFields& panel) override {
        panel.AddInt("occupants", 2);
        // The colour and the mark matter to text lines only. The same key is added twice on
        // purpose: the export has to keep both entries in order instead of overwriting the first.
        panel.AddStringColored("state", "inside", true, Color(0.0f, 1.0f, 1.0f, 1.0f));
        panel.AddString("state", "again");
    }
};

}  // namespace game

namespace {

using engine::GameObject;
using engine::JSONObject;
using engine::Ref;
using game::DebugInspectorPanel;

class DebugInspectorPanelTest : public gametest::DiagnosticsTest {
protected:
    engine::testing::TempDir dir;

    // A root with the event trace on from the start (or not).
    void Boot(bool traceOn) {
        // The directories are set before persistentDataPath is asked for, and the script is
        // written before the root boots, because the trace takes its start-up state from that
        // script.
        std::filesystem::create_directories(dir / "assets");
        engine::Application::SetAssetsDirectory(dir / "assets");
        engine::Application::SetDataDirectory(dir / "user");
        engine::File::WriteAllText(engine::Path::Combine(engine::Application::persistentDataPath(), "console.cfg"), traceOn ? "set trace_events 1\n" : "");
        BootWithSampler();
    }
    Ref<DebugInspectorPanel> PanelWithProbes(bool exportToTrace) {
        auto go = GameObject::Create("Watched");
        // Kept inactive until the probes are attached and exportToTrace is set, so that nothing
        // wakes half configured. The order of the AddComponent calls is also the order of the
        // objects in the exported array.
        go->SetActive(false);
        health = go->AddComponent<game::HealthProbe>();
        go->AddComponent<game::TriggerProbe>();
        auto panel = go->AddComponent<DebugInspectorPanel>();
        panel->exportToTrace = exportToTrace;
        go->SetActive(true);
        return panel;
    }
    // Dereferences the instance, so Boot has to run first.
    static game::EventTraceRecorder& Recorder() { return *game::EventTraceRecorder::get_Instance(); }
    Ref<game::HealthProbe> health;
};

TEST_F(DebugInspectorPanelTest, AnExportGathersOneObjectPerInspectableInComponentOrder) {
    Boot(true);
    auto panel = PanelWithProbes(false);
    Step(1);
    ASSERT_EQ(panel->get_Inspectables().size(), 2u);
    const std::unique_ptr<JSONObject> fields = panel->CollectFields();
    EXPECT_EQ(fields->Print(),
              R"([{"type":"HealthProbe","health":3.14159,"dead":false,"push":{"y":2}},)"
              R"({"type":"TriggerProbe","occupants":2,"state":"inside","state":"again"}])");
    // CollectFields must leave the exporting state behind it; otherwise later adds would go to
    // JSON and not to the line list.
    EXPECT_FALSE(panel->get_IsExporting());
    EXPECT_TRUE(panel->get_Lines().empty());  // fields of an export are not lines

    // Without inspectables the export is an empty object, not an empty array.
    auto bare = GameObject::Create("Bare")->AddComponent<DebugInspectorPanel>();
    Step(1);
    EXPECT_EQ(bare->CollectFields()->Print(), "{}");
}

TEST_F(DebugInspectorPanelTest, TheExportGoesToTheTraceOncePerFrameWhileTheTraceIsOn) {
    Boot(true);
    auto panel = PanelWithProbes(true);
    // The baselines are taken after a first frame, so start-up work does not count. The next
    // single frame must then add exactly one call.
    Step(1);
    const std::size_t before = Recorder().get_BufferedChars();
    const int callsBefore = health->calls;
    Step(1);
    EXPECT_EQ(health->calls, callsBefore + 1);
    EXPECT_GT(Recorder().get_BufferedChars(), before);

    // Switched off: no pass, so the inspectables are not asked at all.
    std::shared_ptr<game::GameVariable> variable;
    ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(game::EventTraceRecorder::kSwitchName, variable));
    variable->SetInt(0);
    const int callsOff = health->calls;
    Step(3);
    EXPECT_EQ(health->calls, callsOff);
    EXPECT_TRUE(panel->get_Lines().empty());
}

TEST_F(DebugInspectorPanelTest, WithTheTraceOffNothingIsExported) {
    Boot(false);
    auto panel = PanelWithProbes(true);
    // exportToTrace alone is not enough: three frames pass and the probe is still never asked,
    // because the trace is off.
    Step(3);
    EXPECT_EQ(health->calls, 0);
    EXPECT_TRUE(panel->get_Lines().empty());
}

TEST_F(DebugInspectorPanelTest, OutsideAnExportTheAddsBecomeLines) {
    auto panel = GameObject::Create("Lines")->AddComponent<DebugInspectorPanel>();
    // Here the decimals do apply: 3.14159 with 2 becomes "3.14", and the vector with 1 becomes
    // "(1.0, 0.0, -2.5)".
    panel->AddFloat("pi", 3.14159f, 2);
    panel->AddBool("on", true);
    panel->AddInt("count", -3);
    panel->AddVector("at", engine::Vector3(1.0f, 0.0f, -2.5f), 1);
    panel->AddStringColored("state", "hit", true, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    panel->AddLine("plain");
    const std::vector<game::WatchLine>& lines = panel->get_Lines();
    ASSERT_EQ(lines.size(), 6u);
    const char* texts[] = {"pi: 3.14", "on: True", "count: -3", "at: (1.0, 0.0, -2.5)", "state: hit", "plain"};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, texts[i]) << i;
    // A plain add gives a white, unmarked line; AddStringColored passes on its own colour and
    // mark.
    EXPECT_EQ(lines[0].colour, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(lines[0].marked);
    EXPECT_EQ(lines[4].colour, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(lines[4].marked);
}

TEST_F(DebugInspectorPanelTest, OnlyTheNewestLinesAreKept) {
    auto panel = GameObject::Create("Lines")->AddComponent<DebugInspectorPanel>();
    // Adds 0 up to kMaxLines + 2, three more than fit. The lines for 0, 1 and 2 drop off the
    // front, so the list starts at "n: 3".
    for (std::size_t i = 0; i < DebugInspectorPanel::kMaxLines + 3; ++i) panel->AddInt("n", static_cast<int>(i));
    ASSERT_EQ(panel->get_Lines().size(), DebugInspectorPanel::kMaxLines);
    EXPECT_EQ(panel->get_Lines().front().text, "n: 3");
    EXPECT_EQ(panel->get_Lines().back().text, "n: " + std::to_string(DebugInspectorPanel::kMaxLines + 2));
}

TEST_F(DebugInspectorPanelTest, TheFrameLoggerLogsItsPlaceOnlyUnderAParent) {
    // The entry counts below are exact, so messages from set-up have to go first.
    engine::Debug::ClearEntries();
    auto root = GameObject::Create("Top");
    root->AddComponent<game::DebugFrameLogger>();
    Step(1);
    ASSERT_EQ(engine::Debug::Entries().size(), 1u);
    EXPECT_NE(engine::Debug::Entries()[0].message.find("DebugFrameLogger [Top]"), std::string::npos);

    engine::Debug::ClearEntries();
    auto child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<game::DebugFrameLogger>();
    Step(1);
    ASSERT_EQ(engine::Debug::Entries().size(), 2u);
    // The path runs from the topmost object down to the logger's own, and this entry is an error.
    // Top has no parent and got a single entry with just its name.
    EXPECT_NE(engine::Debug::Entries()[1].message.find("DebugFrameLogger at /Top/Child"), std::string::npos);
    EXPECT_EQ(engine::Debug::Entries()[1].type, engine::LogType::Error);
}

TEST_F(DebugInspectorPanelTest, ComparersOrderByXAndGiveZeroForWhatTheyCannotCompare) {
    const game::VectorXComparer vectors;
    // The result is the sign of the comparison, -1, 0 or 1. Only x counts: (3, 0, 0) against (2,
    // 9, 9) gives 1 although y and z are smaller. A value of another type, such as the 7, or an
    // empty one gives 0 and does not throw.
    const struct {
        std::any a, b;
        int expected;
    } cases[] = {
        {engine::Vector3(1, 0, 0), engine::Vector3(2, 0, 0), -1},
        {engine::Vector3(3, 0, 0), engine::Vector3(2, 9, 9), 1},
        {engine::Vector3(2, 1, 0), engine::Vector3(2, 5, 0), 0},
        {engine::Vector3(1, 0, 0), 7, 0},
        {std::any(), engine::Vector3(2, 0, 0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vectors.Compare(c.a, c.b), c.expected);

    auto left = GameObject::Create("Left");
    auto right = GameObject::Create("Right");
    left->transform()->set_position(engine::Vector3(-1, 0, 0));
    right->transform()->set_position(engine::Vector3(4, 0, 0));
    const game::TransformXComparer transforms;
    // Held as the base type, so the comparer itself has to tell a transform from other objects. A
    // wrong type or a null reference gives 0, as with the vectors.
    const Ref<engine::Object> l(left->transform()), r(right->transform());
    EXPECT_EQ(transforms.Compare(l, r), -1);
    EXPECT_EQ(transforms.Compare(r, l), 1);
    EXPECT_EQ(transforms.Compare(l, Ref<engine::Object>(left)), 0);  // a game object is no transform
    EXPECT_EQ(transforms.Compare(l, Ref<engine::Object>()), 0);
    engine::Object::DestroyImmediate(left);
    engine::Object::DestroyImmediate(right);

    // The template is tried on a local type whose only feature is a count member.
    struct Counted {
        int count;
    };
    const Counted few{1}, many{5};
    const game::CountComparer<Counted> counts;
    EXPECT_EQ(counts.Compare(&few, &many), -1);
    EXPECT_EQ(counts.Compare(&many, &few), 1);
    EXPECT_EQ(counts.Compare(&few, &few), 0);
    // Unlike the two comparers above, this one does not treat a missing operand as equal: null
    // throws.
    EXPECT_THROW(counts.Compare(nullptr, &few), engine::ArgumentNullException);
}

}  // namespace
