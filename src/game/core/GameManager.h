#pragma once
// The game manager: the scene component of the game manager root prefab that holds the state of
// play: a numbered play state with its timer, the pause and its frozen time scale, the two
// playable characters (5 the girl, 6 the fox) and which one the player controls, the two
// containers that spawned objects go under, the level exits and the developer switches.
//
// It is the class-wide instance from its awake on; the event bus delivers nothing while no game
// manager exists. It hears platform messages 0 (a second player joined) and 22 (a controller
// joined) while active.
//
// Its per-frame update is mostly about input: the developer restart key, the level-start
// event, inactivity timers that send the game back to level one or drop local players, the
// second player's toggle, and the timed flow states (intro, quitting, respawn, spawn
// transitions) that block and release gameplay input.
//
// Neighbours that are not built yet, and those that tests stand in for, are reached through
// GameManagerLinks; an entry goes once its neighbour exists and is called directly. The in-game
// interface above it is asked through its port (InterfacePort), the players' controllers
// through the input layer's (PlayerInputPort).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "game/core/Callbacks.h"
#include "game/core/CharacterId.h"
#include "game/core/GameTimer.h"
#include "game/core/PlayState.h"
#include "game/core/Prelude.h"
#include "game/core/Singleton.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/EventSubscription.h"

namespace game {

class GameManager;
class InputController;

namespace InputLinks {
bool HasControllerFor(int playerId);
void RefreshControllers();
}  // namespace InputLinks

// The character services' answers (the character lookup, the avatar manager, the active
// character watcher), written on the boot floor.
namespace CharacterLinks {
// Both playable characters are in the lookup.
bool BothCharactersPresent();
// A character was set: the avatar manager refreshes when its main avatar is set (nothing
// without one).
void RefreshAvatars();
bool IsAnyCompanionActive();
bool AreActiveCompanionsSuspended();
void HandControlTo(int id);
bool CheckCharacterComponents(int id, const Ref<GameObject>& character);
bool ControllerAllowsSwitch(const Ref<GameObject>& active, int id);
void SetWatcherFlag(bool enabled);
}  // namespace CharacterLinks

// The quest log is made (from the game manager's awake on, the graphs' quest triggers subscribe
// to it when they begin), on the boot floor.
namespace QuestLinks {
void CreateQuestLog();
}  // namespace QuestLinks

// The save game manager's answer: when the respawn countdown ends, the registered save game
// manager's restart step (its lighting restore); nothing without one.
namespace SaveLinks {
void RestoreLighting();
}  // namespace SaveLinks

// What the game manager asks of the subsystems around it. Every entry may be empty; the
// comment says what an empty entry answers.
struct GameManagerLinks {
    // Zone manager: the current zone is the level data's default level (false).
    std::function<bool()> isOnDefaultLevel;
    // Zone manager: the options changed (nothing).
    std::function<void()> optionsChanged;
    // Character lookup (answered by it by default; an emptied entry answers what is in
    // brackets): the two either-character queries, a companion AI is active and the active
    // ones are suspended (false), the hand-over of control (nothing), the check of a character
    // object (any live object).
    std::function<bool()> eitherCharacterQueryA = CharacterLinks::IsAnyCompanionActive;
    std::function<bool()> eitherCharacterQueryB = CharacterLinks::AreActiveCompanionsSuspended;
    std::function<void(int id)> handControlTo = CharacterLinks::HandControlTo;
    std::function<bool(int id, const Ref<GameObject>&)> checkCharacter = CharacterLinks::CheckCharacterComponents;
    // With the switch restriction on: whether the active character's controller lets it switch
    // (answered from the controller by default; empty: false, refuse).
    std::function<bool(const Ref<GameObject>& active, int id)> controllerAllowsSwitch =
        CharacterLinks::ControllerAllowsSwitch;
    // Active character watcher's class-wide switch-sound flag (answered by it; empty: nothing).
    std::function<void(bool)> setWatcherFlag = CharacterLinks::SetWatcherFlag;
    // Input (answered by the input wrapper by default; without one: false and nothing):
    // whether a player id has a controller, refresh the binding tables by player.
    std::function<bool(int playerId)> hasControllerFor = InputLinks::HasControllerFor;
    std::function<void()> refreshControllers = InputLinks::RefreshControllers;
    // Front end: close an open insight view; change the menu flow state (nothing).
    std::function<void()> closeInsightIfOpen;
    std::function<void(int state)> changeMenuState;
    // Loads a build index replacing the current scene (the engine's level load).
    std::function<void(int buildIndex)> loadLevel;
    // The loaded level's build index (the engine's).
    std::function<int()> loadedLevel;
    // Character lookup: assign the local players to the characters, from this id (answered by
    // the lookup; empty: nothing).
    std::function<void(int characterId)> assignPlayers = CharacterLinks::HandControlTo;
    // Save game manager: restore the checkpoint's lighting and put the characters back (answered
    // by the registered save game manager; empty: nothing).
    std::function<void()> restoreLighting = SaveLinks::RestoreLighting;
};

using GameManagerBase = Singleton<GameManager>;

class GameManager : public GameManagerBase, public IPlatformMessageHandler {
    ENGINE_COMPONENT(GameManager, GameManagerBase)
public:
    static constexpr int kConsoleVariableCount = 15;
    // Developer switches of the update (numbers of GetDevSwitch).
    static constexpr int kButton2LockSwitch = 4;
    static constexpr int kIdleExitSwitch = 10;
    static constexpr int kPlayerTimeoutSwitch = 11;
    static constexpr int kSecondIdleSwitch = 12;
    // Engine input button names the update reads.
    static constexpr const char* kRestartButton = "Restart";
    static constexpr const char* kConfirmButton = "Submit";
    static constexpr const char* kSecondButton = "Cancel";
    // The audio id that a pause from the device (going to the background) pauses.
    static constexpr const char* kPausedAudioId = "music";

