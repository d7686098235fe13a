/*
 * Drives the game's play state and, around it, the active character, the containers for spawned
 * objects, the level exits, the idle timers and the developer switches. Update runs the restart
 * key, a pending level event and the idle timers before it advances the state machine, which moves
 * one state per frame and measures most stays with one shared state timer. Awake publishes the
 * instance and creates the switches, and OnEnable builds the containers that spawning relies on.
 * Other systems are reached through optional callbacks in links(), and an unset callback falls
 * back or is skipped.
 */
#include "game/core/GameManager.h"

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/core/ConsolePort.h"
#include "game/core/DebugTextFile.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/OverlayHooks.h"
#include "game/core/PlayerInputPort.h"
#include "game/core/QuietMode.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/DeviceBootSettings.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/GameVariable.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {

// Log lines of the game manager write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}

constexpr const char* kContainerAName = "SpawnedObjects";
constexpr const char* kContainerBName = "SpawnedPersistentObjects";
// Delay before SwitchCharacter may run again after a successful switch.
constexpr float kSwitchLock = 0.1f;

// Calls an optional link, or returns the fallback when it is unset. The fallback's type is taken
// from the link's result, not deduced from the argument. Callers here pass false, so an unset
// query reads as "no".
template <class F, class... Args>
auto Ask(const F& link, decltype(link(std::declval<Args>()...)) fallback, Args&&... args) {
    return link ? link(std::forward<Args>(args)...) : fallback;
}

// Counterpart of Ask for links without a needed result: an unset link is skipped silently.
template <class F, class... Args>
void Tell(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}

// IsSet runs first, so the reference's own truth test is never asked of an unset reference.
bool Alive(const Ref<GameObject>& go) { return go.IsSet() && static_cast<bool>(go); }

}  // namespace

// The table is created on the first call and handed out by reference, so a link assigned by one
// caller is seen by all later ones.
GameManagerLinks& GameManager::links() {
    static GameManagerLinks links;
    return links;
}

namespace {
// One row of the switch table. A row's position is its identity: row index 0 is switch number 1,
// so gm_button2_lock at index 3 is GetDevSwitch(4). Inserting or reordering rows shifts the
// numbers used throughout the manager.
struct DevSwitchDeclaration {
    const char* name;
    int defaultValue;
    int flags;
};
// In creation order: debug features, switch restriction, feature A, the button-2 lock, the
// update's switches 5 to 9, the idle exit (seconds), the player time-out (seconds), the second
// idle timer (seconds), the zone grace switch, feature B and debug mode one.
constexpr std::array<DevSwitchDeclaration, GameManager::kConsoleVariableCount> kDevSwitches = {{
    {"gm_debug_features", 0, 0},
    {"gm_switch_restriction", 0, 0},
    {"gm_feature_a", 1, 0},
    {"gm_button2_lock", 0, 1},
    {"gm_update_switch_5", 0, 0},
    {"gm_update_switch_6", 0, 0},
    {"gm_update_switch_7", 0, 0},
    {"gm_update_switch_8", 0, 0},
    {"gm_update_switch_9", 0, 0},
    {"gm_idle_exit", 0, 1},
    {"gm_player_timeout", 0, 1},
    {"gm_second_idle", 0, 1},
    {"gm_zone_grace", 0, 1},
    {"gm_feature_b", 0, 1},
    {"gm_debug_mode", 0, 0},
}};
}  // namespace

GameManager::GameManager() = default;

// Built once, on the first call, from the switch table, so the order matches it: entry i names
// switch number i + 1.
const std::array<const char*, GameManager::kConsoleVariableCount>& GameManager::DevSwitchNames() {
    static const std::array<const char*, kConsoleVariableCount> names = [] {
        std::array<const char*, kConsoleVariableCount> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = kDevSwitches[i].name;
        return out;
    }();
    return names;
}

// The strings are the names the reflector sees. Renaming a member leaves them alone, while
// changing a string changes the exposed name. Runtime state such as state_ and the timers is not
// exposed.
void GameManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("introDuration", introDuration_);
    r.Field("quitDelay", quitDelay_);
    r.Field("quitWait", quitWait_);
    r.Field("respawnHold", respawnHold_);
    r.Field("fallDamageHeight", fallDamageHeight);
    r.Field("ropeSpeed", ropeSpeed);
    r.Field("speedTable", speedTable);
    r.Field("respawnSkipWindow", respawnSkipWindow_);
    r.Field("respawnFadeDelay", respawnFadeDelay_);
    r.Field("respawnFadeDuration", respawnFadeDuration_);
    r.Field("transitionInDuration", transitionInDuration_);
    r.Field("transitionOutDuration", transitionOutDuration_);
    r.Field("zoneGrace", zoneGrace_);
    r.Field("levelText", levelText_);
    r.Field("startState", startState_);
    r.Field("dissolveDuration", dissolveDuration);
    r.Field("dissolveCurve", dissolveCurve);
}

