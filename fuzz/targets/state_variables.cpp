// The game-state variables file (Data/GameStateVariables.json), read by a fresh store as the game
// root makes it, and the same text read as a save slot's variables are. Both tables list the
// same names after a load; the file the store writes loads back with the same persistent values.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/core/platform/PlatformPaths.h"
#include "game/state/GameStateVariables.h"
#include "support/FuzzSupport.h"

using game::GameStateVariables;
using game::GameVariable;
using game::GameVariableTable;

namespace {

bool SameValue(const GameVariable& a, const GameVariable& b) {
    if (a.get_Kind() != b.get_Kind()) return false;
    switch (a.get_Kind()) {
        case GameVariable::KindInt: return a.get_IntValue() == b.get_IntValue();
        // NaN and the infinities have no exact text form; only finite values must survive.
        case GameVariable::KindFloat: return !std::isfinite(a.get_FloatValue()) || a.get_FloatValue() == b.get_FloatValue();
        case GameVariable::KindString: return a.get_StringValue().value_or("") == b.get_StringValue().value_or("");
        default: return true;
    }
}

void CheckTables(const GameStateVariables& v) {
    const GameVariableTable& base = v.get_BaseTable();
    const GameVariableTable& play = v.get_PlayTable();
    fuzz::Check(base.Count() == play.Count(), "the play table is a copy of the base table");
    for (const GameVariableTable::Entry& e : base.Entries()) {
        fuzz::Check(e.second != nullptr, "no empty entry");
        const GameVariable* copy = play.Find(e.first);
        fuzz::Check(copy != nullptr && SameValue(*e.second, *copy), "every base variable has its play copy");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    const std::string text(fuzz::Bytes(data, size));
    fuzz::WriteFile(game::PlatformPaths::GetGameStateVariablesPath(), text);

    GameStateVariables variables;
    CheckTables(variables);
    (void)variables.Describe();
    for (const std::string& name : variables.GetNames()) {
        (void)variables.GetString(name);
        (void)variables.GetInt(name);
        (void)variables.GetFloat(name);
    }

    // The store writes its file and a fresh store reads it back whole.
    variables.SaveToFile();
    GameStateVariables reloaded;
    CheckTables(reloaded);
    for (const GameVariableTable::Entry& e : variables.get_BaseTable().Entries()) {
        if (!e.second->get_IsPersistent()) continue;
        const GameVariable* back = reloaded.get_BaseTable().Find(e.first);
        fuzz::Check(back != nullptr && SameValue(*e.second, *back), "a written variable loads back the same");
    }

    // A save slot's variables arrive as text into the live table.
    GameStateVariables slot;
    slot.ClearTables();
    (void)slot.LoadFromText(text);
    (void)slot.ToText();
    return 0;
}
