/*
 * Drives the in-game developer console through a booted engine and checks what a player or script
 * can do with it. Input reaches the console as pushed key and text events read on a frame step, or
 * as direct calls that queue or execute lines. Accepted lines are echoed with "+ " when queued,
 * dispatched by a later queue run, echoed again as they are, and kept in the history. Assertions
 * mostly count exact output lines, so those echoes are part of the expected numbers. Boot runs the
 * startup script, so folders and files it needs must be set before the first console access.
 */
#include "game/tools/console/DevConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/scene/Time.h"
#include "game/core/Boot.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"
#include "game/core/AsyncSaveWriter.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::GuiInput;
using engine::GuiKey;

namespace {

// Each test gets a new fixture object and so its own temp folder, but the console hooks,
// application settings and device profile are static and have to be put back by hand.
class DevConsoleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the first Console() call, because booting is what makes the console
        // look for its files.
        engine::Application::SetAssetsDirectory(folder.path());
        engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
        engine::SystemInfo::SetProfile(engine::DeviceProfile::Desktop());
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The hooks outlive the test while their lambdas may hold references to its locals; left
        // set, the next test's console would call into a stack frame that has ended.
        DevConsole::inputEnabledHandler = nullptr;
        DevConsole::gameStateText = nullptr;
        engine::Application::ResetForTests();
        engine::SystemInfo::ResetForTests();
    }
    // Boots on demand, not in SetUp, so a test can first place files or install hooks that
    // initialisation has to see. Tests call it repeatedly and get the same console back.
    DevConsole& Console() {
        game::Boot();
        return *DevConsole::get_Instance();
    }
    // Held keys are read at the frame's input phase: the chord is pressed in one frame and
    // released (with the next frame's input).
    void Chord() {
        // The modifiers go in ahead of the back-quote, so that they already count as held when it
        // is handled.
        GuiInput::PushKey(GuiKey::LeftControl, true);
        GuiInput::PushKey(GuiKey::LeftAlt, true);
        GuiInput::PushKey(GuiKey::BackQuote, true, U'`');
        Step();
        // These releases are only pushed here and take effect at the next Step. Back-to-back
        // chords therefore work: the old back-quote release comes ahead of the new press in the
        // event order.
        GuiInput::PushKey(GuiKey::BackQuote, false);
        GuiInput::PushKey(GuiKey::LeftAlt, false);
        GuiInput::PushKey(GuiKey::LeftControl, false);
    }
    void Open() {
        Console();
        Chord();
        // A fatal assertion returns from this helper alone, and the calling test carries on after
        // it.
        ASSERT_TRUE(Console().get_IsVisible());
    }
    // Only pushes events; nothing reaches the input line until the test steps a frame. Several
    // calls before one Step are handled in order within that frame.
    void Type(const std::string& text, bool enter = true) {
        GuiInput::PushText(text);
        if (enter) GuiInput::PushKey(GuiKey::Return, true);
    }
    // Matches whole lines exactly, so "+ echo hi" and "echo hi" are counted apart. A successful
    // echo command scores 2 for its own text: the dispatch echo plus what the command prints.
    int CountOutput(const std::string& line) {
        const auto& out = Console().get_OutputLines();
        return static_cast<int>(std::count(out.begin(), out.end(), line));
    }
    // Flag value 1 makes the variable open to typed lines, while 0 leaves it developer-only. The
    // returned pointer shares the object with the console, so tests can see changes through it.
    std::shared_ptr<GameVariable> AddVar(const std::string& name, int value, int flags) {
        auto v = GameVariable::CreateInt(value, false);
        v->set_Flags(flags);
        Console().AddVariable(name, v);
        return v;
    }

    testsupport::TempFolder folder;
};