void GameManager::Start() {
    // Zero or less leaves the initial state as it is; a positive value goes through SetState, so
    // PlayStateSet is raised for it.
    if (startState_ > 0) SetState(static_cast<PlayState>(startState_));
}

// --- Lifecycle ---

void GameManager::Awake() {
    // Going to the background pauses the game and its music (unless something else answers).
    if (!DeviceBootSettings::pauseHandler())
        DeviceBootSettings::pauseHandler() = [] {
            // The handler captures nothing and looks the instance up on each call, so it holds no
            // pointer to a manager that may be gone.
            if (!get_HasInstance()) return;
            // SetPaused ignores the request outside Playing or while the interface is busy; the
            // audio is paused by id after it even then.
            if (GameManager* gm = get_Instance().get()) gm->SetPaused(true, true);
            kits::audio::AudioController::PauseById(kPausedAudioId);
        };
    statisticsOverlayEnabled_ = Debug::isDebugBuild();
    // Published before the switches are created; QuietMode::IsOn answers false as long as there is
    // no instance.
    set_Instance(Ref<GameManager>(this));
    // The quest log exists from here on: the graphs' quest triggers subscribe to it when they begin.
    QuestLinks::CreateQuestLog();
    // Created in table order, so devSwitches_[i] belongs to kDevSwitches[i]; GetDevSwitch indexes
    // both with the same number.
    for (size_t i = 0; i < kDevSwitches.size(); ++i)
        devSwitches_[i] = std::make_unique<ConsoleVariable>(kDevSwitches[i].name, kDevSwitches[i].defaultValue,
                                                            kDevSwitches[i].flags);
    // The quiet presentation's switch exists from here on (the console keeps its record).
    ConsoleVariable(QuietMode::kSwitchName, 0);
    // Fresh timers drop any time counted for earlier controllers. RestartTimers starts only timers
    // A and B, not this pair.
    for (RealtimeGameTimer& timer : realtimePair_) timer = RealtimeGameTimer();
    RestartTimers();
    switchingBlocked_ = false;
    // Each run's developer text starts empty (desktop players only; elsewhere nothing).
    DebugTextFile::Clear();
    // Resuming writes this value back even if the pause did not store one, as on the default
    // level, so it must be usable before the first pause.
    savedTimeScale_ = 1.0f;
}

void GameManager::OnEnable() {
    if (HandlerStack* stack = HandlerStack::Get()) stack->Register(this);
    Screen::set_lockCursor(true);
    RebuildContainers();
    // The handlers are bound to this object, so OnDisable has to unsubscribe them.
    events_.Subscribe({{GameEventId::ZoneSet, GameEventHandler::Bind(this, &GameManager::OnZoneSet)},
                       {GameEventId::ZoneChanged, GameEventHandler::Bind(this, &GameManager::OnZoneChanged)}});
}

void GameManager::OnDisable() {
    if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    // No rename here, since no new containers take over the names.
    DestroyContainers(false);
    events_.Unsubscribe();
}

void GameManager::OnLevelWasLoaded(int /*level*/) {
    // Only the manager that is the current instance reacts to a level load.
    if (!get_HasInstance() || get_Instance().identity() != this) return;
    SetPaused(false, true);
    // SetPaused(false) touches the interface only when the game was paused; this call closes the
    // pause display in the other states too.
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->PauseToggle(false);
    RebuildContainers();
}

void GameManager::OnZoneSet(GameEventId, Ref<GameObject>, GameEventArgs*) {
    overlayShown_ = false;
    // Update raises LevelStarted on its next run, not from inside this handler.
    raiseContainersEvent_ = true;
    realtimeTimerB_.Start();
    // Starts the grace period that IsZoneGraceOver measures.
    zoneTimer_.Start();
}

void GameManager::OnZoneChanged(GameEventId, Ref<GameObject>, GameEventArgs*) {
    // Extra players are dropped only on the default level; an unset link counts as being
    // elsewhere.
    if (!Ask(links().isOnDefaultLevel, false)) return;
    if (LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>()) players->RemoveAllButFirst();
}

// --- Play state ---

void GameManager::SetState(PlayState state) {
    // Accepts any state from any other, unlike the TryBegin methods. It is also what raises
    // PlayStateSet: the transitions in UpdateState and the TryBegin methods assign state_ directly
    // and stay silent.
    state_ = state;
    stateTimer_.Start();
    EventManager::Raise(GameEventId::PlayStateSet);
}

// Succeeds only from BeforeIntro, so a second call returns false and does not restart the running
// intro timer.
bool GameManager::TryBeginIntro() {
    if (state_ != PlayState::BeforeIntro) {
        Log("intro refused in state " + std::to_string(static_cast<int>(state_)));
        return false;
    }
    state_ = PlayState::Intro;
    stateTimer_.Start();
    return true;
}

// Starts the quit countdown from Playing but leaves quitRequested_ alone. UpdateState closes the
// application only when that flag is set, which Quit does.
bool GameManager::TryBeginExitFromPlaying() {
    if (state_ != PlayState::Playing) {
        Log("exit refused in state " + std::to_string(static_cast<int>(state_)));
        return false;
    }
    state_ = PlayState::Quitting;
    stateTimer_.Start();
    return true;
}

