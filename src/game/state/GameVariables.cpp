/*
 * Serves typed variables by name through static calls that look the store up afresh each time.
 * Reads share one lookup that answers null for a missing store and a missing name alike, so both
 * end in the caller's default. Setters index the map, which makes the entry when the name is new.
 */
#include "game/state/GameVariables.h"

#include "game/core/GameRoot.h"

namespace game {

GameVariables* GameVariables::Store() { return GameRoot::Find<GameVariables>(); }

// The pointer leads into the map's own entry: adding other names leaves it valid, but Remove of
// this name or Clear ends it.
const GameVariable* GameVariables::Find(const std::string& name) {
    const GameVariables* store = Store();
    if (store == nullptr) return nullptr;
    const auto it = store->Variables.find(name);
    return it == store->Variables.end() ? nullptr : &it->second;
}

void GameVariables::Clear() {
    if (GameVariables* store = Store()) store->Variables.clear();
}

void GameVariables::Remove(const std::string& name) {
    if (GameVariables* store = Store()) store->Variables.erase(name);
}

bool GameVariables::Has(const std::string& name) { return Find(name) != nullptr; }

int GameVariables::GetInt(const std::string& name, int defaultValue) {
    const GameVariable* v = Find(name);
    return v == nullptr ? defaultValue : v->get_AsInt();
}

float GameVariables::GetFloat(const std::string& name, float defaultValue) {
    const GameVariable* v = Find(name);
    return v == nullptr ? defaultValue : v->get_AsFloat();
}

std::optional<std::string> GameVariables::GetString(const std::string& name, const std::optional<std::string>& defaultValue) {
    const GameVariable* v = Find(name);
    return v == nullptr ? defaultValue : v->get_AsNullableString();
}

// A missing name gets a new unset variable, which the setter gives its kind: the same as the
// factories' variables (not persistent).
void GameVariables::SetInt(const std::string& name, int value) {
    if (GameVariables* store = Store()) store->Variables[name].SetInt(value);
}

void GameVariables::SetFloat(const std::string& name, float value) {
    if (GameVariables* store = Store()) store->Variables[name].SetFloat(value);
}

// The null check comes before the map is indexed, since indexing alone would add an unset variable
// and make Has answer true.
void GameVariables::SetString(const std::string& name, const std::optional<std::string>& text) {
    if (!text) return;
    if (GameVariables* store = Store()) store->Variables[name].SetFromString(*text);
}

}  // namespace game
