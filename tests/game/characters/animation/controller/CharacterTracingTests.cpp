// Movement tracing (jump lines and movement records, their queues and expiry), the debug panel
// lines, and the controller's gizmos and screen-edge overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "CharacterTestSupport.h"
#include "engine/gui/GUI.h"
#include "engine/render/Gizmos.h"
#include "game/tools/diagnostics/DebugInspectorPanel.h"

using namespace chartest;

namespace {

// The fixture's controller gets one more parameter, WallCast, which the gizmo test sets through
// the animator. The other tests here use the same extended controller without touching it.
class CharacterTracingTest : public ControllerTest {
protected:
    void SetUp() override {
        controllerJson = kTestController;
        // The search text is exactly 15 characters long, from the opening quote to the bracket, so
        // the replacement puts the same opening back and adds WallCast as the first entry. Its
        // trailing comma relies on the list already holding at least one parameter. The edit has
        // to come before the base SetUp, so that whatever that reads from controllerJson includes
        // WallCast. If the text were not found, replace would throw std::out_of_range and the test
        // would fail during setup.
        controllerJson.replace(controllerJson.find("\"parameters\": ["), 15,
                               R"("parameters": [{"name": "WallCast", "type": "Bool"},)");
        ControllerTest::SetUp();
    }
};

}  // namespace

// Runs the same jump with the samples flag off and on. The second pass shows that asking for
// samples alone creates neither a record nor a renderer while line tracing is off. The two
// characters stand at x 0 and 3 because the first is still in the scene when the second is made.
TEST_F(CharacterTracingTest, WithTracingOffJumpsLeaveNoTrace) {
    for (const bool samples : {false, true}) {
        Character c = Standing(samples ? 3.0f : 0.0f);
        c.motor->set_GroundingEnabled(false);
        c.controller->traceSamples = samples;
        c.controller->LaunchJump();
        c.controller->airControl = true;
        Step(10);
        c.controller->FinishTrajectory();
        EXPECT_TRUE(c.controller->traceLines.empty()) << samples;
        EXPECT_TRUE(c.controller->traceRecords.empty()) << samples;
        EXPECT_FALSE(c.controller->currentRecord) << samples;
        EXPECT_FALSE(c.go->GetComponent<LineRenderer>()) << samples;
    }
}

TEST_F(CharacterTracingTest, ATracedJumpDrawsItsLineAndSumsItUp) {
    Character c = Standing();
    c.motor->set_GroundingEnabled(false);
    c.controller->traceEnabled = true;
    c.controller->traceSamples = true;
    c.controller->LaunchJump();
    c.controller->jumpStartPending = true;
    c.controller->airControl = true;
    Step(10);
    ASSERT_TRUE(c.controller->currentLine);
    ASSERT_TRUE(c.controller->currentRecord);
    // The reference is taken once and used again after the landing, so the later checks look at
    // the same line object even if the controller were to start another.
    const TrajectoryDebugLine& line = *c.controller->currentLine;
    // One point and one sample are added per step: 10 steps give 10 points, 10 samples and 10
    // renderer positions, the last of them at index 9.
    EXPECT_EQ(line.Points.size(), 10u);
    EXPECT_EQ(c.controller->currentRecord->Samples, 10);
    const Ref<LineRenderer> renderer = c.go->GetComponent<LineRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->positionCount(), 10);
    EXPECT_EQ(renderer->GetPosition(9), line.Points[9]);
    EXPECT_EQ(renderer->startColor(), c.controller->trajectoryColor);
    EXPECT_FLOAT_EQ(renderer->startWidth(), 0.02f);
    // The landing freezes both: the report no longer follows the owner.
    c.controller->FinishTrajectory();
    EXPECT_TRUE(line.Frozen);
    const std::string report = c.controller->currentRecord->BuildReport();
    EXPECT_NE(report.find("samples 10"), std::string::npos) << report;
    // Both speeds are set to values the jump did not have. A report that still read the controller
    // would now differ from the stored text, so equality shows that the record kept its own
    // copies.
    c.controller->launchSpeedX = 123.0f;
    c.controller->verticalSpeed = -45.0f;
    EXPECT_EQ(c.controller->currentRecord->BuildReport(), report);
    // Three more steps in the air would bring the line to 13 points if it were still recording; a
    // frozen line stays at 10.
    Step(3);
    EXPECT_EQ(line.Points.size(), 10u);
    // Marking still works on a record that has already been finished, because the controller keeps
    // it as currentRecord after the landing.
    c.controller->FreezeMovementRecord();
    EXPECT_TRUE(c.controller->currentRecord->get_Marked());
}