void GameManager::Quit() {
    // Before the intro there is nothing to count down, so the application closes at once.
    if (state_ == PlayState::BeforeIntro) {
        Application::Quit();
        return;
    }
    // A repeated call must not restart a countdown that is already running; it only sets the
    // request flag again.
    if (state_ != PlayState::Quitting && state_ != PlayState::Quit) {
        state_ = PlayState::Quitting;
        stateTimer_.Start();
    }
    quitRequested_ = true;
}

// Gives the share of the current state's time that has passed, from 0 to 1. A stopped timer, a
// state without a duration and a zero duration all read as finished. Example: an intro of 4
// seconds with 1 second elapsed gives 0.25.
float GameManager::GetStateProgress() const {
    if (!stateTimer_.IsRunning()) return 1.0f;
    const float elapsed = stateTimer_.get_Elapsed();
    float duration = 0.0f;
    switch (state_) {
        case PlayState::Intro: duration = introDuration_; break;
        case PlayState::Quitting: duration = quitDelay_; break;
        case PlayState::Quit: duration = quitWait_; break;
        case PlayState::Respawn: duration = respawnHold_; break;
        case PlayState::RespawnFade:
            if (respawnFadeDelay_ == 0.0f || respawnFadeDuration_ == 0.0f) return 1.0f;
            // The value is negative during the delay and is clamped to 0. With a delay of 1 and a
            // duration of 2, an elapsed time of 2 gives 0.5.
            return Mathf::Clamp01((elapsed - respawnFadeDelay_) / respawnFadeDuration_);
        case PlayState::SpawnTransitionIn:
        case PlayState::SpawnTransitionInB: duration = transitionInDuration_; break;
        case PlayState::SpawnTransitionOut:
        case PlayState::SpawnTransitionOutB: duration = transitionOutDuration_; break;
        default: return 1.0f;
    }
    if (duration == 0.0f) return 1.0f;
    return Mathf::Clamp01(elapsed / duration);
}

bool GameManager::IsInterfaceBusy() const {
    // A missing interface manager is an error, while one that is not found by the lookup below
    // simply counts as not busy.
    if (InterfacePort::Missing()) throw NullReferenceException("GameManager: no in-game interface manager");
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    return ui && ui->IsBusy();
}

// Pausing works only from Playing and resuming only from Paused, so a repeated call with the same
// value changes nothing and raises no second event.
void GameManager::SetPaused(bool pause, bool withMenu) {
    if (pause) {
        if (state_ != PlayState::Playing) return;
        if (OverlayHooks::get_Instance() == nullptr) throw NullReferenceException("GameManager: no overlay hooks");
        if (IsInterfaceBusy()) return;
        // On the default level time keeps running during the pause. Elsewhere the scale is stored
        // first: pausing at 0.5 stores 0.5 and sets 0, and resuming brings 0.5 back.
        if (!Ask(links().isOnDefaultLevel, false)) {
            savedTimeScale_ = Time::timeScale();
            Time::set_timeScale(0.0f);
        }
        pausedWithMenu_ = withMenu;
        state_ = PlayState::Paused;
        EventManager::Raise(GameEventId::GamePaused);
        return;
    }
    // Paused is also the state the finished intro leads to, so this branch can start play without
    // an earlier SetPaused(true).
    if (state_ != PlayState::Paused) return;
    if (OverlayHooks::get_Instance() == nullptr) throw NullReferenceException("GameManager: no overlay hooks");
    Time::set_timeScale(savedTimeScale_);
    state_ = PlayState::Playing;
    if (InterfacePort::Missing()) throw NullReferenceException("GameManager: no in-game interface manager");
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->PauseToggle(false);
    EventManager::Raise(GameEventId::GameResumed);
}

// --- Characters ---

Ref<GameObject> GameManager::GetCharacter(int id) const {
    // The id is checked before IdToSlot, because the result is used as an array index.
    if (id != CharacterId::Girl && id != CharacterId::Fox) return Ref<GameObject>();
    return characters_[static_cast<size_t>(IdToSlot(id))];
}

void GameManager::SetCharacter(int id, const Ref<GameObject>& character) {
    if (id != CharacterId::Girl && id != CharacterId::Fox) return;
    // A set checkCharacter link replaces the Alive test entirely. Without it an empty or dead
    // reference is refused, so passing one does not clear the slot.
    const bool accepted = links().checkCharacter ? links().checkCharacter(id, character) : Alive(character);
    if (!accepted) {
        Log("character refused for id " + std::to_string(id));
        return;
    }
    characters_[static_cast<size_t>(IdToSlot(id))] = character;
    // Runs after the slot is stored, so the refresh can already find the new character.
    CharacterLinks::RefreshAvatars();
}

