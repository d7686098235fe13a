/*
 * Forwards achievement calls to a replaceable platform and delivers the platform's answers later
 * through a queue. The service calls of Social and ILocalUser fetch the current platform from
 * Active and pass the callback on. A platform wraps its answer with PostCall, which puts it on the
 * queue in SocialState, and DeliverCallbacks runs that queue from the PreUpdate hook. The local
 * platform rereads its progress file instead of caching it, while the scripted one keeps its
 * reports in memory.
 */
#include "engine/io/Social.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/MainThread.h"
#include "engine/object/Debug.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

struct SocialState {
    std::mutex mutex;  // platform and banner
    CallbackQueue queue;
    std::shared_ptr<ISocialPlatform> platform;
    bool banner = false;
};

SocialState& State() {
    static SocialState s;
    return s;
}

// Answers go out after the frame's fixed steps, before Update; a torn-down run drops them.
const bool kHooked = [] {
    Runtime::AddStaticHook(FramePhase::PreUpdate, kHookSocialAnswers, [] { Social::DeliverCallbacks(); });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetServices, [] { State().queue.Clear(); });
    return true;
}();

// An empty callback queues nothing. The answer's arguments are copied into the closure, since the
// platform's locals are gone at delivery, and mutable lets the single run move them on to the
// callback.
template <class F, class... A>
void PostCall(F callback, A... args) {
    if (callback) Social::Post([callback = std::move(callback), args...]() mutable { callback(std::move(args)...); });
}

}  // namespace

// ---- Social ----------------------------------------------------------------------------

ILocalUser& Social::localUser() {
    static ILocalUser user;
    return user;
}

void ILocalUser::Authenticate(std::function<void(bool)> callback) { Social::Active()->Authenticate(std::move(callback)); }
bool ILocalUser::authenticated() const { return Social::Active()->authenticated(); }
std::string ILocalUser::userName() const { return Social::Active()->userName(); }
std::string ILocalUser::id() const { return Social::Active()->userId(); }

void Social::ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) {
    Active()->ReportProgress(achievementId, progress, std::move(callback));
}
void Social::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    Active()->LoadAchievements(std::move(callback));
}
void Social::ShowAchievementsUI() { Active()->ShowAchievementsUI(); }

// Returns a shared copy, so the platform outlives a set_Active made during a call on it. The lock
// ends with this function, which leaves the platform free to use Social again from inside that
// call.
std::shared_ptr<ISocialPlatform> Social::Active() {
    std::lock_guard lock(State().mutex);
    if (!State().platform) State().platform = std::make_shared<LocalSocialPlatform>();
    return State().platform;
}

void Social::set_Active(std::shared_ptr<ISocialPlatform> platform) {
    std::lock_guard lock(State().mutex);
    State().platform = std::move(platform);
}

void Social::Post(std::function<void()> callback) { State().queue.Post(std::move(callback)); }

void Social::DeliverCallbacks() {
    (void)kHooked;
    State().queue.RunAll();  // an answer may ask again; that answer waits for the next delivery
}

void Social::ResetForTests() {
    State().queue.Clear();
    std::lock_guard lock(State().mutex);
    // The local platform that Active makes after this starts signed out, but the progress file on
    // disk stays.
    State().platform = nullptr;
    State().banner = false;
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool show) {
    std::lock_guard lock(State().mutex);
    State().banner = show;
}

bool GameCenterPlatform::defaultAchievementCompletionBanner() {
    std::lock_guard lock(State().mutex);
    return State().banner;
}

// ---- LocalSocialPlatform ---------------------------------------------------------------

std::string LocalSocialPlatform::FilePath() { return Path::Combine(Application::persistentDataPath(), "achievements.json"); }

void LocalSocialPlatform::Authenticate(std::function<void(bool)> callback) {
    authenticated_ = true;
    PostCall(std::move(callback), true);
}

std::map<std::string, double> LocalSocialPlatform::Load() const {
    std::map<std::string, double> progress;
    const std::string path = FilePath();
    if (!File::Exists(path)) return progress;
    try {
        // Bad syntax or a missing "progress" entry throws and lands in the catch; a single value
        // that is no number is just skipped.
        auto j = nlohmann::json::parse(File::ReadAllText(path));
        for (auto& [id, value] : j.at("progress").items())
            if (value.is_number()) progress[id] = value.get<double>();
    } catch (const std::exception& e) {
        Debug::LogWarning("Achievement progress in " + path + " is unreadable; starting from none (" + e.what() + ")");
        progress.clear();
    }
    return progress;
}

void LocalSocialPlatform::ReportProgress(const std::string& achievementId, double progress,
                                         std::function<void(bool)> callback) {
    if (!authenticated_ || achievementId.empty()) return PostCall(std::move(callback), false);
    auto all = Load();
    double& stored = all[achievementId];
    // stored refers into all, where a new id starts at 0. With 40 stored, a report of 25 keeps 40
    // and one of 150 gives 100.
    stored = std::max(stored, std::clamp(progress, 0.0, 100.0));
    bool ok = true;
    try {
        nlohmann::json j;
        j["progress"] = all;
        Directory::CreateDirectory(Application::persistentDataPath());
        File::WriteAllTextAtomic(FilePath(), j.dump(2));
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("Achievement progress not saved: ") + e.what());
        // The merged map is dropped on return, so after a failed write a later report starts again
        // from what the file holds.
        ok = false;
    }
    PostCall(std::move(callback), ok);
}

void LocalSocialPlatform::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    std::vector<Achievement> list;
    for (const auto& [id, progress] : Load()) list.push_back({id, progress});
    PostCall(std::move(callback), std::move(list));
}

// ---- ScriptedSocialPlatform ------------------------------------------------------------

void ScriptedSocialPlatform::Authenticate(std::function<void(bool)> callback) {
    ++authenticateCalls_;
    authenticated_ = authenticateResult_;
    PostCall(std::move(callback), authenticateResult_);
}

void ScriptedSocialPlatform::ReportProgress(const std::string& achievementId, double progress,
                                            std::function<void(bool)> callback) {
    // Kept as given and before the answer is decided, so a signed-out or failing report is
    // recorded too.
    reports_.push_back({achievementId, progress});
    PostCall(std::move(callback), authenticated_ && reportResult_);
}

void ScriptedSocialPlatform::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    std::map<std::string, double> best;
    // Reports of 30, 80 and 50 for one id give a single entry of 80; an id not seen yet starts at
    // 0.
    for (const auto& r : reports_) best[r.id] = std::max(best[r.id], r.progress);
    std::vector<Achievement> list;
    for (const auto& [id, progress] : best) list.push_back({id, progress});
    PostCall(std::move(callback), std::move(list));
}

}  // namespace engine
