// The quest file (Data/GameState.json), read by the quest log at the first level start. The log's
// next id lies above every quest's; the file the log writes loads back with the same quests.
#include <cstdint>
#include <string>

#include "game/core/platform/PlatformPaths.h"
#include "game/state/QuestLog.h"
#include "support/FuzzSupport.h"

using game::QuestLog;
using game::QuestRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteFile(game::PlatformPaths::GetGameStateFilePath(), fuzz::Bytes(data, size));

    QuestLog log;
    log.LoadFileOnce();
    for (const QuestRecord& q : log.Quests) fuzz::Check(q.Id < log.NextId, "the next id is above every quest's");
    for (int i = 0; i < log.QuestCount(); ++i) {
        QuestRecord* quest = log.GetQuestAt(i);
        fuzz::Check(quest != nullptr, "every listed quest is found by index");
        (void)log.FindQuest(quest->Id);
        (void)log.FindQuestByName(quest->Name);
        log.SetCurrentQuest(quest->Id);
    }
    (void)log.GetCurrentQuest();
    log.RemoveQuestAt(-1);
    log.RemoveQuestAt(log.QuestCount());

    log.SaveToFile();
    QuestLog reloaded;
    reloaded.LoadFromFile();
    fuzz::Check(reloaded.QuestCount() == log.QuestCount(), "a written quest file loads back every quest");
    for (int i = 0; i < log.QuestCount(); ++i) {
        const QuestRecord& a = *log.GetQuestAt(i);
        const QuestRecord& b = *reloaded.GetQuestAt(i);
        fuzz::Check(a.Id == b.Id && a.Name == b.Name && a.Text == b.Text && a.TargetVariable == b.TargetVariable &&
                        a.ComparedVariable == b.ComparedVariable && a.Active == b.Active &&
                        a.CompareWithVariable == b.CompareWithVariable,
                    "a written quest loads back the same");
    }
    return 0;
}
