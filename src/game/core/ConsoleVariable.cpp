#include "game/core/ConsoleVariable.h"

#include "game/core/ConsolePort.h"
#include "game/core/DebugLog.h"
#include "game/core/GameRoot.h"

namespace game {
namespace {

// The console among the game root's managers (the lookup makes the root when there is none).
ConsolePort* Console() { return GameRoot::Find<ConsolePort>(); }

// Finds the console, binds to the name's record when there is one and applies the declared
// flags. Returns null (the variable stays unbound) when there is no console; `made` builds the
// record for a new name.
template <class Reset, class Make>
std::shared_ptr<GameVariable> Bind(const std::string& name, int flags, Reset&& reset, Make&& make) {
    ConsolePort* console = Console();
    if (console == nullptr) {
        DebugLog::Log("ConsoleVariable: no console for " + name);
        return nullptr;
    }
    std::shared_ptr<GameVariable> record;
    if (console->TryGetVariable(name, record)) {
        // A developer-only declaration takes the variable back to its default in restricted
        // mode, which also undoes what a script set before the declaring component existed.
        if (flags == 0 && console->get_IsRestricted()) {
            record->set_Flags(0);
            reset(*record);
        }
        return record;
    }
    record = make();
    record->set_Flags(flags);
    console->AddVariable(name, record);
    return record;
}

}  // namespace

ConsoleVariable::ConsoleVariable(const std::string& name) { Init(name, 0, 0); }
ConsoleVariable::ConsoleVariable(const std::string& name, int defaultValue) { Init(name, defaultValue, 0); }
ConsoleVariable::ConsoleVariable(const std::string& name, Flags flags) { Init(name, 0, flags.value); }
ConsoleVariable::ConsoleVariable(const std::string& name, int defaultValue, int flags) { Init(name, defaultValue, flags); }
ConsoleVariable::ConsoleVariable(const std::string& name, const std::string& defaultValue) {
    InitString(name, defaultValue, 0);
}
ConsoleVariable::ConsoleVariable(const std::string& name, const std::string& defaultValue, int flags) {
    InitString(name, defaultValue, flags);
}

void ConsoleVariable::Init(const std::string& name, int defaultValue, int flags) {
    value_ = Bind(
        name, flags, [defaultValue](GameVariable& v) { v.SetInt(defaultValue); },
        [defaultValue] { return GameVariable::CreateInt(defaultValue, false); });
}

void ConsoleVariable::InitString(const std::string& name, const std::string& defaultValue, int flags) {
    value_ = Bind(
        name, flags, [&defaultValue](GameVariable& v) { v.SetFromString(defaultValue); },
        [&defaultValue] { return GameVariable::CreateString(defaultValue, false); });
}

int ConsoleVariable::get_IntValue() const { return value_ ? value_->get_AsInt() : 0; }
float ConsoleVariable::get_FloatValue() const { return value_ ? value_->get_AsFloat() : 0.0f; }
std::string ConsoleVariable::get_StringValue() const { return value_ ? value_->get_AsString() : std::string(); }
void ConsoleVariable::SetInt(int value) {
    if (value_) value_->SetInt(value);
}
void ConsoleVariable::SetFloat(float value) {
    if (value_) value_->SetFloat(value);
}

ConsoleCommand::ConsoleCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler)
    : ConsoleCommand(name, help, handler, false) {}

ConsoleCommand::ConsoleCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler,
                               bool open)
    : name_(name), help_(help), handler_(handler) {
    if (ConsolePort* console = Console()) console->RegisterCommand(name, help, handler, open);
}

void ConsoleCommand::Print(const std::string& text) {
    if (ConsolePort* console = Console()) console->Print(text);
}

void ConsoleCommandContext::Print(const std::string& text) { ConsoleCommand::Print(text); }

}  // namespace game