    static GameManagerLinks& links();

    GameManager();
    void Reflect(Reflector& r) override;

    static int IdToSlot(int id) { return id == CharacterId::Girl || id == CharacterId::Fox ? id - CharacterId::Girl : 0; }

    // --- Play state ---
    PlayState get_State() const { return state_; }
    bool get_IsPlaying() const { return state_ == PlayState::Playing; }
    bool IsPaused() const { return state_ == PlayState::Paused; }
    // Stores the state, restarts its timer and dispatches event 62.
    void SetState(PlayState state);
    void set_StateDirect(PlayState state) { state_ = state; }
    bool TryBeginIntro();
    bool TryBeginExitFromPlaying();
    void Quit();
    // How far the current state's duration has run, 0 to 1; 1 when no timer runs.
    float GetStateProgress() const;
    void SetPaused(bool pause, bool withMenu);
    bool IsInterfaceBusy() const;
    GameTimer& get_StateTimer() { return stateTimer_; }

    // --- Characters ---
    Ref<GameObject> GetCharacter(int id) const;
    std::array<Ref<GameObject>, 2> GetCharacters() const { return characters_; }
    Ref<GameObject> GetActiveCharacter() const { return GetCharacter(activeCharacterId_); }
    Ref<GameObject> GetOtherCharacter() const { return GetCharacter(activeCharacterId_ == CharacterId::Girl ? CharacterId::Fox : CharacterId::Girl); }
    int get_ActiveCharacterKind() const { return activeCharacterId_; }
    void SetCharacter(int id, const Ref<GameObject>& character);
    void SwitchCharacter(bool force);
    void SetActiveCharacter(int id);
    void ResetToGirl();
    void ApplyActiveCharacter();
    void EnableSwitching() { switchingAllowed_ = true; }
    bool get_SwitchingAllowed() const { return switchingAllowed_; }
    // Companion mode is shared control under the characters' name for it: while one player
    // plays both, the character the player does not control is its companion AI's.
    bool get_CompanionMode() const { return sharedControl_; }
    void set_CompanionMode(bool on) { sharedControl_ = on; }
    Ref<GameObject> GetAnchor(int id) const;
    // A marker stands for the object that carries it, with its character id.
    void RegisterAnchor(int characterId, const Ref<GameObject>& marker);
    void UnregisterAnchor(int characterId, const Ref<GameObject>& marker);

