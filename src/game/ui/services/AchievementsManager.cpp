/*
 * Signs the local user in at the start, then shows the achievements screen on request and reports
 * achievements. SetAttempts records how the start-up sign-in ended, in a stored counter and the
 * Failed flag. A show request made while signed out uses that record to choose between raising the
 * unavailable event and trying to sign in again.
 */
#include "game/ui/services/AchievementsManager.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/io/Social.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"

namespace game {

// The shared cell holds this object's address. The start-up callback keeps only a weak reference
// to it, so an answer that comes after destruction finds no object to call.
AchievementsManager::AchievementsManager() : self_(std::make_shared<AchievementsManager*>(this)) {}

AchievementsManager::~AchievementsManager() {
    *self_ = nullptr;
    // Shutdown ends the subscription, so it is not run a second time from here.
    if (events_.get_Subscribed()) Shutdown();
}

void AchievementsManager::Start() {
    AchievementsBase::Start();
    if (!events_.Subscribe({{GameEventId::ShowAchievementsRequested, GameEventHandler::Bind(this, &AchievementsManager::OnShowRequested)}}))
        throw NullReferenceException("AchievementsManager: no event bus");
    const std::weak_ptr<AchievementsManager*> weak = self_;
    Social::localUser().Authenticate([weak](bool ok) {
        if (const auto self = weak.lock(); self && *self) (*self)->OnAuthenticated(ok);
    });
}

void AchievementsManager::Shutdown() {
    AchievementsBase::Shutdown();
    events_.Unsubscribe();
}

void AchievementsManager::LogReportA(AchievementId id) {
    if constexpr (DebugLog::IsSwitchA())
        DebugLog::LogWithCaller(std::to_string(Time::frameCount()) + " " + ToString() + " " + EnumNameParser::NameOf(id) +
                                " signed in: " + (IsAuthenticated() ? "yes" : "no"));
}

bool AchievementsManager::IsAuthenticated() { return Social::Active() != nullptr && Social::localUser().authenticated(); }

int AchievementsManager::AttemptCount() { return PlayerPrefs::GetInt(kAttemptCountKey, 0); }

void AchievementsManager::SetAttempts(bool success) {
    if (success) {
        PlayerPrefs::SetInt(kAttemptCountKey, 0);
        Failed = false;
    } else {
        // The count is kept in the preferences, so failures add up over several runs until a
        // sign-in succeeds and sets it back to 0.
        PlayerPrefs::SetInt(kAttemptCountKey, AttemptCount() + 1);
        Failed = true;
    }
}

void AchievementsManager::OnAuthenticated(bool success) {
    SetAttempts(success);
    if (success) GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
}

void AchievementsManager::ShowScreen() {
    Social::ShowAchievementsUI();
    // The local platform has no screen of its own: the interface shows the local one.
    if (dynamic_cast<LocalSocialPlatform*>(Social::Active().get()) == nullptr) return;
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowLocalAchievements();
}

void AchievementsManager::OnShowRequested(GameEventId, Ref<GameObject>, GameEventArgs*) {
    if (IsAuthenticated()) {
        ShowScreen();
        return;
    }
    if (Failed || TooManyAttempts()) {
        EventManager::Raise(GameEventId::AchievementsUnavailable);
        return;
    }
    // A retry leaves the counter and the failure flag alone: they speak of the start-up sign-in.
    if (!retryCallback_)
        retryCallback_ = [](bool ok) {
            // Captures no object, so unlike the callback in Start it needs no check that the
            // manager still exists.
            if (ok) ShowScreen();
        };
    Social::localUser().Authenticate(retryCallback_);
}

void AchievementsManager::Report(AchievementId achievement) {
    // A report made while signed out is dropped, not kept for later.
    if (!IsAuthenticated()) return;
    const std::string name = EnumNameParser::NameOf(achievement);
    // Progress is a percentage, so 100 completes the achievement in one call. The callback has its
    // own copy of the name because the answer may come after this method has returned.
    Social::ReportProgress(name, 100.0, [name](bool ok) {
        if constexpr (DebugLog::IsSwitchA()) DebugLog::LogWithCaller("report " + name + (ok ? " succeeded" : " failed"));
    });
}

}  // namespace game
