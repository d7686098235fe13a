#pragma once
// The in-game interface's level transitions, a part of the in-game UI manager: the loading
// screen while a level loads (event 51), the hold between the level's ready point (53) and the
// player entering it (49), the exit to level 1 that waits for the end of a transition, the
// ambience the loading fades, and a level change that failed. The manager keeps the loading
// screen's scene objects (its serialised fields) and answers for the part.
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class GameEventArgs;
class InGameUIManager;

class InGameUILevelTransitions {
public:
    explicit InGameUILevelTransitions(InGameUIManager& owner) : owner_(owner) {}
    InGameUILevelTransitions(const InGameUILevelTransitions&) = delete;
    InGameUILevelTransitions& operator=(const InGameUILevelTransitions&) = delete;

    // A level loads behind the loading screen, or the level waits between ready and entered.
    bool IsBusy() const { return transitionTimer.IsRunning() || levelTransition; }
    // An exit to level 1 may happen now; otherwise it is remembered for the end (false).
    bool TryExitNow();
    void OnLevelLoadStarted(GameEventArgs* args);
    void ShowLoadingScreen(bool show, int levelId);
    void OnLevelReady(GameEventArgs* args);
    // The level let in after its ready point: time runs again.
    void OnLevelWasLoaded();
    void OnZoneEntered();
    // A level change that failed: the hold, the exit and the timers go.
    void Abandon();

    bool levelTransition = false;
    bool loadingScreenShown = false;
    bool exitRequested = false;
    RealtimeGameTimer transitionTimer;
    RealtimeGameTimer loadingTimer;

private:
    void FillLoadingScreen(int levelId);
    void FadeAmbience(float target);

    InGameUIManager& owner_;
};

}  // namespace game
