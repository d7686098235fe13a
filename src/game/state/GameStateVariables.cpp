/*
 * Keeps named variables in two tables: a base table, which the variables file is loaded into and
 * saved from, and a play table of working copies. Active chooses between them: the play table
 * while the application plays, the base table otherwise and during a load. ResetPlayValues copies
 * base over play and CommitAll copies play over base, so a value changed in play reaches the file
 * only after a commit and then SaveToFile. Setters write the variable first and then report
 * through NotifyChanged, so listeners already find the new value.
 */
#include "game/state/GameStateVariables.h"

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "game/core/DebugGraph.h"
#include "game/core/DebugLog.h"

namespace game {

namespace {

// The change of a present variable, its old fields filled from the variable as it is.
VariableChange ChangeOf(const std::string& name, const GameVariable& v) {
    // Must be taken before the variable is written. The kind is the old one too: when SetInt turns
    // a float of 2.5 into 3, the change says Float, with OldFloat 2.5 and NewInt 3.
    VariableChange change(name, v.get_Kind());
    switch (v.get_Kind()) {
        case GameVariableKind::Int: change.OldInt = v.get_IntValue(); break;
        case GameVariableKind::Float: change.OldFloat = v.get_FloatValue(); break;
        case GameVariableKind::String: change.OldString = v.get_AsNullableString(); break;
        default: break;
    }
    return change;
}

// Clears the loading flag however the load ends.
struct LoadingScope {
    // While the flag is up, Active gives the base table, so the setters used by the load write
    // there. Scopes must not be nested, as the inner one's end would lower the flag for the outer
    // one.
    explicit LoadingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoadingScope() { flag_ = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
    bool& flag_;
};

}  // namespace

// --- GameVariableTable ---

GameVariable* GameVariableTable::Find(const std::string& name) const {
    const std::shared_ptr<GameVariable>* v = FindShared(name);
    return v == nullptr ? nullptr : v->get();
}

// index_ maps a name to its position in entries_, which keeps the order of insertion. The pointer
// returned leads into entries_, so it must not be held across a Put of a new name or a Clear.
const std::shared_ptr<GameVariable>* GameVariableTable::FindShared(const std::string& name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void GameVariableTable::Put(const std::string& name, std::shared_ptr<GameVariable> variable) {
    const auto it = index_.find(name);
    if (it != index_.end()) {
        // Replacing keeps the entry's position, so the order of names does not change.
        entries_[it->second].second = std::move(variable);
        return;
    }
    // The position is taken before the entry is appended: with 3 entries present the new one gets
    // 3, which is the slot it then fills.
    index_.emplace(name, entries_.size());
    entries_.emplace_back(name, std::move(variable));
}

// Both containers are emptied together, since a name left in index_ would point at an entry that
// is gone.
void GameVariableTable::Clear() {
    entries_.clear();
    index_.clear();
}

// --- GameStateVariables ---

const char* GameStateVariables::KindName(Kind kind) {
    switch (kind) {
        case Kind::Int: return "integer";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        default: return "unset";
    }
}

// The play table is filled right after the load, so both tables hold the same values when play
// begins.
GameStateVariables::GameStateVariables() {
    Trace("GameStateVariables: created");
    LoadFromFile();
    ResetPlayValues();
}

GameStateVariables* GameStateVariables::FindInRoot() {
    return GameRoot::Find<GameStateVariables>();
}

// Outside play, edits go straight to the base table; in play they stay in the copies until they
// are committed.
bool GameStateVariables::UsesPlayTable() const { return Application::isPlaying() && !IsLoading; }
GameVariableTable& GameStateVariables::Active() { return UsesPlayTable() ? PlayTable : BaseTable; }
const GameVariableTable& GameStateVariables::Active() const { return UsesPlayTable() ? PlayTable : BaseTable; }

void GameStateVariables::Trace(const std::string& line) const {
    if (TraceEnabled && DebugLog::IsSwitchA()) DebugLog::Log(line);
}

// --- Tables ---

void GameStateVariables::Reload() {
    LoadFromFile();
    ResetPlayValues();
}

bool GameStateVariables::LoadFromFile() {
    const LoadingScope loading(IsLoading);
    const std::string path = PlatformPaths::GetGameStateVariablesPath();
    const std::string text = JsonDataFile::LoadText(path);
    // No text leaves both tables as they were; the clearing comes after this check. Text that is
    // present but refused by the parser leaves them empty instead.
    if (text.empty()) return false;
    ClearTables();
    // source_ is set for the length of the parse, so Refuse can put the path before its messages,
    // and is emptied again on the way out.
    struct SourceScope {
        std::string& source;
        ~SourceScope() { source.clear(); }
    } const named{source_ = path};
    const bool loaded = LoadFromText(text);
    Trace("GameStateVariables: loaded " + std::to_string(BaseTable.Count()) + " variables");
    return loaded;
}

// Each variable is copied into a new object, so later writes in play do not reach the base table.
// Listeners are not told about the reset.
void GameStateVariables::ResetPlayValues() {
    PlayTable.Clear();
    for (const GameVariableTable::Entry& entry : BaseTable.Entries())
        PlayTable.Put(entry.first, std::make_shared<GameVariable>(*entry.second));
    Trace("GameStateVariables: play values reset");
}

// The reverse of ResetPlayValues, again with separate copies. The base table is emptied first, so
// a variable the play table lacks disappears from it as well.
void GameStateVariables::CommitAll() {
    BaseTable.Clear();
    for (const GameVariableTable::Entry& entry : PlayTable.Entries())
        BaseTable.Put(entry.first, std::make_shared<GameVariable>(*entry.second));
    Trace("GameStateVariables: committed");
}

// Puts the play table's own object into the base table, not a copy as CommitAll does, so both
// share it until either table gets another object under that name. A name the play table lacks
// changes nothing.
void GameStateVariables::CommitValue(const std::string& name) {
    if (const std::shared_ptr<GameVariable>* v = PlayTable.FindShared(name)) BaseTable.Put(name, *v);
}

void GameStateVariables::ClearTables() {
    BaseTable.Clear();
    PlayTable.Clear();
}

// --- Queries ---

GameStateVariables::Kind GameStateVariables::GetKind(const std::string& name) const {
    const GameVariable* v = Find(name);
    return v == nullptr ? Kind::Unset : v->get_Kind();
}

// Does not convert: a float variable of 2.5 read here gives 0, just like a missing one. GetKind
// tells the two cases apart.
int GameStateVariables::GetInt(const std::string& name) const {
    const GameVariable* v = Find(name);
    if (v == nullptr) return 0;
    if (v->get_Kind() == Kind::Int) return v->get_IntValue();
    // Another kind is a caller's slip, not the player's: it only asserts the entry exists.
    DebugDraw::AssertWithMessage(v != nullptr, "game state variable " + name + " is no integer");
    return 0;
}

float GameStateVariables::GetFloat(const std::string& name) const {
    const GameVariable* v = Find(name);
    if (v == nullptr) return 0.0f;
    if (v->get_Kind() == Kind::Float) return v->get_FloatValue();
    DebugDraw::AssertWithMessage(v != nullptr, "game state variable " + name + " is no float");
    return 0.0f;
}

// Works for any kind, as the value is turned into text; a missing variable gives an empty string.
std::string GameStateVariables::GetString(const std::string& name) const {
    const GameVariable* v = Find(name);
    return v == nullptr ? std::string() : v->get_AsString();
}

int GameStateVariables::GetNames(std::vector<std::string>& names) const {
    names = GetNames();
    return static_cast<int>(names.size());
}

std::vector<std::string> GameStateVariables::GetNames() const {
    std::vector<std::string> names;
    names.reserve(Active().Entries().size());
    for (const GameVariableTable::Entry& entry : Active().Entries()) names.push_back(entry.first);
    return names;
}

int GameStateVariables::GetTrackedNames(std::vector<std::string>& names) const {
    names = GetTrackedNames();
    return static_cast<int>(names.size());
}

std::string GameStateVariables::Describe() const {
    return std::string("Game state variables: ") + (UsesPlayTable() ? "play" : "base") + " table, " +
           std::to_string(BaseTable.Count()) + " base, " + std::to_string(PlayTable.Count()) + " play";
}

// Reads the base table even during play, so it can differ from GetString until the value is
// committed.
std::string GameStateVariables::GetCommittedString(const std::string& name) const {
    const GameVariable* v = BaseTable.Find(name);
    return v == nullptr ? std::string() : v->get_AsString();
}

// --- Changes ---

void GameStateVariables::NotifyChanged(const VariableChange& change) {
    if (!IsLoading && !TrackedNames.empty() && TrackedNames.count(change.Name) != 0)
        DebugDraw::Fail("watched game state variable " + change.Name + " changed");
    if (VariableChanged) VariableChanged(change);
    // A copy: the listener may replace itself.
    if (const std::function<void(const std::string&)> listener = changed) listener(change.Name);
}

void GameStateVariables::SetInt(const std::string& name, int value, bool persistent) {
    GameVariableTable& table = Active();
    if (GameVariable* v = table.Find(name)) {
        // An unchanged value of the same kind is not reported. Another kind always goes on, even
        // for an equal number, because the variable has to become an integer.
        if (v->get_Kind() == Kind::Int && v->get_IntValue() == value) return;
        VariableChange change = ChangeOf(name, *v);
        v->SetInt(value);
        change.NewInt = value;
        NotifyChanged(change);
        return;
    }
    // The persistent flag is used for a new variable alone; setting an existing one does not apply
    // the flag passed in.
    table.Put(name, GameVariable::CreateInt(value, persistent));
    Trace("GameStateVariables: new integer " + name);
    VariableChange change(name, Kind::Int);
    change.NewInt = value;
    NotifyChanged(change);
}

// The flag comes before the value here, unlike in SetInt. Since bool and float convert into each
// other, a swapped call still compiles: passing 0.5f and then true would store 1.0 as persistent.
void GameStateVariables::SetFloat(const std::string& name, bool persistent, float value) {
    GameVariableTable& table = Active();
    if (GameVariable* v = table.Find(name)) {
        if (v->get_Kind() == Kind::Float && v->get_FloatValue() == value) return;
        VariableChange change = ChangeOf(name, *v);
        v->SetFloat(value);
        change.NewFloat = value;
        NotifyChanged(change);
        return;
    }
    table.Put(name, GameVariable::CreateFloat(value, persistent));
    Trace("GameStateVariables: new float " + name);
    VariableChange change(name, Kind::Float);
    change.NewFloat = value;
    NotifyChanged(change);
}

// The variable's present kind decides how the text is read, so an integer stays an integer: "12"
// sets it to 12, while "abc" is refused with no change and no notice. A missing name becomes a
// string variable, even when the text looks like a number.
void GameStateVariables::SetFromText(const std::string& name, const std::string& text, bool persistent) {
    GameVariableTable& table = Active();
    GameVariable* v = table.Find(name);
    if (v == nullptr) {
        table.Put(name, GameVariable::CreateString(text, persistent));
        Trace("GameStateVariables: new text " + name);
        VariableChange change(name, Kind::String);
        change.NewString = text;
        NotifyChanged(change);
        return;
    }
    // Built before the switch so that it holds the old value; the early returns below drop it
    // unreported.
    VariableChange change = ChangeOf(name, *v);
    switch (v->get_Kind()) {
        case Kind::String:
        // An unset variable takes the text as it is and is handled like a string.
        case Kind::Unset:
            if (v->get_AsNullableString() == text) return;
            v->SetFromString(text);
            change.NewString = text;
            break;
        case Kind::Float: {
            float parsed = 0.0f;
            if (!StringUtils::TryParseFloat(text, parsed)) {
                Trace("GameStateVariables: " + name + " is a float, not " + text);
                return;
            }
            if (parsed == v->get_AsFloat()) return;
            v->SetFloat(parsed);
            change.NewFloat = parsed;
            break;
        }
        case Kind::Int: {
            int parsed = 0;
            if (!StringUtils::TryParseInt(text, parsed)) {
                Trace("GameStateVariables: " + name + " is an integer, not " + text);
                return;
            }
            if (parsed == v->get_AsInt()) return;
            v->SetInt(parsed);
            change.NewInt = parsed;
            break;
        }
    }
    NotifyChanged(change);
}

// A missing variable counts as 0 and is created as non-persistent with delta as its value; one of
// another kind is left alone. Unlike SetInt, an existing integer is reported even when delta is 0.
void GameStateVariables::AddInt(const std::string& name, int delta) {
    GameVariable* v = Find(name);
    if (v == nullptr) {
        SetInt(name, delta, false);
        return;
    }
    if (v->get_Kind() != Kind::Int) return;
    VariableChange change = ChangeOf(name, *v);
    // Wraps around at the 32-bit limits instead of overflowing.
    const int sum = static_cast<int>(static_cast<unsigned>(v->get_AsInt()) + static_cast<unsigned>(delta));
    v->SetInt(sum);
    change.NewInt = sum;
    NotifyChanged(change);
}

// Follows the same rules as AddInt, without the wrap: the sum is plain float addition.
void GameStateVariables::AddFloat(const std::string& name, float delta) {
    GameVariable* v = Find(name);
    if (v == nullptr) {
        SetFloat(name, false, delta);
        return;
    }
    if (v->get_Kind() != Kind::Float) return;
    VariableChange change = ChangeOf(name, *v);
    const float sum = v->get_AsFloat() + delta;
    v->SetFloat(sum);
    change.NewFloat = sum;
    NotifyChanged(change);
}

// --- The variables file's text ---

bool GameStateVariables::Refuse(const std::string& why) {
    lastError_ = source_.empty() ? why : source_ + ": " + why;
    Debug::LogError("Game state variables: " + lastError_);
    return false;
}

// Writes through the setters and so into the active table; it is the loading flag raised by
// LoadFromFile that directs them to the base table during play. False means the text as a whole
// was refused. A malformed member ends the reading but still gives true, and the members before it
// stay.
bool GameStateVariables::LoadFromText(const std::string& text) {
    lastError_.clear();
    std::unique_ptr<JSONObject> root;
    std::string error;
    if (!JSONObject::TryParse(text, root, &error, JSONObject::ParseLimits{kMaxTextBytes, kMaxTextDepth}))
        return Refuse("the variables text was refused: " + error);
    if (!root->IsObject()) return Refuse("the variables text is no JSON object");
    // The tree is this call's own: setters' listeners may change the tables, not the members.
    for (std::size_t i = 0; i < root->list.size(); ++i) {
        const JSONObject* entry = root->list[i].get();
        // Counted from 1 for the message: the first member, at i = 0, is called member 1.
        const std::string where = "member " + std::to_string(i + 1) + " (" + root->keys[i] + ")";
        if (entry == nullptr || !entry->IsObject()) {
            Refuse("the variables text stops at " + where + ": it is no object");
            return true;
        }
        const JSONObject* nameNode = entry->GetField(kNameKey);
        const JSONObject* valueNode = entry->GetField(kValueKey);
        const JSONObject* kindNode = entry->GetField(kKindKey);
        if (nameNode == nullptr || valueNode == nullptr || kindNode == nullptr || !nameNode->IsString() ||
            !valueNode->IsString()) {
            Refuse("the variables text stops at " + where + ": it needs a name, a value and a kind, as texts");
            return true;
        }
        const std::string& name = nameNode->str;
        const std::string& value = valueNode->str;
        // A kind that is not text, like an unknown kind word further down, has the value stored
        // through SetFromText. If the name appeared earlier in the file as an integer, the value
        // must therefore parse as one.
        if (!kindNode->IsString()) {
            SetFromText(name, value, true);
        } else if (kindNode->str == kIntWord) {
            // A number that does not parse skips this member alone, and reading goes on with the
            // next.
            int parsed = 0;
            if (StringUtils::TryParseInt(value, parsed)) SetInt(name, parsed, true);
            else Trace("GameStateVariables: skipped " + name + ", not an integer: " + value);
        } else if (kindNode->str == kFloatWord) {
            float parsed = 0.0f;
            if (StringUtils::TryParseFloat(value, parsed)) SetFloat(name, true, parsed);
            else Trace("GameStateVariables: skipped " + name + ", not a float: " + value);
        } else {
            SetFromText(name, value, true);
        }
    }
    return true;
}

// Writes the base table in its insertion order, so play values that were not committed are left
// out.
std::string GameStateVariables::ToText() const {
    JSONObject root(JSONObject::OBJECT);
    for (const GameVariableTable::Entry& entry : BaseTable.Entries()) {
        const GameVariable& v = *entry.second;
        if (!v.get_IsPersistent()) continue;
        // Strings and unset variables share the text word, so an unset variable comes back as a
        // string when loaded.
        const char* word = v.get_Kind() == Kind::Int ? kIntWord : v.get_Kind() == Kind::Float ? kFloatWord : kTextWord;
        std::unique_ptr<JSONObject> member = JSONObject::CreateObject();
        member->AddField(kNameKey, entry.first);
        member->AddField(kValueKey, v.get_AsString());
        member->AddField(kKindKey, word);
        // All members go in under the same key; LoadFromText walks them by position and takes the
        // variable's name from inside the member.
        root.AddField(kEntryKey, std::move(member));
    }
    return root.Print(true);
}

// Writes to the path LoadFromFile reads from. Values changed in play need CommitAll or CommitValue
// first.
void GameStateVariables::SaveToFile() const { File::WriteAllTextAtomic(PlatformPaths::GetGameStateVariablesPath(), ToText()); }

}  // namespace game
