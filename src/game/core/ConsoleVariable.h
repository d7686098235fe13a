#pragma once
// The declaring side of console variables and commands. A component declares a variable by
// name; every declaration of one name shares the console's value record, so a change through
// one is seen by all and by the console. A ConsoleCommand registers its handler with the console.
// Both reach the console through its port (ConsolePort), so any floor may declare them.
#include <memory>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"
#include "game/core/GameVariable.h"

namespace game {

class ConsoleVariable {
public:
    explicit ConsoleVariable(const std::string& name);
    ConsoleVariable(const std::string& name, int defaultValue);
    // Tagged so that (name, flags) and (name, default) do not collide.
    struct Flags {
        int value;
    };
    ConsoleVariable(const std::string& name, Flags flags);
    ConsoleVariable(const std::string& name, int defaultValue, int flags);
    ConsoleVariable(const std::string& name, const std::string& defaultValue);
    ConsoleVariable(const std::string& name, const char* defaultValue) : ConsoleVariable(name, std::string(defaultValue)) {}
    ConsoleVariable(const std::string& name, const std::string& defaultValue, int flags);

    // Binds to the console's record of the name (see the rules in the source).
    void Init(const std::string& name, int defaultValue, int flags);
    void InitString(const std::string& name, const std::string& defaultValue, int flags);

    // An unbound variable (no console when it was declared) reads as 0 / "" and ignores writes.
    bool get_IsBound() const { return value_ != nullptr; }
    int get_IntValue() const;
    float get_FloatValue() const;
    std::string get_StringValue() const;
    void SetInt(int value);
    void SetFloat(float value);
    const std::shared_ptr<GameVariable>& get_Record() const { return value_; }

private:
    std::shared_ptr<GameVariable> value_;
};

class ConsoleCommand {
public:
    ConsoleCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler);
    ConsoleCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler, bool open);

    const std::string& get_Name() const { return name_; }
    const std::string& get_Help() const { return help_; }
    const ConsoleCommandHandler& get_Handler() const { return handler_; }

    // A line on the console when one exists.
    static void Print(const std::string& text);

private:
    std::string name_;
    std::string help_;
    ConsoleCommandHandler handler_;
};

class ConsoleCommandContext {
public:
    static void Print(const std::string& text);
};

}  // namespace game