// Hands control to the other character if each guard agrees. The force argument overrides only the
// eitherCharacterQueryA test; the block, the short lock, shared control and the developer
// restriction still hold.
void GameManager::SwitchCharacter(bool force) {
    if (switchingBlocked_ || !CharacterLinks::BothCharactersPresent()) return;
    if (Ask(links().eitherCharacterQueryA, false) && !Ask(links().eitherCharacterQueryB, false) && !force) return;
    if (!switchingAllowed_ || !sharedControl_) return;
    // With the switch restriction on, the active character's controller must agree as well, and an
    // unset link then means refusal.
    if (GetDevSwitch(2) > 0) {
        const Ref<GameObject> active = GetActiveCharacter();
        if (!Alive(active)) return;
        if (!Ask(links().controllerAllowsSwitch, false, active, activeCharacterId_)) return;
    }
    activeCharacterId_ = activeCharacterId_ == CharacterId::Girl ? CharacterId::Fox : CharacterId::Girl;
    ApplyActiveCharacter();
    if (DelayedCallScheduler* scheduler = GameRoot::Find<DelayedCallScheduler>()) {
        // Locked only when a scheduler exists, because the scheduled call is what unlocks
        // switching again. The callback tests its reference first, since the manager may be gone
        // by then.
        switchingAllowed_ = false;
        const Ref<GameManager> self(this);
        scheduler->Schedule(ActionHandler([self] {
                                if (self) self->EnableSwitching();
                            }),
                            kSwitchLock);
    }
}

void GameManager::SetActiveCharacter(int id) {
    if (!CharacterLinks::BothCharactersPresent() || Ask(links().eitherCharacterQueryA, false)) return;
    // Any id other than the fox's selects the girl. Control is applied again even if that
    // character was already active, so its event is raised again.
    activeCharacterId_ = id == CharacterId::Fox ? CharacterId::Fox : CharacterId::Girl;
    ApplyActiveCharacter();
}

void GameManager::ResetToGirl() {
    if (activeCharacterId_ == CharacterId::Girl) {
        // The flag is true when the girl was active already and nothing changes, and false when
        // control is about to move to her.
        Tell(links().setWatcherFlag, true);
        return;
    }
    Tell(links().setWatcherFlag, false);
    // The id changes even if one character is absent; ApplyActiveCharacter then returns without
    // handing over control or raising the event.
    activeCharacterId_ = CharacterId::Girl;
    ApplyActiveCharacter();
}

void GameManager::ApplyActiveCharacter() {
    if (!CharacterLinks::BothCharactersPresent()) return;
    // Control moves before the event is raised, so listeners run with the new character already in
    // charge.
    Tell(links().handControlTo, activeCharacterId_);
    EventManager::Raise(activeCharacterId_ == CharacterId::Girl ? GameEventId::GirlBecameActive : GameEventId::FoxBecameActive,
                        gameObject());
}

Ref<GameObject> GameManager::GetAnchor(int id) const {
    if (id != CharacterId::Girl && id != CharacterId::Fox) return Ref<GameObject>();
    return anchors_[static_cast<size_t>(IdToSlot(id))];
}

void GameManager::RegisterAnchor(int characterId, const Ref<GameObject>& marker) {
    if (characterId != CharacterId::Girl && characterId != CharacterId::Fox) return;
    // A later marker for the same character replaces the earlier one.
    anchors_[static_cast<size_t>(IdToSlot(characterId))] = marker;
}

void GameManager::UnregisterAnchor(int characterId, const Ref<GameObject>& marker) {
    if (characterId != CharacterId::Girl && characterId != CharacterId::Fox) return;
    Ref<GameObject>& slot = anchors_[static_cast<size_t>(IdToSlot(characterId))];
    // Clears the slot only if it still holds this marker. Otherwise an old marker that unregisters
    // late would wipe out its replacement.
    if (slot.identity() == marker.identity()) slot = Ref<GameObject>();
}

// --- Spawning ---

void GameManager::DestroyContainers(bool rename) {
    // Iterates over pointers so that the members themselves are emptied, not copies of them.
    for (Ref<GameObject>* container : {&containerA_, &containerB_}) {
        if (Alive(*container)) {
            // The new container takes the name while the old one waits for the end of the frame.
            if (rename) (*container)->set_name((*container)->name() + " (old)");
            Object::Destroy(*container);
        }
        *container = Ref<GameObject>();
    }
}

// Replaces both containers, the persistent one included, and restarts the state timer. The old
// pair is renamed and released before the new one is created.
void GameManager::RebuildContainers() {
    stateTimer_.Start();
    DestroyContainers(true);
    containerA_ = GameObject::Create(kContainerAName);
    containerB_ = GameObject::Create(kContainerBName);
    Tell(links().optionsChanged);
    // Only sets a flag, so several rebuilds before the next Update lead to a single LevelStarted.
    raiseContainersEvent_ = true;
}