TEST_F(DevConsoleTest, OnlyTheChordOpensAndBackQuoteAloneCloses) {
    std::vector<int> inputSwitch;
    DevConsole::inputEnabledHandler = [&](int v) { inputSwitch.push_back(v); };
    DevConsole& console = Console();
    GuiInput::PushKey(GuiKey::BackQuote, true, U'`');
    GuiInput::PushKey(GuiKey::BackQuote, false);
    Step();
    EXPECT_FALSE(console.get_IsVisible());
    GuiInput::PushKey(GuiKey::LeftControl, true);  // one modifier is not enough
    GuiInput::PushKey(GuiKey::BackQuote, true, U'`');
    Step();
    GuiInput::PushKey(GuiKey::BackQuote, false);
    GuiInput::PushKey(GuiKey::LeftControl, false);
    Step();
    EXPECT_FALSE(console.get_IsVisible());
    Chord();
    EXPECT_TRUE(console.get_IsVisible());
    EXPECT_TRUE(engine::Screen::lockCursor());
    EXPECT_EQ(console.get_InputText(), ">|");  // the back-quote was not typed
    Chord();  // open: back-quote closes, whatever else is held
    EXPECT_FALSE(console.get_IsVisible());
    EXPECT_FALSE(engine::Screen::lockCursor());
    // The handler gets 0 on opening and 1 on closing. The two refused attempts above add nothing,
    // which is why exactly two entries are expected.
    EXPECT_EQ(inputSwitch, (std::vector<int>{0, 1}));
}

TEST_F(DevConsoleTest, TypingEditsTheInputLine) {
    Open();
    DevConsole& console = Console();
    // This backspace meets an empty line and must be harmless. The rest of the frame then goes
    // "ab", "a", "acé", proving that text and key events keep their order.
    GuiInput::PushKey(GuiKey::Backspace, true);  // nothing to remove
    Type("ab", false);
    GuiInput::PushKey(GuiKey::Backspace, true);
    Type("cé", false);
    Step();
    EXPECT_EQ(console.get_InputText(), ">acé|");
    GuiInput::PushKey(GuiKey::Backspace, true);  // a whole character, not one byte
    Step();
    EXPECT_EQ(console.get_InputText(), ">ac|");
    const std::size_t before = console.get_OutputLines().size();
    GuiInput::PushKey(GuiKey::Backspace, true);
    GuiInput::PushKey(GuiKey::Backspace, true);
    // The two backspaces before it remove "c" and "a", so Return meets an empty line, and the
    // output size must not grow by even a "+ " echo.
    GuiInput::PushKey(GuiKey::Return, true);  // empty line: nothing queued
    Step(2);
    EXPECT_EQ(console.get_InputText(), ">|");
    EXPECT_EQ(console.get_OutputLines().size(), before);
}

TEST_F(DevConsoleTest, TypedLinesQueueAndRunAtTheNextUpdate) {
    Open();
    DevConsole& console = Console();
    Type("echo hi");
    Step();
    EXPECT_EQ(CountOutput("+ echo hi"), 1);
    EXPECT_EQ(CountOutput("echo hi"), 0);  // runs from the next frame's update
    EXPECT_EQ(console.get_PendingCount(), 1u);
    Step();
    EXPECT_EQ(CountOutput("echo hi"), 2);  // the dispatch echo and the command's own print
    EXPECT_EQ(console.get_History().back(), "echo hi");
}

TEST_F(DevConsoleTest, WaitHoldsTheLinesBehindIt) {
    DevConsole& console = Console();
    console.ExecuteScriptLine("wait 2;echo after;;");
    EXPECT_EQ(CountOutput("+ wait 2"), 1);
    EXPECT_EQ(CountOutput("+ echo after"), 1);
    Step();  // runs the wait
    // The wait ran in this frame, so its target is start + 2. The next Step reaches start + 1 and
    // holds; the one after reaches start + 2 and releases the echo in that same frame.
    const int start = engine::Time::frameCount();
    EXPECT_EQ(console.get_WaitFrame(), start + 2);
    Step();
    EXPECT_EQ(CountOutput("echo after"), 0);
    Step();
    EXPECT_EQ(engine::Time::frameCount(), start + 2);
    EXPECT_EQ(CountOutput("echo after"), 2);
    console.ExecuteScriptLine("wait 0;echo now;wait x;echo too");  // 0 and a non-number hold nothing
    // One run with no frame step between has to get through all four lines, so a count of 2 for
    // the last echo shows that neither wait stopped the queue.
    console.RunQueue();
    EXPECT_EQ(CountOutput("echo too"), 2);
}

