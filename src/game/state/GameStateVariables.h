#pragma once
// Game-state variables by name, and the set of names a developer watches.
// So far the active table only: the variables file, the base and play-mode tables and the
// reload come with the game state.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/data/console/GameVariable.h"

namespace game {

class GameStateVariables : public ManagerBase {
public:
    // The kinds a name can have (the values of the records' kinds; 3 also for a missing name).
    enum class Kind { Integer = 0, Float = 1, String = 2, Unset = 3 };
    static const char* KindName(Kind kind);

    GameStateVariables() = default;

    // The game root's store; null without a root (never makes one) or without a store.
    static GameStateVariables* FindInRoot();

    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    Kind GetKind(const std::string& name) const;
    // The value as text; empty for a missing name.
    std::string GetString(const std::string& name) const;
    // The value of an integer (a float) variable; 0 for a missing name or another kind.
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // Creates an integer variable when the name is missing; the change notification goes out
    // unless the variable already held that value.
    void SetInt(const std::string& name, int value, int id);
    // Creates a float variable when missing; notifies unless unchanged.
    void SetFloat(const std::string& name, int id, float value);
    // Adds to the variable's value (an integer or float variable of that name is made when
    // missing); notifies.
    void AddInt(const std::string& name, int delta);
    void AddFloat(const std::string& name, float delta);
    // Parses the text by the variable's kind; a missing name becomes a text variable.
    void SetFromText(const std::string& name, const std::string& text, int id);
    // Copies the play value of the name into the base table (what a reload of the level
    // starts from); nothing for a missing name.
    void CommitValue(const std::string& name);
    // The committed value as text; empty when none was committed.
    std::string GetCommittedString(const std::string& name) const;
    // The active table's names, in the order they were made.
    std::vector<std::string> GetNames() const;
    // One line per variable: name, kind and value.
    std::string Describe() const;

    void AddTracked(const std::string& name) { tracked_.insert(name); }
    void RemoveTracked(const std::string& name) { tracked_.erase(name); }
    void ClearTracked() { tracked_.clear(); }
    std::vector<std::string> GetTrackedNames() const { return {tracked_.begin(), tracked_.end()}; }

    // Called with the name after a variable's value changed.
    std::function<void(const std::string& name)> changed;

private:
    GameVariable* Find(const std::string& name) const;

    std::vector<std::pair<std::string, std::shared_ptr<GameVariable>>> variables_;
    std::vector<std::pair<std::string, std::shared_ptr<GameVariable>>> committed_;
    std::set<std::string> tracked_;
};

}  // namespace game
