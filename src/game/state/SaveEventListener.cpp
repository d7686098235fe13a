/*
 * Turns game events into statistic counts and has the achievements service synchronise after they
 * change. OnInitialise joins the event bus and the handler stack; OnGameEvent and CountDeath then
 * feed the counters. A changed count starts the flush timer, once a handler message has allowed
 * flushing, and OnUpdate synchronises when the delay has passed. Changes made while the timer runs
 * share that one flush.
 */
#include "game/state/SaveEventListener.h"

#include <memory>

#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/WorldEventArgs.h"
#include "game/input/touch/TouchInputController.h"

namespace game {

namespace {

// The statistic a death by a damage type counts under; 0 for the types that count under none.
int TypeStatistic(int damageType) {
    // Each type is mapped by hand, so the statistic ids need not follow the type numbers.
    // CountDeath treats 0 as no statistic, so a type such as 1 or 8 adds nothing here.
    switch (damageType) {
        case 2: return int(StatisticId::DeathsByType2);
        case 3: return int(StatisticId::DeathsByType3);
        case 4: return int(StatisticId::DeathsByType4);
        case 5: return int(StatisticId::DeathsByType5);
        case 7: return int(StatisticId::DeathsByType7);
        case 6: return int(StatisticId::DeathsByType6);
        case 9: return int(StatisticId::DeathsByType9);
        default: return 0;
    }
}

struct StatisticName {
    StatisticId id;
    const char* name;
};
// EventName searches this table by id. A statistic without an entry is still counted, but its name
// comes out as its number.
constexpr StatisticName kNames[] = {
    {StatisticId::OwnControllerUsed, "OwnControllerUsed"},
    {StatisticId::OtherControllerUsed, "OtherControllerUsed"},
    {StatisticId::GirlDeaths, "GirlDeaths"},
    {StatisticId::FoxDeaths, "FoxDeaths"},
    {StatisticId::GirlDeathsAsCompanion, "GirlDeathsAsCompanion"},
    {StatisticId::FoxDeathsAsCompanion, "FoxDeathsAsCompanion"},
    {StatisticId::FlushAllowed, "FlushAllowed"},
    {StatisticId::ZoneEntered, "ZoneEntered"},
    {StatisticId::SeveralControllers, "SeveralControllers"},
    {StatisticId::LightsThrown, "LightsThrown"},
    {StatisticId::LightEventsRelayed, "LightEventsRelayed"},
    {StatisticId::GirlDeathsAsCompanionFoxAlive, "GirlDeathsAsCompanionFoxAlive"},
    {StatisticId::FoxDeathsAsCompanionGirlAlive, "FoxDeathsAsCompanionGirlAlive"},
    {StatisticId::DeathsByType2, "DeathsByType2"},
    {StatisticId::DeathsByType3, "DeathsByType3"},
    {StatisticId::DeathsByType4, "DeathsByType4"},
    {StatisticId::DeathsByType5, "DeathsByType5"},
    {StatisticId::DeathsByType7, "DeathsByType7"},
    {StatisticId::DeathsByType6, "DeathsByType6"},
    {StatisticId::DeathsByType9, "DeathsByType9"},
    {StatisticId::DeathsByFall, "DeathsByFall"},
    {StatisticId::DeathsByThorns, "DeathsByThorns"},
    {StatisticId::DeathsByColdWater, "DeathsByColdWater"},
};

}  // namespace

SaveEventListener* SaveEventListener::Get() {
    return GameRoot::Find<SaveEventListener>();
}

std::string SaveEventListener::EventName(int id) {
    for (const StatisticName& entry : kNames)
        if (int(entry.id) == id) return entry.name;
    return std::to_string(id);
}

bool SaveEventListener::TryGetCount(int id, int& value) const {
    const auto it = counters.find(id);
    // `value` is left untouched when the id has no count, so the caller must look at the result
    // first.
    if (it == counters.end()) return false;
    value = it->second;
    return true;
}

void SaveEventListener::SetCount(int id, int value) {
    const auto it = counters.find(id);
    // Worked out before the store, which overwrites the old value. A first store counts as a
    // change even when the value is 0; storing 5 over 5 does not and starts no timer.
    const bool changed = it == counters.end() || it->second != value;
    counters[id] = value;
    if (changed) StartFlushTimer();
}

void SaveEventListener::Increment(int id) {
    const auto it = counters.find(id);
    // A missing count starts at 1. Going through SetCount lets the increment start the flush
    // timer.
    SetCount(id, it == counters.end() ? 1 : it->second + 1);
}

void SaveEventListener::StartFlushTimer() {
    // A running timer is not restarted, so a steady stream of changes cannot keep pushing the
    // flush back. Until flushing is allowed, changes are stored without starting it.
    if (flushEnabled && !flushTimer.IsRunning()) flushTimer.Start();
}

void SaveEventListener::OnInitialise() {
    ManagerBase::OnInitialise();
    // Either partner may be absent. The two flags record which registration was made, so that
    // OnShutdown undoes just those.
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        bus->AddGlobalListener(GameEventHandler::Bind(this, &SaveEventListener::OnGameEvent),
                               EventManager::kGlobalListenerMode);
        listening_ = true;
    }
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    }
}

