#pragma once
// The developer console's own commands as table rows, one table per group, and the few helpers
// the groups' handlers share. The console registers the rows of all groups by their place in the
// listing, which also orders the help output and completion.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "game/core/Prelude.h"

namespace game {

class DevConsole;
class GameManager;

namespace console_commands {

using Words = const std::vector<std::string>&;
// A command's handler: the console that runs it, the whole line and its words (name first).
using Handler = void (*)(DevConsole& console, const std::string& line, Words words);

struct Row {
    int place;  // position in the listing, from 1
    const char* name;
    const char* help;
    Handler handler;
    bool open;  // usable in restricted mode
};

// The console itself, the application and its levels, and the game state variables.
std::span<const Row> ConsoleAndLevelRows();
// The two characters, the avatar and the objects of the loaded scenes.
std::span<const Row> CharacterAndSceneRows();
// Rendering switches, input bindings, achievements, counters and device reports.
std::span<const Row> RenderInputAndDeviceRows();

// Texts several groups print or compare.
constexpr const char* kListKeyword = "list";
constexpr const char* kIndexMark = "[";

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// The number of arguments: the words after the command's name.
std::size_t ArgCount(Words words);
void PrintUsage(DevConsole& console, std::initializer_list<const char*> lines);
// True when the command got at least `count` arguments; otherwise prints the usage lines.
bool HasArgs(DevConsole& console, Words words, std::size_t count, std::initializer_list<const char*> usage);
GameManager* TheGameManager();

}  // namespace console_commands
}  // namespace game