TEST_F(DevConsoleTest, TheLongestWaitHoldsWithoutWrappingAndTheMostNegativeHoldsNothing) {
    DevConsole& console = Console();
    // Moves the frame count on, so that adding 2147483647 to it would pass INT_MAX and the sum has
    // to be clamped.
    Step(3);
    console.ExecuteScriptLine("wait -2147483648;echo at once;wait 2147483647;echo never");
    console.RunQueue();
    EXPECT_EQ(CountOutput("echo at once"), 2);
    EXPECT_EQ(console.get_WaitFrame(), INT_MAX);  // the end of the frame count, not a wrapped past frame
    Step(2);
    EXPECT_EQ(CountOutput("echo never"), 0);
    EXPECT_EQ(console.get_PendingCount(), 1u);
}

TEST_F(DevConsoleTest, CompletionWalksOpenCommandsThenVariablesUpToAClosedOne) {
    Open();
    DevConsole& console = Console();
    console.RegisterCommand("zzhidden", "closed", ConsoleCommandHandler(), false);
    // The game declares developer variables of its own as it boots (the save format check):
    // opened here, so that the walk stops at the test's closed one.
    std::shared_ptr<GameVariable> check;
    ASSERT_TRUE(console.TryGetVariable(AsyncSaveWriter::kSaveCheckVariable, check));
    check->set_Flags(1);
    // The order of these three matters: completion follows the order of adding, not the alphabet.
    // "zo" finds zopen before the walk meets zdev, while zlater is open but lies behind zdev, so
    // "zl" stays as typed.
    AddVar("zopen", 1, 1);
    AddVar("zdev", 1, 0);
    AddVar("zlater", 1, 1);
    struct Case {
        std::string typed, completed;
    };
    // "zz" matches only a closed command and is left alone, and an empty line completes to the
    // first open command, help.
    const Case cases[] = {{"ec", ">echo|"}, {"zz", ">zz|"}, {"zo", ">zopen|"}, {"zl", ">zl|"}, {"", ">help|"},
                          {"nothing", ">nothing|"}};
    for (const Case& c : cases) {
        // Clears what the previous case left, one character per frame, since the input line
        // carries over between cases.
        while (console.get_InputText() != ">|") {
            GuiInput::PushKey(GuiKey::Backspace, true);
            Step();
        }
        Type(c.typed, false);
        GuiInput::PushKey(GuiKey::Tab, true);
        Step();
        EXPECT_EQ(console.get_InputText(), c.completed) << c.typed;
    }
}

TEST_F(DevConsoleTest, HistoryUpAndDown) {
    Open();
    DevConsole& console = Console();
    console.ExecuteLine("echo one");
    console.ExecuteLine("echo two");
    const auto press = [&](int key) {
        GuiInput::PushKey(key, true);
        Step();
        return console.get_InputText();
    };
    EXPECT_EQ(press(GuiKey::UpArrow), ">echo two|");
    EXPECT_EQ(press(GuiKey::UpArrow), ">echo one|");
    EXPECT_EQ(press(GuiKey::UpArrow), ">echo one|");  // stays at the oldest
    EXPECT_EQ(press(GuiKey::DownArrow), ">echo two|");
    EXPECT_EQ(press(GuiKey::DownArrow), ">|");
    // Going down past the newest entry blanks the line but leaves the index on that entry: with
    // two lines in history it stays 1, not 2.
    EXPECT_EQ(console.get_HistoryIndex(), 1);
}