// Sample tracing needs two things at once: line tracing on, and samples requested by either the
// field or the console variable. The steps change one input at a time, so each result can be put
// down to a single switch.
TEST_F(CharacterTracingTest, SamplesNeedLineTracingAndTheConsoleSwitchesCount) {
    Character c = Standing();
    c.motor->set_GroundingEnabled(false);
    c.controller->traceSamples = true;
    EXPECT_FALSE(c.controller->IsSampleTraceOn());
    ConsoleVariable(CharacterAnimBase::kTraceLinesVariable).SetInt(1);
    EXPECT_TRUE(c.controller->IsTraceOn());
    EXPECT_TRUE(c.controller->IsSampleTraceOn());
    // The field is cleared before the console variable is set, so the next true result can only
    // come from the console.
    c.controller->traceSamples = false;
    EXPECT_FALSE(c.controller->IsSampleTraceOn());
    ConsoleVariable(CharacterAnimBase::kTraceSamplesVariable).SetInt(1);
    EXPECT_TRUE(c.controller->IsSampleTraceOn());
    // Console variables are looked up by name and are not part of the character, so tests that set
    // them put them back to 0 before they end.
    ConsoleVariable(CharacterAnimBase::kTraceLinesVariable).SetInt(0);
    ConsoleVariable(CharacterAnimBase::kTraceSamplesVariable).SetInt(0);
    EXPECT_FALSE(c.controller->IsTraceOn());
}

// The queues hold three entries each. After four starts, entry 0 is gone, entry 1 is at the front
// and entry 3 at the back, and lines and records are dropped in step with each other.
TEST_F(CharacterTracingTest, AFourthJumpDropsTheOldestLineAndRecord) {
    Character c = Standing();
    c.motor->set_GroundingEnabled(false);
    c.controller->traceEnabled = c.controller->traceSamples = true;
    std::vector<std::shared_ptr<TrajectoryDebugLine>> lines;
    std::vector<std::shared_ptr<MovementSampleRecord>> records;
    for (int i = 0; i < 4; ++i) {
        c.controller->UpdateTrajectoryDebug();
        // The local vectors share ownership, so the dropped line and record stay alive. Their
        // addresses cannot be reused for a newer object, which keeps the pointer comparisons below
        // meaningful.
        lines.push_back(c.controller->currentLine);
        records.push_back(c.controller->currentRecord);
    }
    ASSERT_EQ(c.controller->traceLines.size(), 3u);
    ASSERT_EQ(c.controller->traceRecords.size(), 3u);
    EXPECT_TRUE(c.controller->traceLines.front() == lines[1]);
    EXPECT_TRUE(c.controller->traceRecords.front() == records[1]);
    EXPECT_TRUE(c.controller->traceLines.back() == lines[3]);
}

// Entering the jump state starts a new record and marks it only when the late-jump window is in
// use and the late-jump parameter is set. Either condition alone leaves the record unmarked.
TEST_F(CharacterTracingTest, TheJumpMarksTheRecordOfALateJumpItLaunches) {
    struct Case {
        const char* name;
        bool windowUsed;  // the late-jump window is in use
        bool lateJump;
        bool marked;
    };
    const Case cases[] = {{"a late jump", true, true, true},
                          {"a jump from the ground", true, false, false},
                          {"the window unused", false, true, false}};
    float x = -8.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character c = Standing(x += 4.0f, true, [&](TestCharacter& t) {
            t.launchResetEnabled = k.windowUsed;
            t.traceEnabled = t.traceSamples = true;
        });
        // An earlier record is made first, so the test can tell a mark on the new record from one
        // put on the record that was current before the launch.
        c.controller->UpdateTrajectoryDebug();
        const std::shared_ptr<MovementSampleRecord> before = c.controller->currentRecord;
        c.controller->SetBool(CharacterAnimBase::kLateJumpParameter, k.lateJump);
        CharacterAnimStateH4 jump(c.go);
        jump.Enter();
        ASSERT_TRUE(c.controller->currentRecord);
        EXPECT_TRUE(c.controller->currentRecord != before) << "the launch starts a record";
        EXPECT_EQ(c.controller->currentRecord->get_Marked(), k.marked);
        EXPECT_FALSE(before->get_Marked());
        // The jump uses up the parameter only when the window is in use. In the first case true
        // becomes false; in the third the window is unused, so the parameter stays true.
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kLateJumpParameter), k.lateJump && !k.windowUsed);
        const std::string report = c.controller->currentRecord->BuildReport();
        EXPECT_NE(report.find(k.marked ? "marked true" : "marked false"), std::string::npos) << report;
    }
}

