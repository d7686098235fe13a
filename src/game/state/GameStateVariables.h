#pragma once
// The game's named state variables, in two tables:
// - the base table: the values as of the last checkpoint, filled from the variables file at
//   start and on every reload, replaced by the live values whenever the game commits them;
// - the play table: the live values, rebuilt as a copy of the base table on reload and on a
//   restart from the checkpoint.
// Every read and write uses the active table: the play table while the application plays and
// the variables file is not being loaded, the base table otherwise. Both keep insertion order.
// Changes are reported to VariableChanged (and to `changed`); a change of a watched name pauses
// the game with an error line (a developer's watchpoint).
//
// The variables text comes from the data folder and from save slots, so its reader is bounded:
// an oversized or too deeply nested text, or one that is no JSON, is refused with an error line
// and leaves the tables as they were.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/Delegate.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/GameVariable.h"

namespace game {

// One reported change: the variable's kind before it (for a new variable, the kind it was made
// with), the old value of that kind and the new value that was set.
struct VariableChange {
    VariableChange(std::string name, GameVariableKind kind) : Name(std::move(name)), Kind(kind) {}

    std::string Name;
    GameVariableKind Kind;
    int OldInt = 0;
    int NewInt = 0;
    float OldFloat = 0.0f;
    float NewFloat = 0.0f;
    std::optional<std::string> OldString;
    std::optional<std::string> NewString;
};

using VariableChangedHandler = Delegate<void(const VariableChange&)>;

// An insertion-ordered table of variables by name. Entries are shared objects: committing one
// variable puts the play table's object into the base table.
class GameVariableTable {
public:
    using Entry = std::pair<std::string, std::shared_ptr<GameVariable>>;

    GameVariable* Find(const std::string& name) const;
    const std::shared_ptr<GameVariable>* FindShared(const std::string& name) const;
    // Replaces the entry of the name in place, or appends one.
    void Put(const std::string& name, std::shared_ptr<GameVariable> variable);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

class GameStateVariables : public ManagerBase {
public:
    using Kind = GameVariableKind;
    // The kind as the console lists it: "integer", "float", "string", "unset".
    static const char* KindName(Kind kind);

    // The variables file's keys and kind words.
    static constexpr const char* kEntryKey = "variable";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kValueKey = "value";
    static constexpr const char* kKindKey = "kind";
    static constexpr const char* kIntWord = "int";
    static constexpr const char* kFloatWord = "float";
    static constexpr const char* kTextWord = "string";
    // Bounds of a variables text: far above any real file (a few hundred variables of three
    // short members, two levels deep).
    static constexpr std::size_t kMaxTextBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMaxTextDepth = 8;

    // Loads the variables file into the base table and copies it into the play table.
    GameStateVariables();

    // The game root's store; null without a root (never makes one) or without a store.
    static GameStateVariables* FindInRoot();

    // --- Tables ---
    // LoadFromFile, then ResetPlayValues: at every level start and from the menus.
    void Reload();
    // Reads the variables file into the base table (cleared first when the file has text). True
    // when the text's top value is an object; an empty or missing file leaves both tables.
    bool LoadFromFile();
    // The play table becomes a copy of the base table (copies are not persistent).
    void ResetPlayValues();
    // The base table becomes a copy of the play table.
    void CommitAll();
    // The base table gets the play table's very object of the name (nothing when the play table
    // lacks it): both tables share it until the next reset or commit.
    void CommitValue(const std::string& name);
    void ClearTables();

    // --- Queries (active table) ---
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // Unset also for a missing name.
    Kind GetKind(const std::string& name) const;
    // The value of an integer (a float) variable; 0 when missing or of another kind.
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // The value as text; empty when missing.
    std::string GetString(const std::string& name) const;
    GameVariable* GetVariable(const std::string& name) const { return Find(name); }
    // Fills a new list with the names in table order; answers the count.
    int GetNames(std::vector<std::string>& names) const;
    std::vector<std::string> GetNames() const;
    int GetCount() const { return Active().Count(); }
    // One status line: the active table and both tables' counts.
    std::string Describe() const;

    // --- Changes (active table) ---
    // `persistent` is given to a variable that has to be made: game code passes false, the
    // variables file's reader true. A set to the value already held reports nothing.
    void SetInt(const std::string& name, int value, bool persistent);
    void SetFloat(const std::string& name, bool persistent, float value);
    // A text, interpreted by the variable's kind; a text that does not parse leaves a number
    // unchanged. A missing name becomes a text variable.
    void SetFromText(const std::string& name, const std::string& text, bool persistent);
    // Missing: set to the delta; an integer (a float) variable: added, reported even for 0;
    // another kind: nothing.
    void AddInt(const std::string& name, int delta);
    void SubtractInt(const std::string& name, int delta) { AddInt(name, -delta); }
    void AddFloat(const std::string& name, float delta);
    void SubtractFloat(const std::string& name, float delta) { AddFloat(name, 0.0f - delta); }

    // The base value as text; empty when the base table lacks the name.
    std::string GetCommittedString(const std::string& name) const;

    // --- The variables file's text ---
    // Reads a variables text into the active table through the setters; false (with an error
    // line, get_LastError) when the text is refused or its top value is no object. A member
    // without its name, value or kind ends the reading there (what was read stays).
    bool LoadFromText(const std::string& text);
    // The base table's persistent variables as a variables text.
    std::string ToText() const;
    // Writes ToText to the variables file: beside it first, then renamed over it, so a failed
    // write (an IOException, passed on) keeps the old file.
    void SaveToFile() const;
    // Why the last text was refused or its reading stopped; empty after a clean read.
    const std::string& get_LastError() const { return lastError_; }

    // --- Watched names ---
    void ClearTracked() { TrackedNames.clear(); }
    int GetTrackedNames(std::vector<std::string>& names) const;
    std::vector<std::string> GetTrackedNames() const { return {TrackedNames.begin(), TrackedNames.end()}; }
    // True when the name was not watched yet.
    bool AddTracked(const std::string& name) { return TrackedNames.insert(name).second; }
    bool IsTracked(const std::string& name) const { return TrackedNames.count(name) != 0; }
    // True when the name was watched.
    bool RemoveTracked(const std::string& name) { return TrackedNames.erase(name) != 0; }

    bool get_IsLoading() const { return IsLoading; }
    const GameVariableTable& get_BaseTable() const { return BaseTable; }
    const GameVariableTable& get_PlayTable() const { return PlayTable; }

    GameVariableTable BaseTable;
    GameVariableTable PlayTable;
    // Every reported change; subscribers combine into it.
    VariableChangedHandler VariableChanged;
    bool IsLoading = false;
    bool TraceEnabled = true;
    std::set<std::string> TrackedNames;

    // Also called with the name after every reported change (the console's listeners).
    std::function<void(const std::string& name)> changed;

private:
    bool UsesPlayTable() const;
    GameVariableTable& Active();
    const GameVariableTable& Active() const;
    GameVariable* Find(const std::string& name) const { return Active().Find(name); }
    void NotifyChanged(const VariableChange& change);
    // Refuses the text (error line, lastError_) and answers false.
    bool Refuse(const std::string& why);
    void Trace(const std::string& line) const;

    std::string lastError_;
    // The file whose text is being read, named in its error lines; empty for other texts.
    std::string source_;
};

}  // namespace game