TEST_F(DevConsoleTest, RestrictedModeRefusesClosedCommandsAndDeveloperVariables) {
    Open();
    DevConsole& console = Console();
    int closedRuns = 0;
    // The open argument is left out here, and the command then counts as closed: its line is
    // dispatched and echoed, but the handler does not run.
    console.RegisterCommand("secret", "closed", ConsoleCommandHandler([&](const std::string&, const std::vector<std::string>&) {
                                ++closedRuns;
                            }));
    auto dev = AddVar("devvar", 3, 0);
    auto open = AddVar("openvar", 3, 1);
    Type("secret");
    Type("devvar 9");
    Type("openvar 9");
    Type("set devvar 8");
    // Two frames are needed: the first reads the typed lines and queues the accepted ones, the
    // second runs them.
    Step(2);
    EXPECT_EQ(closedRuns, 0);
    EXPECT_EQ(CountOutput("secret"), 1);  // only the dispatch echo
    EXPECT_EQ(CountOutput("devvar 9"), 1);  // printed as typed, never queued
    EXPECT_EQ(CountOutput("+ devvar 9"), 0);
    EXPECT_EQ(dev->get_AsInt(), 3);
    EXPECT_EQ(open->get_AsInt(), 9);
    EXPECT_EQ(CountOutput("openvar := 9"), 1);
    // A line that was queued before the variable became developer-only cannot change it either.
    console.ExecuteScriptLine("late 5");
    AddVar("late", 1, 0);
    Step();
    // The line passed the check while no such variable existed, so it is checked again at
    // dispatch. Its echo being the last output shows that no assignment message followed.
    EXPECT_EQ(Console().get_OutputLines().back(), "late 5");
    std::shared_ptr<GameVariable> late;
    ASSERT_TRUE(console.TryGetVariable("late", late));
    EXPECT_EQ(late->get_AsInt(), 1);
    // Each part between semicolons is judged, so one developer variable refuses the whole line,
    // even when it is only named and given no value.
    EXPECT_FALSE(console.IsLineAllowed("echo ok;devvar"));
    EXPECT_TRUE(console.IsLineAllowed("echo ok;openvar 1"));
}

TEST_F(DevConsoleTest, LinesCannotMakeVariablesThatCodeMightTrust) {
    DevConsole& console = Console();
    console.ExecuteScriptLine("set dev_switch 1");
    console.RunQueue();
    std::shared_ptr<GameVariable> v;
    // Setting an unknown name creates nothing, so code that looks up a switch by name cannot be
    // fooled by a line that invented it.
    EXPECT_FALSE(console.TryGetVariable("dev_switch", v));
    auto open = AddVar("speed", 1, 1);
    console.ExecuteScriptLine("set speed 2.5");
    console.RunQueue();
    EXPECT_FLOAT_EQ(open->get_AsFloat(), 2.5f);
    // The variable began as an integer; "2.5" changes its kind in place, seen through the pointer
    // taken before the set.
    EXPECT_EQ(open->get_Kind(), GameVariable::KindFloat);
    EXPECT_EQ(open->get_Flags(), 1);  // a set value keeps its flag word
}