Ref<GameObject> GameManager::SpawnPrefab(const Ref<GameObject>& prefab, bool persistent) {
    if (!Alive(containerB_)) Log("no persistent container");
    if (!Alive(containerA_)) Log("no container");
    if (!Alive(prefab)) Log("no prefab to spawn");
    const Ref<GameObject> instance = Object::Instantiate(Ref<Object>(prefab)).As<GameObject>();
    // A spawned object of the wrong kind throws here, whereas SpawnPrefabUnder returns an empty
    // reference.
    if (!Alive(instance)) throw InvalidCastException("GameManager: the spawned instance is not a game object");
    instance->transform()->SetParent((persistent ? containerB_ : containerA_)->transform(), true);
    return instance;
}

// Spawns at a given place and picks a parent: the parent of the hint if it has a usable one,
// otherwise the container chosen by persistent. A missing container or prefab gives an empty
// reference.
Ref<Object> GameManager::SpawnPrefabUnder(const Ref<Object>& prefab, bool persistent, const Ref<GameObject>& hint,
                                          const Vector3& position, const Quaternion& rotation) {
    if (!Alive(containerB_) || !Alive(containerA_) || !prefab.IsSet() || !prefab) {
        Log(!Alive(containerB_) ? "no persistent container" : !Alive(containerA_) ? "no container" : "no prefab");
        return Ref<Object>();
    }
    const Ref<Object> instance = Object::Instantiate(prefab, position, rotation);
    if (const Ref<GameObject> go = instance.As<GameObject>(); Alive(go)) {
        Ref<Transform> parent;
        if (Alive(hint)) {
            const Ref<Transform> hintParent = hint->transform()->parent();
            // A hint that sits directly in a container says nothing about the wanted parent, so
            // persistent decides. With a hint under SpawnedObjects and persistent true, the
            // instance goes under SpawnedPersistentObjects.
            const bool underContainer = hintParent.IsSet() && hintParent &&
                                        (hintParent.identity() == containerA_->transform().identity() ||
                                         hintParent.identity() == containerB_->transform().identity());
            if (hintParent.IsSet() && hintParent && !underContainer) parent = hintParent;
        }
        if (!parent.IsSet()) parent = (persistent ? containerB_ : containerA_)->transform();
        go->transform()->SetParent(parent, true);
        return instance;
    }
    if (const Ref<Component> component = instance.As<Component>(); component.IsSet() && component) {
        component->transform()->SetParent(containerA_->transform(), true);
        return instance;
    }
    Log("spawned instance of an unexpected kind");
    return Ref<Object>();
}

// --- Level exits ---

void GameManager::ResetPlayersAndInput() {
    LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
    // Without a player manager the controllers are left alone too.
    if (players == nullptr) return;
    resettingPlayers_ = true;
    // The destructor clears the flag on every way out, including an exception from one of the
    // removals below.
    struct Done {
        ~Done() { resettingPlayers_ = false; }
    } done;
    players->RemoveAll();
    PlayerInputPort::Get().RemoveAllControllers();
}

// Removes players and controllers, ends a pause and closes the menus, then loads the level. These
// steps come before the question, so they have taken effect even if the exit does not go on.
void GameManager::LeaveToLevel(int buildIndex, bool askContinue) {
    if (!get_HasInstance()) throw NullReferenceException("GameManager: no instance");
    ResetPlayersAndInput();
    SetPaused(false, true);
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->CloseMenus();
    if (askContinue) {
        const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
        // A false answer stops here without loading. With no interface there is nobody to ask and
        // the load goes ahead.
        if (ui && !ui->TryExitNow()) return;
    }
    // A set link takes the place of the engine's own level load.
    if (links().loadLevel) links().loadLevel(buildIndex);
    else Application::LoadLevel(buildIndex);
}

// The exit used by the restart key and the idle timer. It closes an open insight and may be held
// up by the interface, unlike ExitToTitle, which loads the same level without asking.
void GameManager::ExitToLevelOne() {
    Tell(links().closeInsightIfOpen);
    LeaveToLevel(1, true);
}

void GameManager::ExitToTitle() { LeaveToLevel(1, false); }

void GameManager::OpenMainMenuState() {
    Log("opening the main menu");
    Tell(links().changeMenuState, 1);
}

void GameManager::RequestQuitFromMenu() {
    quitRequested_ = true;
    Quit();
    RequestMenuFromMenu();
}

void GameManager::RequestMenuFromMenu() {
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    if (!ui) return;
    ui->PauseToggle(false);
    ui->TogglePauseForPlayer(1);
}

// --- Developer operations ---

void GameManager::CycleVSync() {
    if (!PlatformInfo::IsEditorOrDesktop()) return;
    // Steps through 0, 1 and 2 and back to 0; a current value of 2 gives (2 + 1) % 3 = 0.
    QualitySettings::set_vSyncCount((QualitySettings::vSyncCount() + 1) % 3);
}

void GameManager::SetVSync(int count) {
    if (!PlatformInfo::IsEditorOrDesktop()) return;
    QualitySettings::set_vSyncCount(count);
}