void SaveEventListener::OnShutdown() {
    ManagerBase::OnShutdown();
    // The bus is looked up through the root, so without a root there is nothing to leave.
    if (!GameRoot::get_HasInstance()) return;
    if (listening_)
        if (EventManager* bus = GameRoot::Find<EventManager>())
            bus->RemoveGlobalListener(GameEventHandler::Bind(this, &SaveEventListener::OnGameEvent));
    if (registered_)
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    listening_ = registered_ = false;
}

void SaveEventListener::OnUpdate() {
    if (!flushTimer.IsRunning() || !flushTimer.HasElapsed(kFlushDelay)) return;
    // Stopped before synchronising, so one start leads to one flush and a later change can start
    // the timer again. Without a service or its achievements this flush is dropped, and the
    // counters stay as they are.
    flushTimer.Stop();
    if (PlatformServicesManager* services = PlatformServicesManager::Get())
        if (AchievementsBase* achievements = services->get_Achievements()) achievements->Synchronise();
}

void SaveEventListener::OnHandlerMessage(int message) {
    if (message != kFlushAllowedMessage) return;
    // Set before the flag is counted, because StartFlushTimer ignores changes while this is false.
    flushEnabled = true;
    SetFlag(int(StatisticId::FlushAllowed));
}

void SaveEventListener::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    switch (id) {
        case GameEventId::CharacterDied:
            if (sender && CharacterLookup::IsPlayableCharacter(sender)) CountDeath(sender, args);
            break;
        case GameEventId::WorldNotice:
            // The cast gives null for missing arguments and for those of another type, so such a
            // notice is passed over.
            if (const auto* world = dynamic_cast<WorldEventArgs*>(args); world && world->kind == WorldEventArgs::kLightThrown)
                Increment(int(StatisticId::LightsThrown));
            break;
        case GameEventId::ZoneChanged: {
            const int count = InputWrapper::GetControllerCount();
            // One pass can set both flags: a touch controller beside another kind marks each of
            // them.
            for (int i = 0; i < count; ++i)
                SetFlag(int(dynamic_cast<TouchInputController*>(InputWrapper::GetControllerAt(i)) != nullptr
                                ? StatisticId::OwnControllerUsed
                                : StatisticId::OtherControllerUsed));
            SetFlag(int(StatisticId::ZoneEntered));
            if (count >= 2) SetFlag(int(StatisticId::SeveralControllers));
            break;
        }
        case GameEventId::TriggerRelayed: {
            const int frame = Time::frameCount();
            // Several relays in one frame count once: three in frame 120 add 1, and the next in
            // frame 121 adds another.
            if (frame == lastCountedFrame) break;
            Increment(int(StatisticId::LightEventsRelayed));
            lastCountedFrame = frame;
            break;
        }
        default: break;
    }
}

// One death can raise several counts. If the AI-driven girl dies by damage of type 3 whose name is
// the first in kDamageNames while the fox lives, five rise: DeathsByType3, DeathsByFall,
// GirlDeaths, GirlDeathsAsCompanion and GirlDeathsAsCompanionFoxAlive.
void SaveEventListener::CountDeath(const Ref<GameObject>& character, GameEventArgs* args) {
    // The damage is optional: without it the type and name counts are skipped, and the character's
    // own counts still follow.
    if (const auto* death = dynamic_cast<DeathEventArgs*>(args); death && death->get_Damage()) {
        const DamageInfo& damage = *death->get_Damage();
        if (const int statistic = TypeStatistic(damage.Type)) Increment(statistic);
        for (size_t i = 0; i < kDamageNames.size(); ++i)
            if (damage.Name == kDamageNames[i]) {
                // The position in kDamageNames is added to DeathsByFall, so the names must stand
                // in the same order as the consecutive ids that start there.
                Increment(int(StatisticId::DeathsByFall) + int(i));
                break;
            }
    }
    const bool girl = character == CharacterLookup::GetCharacterObject(CharacterId::Girl);
    // A playable character that is neither of the two has had its damage counted by now and gets
    // no further count.
    if (!girl && character != CharacterLookup::GetCharacterObject(CharacterId::Fox)) return;
    Increment(int(girl ? StatisticId::GirlDeaths : StatisticId::FoxDeaths));
    // Whether the companion AI drove the character when it died, and whether its partner lives.
    const Ref<CharacterDeathRelay> relay = character ? character->GetComponent<CharacterDeathRelay>() : Ref<CharacterDeathRelay>();
    const Ref<CharacterAnimBase> controller = relay ? relay->get_Controller() : Ref<CharacterAnimBase>();
    IPlayableCharacter* input = controller ? controller->get_InputProvider() : nullptr;
    // A break anywhere in the chain from relay to controller to input provider ends here, as does
    // a character the AI was not driving.
    if (input == nullptr || !input->IsAIControlled()) return;
    Increment(int(girl ? StatisticId::GirlDeathsAsCompanion : StatisticId::FoxDeathsAsCompanion));
    const Ref<Health> partner = CharacterLookup::GetCharacterComponent<Health>(girl ? CharacterId::Fox : CharacterId::Girl);
    // A partner that is missing or also dead leaves the companion death counted without this
    // addition.
    if (partner && !partner->IsDead())
        Increment(int(girl ? StatisticId::GirlDeathsAsCompanionFoxAlive : StatisticId::FoxDeathsAsCompanionGirlAlive));
}

}  // namespace game