// Entering the air state starts a line only if neither airborneFlag nor hangLock is set. With
// either one set, both queues stay empty.
TEST_F(CharacterTracingTest, AFallWithoutAJumpStartsItsOwnLine) {
    struct Case {
        const char* name;
        bool jumped, hangLock;
        size_t lines;
    };
    const Case cases[] = {{"walked off an edge", false, false, 1},
                          {"a jump led here", true, false, 0},
                          {"let go of a hang", false, true, 0}};
    float x = -8.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character c = Standing(x += 4.0f, true, [](TestCharacter& t) { t.traceEnabled = t.traceSamples = true; });
        c.controller->airborneFlag = k.jumped;
        c.controller->hangLock = k.hangLock;
        CharacterAnimStateH5 air(c.go);
        air.Enter();
        ASSERT_EQ(c.controller->traceLines.size(), k.lines);
        ASSERT_EQ(c.controller->traceRecords.size(), k.lines);
        // Without a line there is no currentRecord or currentLine to read, so the remaining checks
        // apply to the first case only.
        if (k.lines == 0) continue;
        EXPECT_EQ(c.controller->currentRecord->get_StartPosition(), c.Position()) << "from where the fall began";
        // The air steps then draw it, and the landing freezes it.
        c.motor->set_GroundingEnabled(false);
        c.controller->airControl = true;
        Step(5);
        EXPECT_EQ(c.controller->currentLine->Points.size(), 5u);
        c.controller->FinishTrajectory();
        EXPECT_TRUE(c.controller->currentLine->get_Frozen());
    }
}

// Steps run at 60 per second, so a lifetime of 0.5 s is 30 steps. The second line starts 10 steps
// after the first. After 25 more steps the first is 35 steps old and gone, while the second is 25
// steps old and stays. Another 12 steps bring the second to 37, and it expires too.
TEST_F(CharacterTracingTest, TheLastExpiredLineTakesTheRendererWithIt) {
    Character c = Standing();
    c.motor->set_GroundingEnabled(false);
    c.controller->traceEnabled = c.controller->traceSamples = true;
    c.controller->trajectoryLineLifetime = 0.5f;
    c.controller->UpdateTrajectoryDebug();
    Step(10);
    c.controller->UpdateTrajectoryDebug();
    ASSERT_TRUE(c.go->GetComponent<LineRenderer>());
    Step(25);
    EXPECT_EQ(c.controller->traceLines.size(), 1u);
    EXPECT_EQ(c.controller->traceRecords.size(), 1u);
    // The lines share one LineRenderer, so it has to outlive the first expiry and go only when the
    // queue is empty. The current line and record are cleared at that point as well.
    EXPECT_TRUE(c.go->GetComponent<LineRenderer>());
    Step(12);
    EXPECT_TRUE(c.controller->traceLines.empty());
    EXPECT_TRUE(c.controller->traceRecords.empty());
    EXPECT_FALSE(c.controller->currentLine);
    EXPECT_FALSE(c.controller->currentRecord);
    EXPECT_FALSE(c.go->GetComponent<LineRenderer>());
}

