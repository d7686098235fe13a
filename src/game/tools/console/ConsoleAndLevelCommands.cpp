// The console's commands on itself, on the application and its levels, and on the name-keyed
// game state variables.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/tools/console/ConsoleCommandTable.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/console/SceneDump.h"
#include "game/core/DebugLog.h"
#include "game/tools/diagnostics/StatsOverlay.h"
#include "game/state/GameStateVariables.h"
#include "game/state/ZoneManager.h"

namespace game::console_commands {

namespace {

// Holds the handlers that steer the console itself, load levels, and read or change console
// variables and game state variables, plus the table that offers them. Numbers are read in two
// ways: the strict parsers throw on bad text, while the OrDefault helpers quietly fall back to a
// given value. Two level commands catch exceptions, print a short note and send the detail to the
// log; the timescale command lets them pass to its caller. Commands on game state look up their
// objects when they run and stop early when there is no game. Restricted mode narrows what is
// listed and which variables can be set.
std::string Trimmed(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

// The strict parsers: surrounding white space and a sign are allowed, nothing else; a text that
// is not a number throws FormatException, one beyond the range OverflowException's kin.
int ParseIntStrict(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) throw FormatException("not an integer: '" + text + "'");
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    // Reads into a type wider than int, so that 3000000000 arrives whole and can be compared with
    // the int limits. Base 10 makes "0x10" stop at the x and fail the next test.
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // The end pointer still at the start means no digits were read; a character left at it means
    // something follows the number. "12a" fails on the a, while " +7 " is trimmed and gives 7.
    if (end == t.c_str() || *end != '\0') throw FormatException("not an integer: '" + text + "'");
    // ERANGE covers numbers too large even for long long, and the two comparisons those that only
    // int can't hold.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) throw ArgumentOutOfRangeException("integer out of range: " + text);
    return static_cast<int>(v);
}

float ParseFloatStrict(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) throw FormatException("not a number: '" + text + "'");
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    // strtof answers 0 both for "0" and for text that is no number, so the end pointer, not the
    // value, decides. "0.5" passes and "0.5x" throws.
    if (end == t.c_str() || *end != '\0') throw FormatException("not a number: '" + text + "'");
    return v;
}

// In restricted mode only commands marked open are listed. This filters the listing and does not
// itself stop a command from running.
void ListCommands(DevConsole& console, const std::string&, Words) {
    console.Print("Commands:");
    for (const ConsoleCommandEntry& c : console.get_Commands())
        if (!console.get_IsRestricted() || c.open) console.Print(DevConsole::kFieldSeparator + c.name + " - " + c.help);
}

void CloseConsole(DevConsole& console, const std::string&, Words) { console.set_IsVisible(false); }

// Uses the line as it was handed over, not the split words, so its spacing is kept. It goes to the
// console and to the log.
void Echo(DevConsole& console, const std::string& line, Words) {
    console.Print(line);
    DebugLog::Log(line);
}

void ReloadScene(DevConsole& console, const std::string&, Words) {
    const std::string name = Application::loadedLevelName();
    console.Print("Reloading " + name);
    Application::LoadLevel(name);
}

void Quit(DevConsole& console, const std::string&, Words) {
    console.set_IsVisible(false);
    Application::Quit();
}

void ClearOutput(DevConsole& console, const std::string&, Words) { console.ClearOutput(); }

// Matches a case-sensitive part of the name. No game and no variables have their own messages;
// when variables exist but none matches, nothing is printed.
void FindStateVariables(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: find_state <text>"})) return;
    if (!GameManager::get_HasInstance()) {
        console.Print("No game");
        return;
    }
    GameStateVariables* state = GameRoot::Find<GameStateVariables>();
    if (state == nullptr) return;
    const std::vector<std::string> names = state->GetNames();
    if (names.empty()) {
        console.Print("No game state variables");
        return;
    }
    for (const std::string& name : names) {
        if (name.find(words[1]) == std::string::npos) continue;
        console.Print("  " + name + " : " + GameStateVariables::KindName(state->GetKind(name)) + " = " + state->GetString(name));
    }
}

// Loads build index 1 through Application directly, without the zone manager that load_level and
// next_level go through.
void LoadFirstLevel(DevConsole&, const std::string&, Words) {
    Application::LoadLevel(1);
}

void TimeScale(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) >= 1) {
        // A text that is not a number throws and leaves the scale as it was.
        Time::set_timeScale(ParseFloatStrict(words[1]));
        // Prints the scale read back from Time, not the typed text, so the message shows what is
        // in force.
        console.Print("time scale set to " + StringUtils::ToInvariantString(Time::timeScale()));
        return;
    }
    console.Print("time scale " + StringUtils::ToInvariantString(Time::timeScale()));
}