TEST_F(DevConsoleTest, DispatchPrefersCommandsThenGameStateThenConsoleVariables) {
    DevConsole& console = Console();
    DevConsole::gameStateText = [](const std::string& name) -> std::optional<std::string> {
        if (name == "shared") return std::string("from state");
        return std::nullopt;
    };
    AddVar("echo", 1, 1);
    AddVar("shared", 1, 1);
    auto f = GameVariable::CreateFloat(1.5f, false);
    f->set_Flags(1);
    console.AddVariable("ratio", f);
    console.ExecuteLine("echo x");
    console.ExecuteLine("shared 4");
    // Assigning by name keeps the existing kind, so "5" is stored as 5.0 in a float.
    // SetVariableFromText further down picks the kind from the text instead, turning the same "5"
    // into an integer.
    console.ExecuteLine("ratio = 5");
    console.ExecuteLine("// ratio 7");
    EXPECT_EQ(CountOutput("echo x"), 2);  // the command ran
    EXPECT_EQ(CountOutput("shared=from state"), 1);
    EXPECT_EQ(f->get_Kind(), GameVariable::KindFloat);
    EXPECT_FLOAT_EQ(f->get_AsFloat(), 5.0f);
    EXPECT_EQ(CountOutput("ratio := 5"), 1);
    // A comment line does not even get the dispatch echo.
    EXPECT_EQ(CountOutput("// ratio 7"), 0);
    console.SetVariableFromText("ratio", "5");  // the set command's rule makes it an integer
    EXPECT_EQ(f->get_Kind(), GameVariable::KindInt);
    console.SetVariableFromText("ratio", "word");
    // Text that is no number reads back as 0 when asked for as an integer.
    EXPECT_EQ(f->get_AsInt(), 0);
}

TEST_F(DevConsoleTest, ScriptFilesRunLineByLineAsTypedLines) {
    DevConsole& console = Console();
    AddVar("devvar", 3, 0);
    // Mixes "\r\n", a lone "\r" and "\n" as line ends, plus a blank line and a semicolon pair, so
    // that every split is exercised by one file.
    const std::string path = folder.Write("user/script.cfg", "echo a\r\n\r\necho b;echo c\rdevvar 9\n// note\nwait 1\necho d");
    console.ExecFile(path);
    EXPECT_EQ(console.get_PendingCount(), 6u);  // a, b, c, the comment, wait, d; devvar refused
    EXPECT_EQ(CountOutput("devvar 9"), 1);
    console.RunQueue();
    std::vector<std::string> ran(console.get_History().begin(), console.get_History().end());
    // The run stops after "wait 1", leaving "echo d" queued. The comment line still enters the
    // history although it prints nothing.
    EXPECT_EQ(ran, (std::vector<std::string>{"echo a", "echo b", "echo c", "// note", "wait 1"}));
    Step(2);
    EXPECT_EQ(console.get_History().back(), "echo d");
    console.ExecFile(folder.path() + "/missing.cfg");
    EXPECT_EQ(console.get_PendingCount(), 0u);
}

TEST_F(DevConsoleTest, AScriptThatRunsItselfIsBounded) {
    DevConsole& console = Console();
    // Written empty first just to learn its path, which the real content must contain to call
    // itself.
    const std::string path = folder.Write("loop.cfg", "");
    folder.Write("loop.cfg", "echo loop\nexec " + path);
    console.ExecFile(path);
    for (int i = 0; i < 20; ++i) console.RunQueue();
    EXPECT_EQ(console.get_PendingCount(), 0u);
    // Each permitted level adds two lines, the dispatch echo and the print. The level beyond the
    // limit adds only the single nesting message.
    EXPECT_EQ(CountOutput("echo loop"), 2 * DevConsole::kMaxScriptDepth);
    EXPECT_EQ(CountOutput("Script nesting too deep: " + path), 1);
}

// The player's script, from the player's data folder; one in the content folder (maybe a shared
// place) is not run.
TEST_F(DevConsoleTest, StartupScriptRunsAtInitialisationUntilTheFirstWait) {
    // The data folder and both scripts must exist before Console() below, since booting runs the
    // startup script. No Step follows, so "echo boot" has already run during boot, and "wait 5"
    // keeps one line pending.
    engine::Application::SetDataDirectory(folder.path() + "/user");
    folder.Write("user/persistent/console.cfg", "echo boot\nwait 5\necho later");
    folder.Write("console.cfg", "echo planted");
    DevConsole& console = Console();
    EXPECT_EQ(CountOutput("echo planted"), 0);
    EXPECT_EQ(CountOutput("echo boot"), 2);
    EXPECT_EQ(CountOutput("echo later"), 0);
    EXPECT_EQ(console.get_PendingCount(), 1u);
}

