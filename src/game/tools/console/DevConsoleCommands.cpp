// The developer console's own commands, registered in one fixed order (the order of the command
// listing and of completion). Only the open ones run from lines while the console is restricted,
// which it always is; the others stay in the table for the day it is not.
#include <algorithm>
#include <vector>

#include "game/core/GameManager.h"
#include "game/tools/console/ConsoleCommandTable.h"
#include "game/tools/console/DevConsole.h"

namespace game {

namespace console_commands {

std::size_t ArgCount(Words words) { return words.empty() ? 0 : words.size() - 1; }

void PrintUsage(DevConsole& console, std::initializer_list<const char*> lines) {
    for (const char* line : lines) console.Print(line);
}

bool HasArgs(DevConsole& console, Words words, std::size_t count, std::initializer_list<const char*> usage) {
    if (ArgCount(words) >= count) return true;
    PrintUsage(console, usage);
    return false;
}

GameManager* TheGameManager() { return GameManager::get_ExistingInstance(); }

}  // namespace console_commands

void DevConsole::RegisterOwnCommands() {
    using console_commands::Row;
    std::vector<Row> rows;
    for (const std::span<const Row> group : {console_commands::ConsoleAndLevelRows(), console_commands::CharacterAndSceneRows(),
                                             console_commands::RenderInputAndDeviceRows()})
        rows.insert(rows.end(), group.begin(), group.end());
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.place < b.place; });
    for (const Row& row : rows) {
        const console_commands::Handler handler = row.handler;
        RegisterCommand(row.name, row.help,
                        ConsoleCommandHandler([this, handler](const std::string& line, const std::vector<std::string>& words) {
                            handler(*this, line, words);
                        }),
                        row.open);
    }
}

}  // namespace game