TEST_F(CharacterTracingTest, ThePanelNamesTheLedgeAndTheWind) {
    Character c = Standing();
    Ref<DebugInspectorPanel> panel = GameObject::Create("Panel")->AddComponent<DebugInspectorPanel>();
    c.controller->Wind().windEnabled = true;
    c.controller->inputActionEnabled = true;
    c.controller->DebugInfo(*panel);
    std::string text;
    // The panel's lines are joined into one string, so the checks hold whichever line carries a
    // label; their order is not tested.
    for (const WatchLine& line : panel->get_Lines()) text += line.text + "\n";
    EXPECT_NE(text.find("Ledge"), std::string::npos) << text;
    EXPECT_NE(text.find("(none)"), std::string::npos) << text;
    EXPECT_NE(text.find("Wind"), std::string::npos) << text;
    EXPECT_NE(text.find("Strong wind"), std::string::npos) << text;
}

// Each gizmo pass is switched on through its own state, and the passes are told apart by colour
// alone. Adding, removing or reordering a pass in OnDrawGizmos means changing the expected list
// too.
TEST_F(CharacterTracingTest, TheGizmoPassesComeInOrder) {
    Character c = Standing();
    c.motor->set_GroundingEnabled(false);
    TestCharacter& t = *c.controller;
    c.animator->SetBool(CharacterAnimBase::kWallCastParameter, true);
    t.IsBusy = true;
    t.Water().swimEnabled = t.Water().swimWallAvoidance = t.IsMotorOverridden = true;
    t.traceEnabled = true;
    t.UpdateTrajectoryDebug();
    // A single point makes no segment, so the line needs two before its colour can show up among
    // the gizmos.
    t.currentLine->AddPoint(Vector3(0, 1, 0));
    t.currentLine->AddPoint(Vector3(1, 2, 0));
    t.ScreenEdges().edgeBlockX = true;
    ConsoleVariable(CharacterAnimBase::kDebugDrawVariable).SetInt(1);
    Gizmos::Clear();
    t.OnDrawGizmos();
    // Neighbouring segments of one colour collapse into a single entry: green, green, magenta
    // becomes green, magenta. A colour that returned later would add another entry, so the
    // comparison also catches interleaved passes.
    std::vector<Color> runs;
    for (const GizmoSegment& s : Gizmos::Segments())
        if (runs.empty() || !(runs.back() == s.color)) runs.push_back(s.color);
    const std::vector<Color> expected = {Color::green, Color::magenta, Color::blue, Color::red, t.trajectoryColor,
                                         Color::white};
    EXPECT_EQ(runs, expected);

    // Without the debug-drawing switch: no edge spheres.
    ConsoleVariable(CharacterAnimBase::kDebugDrawVariable).SetInt(0);
    // edgeBlockX stays true and the line keeps its two points. The empty result therefore comes
    // from the switches and not from a lack of things to draw.
    t.IsBusy = t.Water().swimEnabled = t.traceEnabled = false;
    c.animator->SetBool(CharacterAnimBase::kWallCastParameter, false);
    Gizmos::Clear();
    t.OnDrawGizmos();
    EXPECT_TRUE(Gizmos::Segments().empty());
    Gizmos::Clear();
}

TEST_F(CharacterTracingTest, TheScreenEdgeOverlayIsADevelopmentView) {
    Character c = Standing();
    c.controller->OnScreenEdgeArgs(ScreenEdgeEventArgs(c.go, true, false, Vector2(1, 0), Vector2(1, 0)));
    // Collects the drawn texts that begin with "Edge: ", since rfind with position 0 matches only
    // at the start. It reads the GUI's list at the moment of the call, so a step has to come
    // before it.
    auto overlay = [] {
        std::vector<std::string> edges;
        for (const std::string& s : GUI::DrawnTexts())
            if (s.rfind("Edge: ", 0) == 0) edges.push_back(s);
        return edges;
    };
    Step();
    // The edge must really be blocked here; otherwise the empty overlay would prove nothing about
    // the switch.
    ASSERT_TRUE(c.controller->ScreenEdges().edgeBlockX);
    EXPECT_TRUE(overlay().empty());
    ConsoleVariable(CharacterAnimBase::kDebugDrawVariable).SetInt(1);
    Step();
    EXPECT_EQ(overlay().size(), 1u);
    ConsoleVariable(CharacterAnimBase::kDebugDrawVariable).SetInt(0);
}