// Numbers start at 1, and one outside the table reads as 0. A switch not yet created or not bound
// reads as its table default, so callers need not wait for Awake.
int GameManager::GetDevSwitch(int number) const {
    if (number < 1 || number > kConsoleVariableCount) return 0;
    const auto index = static_cast<size_t>(number - 1);
    const ConsoleVariable* variable = devSwitches_[index].get();
    if (variable == nullptr || !variable->get_IsBound()) return kDevSwitches[index].defaultValue;
    return variable->get_IntValue();
}

bool QuietMode::IsOn() {
    if (!GameManager::get_HasInstance()) return false;
    ConsolePort* console = GameRoot::Find<ConsolePort>();
    std::shared_ptr<GameVariable> record;
    // Only a value of exactly 1 counts; a missing console or record means off.
    return console != nullptr && console->TryGetVariable(kSwitchName, record) && record && record->get_AsInt() == 1;
}

bool GameManager::AreDebugFeaturesOn() const { return debugToggle_ || Debug::isDebugBuild() || GetDevSwitch(1) > 0; }
bool GameManager::IsFeatureAOn() const { return GetDevSwitch(3) > 0; }
bool GameManager::IsFeatureBOff() const { return GetDevSwitch(14) == 0; }  // absent reads as its default, 0
bool GameManager::IsDebugModeOne() const { return GetDevSwitch(15) == 1; }

bool GameManager::IsZoneGraceOver() const {
    if (GetDevSwitch(13) > 0) return true;  // the developer switch skips the grace
    // A zone timer that is not running counts as over. With a grace of 3 seconds, 2 seconds
    // elapsed is still inside it.
    return !(zoneTimer_.IsRunning() && zoneTimer_.get_Elapsed() < zoneGrace_);
}

void GameManager::ResetTimeScale() {
    Time::set_timeScale(1.0f);
    // The stored scale is reset as well, or the next resume could bring an old one back.
    savedTimeScale_ = 1.0f;
}

void GameManager::RestartTimers() {
    realtimeTimerA_.Start();
    realtimeTimerB_.Start();
}

void GameManager::RestartPairTimers() {
    for (RealtimeGameTimer& timer : realtimePair_) timer.Start();
}

void GameManager::OnDebugGui() {
    if (GUI::Button(Rect(10.0f, 10.0f, 160.0f, 30.0f), GUIContent("Quit"))) RequestQuitFromMenu();
    if (GUI::Button(Rect(10.0f, 50.0f, 160.0f, 30.0f), GUIContent("Menu"))) RequestMenuFromMenu();
}

void GameManager::SavePreferences() {
    if (PlatformInfo::IsNotPlatform9()) PlayerPrefs::Save();
}

void GameManager::DebugShortcuts(InputController* controller) {
    // Slow motion and a hidden console are developer aids: never in a shipped build.
    if (controller == nullptr || !Debug::isDebugBuild()) return;
    static constexpr float kScales[] = {1.0f, 0.5f, 0.25f, 0.1f};
    PlayerInputPort& input = PlayerInputPort::Get();
    const bool modifier = input.ModifierAxis(*controller) > 0.7f;
    if (modifier && input.ButtonDown(*controller, PlayerButton::TimeSlower)) {
        // Wraps after the last entry: from step 0 the presses give 0.5, 0.25, 0.1 and then 1.0
        // again.
        timeScaleStep_ = (timeScaleStep_ + 1) % 4;
        Time::set_timeScale(kScales[timeScaleStep_]);
    }
    if (modifier && input.ButtonDown(*controller, PlayerButton::TimeFaster)) consoleHideStep_ = 1 - consoleHideStep_;
    // Tested on each frame of Playing, so a console opened while hiding is on is closed again.
    if (consoleHideStep_ == 1)
        if (ConsolePort* console = GameRoot::Find<ConsolePort>(); console && console->get_IsVisible()) console->set_IsVisible(false);
}

// --- The frame update ---

namespace {

// A named engine button through the wrapper's gate; a name the input settings lack is never
// down (the project may not define the developer buttons).
bool ButtonDown(const char* name, bool force) {
    try {
        return PlayerInputPort::Get().NamedButtonDown(name, force);
    } catch (const ArgumentException&) {
        return false;
    }
}

int LoadedLevel() { return GameManager::links().loadedLevel ? GameManager::links().loadedLevel() : Application::loadedLevel(); }

LocalPlayerManager* Players() { return GameRoot::Find<LocalPlayerManager>(); }

PlayerInputPort& PlayerInput() { return PlayerInputPort::Get(); }

}  // namespace

// Reads a switch as seconds without passing a bound value through the integer read. The range and
// fallback rules are those of GetDevSwitch.
float GameManager::DevSwitchSeconds(int number) const {
    if (number < 1 || number > kConsoleVariableCount) return 0.0f;
    const ConsoleVariable* variable = devSwitches_[static_cast<size_t>(number - 1)].get();
    if (variable == nullptr || !variable->get_IsBound()) return static_cast<float>(GetDevSwitch(number));
    return variable->get_FloatValue();
}

void GameManager::CheckRestartKey() {
    // The forced read works with the console open: a cheat, so development builds only.
    if (!Debug::isDebugBuild() || !FeatureQuery::IsSwitchOn()) return;
    if (ButtonDown(kRestartButton, true)) ExitToLevelOne();
}

