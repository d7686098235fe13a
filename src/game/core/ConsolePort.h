#pragma once
// What code below the tools floor asks of the developer console: print a line, queue a script
// file, register commands and variables, read a variable, ask whether lines are restricted and
// whether the window is shown. The console (tools/console/DevConsole) implements it and joins
// the game root's managers, so `GameRoot::Find<ConsolePort>()` finds it; without a console the
// callers go on as if no developer had touched anything.
#include <functional>
#include <memory>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"

namespace game {

class GameVariable;

class ConsolePort {
public:
    virtual ~ConsolePort() = default;

    virtual void Print(const std::string& text) = 0;
    // Queues a script file's lines, each run with the rights of a typed line.
    virtual void ExecFile(const std::string& path) = 0;
    // The first registration of a command name wins (false for later ones).
    virtual bool RegisterCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler,
                                 bool open = false) = 0;
    virtual bool TryGetVariable(const std::string& name, std::shared_ptr<GameVariable>& value) const = 0;
    // Stores the record under the name, replacing any record stored under it (in its place).
    virtual void AddVariable(const std::string& name, std::shared_ptr<GameVariable> value) = 0;
    // Commands not marked open are refused, and variables whose flag word is 0 are hidden.
    virtual bool get_IsRestricted() const = 0;
    virtual bool get_IsVisible() const = 0;
    virtual void set_IsVisible(bool visible) = 0;

    // Connections to the input layer, set by whoever owns it. Unset, the console reads keys from
    // the GUI's input queue and does not touch the input switch.
    using KeyQuery = std::function<bool(int keyCode)>;
    static KeyQuery keyDownQuery;
    static KeyQuery keyHeldQuery;
    // Called with 0 when the window opens and 1 when it closes (the owner checks that a game is
    // playing before it switches the game's input).
    static std::function<void(int value)> inputEnabledHandler;

protected:
    ConsolePort() = default;
    ConsolePort(const ConsolePort&) = default;
    ConsolePort& operator=(const ConsolePort&) = default;
};

}  // namespace game