// The check for a game comes before the usage check, so without a game even a bare command answers
// "No game".
void SetStateInt(DevConsole& console, const std::string&, Words words) {
    if (!GameManager::get_HasInstance()) {
        console.Print("No game");
        return;
    }
    if (!HasArgs(console, words, 1, {"usage: set_state_int <name> [value]"})) return;
    GameStateVariables* state = GameRoot::Find<GameStateVariables>();
    if (state == nullptr) return;
    // The value is read only when exactly two arguments are given; otherwise it is 0.
    // "set_state_int coins 5" stores 5, while "set_state_int coins" and "set_state_int coins abc"
    // both store 0.
    const int value = ArgCount(words) == 2 ? StringUtils::ParseIntOrDefault(words[2], 0) : 0;
    state->SetInt(words[1], value, false);
    console.Print(words[1] + DevConsole::kAssignmentSeparator + std::to_string(value));
}

void LoadLevelByIndex(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: load_level <index>"})) return;
    try {
        // Parsed strictly on purpose of the index: with a default of 0, a typing mistake such as
        // "3x" would load level 0 instead of failing.
        const int index = ParseIntStrict(words[1]);
        if (ZoneManager* zones = ZoneManager::Get()) zones->LoadLevel(index);
    } catch (const std::exception& e) {
        console.Print("Load failed");
        DebugLog::Log(std::string("DevConsole: load_level: ") + e.what());
    }
}

// The name goes to Application as typed, without a check here that such a scene exists.
void LoadSceneByName(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: load_scene <name>"})) return;
    Application::LoadLevel(words[1]);
}

void ListLevels(DevConsole&, const std::string&, Words) {
    if (ZoneManager* zones = ZoneManager::Get()) zones->LogLevels();
}

// The file name is fixed, so each dump goes to the same path in the data folder.
void DumpScene(DevConsole&, const std::string&, Words) {
    SceneDump::WriteToFile(Application::dataPath() + "/" + SceneDump::kFileName);
}

// Accepts only the word all. Another word ends the command silently, as does a missing variable
// store.
void DescribeState(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1,
                 {"usage: describe_state all", "  all  every game state variable with its kind and value",
                  "Use find_state to filter by name."}))
        return;
    if (words[1] != "all") return;
    if (GameStateVariables* state = GameRoot::Find<GameStateVariables>()) console.Print(state->Describe());
}

void StatisticsOn(DevConsole& console, const std::string&, Words) {
    if (!GameManager::get_HasInstance()) return;
    GameManager* gm = TheGameManager();
    if (gm == nullptr) return;
    // The switch is set before the overlay is looked for, so it stays on even when the command
    // ends with the message that there is no game root.
    gm->set_StatisticsOverlayEnabled(true);
    // No scene carries the overlay: the first switch-on puts one on the game root, which
    // outlives the levels.
    if (Object::FindObjectOfType<StatsOverlay>()) return;
    if (const Ref<GameRoot> root = GameRoot::Find<GameRoot>()) {
        root->gameObject()->AddComponent<StatsOverlay>();
        return;
    }
    console.Print("stats_on: no game root to show the overlay on");
}