// Runs the idle exit and then the player time-outs. An idle exit of 0 turns off both, because the
// method returns before the time-outs are reached.
void GameManager::UpdateIdleTimers() {
    const float idleExit = DevSwitchSeconds(kIdleExitSwitch);
    if (idleExit == 0.0f) return;
    const int level = LoadedLevel();
    // The idle exit only runs on level 1 with no insight open.
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    // Resetting on every such frame keeps the timer from building up time that would trigger an
    // exit on arrival at level 1.
    if ((ui && ui->IsInsightOpen()) || level != 1) ResetIdleTimer();
    if (realtimeTimerA_.HasElapsed(idleExit)) {
        Time::set_timeScale(1.0f);
        ExitToLevelOne();
        // The interface can decline the exit, so the timer is reset here in either case and a full
        // idle period must pass before the next attempt.
        ResetIdleTimer();
    }
    const float timeout = DevSwitchSeconds(kPlayerTimeoutSwitch);
    if (timeout == 0.0f || (level != 0 && level != 1)) return;
    const int count = PlayerInput().ControllerCount();
    // Two timers: only the first two controllers are timed (the manager keeps at most two).
    for (int i = 0; i < count && i < static_cast<int>(realtimePair_.size()); ++i) {
        const InputController* c = PlayerInput().ControllerAt(i);
        if (c == nullptr) continue;
        GameTimer& timer = realtimePair_[static_cast<size_t>(i)];
        // Any activity starts the count over, so only unbroken idleness adds up to the time-out.
        if (!PlayerInput().IsIdleNow(*c)) {
            timer.Start();
            continue;
        }
        if (!timer.IsRunning()) {
            timer.Start();
            continue;
        }
        if (!timer.HasElapsed(timeout)) continue;
        // A joining controller must get its own full time-out.
        timer.Start();
        if (LocalPlayerManager* players = Players()) {
            // An idle first controller removes all players; an idle second one removes all but the
            // first.
            if (i == 0) players->RemoveAll();
            else players->RemoveAllButFirst();
        }
    }
    if (count == 0) StartPlayerTimers();
}

void GameManager::UpdateSecondIdleTimer() {
    const float seconds = DevSwitchSeconds(kSecondIdleSwitch);
    // Values below one second turn this timer off.
    if (seconds < 1.0f) return;
    // Away from level 0 the timer restarts each frame, so only time spent on that level counts.
    if (LoadedLevel() != 0) RestartSecondIdleTimer();
    if (realtimeTimerB_.HasElapsed(seconds)) {
        // What should follow on the first level is open; the default-level test has no effect.
        (void)Ask(links().isOnDefaultLevel, false);
        RestartSecondIdleTimer();
    }
}

// Accepts either the named engine button or the current controller's own confirm, so it also works
// with no controller.
bool GameManager::Confirmed(const InputController* current) const {
    return ButtonDown(kConfirmButton, false) || (current != nullptr && PlayerInput().ButtonDown(*current, PlayerButton::Confirm));
}

void GameManager::Update() {
    CheckRestartKey();
    if (raiseContainersEvent_) {
        // Cleared before the event is raised, so a listener that sets it again gets another
        // LevelStarted on the next frame instead of losing it.
        raiseContainersEvent_ = false;
        EventManager::Raise(GameEventId::LevelStarted);
    }
    UpdateIdleTimers();
    UpdateSecondIdleTimer();
    // Read after the idle timers: a time-out may have dropped the player and its controller.
    UpdateState(PlayerInput().CurrentController());
}

void GameManager::UpdateSecondPlayer() {
    const LocalPlayerManager* players = Players();
    if (players == nullptr || players->get_Count() < 2) return;
    const InputController* second = PlayerInput().SecondPlayerController();
    if (second == nullptr) return;
    // Different buttons turn the second player on and off: SecondPlayerToggle while inactive,
    // Confirm while active.
    const bool toggled = PlayerInput().ButtonDown(*second, secondPlayerActive_ ? PlayerButton::Confirm : PlayerButton::SecondPlayerToggle);
    if (!toggled) return;
    secondPlayerActive_ = !secondPlayerActive_;
    Tell(links().assignPlayers, CharacterId::Girl);
}

// Holds the game input blocked for the first half of a transition, then moves to the matching
// second half. The block stays on until EndTransitionOut lifts it.
void GameManager::EndTransitionIn(PlayState next) {
    PlayerInput().SetGameInputBlocked(true);
    if (!stateTimer_.HasElapsed(transitionInDuration_)) return;
    // Restarted so that the second half is measured from its own beginning.
    stateTimer_.Start();
    state_ = next;
    // Invoked after the state change, so a listener already sees the second half as the current
    // state.
    if (transitionNotify_) transitionNotify_.Invoke();
}

void GameManager::EndTransitionOut() {
    if (!stateTimer_.HasElapsed(transitionOutDuration_)) return;
    stateTimer_.Stop();
    PlayerInput().SetGameInputBlocked(false);
    state_ = PlayState::Playing;
}

