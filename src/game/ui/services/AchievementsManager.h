#pragma once
// The iPhone's achievements service: signs the local player in to Game Center at start, opens
// Game Center's own achievements screen (the interface's local one with the local platform) when
// the menus ask (event 72), answers event 73 when
// sign-in is out of reach, and reports an achievement complete. Failed start-up sign-ins are
// counted across runs in the preferences; past three, a request no longer retries the sign-in.
#include <memory>
#include <string>

#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/core/platform/Achievements.h"

namespace game {

class AchievementsManager : public AchievementsBase {
public:
    static constexpr const char* kAttemptCountKey = "GameCenterSignInAttempts";
    static constexpr int kMaxAttempts = 3;

    AchievementsManager();
    ~AchievementsManager() override;

    void Start() override;
    void Shutdown() override;
    // Only a diagnostic line (while the debug switches are on).
    void LogReportA(AchievementId id) override;
    std::string ToString() const override { return "AchievementsManager"; }

    static bool IsAuthenticated();
    static int AttemptCount();
    static bool TooManyAttempts() { return AttemptCount() > kMaxAttempts; }

    void SetAttempts(bool success);
    void OnShowRequested(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnAuthenticated(bool success);
    // Reports the achievement 100 percent complete; nothing while signed out (nothing queued).
    static void Report(AchievementId achievement);
    // Game Center's screen; with the local platform, which has none, the interface's local
    // achievements screen.
    static void ShowScreen();

    // The start-up sign-in of this run failed.
    bool Failed = false;

private:
    // Answers of the social platform come in later frames; they reach the manager only while
    // it lives.
    std::shared_ptr<AchievementsManager*> self_;
    std::function<void(bool)> retryCallback_;
    EventSubscription events_;
};

}  // namespace game
