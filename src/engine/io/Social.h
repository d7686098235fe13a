#pragma once
// The achievements service, after Unity's Social API and its Game Center platform.
//
// Callbacks arrive on the main thread in the next frame, after its fixed steps and before its
// Update (as the platform's answers do), never inside the call that asked. Without a player running,
// Social::DeliverCallbacks() hands them out. The active platform is replaceable: the default
// is LocalSocialPlatform, which signs in at once and keeps progress in a JSON file under the
// persistent data folder; ScriptedSocialPlatform lets tests choose every answer.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Achievement {
    std::string id;
    double percentCompleted = 0.0;  // 0..100
    bool completed() const { return percentCompleted >= 100.0; }
};

class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    virtual void Authenticate(std::function<void(bool)> callback) = 0;
    virtual bool authenticated() const = 0;
    virtual std::string userName() const = 0;
    virtual std::string userId() const = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<Achievement>)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
};

// Social.localUser: a view of the active platform's user.
class ILocalUser {
public:
    void Authenticate(std::function<void(bool)> callback);
    bool authenticated() const;
    std::string userName() const;
    std::string id() const;
    bool underage() const { return false; }
};

class Social {
public:
    static ILocalUser& localUser();
    // progress in percent (100 completes the achievement).
    static void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback);
    static void LoadAchievements(std::function<void(std::vector<Achievement>)> callback);
    static void ShowAchievementsUI();

    static std::shared_ptr<ISocialPlatform> Active();
    static void set_Active(std::shared_ptr<ISocialPlatform> platform);

    // Platforms queue their answers here; the frame hands them out.
    static void Post(std::function<void()> callback);
    static void DeliverCallbacks();
    // Drops queued answers, forgets the banner switch and returns to a fresh local platform.
    static void ResetForTests();
};

class GameCenterPlatform {
public:
    static void ShowDefaultAchievementCompletionBanner(bool show);
    // Engine extension: the switch as last set (false until set).
    static bool defaultAchievementCompletionBanner();
};

// The desktop service: signs in at once as "Local Player"; progress only grows, and is kept in
// achievements.json under Application::persistentDataPath(). An unreadable file counts as no
// progress (with a warning) and is replaced at the next report.
class LocalSocialPlatform : public ISocialPlatform {
public:
    void Authenticate(std::function<void(bool)> callback) override;
    bool authenticated() const override { return authenticated_; }
    std::string userName() const override { return authenticated_ ? "Local Player" : std::string(); }
    std::string userId() const override { return authenticated_ ? "local" : std::string(); }
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
    void LoadAchievements(std::function<void(std::vector<Achievement>)> callback) override;
    void ShowAchievementsUI() override { ++shown_; }

    int shownCount() const { return shown_; }
    static std::string FilePath();

private:
    std::map<std::string, double> Load() const;
    bool authenticated_ = false;
    int shown_ = 0;
};

// Answers as a test sets them, and records what was asked.
class ScriptedSocialPlatform : public ISocialPlatform {
public:
    struct Report {
        std::string id;
        double progress;
    };

    void set_authenticateResult(bool ok) { authenticateResult_ = ok; }
    void set_reportResult(bool ok) { reportResult_ = ok; }
    void set_userName(const std::string& name) { userName_ = name; }
    // Signs out (as when the player leaves Game Center).
    void SignOut() { authenticated_ = false; }

    int authenticateCalls() const { return authenticateCalls_; }
    int shownCount() const { return shown_; }
    const std::vector<Report>& reports() const { return reports_; }

    void Authenticate(std::function<void(bool)> callback) override;
    bool authenticated() const override { return authenticated_; }
    std::string userName() const override { return authenticated_ ? userName_ : std::string(); }
    std::string userId() const override { return authenticated_ ? "scripted" : std::string(); }
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
    void LoadAchievements(std::function<void(std::vector<Achievement>)> callback) override;
    void ShowAchievementsUI() override { ++shown_; }

private:
    bool authenticateResult_ = true, reportResult_ = true, authenticated_ = false;
    std::string userName_ = "Scripted Player";
    int authenticateCalls_ = 0, shown_ = 0;
    std::vector<Report> reports_;
};

}  // namespace engine
