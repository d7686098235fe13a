#pragma once
// The game manager's play states. The numbers are the values content and the console use
// (the game manager's start state, the console's state command), so they never change; the
// comment of each says what the state means and what leaves it.
#include <iosfwd>

namespace game {

enum class PlayState : int {
    NotStarted = 0,          // nothing started yet; left by SetState
    BeforeIntro = 1,         // before the intro: Quit quits at once; TryBeginIntro goes to Intro
    Intro = 2,               // the intro: its duration, a confirm or the second button go to Paused
    Playing = 3,             // play; SetPaused(true) goes to Paused, TryBeginExitFromPlaying and Quit to Quitting
    Paused = 4,              // paused (time frozen off the default level); SetPaused(false) goes to Playing
    Quitting = 5,            // the quit delay runs, then Quit
    Quit = 6,                // saves the preferences, quits the application when a quit was requested
    RespawnPrompt = 7,       // waits for a confirm, then Respawn (the save game manager's restart)
    Respawn = 8,             // input blocked for the respawn hold (skippable), then RespawnFade
    RespawnFade = 9,         // the fade after a respawn, then Playing
    SpawnTransitionIn = 10,  // input blocked for the transition in (the character spawner), then SpawnTransitionOut
    SpawnTransitionOut = 11, // the transition out, then Playing with input released
    SpawnTransitionInB = 12, // as SpawnTransitionIn, then SpawnTransitionOutB
    SpawnTransitionOutB = 13,// as SpawnTransitionOut
};

// The member name ("Playing"); null for a value outside the list, which the stream form writes
// as its number. For log lines and test messages.
const char* PlayStateName(PlayState state);
std::ostream& operator<<(std::ostream& out, PlayState state);

}  // namespace game
