/*
 * Reports unlocked achievements to the engine's social service and runs the save step that each
 * service variant needs at start. An unlock becomes a name through the table below, and that name
 * is the key sent out. Reports leave only while the shared sign-in flag is true, and it turns true
 * when the answer to SignIn arrives after Start. Shutdown clears the flag and ends the event
 * subscription.
 */
#include "game/core/platform/Achievements.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Social.h"
#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/SaveSlot.h"

namespace game {

namespace {

// Indexed by the enum's numeric value, so the order must follow AchievementId and "None" must stay
// last, where NameOf looks for its fallback.
constexpr const char* kNames[EnumNameParser::kCount] = {
    "FirstSteps", "Companions", "SwitchedPlaces", "HeavyLifting", "AgainstTheWind", "RopeClimber",
    "SpiritGuide", "Insightful", "AllInsights", "Survivor", "Explorer", "Chapter1",
    "Chapter2", "Chapter3", "Chapter4", "TheEnd", "None",
};

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string EnumNameParser::NameOf(AchievementId id) {
    const int value = static_cast<int>(id);
    return value >= 0 && value < kCount ? kNames[value] : kNames[kCount - 1];
}

AchievementId EnumNameParser::ParseOrDefault(const std::string& name) {
    const std::string wanted = Lower(name);
    for (int i = 0; i < kCount; ++i)
        if (Lower(kNames[i]) == wanted) return static_cast<AchievementId>(i);
    return AchievementId::None;
}

DesktopAchievements::DesktopAchievements() = default;

DesktopAchievements::~DesktopAchievements() {
    // Covers destruction without an earlier Shutdown; after one, the subscription is gone and
    // nothing runs twice.
    if (events_.get_Subscribed()) Shutdown();
}

void DesktopAchievements::Start() {
    AchievementsBase::Start();
    RestoreSaveFromCopy();
    events_.Subscribe({{GameEventId::ShowAchievementsRequested, GameEventHandler::Bind(this, &DesktopAchievements::OnShowRequested)}});
    SignIn();
}

void DesktopAchievements::Shutdown() {
    AchievementsBase::Shutdown();
    events_.Unsubscribe();
    *signedIn_ = false;
}

void DesktopAchievements::SignIn() {
    // The answer comes in a later frame; the shared flag outlives this service if need be.
    std::shared_ptr<bool> flag = signedIn_;
    // The lambda copies the shared pointer instead of capturing this, so a late answer never
    // writes into a destroyed service.
    Social::localUser().Authenticate([flag](bool ok) { *flag = ok; });
}

void DesktopAchievements::OnShowRequested(GameEventId, Ref<GameObject>, GameEventArgs*) {
    EventManager::Raise(GameEventId::AchievementsUnavailable);
}

void DesktopAchievements::LogReport(const char* operation, AchievementId id) const {
    Debug::LogError("achievement report, frame " + std::to_string(Time::frameCount()) + ", service " + ToString() +
                    ", " + operation + ": " + EnumNameParser::NameOf(id));
}

void DesktopAchievements::LogReportA(AchievementId id) {
    LogReport("unlock", id);
    if (*signedIn_ && id != AchievementId::None) Social::ReportProgress(EnumNameParser::NameOf(id), 100.0, {});
}

void DesktopAchievements::LogReportB(AchievementId id) { LogReport("reset", id); }

void DesktopAchievements::Unlock(int id) {
    const std::string name = EnumNameParser::NameOf(AchievementId(id));
    // The name test catches numbers outside the enum: 40 differs from None, but NameOf(40) gives
    // "None", so nothing is sent.
    if (*signedIn_ && AchievementId(id) != AchievementId::None && name != "None") Social::ReportProgress(name, 100.0, {});
}

bool DesktopAchievements::RestoreSaveFromCopy() { return SaveSlotStartup::RestoreSaveFromCopy(); }

void ConsoleAchievements::Start() {
    AchievementsBase::Start();
    ReloadDefaultSave();
}

bool ConsoleAchievements::ReloadDefaultSave() { return SaveSlotStartup::ReloadDefaultSave(); }

}  // namespace game
