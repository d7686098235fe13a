#pragma once
// The achievements service variants of the platforms without an achievement backend of their
// own, and the interface through which the game reports achievements.
#include <memory>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

// The game's achievements; 16 stands for "no such achievement".
enum class AchievementId : int {
    FirstSteps = 0,
    Companions = 1,
    SwitchedPlaces = 2,
    HeavyLifting = 3,
    AgainstTheWind = 4,
    RopeClimber = 5,
    SpiritGuide = 6,
    Insightful = 7,
    AllInsights = 8,
    Survivor = 9,
    Explorer = 10,
    Chapter1 = 11,
    Chapter2 = 12,
    Chapter3 = 13,
    Chapter4 = 14,
    TheEnd = 15,
    None = 16,
};

class EnumNameParser {
public:
    static constexpr int kCount = 17;
    // The member name of a value; "None" outside the enumeration.
    static std::string NameOf(AchievementId id);
    // Case-insensitive match of a member name; None (16) when nothing matches.
    static AchievementId ParseOrDefault(const std::string& name);
};

class IAchievements {
public:
    virtual ~IAchievements() = default;
    virtual void SignIn() = 0;
    virtual void ReportCount(int kind, int value) = 0;
    virtual void ReportProgress(int kind, float value) = 0;
    virtual void Synchronise() = 0;
    virtual void LogReportA(AchievementId id) = 0;
    virtual void LogReportB(AchievementId id) = 0;
};

// Every operation and hook does nothing.
class AchievementsBase : public PlatformService, public IAchievements {
public:
    void SignIn() override {}
    void ReportCount(int, int) override {}
    void ReportProgress(int, float) override {}
    void Synchronise() override {}
    void LogReportA(AchievementId) override {}
    void LogReportB(AchievementId) override {}
    // Unlocks the achievement numbered `id` (the member of AchievementId); nothing here.
    virtual void Unlock(int /*id*/) {}
    virtual std::string ToString() const { return "AchievementsBase"; }
};

// Editors and desktop players: answers the show request with event 73, reports unlocks to the
// engine's achievements service once signed in, and restores the desktop save at start.
class DesktopAchievements : public AchievementsBase {
public:
    DesktopAchievements();
    ~DesktopAchievements() override;

    void Start() override;
    void Shutdown() override;
    // Signs in with the engine's service; the flag is set once the service answers yes.
    void SignIn() override;
    bool get_IsSignedIn() const { return *signedIn_; }
    void LogReportA(AchievementId id) override;
    void LogReportB(AchievementId id) override;
    // Reports the achievement complete once signed in.
    void Unlock(int id) override;
    std::string ToString() const override { return "DesktopAchievements"; }

    // Event 72: the request to show the achievements screen, which the desktop cannot show.
    void OnShowRequested(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    static bool RestoreSaveFromCopy();

private:
    void LogReport(const char* operation, AchievementId id) const;

    std::shared_ptr<bool> signedIn_ = std::make_shared<bool>(false);
    EventSubscription events_;
};

// Any platform while the development switch is on: loads the default save at start.
class ConsoleAchievements : public AchievementsBase {
public:
    void Start() override;
    std::string ToString() const override { return "ConsoleAchievements"; }
    static bool ReloadDefaultSave();
};

// Platforms without achievements: nothing happens.
class NullAchievements : public AchievementsBase {
public:
    std::string ToString() const override { return "NullAchievements"; }
};

}  // namespace game
