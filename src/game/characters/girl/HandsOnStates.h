#pragma once
// The hands-on steps of the girl's capsule-curve states (picking up, pushing and pulling; her
// grip on a handle uses the same steps): HandsEngaged holds while one plays; leaving one hands
// the character back to normal motor handling (collision resolution on, overlaps reverted, slope
// projection on), unless a push and pull still holds her hands.
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

// Hands on; startBool (none: nothing) is the animator bool that started the state, cleared.
void EngageHands(CharacterAnimBase& c, const char* startBool);
// Hands off unless a running push and pull keeps them on its handle.
void ReleaseHands(CharacterAnimBase& c);

}  // namespace game
