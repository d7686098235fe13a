// Developer console lines: each line of the input is handed to the console as other code hands
// it lines (ExecuteScriptLine, restricted like a typed line), with a game manager alive so that
// console variables are reachable, and the queue runs for some frames.
//
// Kept inside the fuzzing folders: `exec` is the one command that reads a file by a path from
// the line, so its argument is turned into a script name under this process's scripts folder
// (a handful of scripts written here, one executing itself). `quit` only asks the program's
// loop to stop (Application::Quit sets a flag the session resets), so nothing exits.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/tools/console/DevConsole.h"
#include "support/FuzzSupport.h"

using game::DevConsole;

namespace {

const std::string& ScriptsDir() {
    static const std::string dir = [] {
        const std::string d = fuzz::RootDir() + "/scripts";
        fuzz::WriteFile(d + "/echo.cfg", "echo from a script\nvars\nwait 1\necho after the wait\r\n");
        fuzz::WriteFile(d + "/self.cfg", "echo again\nexec " + d + "/self.cfg\n");
        fuzz::WriteFile(d + "/chain.cfg", "exec " + d + "/echo.cfg;help\nset input_log 1\n");
        fuzz::WriteFile(d + "/empty.cfg", "");
        return d;
    }();
    return dir;
}

std::string ScriptName(const std::string& word) {
    std::string name;
    for (const char c : word)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-') name.push_back(c);
    if (name.find_first_not_of('.') == std::string::npos) name = "missing";
    return name;
}

// The line with every `exec` piece pointed into the scripts folder (pieces split as the
// console splits them).
std::string Confined(const std::string& line) {
    std::string out;
    std::string piece;
    auto flush = [&] {
        const std::vector<std::string> words = DevConsole::SplitWords(piece);
        if (!words.empty() && words[0] == "exec" && words.size() > 1)
            piece = "exec " + ScriptsDir() + "/" + ScriptName(words[1]);
        out += piece;
        piece.clear();
    };
    for (const char c : line) {
        if (c == DevConsole::kCommandSeparator) {
            flush();
            out.push_back(c);
        } else {
            piece.push_back(c);
        }
    }
    flush();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptsDir();
    fuzz::Session session;
    game::Boot();
    engine::GameObject::Create("Game manager")->AddComponent<game::GameManager>();
    session.Step(1);
    DevConsole* console = DevConsole::get_Instance();
    fuzz::Check(console != nullptr, "the game root has a console");

    std::string line;
    for (const char c : fuzz::Bytes(data, size)) {
        if (c == '\n') {
            console->ExecuteScriptLine(Confined(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) console->ExecuteScriptLine(Confined(line));
    for (int frame = 0; frame < 60 && console->get_PendingCount() > 0; ++frame) session.Step(1);
    console->set_IsVisible(true);  // the window draws the output
    session.Step(1);
    return 0;
}
