#pragma once
// Counts play statistics from the event bus and the platform messages.
// So far the counts of the bus's events, by id; what the statistics keep and save comes with
// the save code.
#include <map>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class SaveEventListener : public ManagerBase {
public:
    SaveEventListener() = default;

    // The game root's listener; null without a root (never creates one) or without one.
    static SaveEventListener* Get();
    // The name of a counted id.
    static std::string EventName(int id) { return "Event" + std::to_string(id); }

    void OnInitialise() override;
    void OnShutdown() override;

    // False for an id never counted.
    bool TryGetCount(int id, int& count) const;

private:
    void OnEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    std::map<int, int> counts_;
    bool listening_ = false;
};

}  // namespace game
