#include "game/state/QuestLog.h"

#include "engine/object/Debug.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"

namespace game {

namespace {

using Kind = GameStateVariables::Kind;

int IntOf(const GameStateVariables& v, const std::string& name) { return StringUtils::ParseIntOrDefault(v.GetString(name), 0); }
float FloatOf(const GameStateVariables& v, const std::string& name) {
    return StringUtils::ParseFloatOrDefault(v.GetString(name), 0.0f);
}

// The target test against the present values.
bool IsReached(const GameStateVariables& v, const QuestRecord& q, Kind kind) {
    if (kind == Kind::Float)
        return FloatOf(v, q.TargetVariable) >= (q.CompareWithVariable ? FloatOf(v, q.ComparedVariable) : 0.001f);
    return IntOf(v, q.TargetVariable) >= (q.CompareWithVariable ? IntOf(v, q.ComparedVariable) : 1);
}

}  // namespace

GameStateVariables* QuestLog::Variables() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<GameStateVariables>() : nullptr;
}

void QuestLog::AddQuest(const std::string& name, const std::string& text, const std::string& targetVariable,
                        const std::string& comparedVariable) {
    QuestRecord q;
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

QuestRecord* QuestLog::FindQuest(int id) {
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
    if (!q || !q->Active) {
        CurrentQuestId = id;  // -1 clears the current quest this way
        return;
    }
    const GameStateVariables* v = Variables();
    if (!v) return;
    const Kind k = v->GetKind(q->TargetVariable);
    const Kind c = v->GetKind(q->ComparedVariable);
    const char* reason = nullptr;
    if (q->TargetVariable.empty()) reason = "no target variable";
    else if (k == Kind::Unset) reason = "missing variable";
    else if (k != c && q->CompareWithVariable) reason = "the two variables are of different kinds";
    else if ((k == Kind::Float || k == Kind::Integer) && IsReached(*v, *q, k)) reason = "already reached";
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
    if (!q || change.Name != q->TargetVariable) return;
    const GameStateVariables* v = Variables();
    if (!v) return;
    bool reached = false;
    if (change.Kind == Kind::Float)
        reached = q->CompareWithVariable ? change.NewFloat >= FloatOf(*v, q->ComparedVariable) : change.NewFloat > 0.0f;
    else if (change.Kind == Kind::Integer)
        reached = q->CompareWithVariable ? change.NewInt >= IntOf(*v, q->ComparedVariable) : change.NewInt >= 1;
    if (!reached) return;
    CurrentQuestId = -1;
    if (!QuestCompleted) return;
    // A copy of the record: a handler may edit the list.
    QuestCompletionArgs args(q->Id, q->Name);
    QuestCompleted(&args);
}

}  // namespace game