void GameManager::UpdateRespawn(InputController* current) {
    PlayerInput().SetGameInputBlocked(true);
    // Zero marks a hold that has to be set up: the skip window starts and the full time is loaded.
    if (currentRespawnHold_ == 0.0f) {
        skipTimer_.Start();
        currentRespawnHold_ = respawnHold_;
    }
    // A stopped skip timer passes the test: the skip is open until the timer is started.
    if (skipTimer_.HasElapsedAny(respawnSkipWindow_) && Confirmed(current)) currentRespawnHold_ = 0.0f;
    if (!stateTimer_.HasElapsed(currentRespawnHold_)) return;
    // Refilled for the next respawn, since a skip has just left it at 0.
    currentRespawnHold_ = respawnHold_;
    stateTimer_.Stop();
    state_ = PlayState::RespawnFade;
    if (links().restoreLighting) links().restoreLighting();
    PlayerInput().SetGameInputBlocked(false);
    // The fade is timed from here, not from the start of the hold.
    stateTimer_.Start();
    kits::audio::AudioController::ResetCategories();
    // The zone grace begins anew after a respawn.
    zoneTimer_.Start();
}

void GameManager::UpdateState(InputController* current) {
    // Compares with the state seen by the previous update. A state assigned further down is
    // therefore reported as entered on the next frame, when its own case first runs.
    const bool entered = state_ != updatedState_;
    updatedState_ = state_;
    switch (state_) {
        case PlayState::Intro:
            if (stateTimer_.HasElapsed(introDuration_) || Confirmed(current) || ButtonDown(kSecondButton, false)) {
                stateTimer_.Stop();
                // The intro ends in Paused, and SetPaused(false) then leads on to Playing.
                state_ = PlayState::Paused;
            }
            break;
        case PlayState::Playing:
            DebugShortcuts(current);
            UpdateSecondPlayer();
            break;
        case PlayState::Quitting:
            if (stateTimer_.HasElapsed(quitDelay_)) {
                stateTimer_.Stop();
                state_ = PlayState::Quit;
                // Restarted so that GetStateProgress measures quitWait_ from the start of Quit.
                stateTimer_.Start();
            }
            break;
        case PlayState::Quit:
            // Once per stay in the state: the preferences do not change while quitting.
            if (entered) SavePreferences();
            if (quitRequested_) Application::Quit();
            break;
        case PlayState::RespawnPrompt:
            if (Confirmed(current)) {
                state_ = PlayState::Respawn;
                // Loaded before the change of state, so Respawn starts with the full hold even
                // after an earlier skip.
                currentRespawnHold_ = respawnHold_;
                stateTimer_.Start();
            }
            break;
        case PlayState::Respawn: UpdateRespawn(current); break;
        case PlayState::RespawnFade:
            // Delay and fade share one timer: a delay of 1 and a fade of 2 return to Playing after
            // 3 seconds.
            if (stateTimer_.HasElapsed(respawnFadeDelay_ + respawnFadeDuration_)) {
                stateTimer_.Stop();
                state_ = PlayState::Playing;
            }
            break;
        // The two transition pairs use the same durations and differ only in the states they pass
        // through.
        case PlayState::SpawnTransitionIn: EndTransitionIn(PlayState::SpawnTransitionOut); break;
        case PlayState::SpawnTransitionInB: EndTransitionIn(PlayState::SpawnTransitionOutB); break;
        case PlayState::SpawnTransitionOut:
        case PlayState::SpawnTransitionOutB: EndTransitionOut(); break;
        default: break;
    }
}

// --- Platform messages ---

void GameManager::Handle(int code, int value, GameEventArgs* payload) {
    if (code == PlatformMessage::kLocalPlayerAdded) {
        if (value != 1) return;
        // With shared control off, SwitchCharacter refuses to switch; the girl is given control
        // instead.
        sharedControl_ = false;
        Tell(links().handControlTo, CharacterId::Girl);
        return;
    }
    if (code != PlatformMessage::kControllerJoined) return;
    LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
    // Gives null both for no payload and for one of another type, and either ends the handling
    // below.
    const auto* joined = dynamic_cast<IntEventArgs*>(payload);
    if (players == nullptr || joined == nullptr) {
        Log("controller joined without local players");
        return;
    }
    const int controllerId = joined->get_Value();
    bool placed = false;
    for (int i = 0; i < players->get_Count() && !placed; ++i) {
        LocalPlayer* player = players->GetPlayer(i);
        // Skips players that still have a controller; the first one without takes over the joined
        // id. If player 1 has lost its controller and controller 3 joins, that player becomes 3
        // and the player count stays the same.
        if (Ask(links().hasControllerFor, false, player->get_Id())) continue;
        player->set_Id(controllerId);
        placed = true;
    }
    // A new player is added only when each existing one has its controller.
    if (!placed) players->AddPlayer(controllerId);
    Tell(links().refreshControllers);
}

}  // namespace game
