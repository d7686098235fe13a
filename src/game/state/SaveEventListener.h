#pragma once
// Play statistics from the event bus and the platform messages: integer counters by statistic
// id, mostly deaths by cause and controller use, kept in memory only (the console prints them).
// Once the platform allows it (message 50), a change of a counter asks the achievements service
// to flush its statistics 10 s of real time later; changes meanwhile ride along with that flush.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"

namespace game {

enum class StatisticId : int32_t {
    OwnControllerUsed = 4,
    OtherControllerUsed = 5,
    GirlDeaths = 6,
    FoxDeaths = 7,
    GirlDeathsAsCompanion = 8,
    FoxDeathsAsCompanion = 9,
    FlushAllowed = 10,
    ZoneEntered = 11,
    SeveralControllers = 12,
    LightsThrown = 13,
    LightEventsRelayed = 15,
    GirlDeathsAsCompanionFoxAlive = 16,
    FoxDeathsAsCompanionGirlAlive = 17,
    DeathsByType2 = 18,
    DeathsByType3 = 19,
    DeathsByType4 = 20,
    DeathsByType5 = 21,
    DeathsByType7 = 22,
    DeathsByType6 = 23,
    DeathsByType9 = 24,
    DeathsByFall = 25,
    DeathsByThorns = 26,
    DeathsByColdWater = 27,
};

class SaveEventListener : public ManagerBase, public IPlatformMessageHandler {
public:
    // The platform lets statistics be flushed from then on.
    static constexpr int kFlushAllowedMessage = 50;
    static constexpr float kFlushDelay = 10.0f;
    // The damage records (by name) whose deaths count under 25, 26 and 27, tested in this order.
    static constexpr std::array<const char*, 3> kDamageNames = {"Fall", "Thorns", "Cold water"};

    SaveEventListener() = default;

    // The game root's listener; null without a root (never creates one) or without one.
    static SaveEventListener* Get();
    // The statistic's name; the id's number for one that has none.
    static std::string EventName(int id);

    bool TryGetCount(int id, int& value) const;
    // The counter becomes 1 (SetCount).
    void SetFlag(int id) { SetCount(id, 1); }
    // The counter becomes the value; a change (or a new counter) starts the flush timer.
    void SetCount(int id, int value);
    // The counter goes up by 1 (a new one starts at 1).
    void Increment(int id);
    // Starts the flush timer when flushing is allowed and it is not running already.
    void StartFlushTimer();
    bool get_FlushEnabled() const { return flushEnabled; }
    bool get_FlushPending() const { return flushTimer.IsRunning(); }

    void OnInitialise() override;
    void OnShutdown() override;
    // Flushes once the timer has run 10 s.
    void OnUpdate() override;
    void OnHandlerMessage(int message);
    void Handle(int code, int /*value*/, GameEventArgs* /*payload*/) override { OnHandlerMessage(code); }
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

private:
    void CountDeath(const Ref<GameObject>& character, GameEventArgs* args);

    std::map<int, int> counters;
    RealtimeGameTimer flushTimer;
    bool flushEnabled = false;
    int lastCountedFrame = 0;
    EventSubscription events_;
    bool registered_ = false;
};

}  // namespace game