void ListVariables(DevConsole& console, const std::string&, Words) {
    for (const std::string& name : console.GetVariableNames()) {
        std::shared_ptr<GameVariable> value;
        // The lookup has to come first, as it fills the value whose flags are tested after it. In
        // restricted mode a variable with flags 0 is left out of the list.
        if (console.TryGetVariable(name, value) && (!console.get_IsRestricted() || value->get_Flags() != 0))
            console.Print("var " + name);
    }
}

void SetVariable(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 2, {"usage: set <name> <value>"})) return;
    // The variable's name is put to the console's own check before anything else is done with it;
    // a refused name ends the command without a message here.
    if (!console.IsLineAllowed(words[1])) return;
    // A variable made from a line would be developer-only and could stand in for one the
    // code only reads (the development switch), so lines may change open variables but
    // not make new ones.
    std::shared_ptr<GameVariable> existing;
    // The lookup serves only as a test that the variable exists. Outside restricted mode it is
    // skipped, and an unknown name goes on to the call below.
    if (console.get_IsRestricted() && !console.TryGetVariable(words[1], existing)) {
        console.Print("unknown variable " + words[1]);
        return;
    }
    console.SetVariableFromText(words[1], words[2]);
}

// A text that is not a number gives a delay of 1 second.
void DelayedMessage(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: delayed <seconds>"})) return;
    const float delay = StringUtils::ParseFloatOrDefault(words[1], 1.0f);
    if (!GameRoot::get_HasInstance()) return;
    DelayedCallScheduler* scheduler = GameRoot::Find<DelayedCallScheduler>();
    if (scheduler == nullptr) return;
    // The action looks the console up when it runs and does not capture the reference, because the
    // console may be gone once the delay is over.
    scheduler->Schedule(ActionHandler([] {
                            if (DevConsole* current = DevConsole::get_Instance()) current->Print("Delayed message");
                        }),
                        delay);
}

void WaitFrames(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: wait <frames>"})) return;
    // Any count a line can hold, a negative one holding nothing; the frame number
    // saturates rather than wrapping past the int range.
    const long long until =
        static_cast<long long>(Time::frameCount()) + GameVariable::TryParseInt(words[1]).value_or(0);
    // At frame 1000, "wait 30" sets 1030, and a text that is no integer counts as 0 and sets 1000.
    // The sum is made in long long and clamped before the cast; in int it could overflow.
    console.set_WaitFrame(static_cast<int>(std::clamp<long long>(until, INT_MIN, INT_MAX)));
}

// A line typed here may name any path, while a remote one is limited to what ResolveConsoleScript
// accepts. The remote test must stay ahead of the plain ExecFile call at the end, which uses the
// path as typed.
void ExecScript(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: exec <path>"})) return;
    if (console.get_IsRunningRemoteLine()) {
        // A peer on the network names a script: only one of the console's own, never a
        // file elsewhere on the machine.
        std::string reason;
        const std::optional<std::string> script = PlatformPaths::ResolveConsoleScript(words[1], reason);
        if (!script) {
            console.Print("exec refused for a remote line: " + words[1] + " (" + reason + ")");
            return;
        }
        // Runs the path that was resolved, not the word from the line, so the file opened is the
        // one that was checked.
        console.ExecFile(*script);
        return;
    }
    console.ExecFile(words[1]);
}

// Any integer other than 0 pauses, so "pause 2" works like "pause 1". A text that is not a number
// counts as 0 and resumes the game.
void Pause(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: pause 0|1"})) return;
    if (!GameManager::get_HasInstance()) return;
    if (GameManager* gm = TheGameManager()) gm->SetPaused(StringUtils::ParseIntOrDefault(words[1], 0) != 0, true);
}

