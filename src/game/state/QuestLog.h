#pragma once
// The quest log: the list of quests and which one is current. A quest is reached when its
// target game-state variable reaches its threshold; completing the current quest raises
// QuestCompleted. The list is read from and written to the quest file (one JSON object whose
// members, all under one key, are the quests in order).
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"
#include "game/core/Singleton.h"
#include "game/state/GameStateVariables.h"

namespace game {

struct QuestRecord {
    QuestRecord() = default;
    // Also finds the two variables' positions among the game-state variables' names (for tools).
    QuestRecord(int id, std::string name, std::string text, std::string targetVariable, std::string comparedVariable,
                bool active, bool compareWithVariable);
    int get_Id() const { return Id; }

    int Id = 0;
    std::string Name;
    std::string Text;
    std::string TargetVariable;
    std::string ComparedVariable;
    bool CompareWithVariable = false;
    bool Active = true;
    int TargetVariableIndex = -1;
    int ComparedVariableIndex = -1;
};

class QuestCompletionArgs {
public:
    QuestCompletionArgs(int id, std::string name) : QuestId(id), QuestName(std::move(name)) {}

    int QuestId = 0;
    std::string QuestName;
};

using QuestCompletedHandler = Delegate<void(QuestCompletionArgs* args)>;

class QuestLog : public PlainSingleton<QuestLog> {
public:
    QuestLog() = default;

    void AddQuest(const std::string& name, const std::string& text, const std::string& targetVariable,
                  const std::string& comparedVariable);
    int QuestCount() const { return static_cast<int>(Quests.size()); }
    QuestRecord* GetQuestAt(int index);
    // An index outside the list does nothing.
    void RemoveQuestAt(int index);
    int GetQuests(std::vector<QuestRecord>& out) const;
    void ClearQuests() { Quests.clear(); }
    QuestRecord* FindQuest(int id);
    QuestRecord* FindQuestByName(const std::string& name);
    int get_CurrentQuestId() const { return CurrentQuestId; }
    bool get_HasCurrentQuest() const { return CurrentQuestId >= 0; }
    QuestRecord* GetCurrentQuest() { return CurrentQuestId < 0 ? nullptr : FindQuest(CurrentQuestId); }
    void ClearCurrentQuest() { CurrentQuestId = -1; }
    // Refuses, with a warning, a quest whose variables do not fit or that is already reached.
    void SetCurrentQuest(int id);
    void StoreCheckpointState() { CheckpointQuestId = CurrentQuestId; }
    void RestoreCheckpointState() { CurrentQuestId = CheckpointQuestId; }
    // Completes the current quest when the change reaches its target.
    void OnVariableChanged(const VariableChange& change);

    // The quest file: clears the current quest, then replaces the list with the file's quests
    // (an empty or missing file keeps the list); NextId ends above the largest id.
    void LoadFromFile();
    // LoadFromFile the first time only (at the first level start).
    void LoadFileOnce();
    // Appends the quests of a quest-file text; false when its top value is no object.
    bool LoadFromText(const std::string& text);
    std::string ToText() const;
    // Written beside the file and renamed over it, so a failed write keeps the old file.
    void SaveToFile() const;

    std::vector<QuestRecord> Quests;
    int NextId = 0;
    int CurrentQuestId = -1;
    int CheckpointQuestId = -1;
    QuestCompletedHandler QuestCompleted;
    // The quest file was read (LoadFileOnce).
    bool FileLoaded = false;

private:
    static GameStateVariables* Variables();
};

}  // namespace game
