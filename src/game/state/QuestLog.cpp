/*
 * Keeps the quests in a vector and follows the current one by id. SetCurrentQuest checks a quest's
 * variables before it becomes current; OnVariableChanged then compares changes of its target with
 * the threshold, clears the current quest and raises QuestCompleted. LoadFromFile and ToText carry
 * the list from and to JSON, with ids and switches written as text. Pointers handed out by the
 * find methods point into the vector, so adding, removing or loading quests can invalidate them.
 */
#include "game/state/QuestLog.h"

#include "engine/io/Files.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"

namespace game {

namespace {

using Kind = GameStateVariables::Kind;

int IntOf(const GameStateVariables& v, const std::string& name) { return v.GetInt(name); }
float FloatOf(const GameStateVariables& v, const std::string& name) { return v.GetFloat(name); }

// The target test against the present values.
bool IsReached(const GameStateVariables& v, const QuestRecord& q, Kind kind) {
    // Both sides are read as the same kind, so the caller must have checked that the kinds match.
    // Equality is enough: a target of 5 against a compared value of 5 is reached.
    if (kind == Kind::Float)
        return FloatOf(v, q.TargetVariable) >= (q.CompareWithVariable ? FloatOf(v, q.ComparedVariable) : 0.001f);
    return IntOf(v, q.TargetVariable) >= (q.CompareWithVariable ? IntOf(v, q.ComparedVariable) : 1);
}

// The quest file's keys.
constexpr const char* kQuestKey = "quest";
constexpr const char* kIdKey = "id";
constexpr const char* kNameKey = "name";
constexpr const char* kTextKey = "text";
constexpr const char* kTargetKey = "targetVariable";
constexpr const char* kComparedKey = "comparedVariable";
constexpr const char* kActiveKey = "active";
constexpr const char* kCompareKey = "compareWithVariable";

// A member's text; the empty text when it is absent (or no text).
std::string TextMember(const JSONObject& quest, const char* key) {
    // A member of another type, such as a bare number, also reads as empty, and the caller's
    // default then applies.
    const JSONObject* member = quest.GetField(key);
    return member && member->IsString() ? member->str : std::string();
}

}  // namespace

QuestRecord::QuestRecord(int id, std::string name, std::string text, std::string targetVariable,
                         std::string comparedVariable, bool active, bool compareWithVariable)
    : Id(id),
      Name(std::move(name)),
      Text(std::move(text)),
      TargetVariable(std::move(targetVariable)),
      ComparedVariable(std::move(comparedVariable)),
      CompareWithVariable(compareWithVariable),
      Active(active) {
    // The positions stay -1 when there are no game-state variables or a name is not among them.
    // They follow the order of the names at this moment and are not updated here later.
    const GameStateVariables* v = GameRoot::Find<GameStateVariables>();
    if (!v) return;
    const std::vector<std::string> names = v->GetNames();
    // The loop ends as soon as both names are found. The tests inside keep the first position
    // found for each while the other is still being sought.
    for (int i = 0; i < static_cast<int>(names.size()) && (TargetVariableIndex < 0 || ComparedVariableIndex < 0); ++i) {
        if (TargetVariableIndex < 0 && names[size_t(i)] == TargetVariable) TargetVariableIndex = i;
        if (ComparedVariableIndex < 0 && names[size_t(i)] == ComparedVariable) ComparedVariableIndex = i;
    }
}

GameStateVariables* QuestLog::Variables() {
    return GameRoot::Find<GameStateVariables>();
}

void QuestLog::AddQuest(const std::string& name, const std::string& text, const std::string& targetVariable,
                        const std::string& comparedVariable) {
    QuestRecord q;
    // The id comes from the counter, which LoadFromFile lifts above the loaded ids, so that a
    // quest added after a load does not repeat one of them.
    q.Id = NextId++;
    q.Name = name;
    q.Text = text;
    q.TargetVariable = targetVariable;
    q.ComparedVariable = comparedVariable;
    Quests.push_back(std::move(q));
}

QuestRecord* QuestLog::GetQuestAt(int index) {
    return index < 0 || index >= QuestCount() ? nullptr : &Quests[size_t(index)];
}

void QuestLog::RemoveQuestAt(int index) {
    // Later quests move down by one index. The current quest is held by id, so the shift does not
    // make it point to a neighbour.
    if (index >= 0 && index < QuestCount()) Quests.erase(Quests.begin() + index);
}

int QuestLog::GetQuests(std::vector<QuestRecord>& out) const {
    out = Quests;
    return QuestCount();
}

QuestRecord* QuestLog::FindQuest(int id) {
    // With duplicate ids the first quest in the list wins.
    for (QuestRecord& q : Quests)
        if (q.Id == id) return &q;
    return nullptr;
}

QuestRecord* QuestLog::FindQuestByName(const std::string& name) {
    for (QuestRecord& q : Quests)
        if (q.Name == name) return &q;
    return nullptr;
}

void QuestLog::SetCurrentQuest(int id) {
    const QuestRecord* q = FindQuest(id);
    // An unknown id or an inactive quest is stored without the checks on variables below.
    if (!q || !q->Active) {
        CurrentQuestId = id;  // -1 clears the current quest this way
        return;
    }
    // From here on a refusal leaves the previous current quest in place.
    const GameStateVariables* v = Variables();
    if (!v) return;
    const Kind k = v->GetKind(q->TargetVariable);
    const Kind c = v->GetKind(q->ComparedVariable);
    const char* reason = nullptr;
    // The first reason that fits is reported, and the order matters: the kinds are compared before
    // IsReached reads both variables as one kind. The compared variable's kind counts just when
    // the quest compares with it.
    if (q->TargetVariable.empty()) reason = "no target variable";
    else if (k == Kind::Unset) reason = "missing variable";
    else if (k != c && q->CompareWithVariable) reason = "the two variables are of different kinds";
    else if ((k == Kind::Float || k == Kind::Int) && IsReached(*v, *q, k)) reason = "already reached";
    else if (k == Kind::String) reason = "the target is not numeric";
    if (reason) {
        Debug::LogWarning("Quest not made current: " + q->Name + ": " + reason);
        return;
    }
    CurrentQuestId = id;
}

void QuestLog::OnVariableChanged(const VariableChange& change) {
    if (CurrentQuestId < 0) return;
    const QuestRecord* q = FindQuest(CurrentQuestId);
    // A change of the compared variable alone does not complete the quest; the test waits for the
    // next change of the target.
    if (!q || change.Name != q->TargetVariable) return;
    const GameStateVariables* v = Variables();
    if (!v) return;
    bool reached = false;
    // The target's value comes from the change itself, the compared one from the stored variables.
    // With a new value of 5 against a stored 5 the quest is reached, with 4 it is not.
    if (change.Kind == Kind::Float)
        reached = q->CompareWithVariable ? change.NewFloat >= FloatOf(*v, q->ComparedVariable) : change.NewFloat > 0.0f;
    else if (change.Kind == Kind::Int)
        reached = q->CompareWithVariable ? change.NewInt >= IntOf(*v, q->ComparedVariable) : change.NewInt >= 1;
    if (!reached) return;
    // Cleared before the handler runs, so a handler can make the next quest current without having
    // it overwritten here. This happens even when no handler is set.
    CurrentQuestId = -1;
    if (!QuestCompleted) return;
    // A copy of the record: a handler may edit the list.
    QuestCompletionArgs args(q->Id, q->Name);
    QuestCompleted(&args);
}

void QuestLog::LoadFromFile() {
    CurrentQuestId = -1;
    const std::string text = JsonDataFile::LoadText(PlatformPaths::GetGameStateFilePath());
    // The current quest is already cleared here, while the list is kept.
    if (text.empty()) return;
    ClearQuests();
    LoadFromText(text);
    // With NextId 0 and loaded ids 3 and 7 the counter goes to 4, then to 8. It is never lowered,
    // so ids given out earlier in the run are not repeated either.
    for (const QuestRecord& q : Quests)
        if (q.Id >= NextId) NextId = q.Id + 1;
}

void QuestLog::LoadFileOnce() {
    if (FileLoaded) return;
    // Set before the load, so an empty or missing file is not tried again through this method.
    FileLoaded = true;
    LoadFromFile();
}

bool QuestLog::LoadFromText(const std::string& text) {
    const std::unique_ptr<JSONObject> root = JSONObject::Parse(text);
    if (!root || !root->IsObject()) return false;
    // The key of a member is not looked at: each non-null member is taken as a quest, in file
    // order.
    for (const std::unique_ptr<JSONObject>& entry : root->list) {
        if (!entry) continue;
        const JSONObject& quest = *entry;
        const bool active = StringUtils::ParseBoolOrDefault(TextMember(quest, kActiveKey), true);
        const bool compare = StringUtils::ParseBoolOrDefault(TextMember(quest, kCompareKey), false);
        // Growing the vector can move its records, so a QuestRecord pointer taken before this call
        // must not be used after it.
        Quests.emplace_back(StringUtils::ParseIntOrDefault(TextMember(quest, kIdKey), 0), TextMember(quest, kNameKey),
                            TextMember(quest, kTextKey), TextMember(quest, kTargetKey), TextMember(quest, kComparedKey),
                            active, compare);
    }
    return true;
}

std::string QuestLog::ToText() const {
    JSONObject root(JSONObject::OBJECT);
    for (const QuestRecord& q : Quests) {
        std::unique_ptr<JSONObject> quest = JSONObject::CreateObject();
        // Written as text because TextMember accepts nothing but strings when the file is read
        // back.
        quest->AddField(kIdKey, std::to_string(q.Id));
        quest->AddField(kNameKey, q.Name);
        quest->AddField(kTextKey, q.Text);
        quest->AddField(kTargetKey, q.TargetVariable);
        quest->AddField(kComparedKey, q.ComparedVariable);
        quest->AddField(kActiveKey, StringUtils::ToInvariantString(q.Active));
        quest->AddField(kCompareKey, StringUtils::ToInvariantString(q.CompareWithVariable));
        root.AddField(kQuestKey, std::move(quest));
    }
    return root.Print(true);
}

void QuestLog::SaveToFile() const { File::WriteAllTextAtomic(PlatformPaths::GetGameStateFilePath(), ToText()); }

}  // namespace game
