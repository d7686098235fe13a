/*
 * Pins down which calls a panel stack makes on its panels, in what order and with which flag.
 * Recording panels write each call into one shared log, and a table of cases fills the stack, runs
 * one operation, then compares the whole log and the remaining contents. A second test checks that
 * rejected arguments throw before any panel is told anything. The order matters because a panel is
 * switched on or off before it hears why.
 */
#include "game/ui/stack/MenuPanelStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Points at the running test's log without owning it. It is null outside SetUp and TearDown, and
// Note then drops the call, so panels that go during teardown write nothing.
std::vector<std::string>* gLog = nullptr;

// Writes every call of the stack into the test's log as "name.call(arg)".
class RecordingPanel : public MonoBehaviour, public IMenuPanel {
    ENGINE_COMPONENT(RecordingPanel, MonoBehaviour)
public:
    bool get_enabled() const override { return enabled_; }
    // Logs even when the value does not change, so a redundant switch by the stack would show up
    // as an extra entry.
    void set_enabled(bool e) override {
        enabled_ = e;
        Note(std::string("enabled(") + (e ? "1" : "0") + ")");
    }
    void OnPushed(bool a) override { Note("pushed", a); }
    void OnPopped(bool a) override { Note("popped", a); }
    void OnRevealed(bool a) override { Note("revealed", a); }
    void OnCovered(bool a) override { Note("covered", a); }

private:
    void Note(const std::string& call, bool a) { Note(call + "(" + (a ? "1" : "0") + ")"); }
    void Note(const std::string& call) {
        if (gLog) gLog->push_back(gameObject()->name() + "." + call);
    }
    // The panel's own flag, separate from the component's enabled state. It starts off, as only
    // the stack should turn it on.
    bool enabled_ = false;
};

class MenuPanelStackTest : public testsupport::EngineTest {
public:  // the case table reaches in
    void SetUp() override {
        EngineTest::SetUp();
        gLog = &log;
        stack = GameObject::Create("stack")->AddComponent<MenuPanelStack>();
        for (const char* name : {"A", "B", "C", "D"}) panels.push_back(GameObject::Create(name)->AddComponent<RecordingPanel>());
    }
    void TearDown() override {
        gLog = nullptr;
        EngineTest::TearDown();
    }
    // Maps 'A' to index 0 and 'D' to 3. Other letters are out of range and not checked.
    MenuPanelRef P(char name) const { return MenuPanelRef(panels[size_t(name - 'A')].get()); }
    // Pushes the named panels and forgets what that logged.
    void Fill(const std::string& names) {
        for (char n : names) stack->Push(P(n));
        log.clear();
    }
    // Reads from bottom to top, with "-" for a null slot, so a null left behind cannot go
    // unnoticed.
    std::string Contents() const {
        std::string out;
        for (const MenuPanelRef& p : stack->panels) out += p ? p.component()->gameObject()->name() : "-";
        return out;
    }

    std::vector<std::string> log;
    Ref<MenuPanelStack> stack;
    std::vector<Ref<RecordingPanel>> panels;
};

// One row of the table: the panels in filled are pushed first, act runs, then calls must equal the
// complete log and left the contents from bottom to top.
struct SequenceCase {
    const char* name;
    const char* filled;
    std::function<void(MenuPanelStackTest&)> act;
    std::vector<std::string> calls;
    const char* left;
};