    // --- Spawning ---
    Ref<GameObject> get_ContainerA() const { return containerA_; }
    Ref<GameObject> get_ContainerB() const { return containerB_; }
    // Under container B when persistent, else container A.
    Ref<GameObject> SpawnPrefab(const Ref<GameObject>& prefab, bool persistent);
    // A game object goes under the hint's parent unless that parent is one of the containers.
    Ref<Object> SpawnPrefabUnder(const Ref<Object>& prefab, bool persistent, const Ref<GameObject>& hint,
                                 const Vector3& position, const Quaternion& rotation);
    void RebuildContainers();

    // --- Level exits ---
    void ExitToLevelOne();
    void ExitToTitle();
    void OpenMainMenuState();
    static void ResetPlayersAndInput();
    // True while ResetPlayersAndInput removes the players: the game's own act, not a device
    // that went away.
    static bool get_ResettingPlayers() { return resettingPlayers_; }
    void RequestQuitFromMenu();
    void RequestMenuFromMenu();

    // --- Developer operations ---
    void CycleVSync();
    void SetVSync(int count);
    void ToggleDebugFlag() { debugToggle_ = !debugToggle_; }
    bool get_DebugFlag() const { return debugToggle_; }
    bool AreDebugFeaturesOn() const;
    bool IsFeatureAOn() const;
    bool IsFeatureBOff() const;
    bool IsDebugModeOne() const;
    bool IsZoneGraceOver() const;
    // The integer value of developer switch 1..15; its default while no console holds it.
    int GetDevSwitch(int number) const;
    // The console variable names of the switches, by number - 1.
    static const std::array<const char*, kConsoleVariableCount>& DevSwitchNames();
    void ResetTimeScale();
    void RestartTimers();
    void RestartPairTimers();
    void SavePreferences();
    // The time-scale and console-hide keys of a controller (state 3, development builds only).
    void DebugShortcuts(InputController* controller);
    int get_TimeScaleStep() const { return timeScaleStep_; }
    int get_ConsoleHideStep() const { return consoleHideStep_; }
    // The button-2 switch query: true while the button-2 developer switch is missing or 0.
    bool IsButton2Allowed() const { return GetDevSwitch(kButton2LockSwitch) == 0; }

    // --- The frame update ---
    void ResetIdleTimer() { realtimeTimerA_.Start(); }
    void RestartSecondIdleTimer() { realtimeTimerB_.Start(); }
    void StartPlayerTimers() { RestartPairTimers(); }
    // In a development build with the feature switch on, the restart button (read even while
    // the console is open) sends the game back to level one.
    void CheckRestartKey();
    void UpdateIdleTimers();
    void UpdateSecondIdleTimer();
    const GameTimer& get_IdleTimer() const { return realtimeTimerA_; }
    const GameTimer& get_SecondIdleTimer() const { return realtimeTimerB_; }
    const GameTimer& get_PlayerTimer(int index) const { return realtimePair_[index == 1 ? 1 : 0]; }
    GameTimer& get_SkipTimer() { return skipTimer_; }
    const GameTimer& get_ZoneTimer() const { return zoneTimer_; }
    bool get_SecondPlayerActive() const { return secondPlayerActive_; }
    // The developer panel: a quit button and a menu button.
    void OnDebugGui();
    float get_SavedTimeScale() const { return savedTimeScale_; }
    // What the end of a pause gives back.
    void set_SavedTimeScale(float scale) { savedTimeScale_ = scale; }

