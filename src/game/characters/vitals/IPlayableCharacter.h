#pragma once
// A character's input source: every command a character controller reads, in one fixed order
// that every source (the player's, the queued one, the AI's) follows.
#include "game/core/Prelude.h"

namespace game {

class IPlayableCharacter {
public:
    virtual ~IPlayableCharacter() = default;
    virtual float GetMoveX() = 0;
    virtual float GetMoveY() = 0;
    virtual bool WasJumpPressed() = 0;
    virtual bool IsJumpHeld() = 0;
    virtual bool WasJumpReleased() = 0;
    virtual bool WasInteractPressed() = 0;
    virtual bool IsInteractHeld() = 0;
    virtual bool IsTopAction(int actionIndex) = 0;
    virtual bool WasInteractReleased(bool consume) = 0;
    virtual bool WasButton2Pressed() = 0;
    virtual bool WasButton2Released() = 0;
    virtual bool IsButton2Held() = 0;
    virtual bool WasButton5Pressed() = 0;
    virtual bool IsAIControlled() = 0;
    virtual bool SuppressesDirectionEvents() = 0;
    virtual bool AcceptsStickInteract() = 0;
    virtual float GetLookX() = 0;
    virtual float GetLookY() = 0;
};

}  // namespace game