// The list and clear keywords need no name, add and remove do. "watch add" without a name and a
// lone unknown word both reach the usage at the end, but an unknown word followed by a name does
// nothing. The usage for a bare "watch" comes before the state lookup, so it shows without a game
// too.
void WatchStateVariables(DevConsole& console, const std::string&, Words words) {
    auto usage = [&console] {
        PrintUsage(console, {"usage: watch <keyword> [name]", "  list           the watched names",
                             "  clear          watches nothing", "  add <name>     watches a variable",
                             "  remove <name>  stops watching it", "Watched variables show on the game state display."});
    };
    if (ArgCount(words) < 1) {
        usage();
        return;
    }
    GameStateVariables* state = GameRoot::Find<GameStateVariables>();
    if (state == nullptr) return;
    const std::string& key = words[1];
    if (key == kListKeyword) {
        const std::vector<std::string> names = state->GetTrackedNames();
        if (names.empty()) {
            console.Print("Nothing watched");
            return;
        }
        console.Print(std::to_string(names.size()) + " watched");
        for (const std::string& name : names) console.Print("  " + name);
        return;
    }
    if (key == "clear") {
        state->ClearTracked();
        // The clear word alone goes on to the usage, as a word the command does not know.
        if (ArgCount(words) == 1) usage();
        return;
    }
    // Guards words[2], which exists only with a second argument.
    if (ArgCount(words) >= 2) {
        if (key == "add") state->AddTracked(words[2]);
        else if (key == "remove") state->RemoveTracked(words[2]);
        return;
    }
    usage();
}

// Handles failures as load_level does: a short note on the console, the reason in the log.
void NextLevel(DevConsole& console, const std::string&, Words) {
    try {
        if (ZoneManager* zones = ZoneManager::Get()) zones->LoadNextLevel();
    } catch (const std::exception& e) {
        console.Print("Load failed");
        DebugLog::Log(std::string("DevConsole: next_level: ") + e.what());
    }
}

// The open mark at the end of a row is what ListCommands tests in restricted mode. Setting it on a
// command that changes the game would offer that command there as well. The gaps in the numbers,
// such as 6 to 9, are used by the rows of CharacterAndSceneCommands.
const Row kRows[] = {
    {1, "help", "lists the commands", ListCommands, true},
    {2, "close", "closes the console", CloseConsole, true},
    {3, "echo", "prints the line", Echo, true},
    {4, "reload", "reloads the loaded scene", ReloadScene, false},
    {5, "quit", "quits the game", Quit, true},
    {10, "clear", "clears the output", ClearOutput, true},
    {13, "find_state", "find_state <text>: lists the game state variables whose name holds the text", FindStateVariables, false},
    {20, "load_first", "loads the first level", LoadFirstLevel, true},
    {21, "timescale", "timescale [scale]: shows or sets the time scale", TimeScale, false},
    {22, "set_state_int", "set_state_int <name> [value]: sets a game state integer", SetStateInt, false},
    {28, "load_level", "load_level <index>: loads a level by build index", LoadLevelByIndex, false},
    {29, "load_scene", "load_scene <name>: loads a scene by name", LoadSceneByName, false},
    {30, "levels", "lists the levels", ListLevels, false},
    {31, "dump_scene", "writes the scene report", DumpScene, false},
    {32, "describe_state", "describe_state all: describes the game state variables", DescribeState, false},
    {33, "stats_on", "shows the statistics overlay", StatisticsOn, true},
    {36, "vars", "lists the console variables", ListVariables, true},
    {37, "set", "set <name> <value>: sets a console variable", SetVariable, true},
    {38, "delayed", "delayed <seconds>: prints a message after the delay", DelayedMessage, false},
    {39, "wait", "wait <frames>: holds the lines behind it", WaitFrames, true},
    {40, "exec", "exec <path>: runs a script file", ExecScript, true},
    {41, "pause", "pause 0|1: pauses or resumes the game", Pause, false},
    {42, "watch", "watch list|clear|add <name>|remove <name>: the watched game state variables", WatchStateVariables, false},
    {59, "next_level", "loads the next level", NextLevel, false},
};

}  // namespace

// Gives out a view of the static table without copying it; it stays valid for the whole run.
std::span<const Row> ConsoleAndLevelRows() { return kRows; }

}  // namespace game::console_commands