TEST_F(MenuPanelStackTest, CallSequencesReachThePanelsInTheirOrder) {
    // When several pages go, each one is revealed before it is popped, and just the ends of the
    // chain get flag 1. PopTo(0) on ABCD gives D popped(1) and A revealed(1), with C and B at 0 in
    // between. Clear has no page to end on, so its last page is revealed(0) and then popped(1).
    const std::vector<SequenceCase> cases = {
        {"push A, B", "", [](MenuPanelStackTest& t) { t.Fill("A"); t.stack->Push(t.P('B')); },
         {"A.enabled(0)", "A.covered(1)", "B.enabled(1)", "B.pushed(1)"}, "AB"},
        {"push on empty", "", [](MenuPanelStackTest& t) { t.stack->Push(t.P('A'), PanelAnimation::Out); },
         {"A.enabled(1)", "A.pushed(0)"}, "A"},
        {"pop", "AB", [](MenuPanelStackTest& t) { t.stack->Pop(); },
         {"B.enabled(0)", "B.popped(1)", "A.enabled(1)", "A.revealed(1)"}, "A"},
        {"pop to 0", "ABCD", [](MenuPanelStackTest& t) { t.stack->PopTo(0); },
         {"D.enabled(0)", "D.popped(1)", "C.enabled(1)", "C.revealed(0)", "C.enabled(0)", "C.popped(0)",
          "B.enabled(1)", "B.revealed(0)", "B.enabled(0)", "B.popped(0)", "A.enabled(1)", "A.revealed(1)"},
         "A"},
        {"pop to the top", "ABC", [](MenuPanelStackTest& t) { t.stack->PopTo(2); }, {}, "ABC"},
        {"pop to a panel", "ABC", [](MenuPanelStackTest& t) { t.stack->PopTo(t.P('B')); },
         {"C.enabled(0)", "C.popped(1)", "B.enabled(1)", "B.revealed(1)"}, "AB"},
        {"remove below the top", "ABC", [](MenuPanelStackTest& t) { t.stack->RemoveAt(1, PanelAnimation::Both); },
         {"B.enabled(0)", "B.popped(1)"}, "AC"},
        {"an uncovered null is dropped", "", [](MenuPanelStackTest& t) {
             t.Fill("A");
             // Written straight into the list, because Push refuses a null panel.
             t.stack->panels.push_back(MenuPanelRef());
             t.stack->Push(t.P('B'));  // covers nothing: the top is null
             t.log.clear();
             // Takes B, discards the null beneath it and reveals A, so the contents end as "A" and
             // not "A-".
             t.stack->Pop();
         },
         {"B.enabled(0)", "B.popped(1)", "A.enabled(1)", "A.revealed(1)"}, "A"},
        {"a destroyed panel reads as null", "ABC", [](MenuPanelStackTest& t) {
             // B sits in the middle and its slot stays in the list. Popping C then has to skip it
             // and reveal A.
             Object::DestroyImmediate(t.panels[1]);
             t.stack->Pop();
         },
         {"C.enabled(0)", "C.popped(1)", "A.enabled(1)", "A.revealed(1)"}, "A"},
        {"clear", "AB", [](MenuPanelStackTest& t) { t.stack->Clear(); },
         {"B.enabled(0)", "B.popped(1)", "A.enabled(1)", "A.revealed(0)", "A.enabled(0)", "A.popped(1)"}, ""},
        {"pop and clear on empty", "", [](MenuPanelStackTest& t) { t.stack->Pop(); t.stack->Clear(); }, {}, ""},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first ends the previous setup.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        // SetUp appends to this list. Without clearing it, P('A') would still return the first
        // case's panel.
        panels.clear();
        SetUp();
        // Needed even for an empty list, since Fill also clears the log and SetUp does not.
        Fill(c.filled);
        c.act(*this);
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(Contents(), c.left);
    }
}

TEST_F(MenuPanelStackTest, FailedCallsLeaveTheStackAsItWas) {
    Fill("AB");
    EXPECT_THROW(stack->Push(MenuPanelRef()), ArgumentNullException);
    EXPECT_THROW(stack->Push(static_cast<Component*>(nullptr)), ArgumentNullException);
    // Two panels make 0 and 1 the valid indices, so 2 is the first one past the end.
    EXPECT_THROW(stack->PopTo(2), ArgumentOutOfRangeException);
    EXPECT_THROW(stack->PopTo(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(stack->PopTo(MenuPanelRef()), ArgumentNullException);
    // C is a live panel that was never pushed, which is a different error from a null one.
    EXPECT_THROW(stack->PopTo(P('C')), InvalidOperationException);
    EXPECT_THROW(stack->ItemAt(5), ArgumentOutOfRangeException);
    // An empty log shows that the checks come before the first call on a panel, so a throw leaves
    // nothing half done.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Contents(), "AB");
    EXPECT_EQ(stack->Top(), P('B'));
    EXPECT_TRUE(panels[1]->get_enabled());
    EXPECT_FALSE(panels[0]->get_enabled());
    stack->Clear();
    // Asking for the top of an empty stack throws, whereas Pop and Clear on an empty stack quietly
    // do nothing.
    EXPECT_THROW(stack->Top(), InvalidOperationException);
}

}  // namespace