TEST_F(DevConsoleTest, OutputAndHistoryAreCapped) {
    DevConsole& console = Console();
    // Each call adds two output lines, so the cap is passed well before the loop ends. The last
    // number is the cap plus 49, which shows that the oldest entries are dropped and the newest
    // kept.
    for (std::size_t i = 0; i < DevConsole::kMaxOutputLines + 50; ++i) console.ExecuteLine("echo " + std::to_string(i));
    EXPECT_EQ(console.get_OutputLines().size(), DevConsole::kMaxOutputLines);
    EXPECT_EQ(console.get_History().size(), DevConsole::kMaxHistory);
    EXPECT_EQ(console.get_History().back(), "echo " + std::to_string(DevConsole::kMaxOutputLines + 49));
    // The index moves with the trimming and still points at the newest entry.
    EXPECT_EQ(console.get_HistoryIndex(), static_cast<int>(DevConsole::kMaxHistory) - 1);
}

TEST_F(DevConsoleTest, WindowShowsTheNewestLinesThatFit) {
    struct Case {
        int height;
        std::size_t lines;
        float newestY, inputY;
    };
    // The window is half the screen high and the input line sits 30 above its bottom: 300 - 30 =
    // 270 and 50 - 30 = 20. Output rows go up from there in steps of 20, so twelve fit between 250
    // and 30, while the small window has room for none.
    const Case cases[] = {{600, 12, 250.0f, 270.0f}, {100, 0, 0.0f, 20.0f}};
    for (const Case& c : cases) {
        engine::DeviceProfile profile;
        profile.screenWidth = 800;
        profile.screenHeight = c.height;
        engine::SystemInfo::SetProfile(profile);
        Open();
        DevConsole& console = Console();
        for (int i = 0; i < 30; ++i) console.Print("line " + std::to_string(i));
        Step();
        std::vector<engine::GuiDrawCommand> labels;
        for (const auto& cmd : engine::GUI::DrawCommands())
            if (cmd.kind == engine::GuiDrawCommand::Kind::Text && cmd.windowId == 0 && cmd.style == "label")
                labels.push_back(cmd);
        // The extra label is the input line, which is drawn last; output labels come newest first,
        // going upwards.
        ASSERT_EQ(labels.size(), c.lines + 1) << c.height;
        EXPECT_FLOAT_EQ(labels.back().rect.y, c.inputY);
        EXPECT_EQ(labels.back().text, ">|");
        if (c.lines > 0) {
            EXPECT_EQ(labels.front().text, "line 29");
            EXPECT_FLOAT_EQ(labels.front().rect.y, c.newestY);
            EXPECT_FLOAT_EQ(labels[1].rect.y, c.newestY - 20.0f);
        }
        EXPECT_EQ(console.get_WindowRect(), engine::Rect(0, 0, 800, c.height * 0.5f));
        // Closes the console again, because the next case's Open() sends the chord, which would
        // close a console that was still visible.
        GuiInput::PushKey(GuiKey::BackQuote, true, U'`');
        GuiInput::PushKey(GuiKey::BackQuote, false);
        Step();
    }
}

TEST_F(DevConsoleTest, RegisteringACommandTwiceKeepsTheFirst) {
    DevConsole& console = Console();
    int first = 0, second = 0;
    EXPECT_TRUE(console.RegisterCommand("twice", "", ConsoleCommandHandler([&](auto&, auto&) { ++first; }), true));
    // The refused registration returns false and leaves the first handler in place, so a single
    // dispatch gives 1 and 0.
    EXPECT_FALSE(console.RegisterCommand("twice", "", ConsoleCommandHandler([&](auto&, auto&) { ++second; }), true));
    console.ExecuteLine("twice");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