    // --- Plain accessors ---
    bool get_OverlayShown() const { return overlayShown_; }
    void set_OverlayShown(bool v) { overlayShown_ = v; }
    bool get_PausedWithMenu() const { return pausedWithMenu_; }
    bool get_SharedControl() const { return sharedControl_; }
    void set_SharedControl(bool v) { sharedControl_ = v; }
    bool get_SwitchingBlocked() const { return switchingBlocked_; }
    void set_SwitchingBlocked(bool v) { switchingBlocked_ = v; }
    bool get_StatisticsOverlayEnabled() const { return statisticsOverlayEnabled_; }
    void set_StatisticsOverlayEnabled(bool v) { statisticsOverlayEnabled_ = v; }
    bool get_FlagB() const { return flagB_; }
    void set_FlagB(bool v) { flagB_ = v; }
    const std::string& get_LevelText() const { return levelText_; }
    void set_LevelText(const std::string& v) { levelText_ = v; }
    float get_CurrentRespawnHold() const { return currentRespawnHold_; }
    void set_CurrentRespawnHold(float v) { currentRespawnHold_ = v; }
    // The state delay: the wait of the current timed state (the respawn's hold). A restart at
    // the checkpoint sets it for the respawn it starts.
    void SetStateDelay(float seconds) { currentRespawnHold_ = seconds; }
    bool get_QuitRequested() const { return quitRequested_; }
    bool get_RaiseContainersEvent() const { return raiseContainersEvent_; }
    void set_RaiseContainersEvent(bool v) { raiseContainersEvent_ = v; }
    GameManagerNotifyHandler& get_TransitionNotify() { return transitionNotify_; }
    bool IsConstantQueryA() const { return false; }
    // A drop between two ground contacts of a character larger than this hurts it.
    float fallDamageHeight = 3.0f;
    // World units per second that a built rope carries its climbers along its path.
    static constexpr float kDefaultRopeSpeed = 5.0f;
    float ropeSpeed = kDefaultRopeSpeed;
    // The speeds of the speed volumes by their index; the third is also the threshold at which
    // volume-driven movers react.
    std::vector<float> speedTable{0.5f, 1.0f, 2.0f};
    // 0 for an index outside the table.
    float GetSpeed(int index) const {
        return index >= 0 && index < static_cast<int>(speedTable.size()) ? speedTable[index] : 0.0f;
    }
    bool IsConstantQueryB() const { return false; }
    // How long a spirit takes to materialise, and the dissolve value its materials take along
    // the way (by the ratio of that time).
    float dissolveDuration = 0.25f;
    AnimationCurve dissolveCurve;

    // Platform messages 0 and 22.
    void Handle(int code, int value, GameEventArgs* payload) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLevelWasLoaded(int level) override;
    void Update() override;
    // A scene may start the game manager in a play state (the demo starts playing, 3).
    void Start() override;

private:
    static inline bool resettingPlayers_ = false;
    bool Confirmed(const InputController* current) const;
    void UpdateState(InputController* current);
    void UpdateRespawn(InputController* current);
    void UpdateSecondPlayer();
    void EndTransitionIn(PlayState next);
    void EndTransitionOut();
    float DevSwitchSeconds(int number) const;
    void OnZoneSet(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnZoneChanged(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void DestroyContainers(bool rename);
    void LeaveToLevel(int buildIndex, bool askContinue);

    PlayState state_ = PlayState::NotStarted;
    Ref<GameObject> containerA_;
    Ref<GameObject> containerB_;
    std::array<Ref<GameObject>, 2> characters_{};
    std::array<Ref<GameObject>, 2> anchors_{};
    GameTimer stateTimer_;
    float introDuration_ = 3.0f;
    float quitDelay_ = 0.1f;
    float quitWait_ = 0.5f;
    float respawnHold_ = 0.5f;
    float respawnSkipWindow_ = 2.0f;
    float currentRespawnHold_ = 0.0f;
    GameTimer skipTimer_;
    float respawnFadeDelay_ = 1.0f;
    float respawnFadeDuration_ = 0.25f;
    float transitionInDuration_ = 0.25f;
    float transitionOutDuration_ = 0.25f;
    GameManagerNotifyHandler transitionNotify_;
    bool quitRequested_ = false;
    bool sharedControl_ = true;
    bool statisticsOverlayEnabled_ = false;
    bool flagB_ = false;
    int activeCharacterId_ = CharacterId::Girl;
    std::array<std::unique_ptr<ConsoleVariable>, kConsoleVariableCount> devSwitches_{};
    RealtimeGameTimer realtimeTimerA_;
    RealtimeGameTimer realtimeTimerB_;
    std::array<RealtimeGameTimer, 2> realtimePair_{};
    float savedTimeScale_ = 1.0f;
    bool switchingAllowed_ = true;
    bool overlayShown_ = false;
    bool pausedWithMenu_ = true;
    bool raiseContainersEvent_ = false;
    bool debugToggle_ = false;
    std::string levelText_ = "level";
    int timeScaleStep_ = 0;
    int consoleHideStep_ = 0;
    GameTimer zoneTimer_;
    float zoneGrace_ = 1.5f;
    bool switchingBlocked_ = false;
    EventSubscription events_;
    bool secondPlayerActive_ = false;
    int startState_ = 0;
    // The update's last state: preferences are saved once on entering state 6.
    std::optional<PlayState> updatedState_;
};

}  // namespace game
