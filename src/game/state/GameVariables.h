#pragma once
// Game variables kept by name behind a class-wide facade: a self-contained store of typed values
// (the game root's fifth manager). Each operation reaches the store through the game root; without
// one, reads answer their default and writes do nothing.
#include <optional>
#include <string>
#include <unordered_map>

#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/GameVariable.h"

namespace game {

class GameVariables : public ManagerBase {
public:
    GameVariables() = default;

    static void Clear();
    static void Remove(const std::string& name);
    static bool Has(const std::string& name);
    // Missing: the default; present: the value converted from its kind (a text reads as 0).
    static int GetInt(const std::string& name, int defaultValue);
    static float GetFloat(const std::string& name, float defaultValue);
    // Missing: the default; present: the value as text, null for a variable never set.
    static std::optional<std::string> GetString(const std::string& name, const std::optional<std::string>& defaultValue);
    // Present: the variable takes the value whatever its kind; missing: a new variable of that kind.
    static void SetInt(const std::string& name, int value);
    static void SetFloat(const std::string& name, float value);
    // A null text does nothing; present: assigned by the variable's kind (a number parses it).
    static void SetString(const std::string& name, const std::optional<std::string>& text);

    std::unordered_map<std::string, GameVariable> Variables;

private:
    static GameVariables* Store();
    static const GameVariable* Find(const std::string& name);
};

}  // namespace game
