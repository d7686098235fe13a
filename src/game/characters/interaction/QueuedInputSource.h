#pragma once
// The input source of a character that no player controls: it answers from the requests that
// the companion AI, level scripts and effect nodes queue on the character's controller (an
// interact press, an interact release, the offered actions), so that they make the character
// interact exactly as a player's press would. Axes are 0 and every other button is up.
#include "engine/object/Object.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class QueuedInputSource : public IPlayableCharacter {
public:
    explicit QueuedInputSource(Ref<CharacterAnimBase> controller) : Controller(std::move(controller)) {}

    float GetMoveX() override { return 0.0f; }
    float GetMoveY() override { return 0.0f; }
    bool WasJumpPressed() override { return false; }
    bool IsJumpHeld() override { return false; }
    bool WasJumpReleased() override { return false; }
    // The queued press, used up by the read.
    bool WasInteractPressed() override;
    bool IsInteractHeld() override { return false; }
    bool IsTopAction(int actionIndex) override;
    // The queued release; used up only when consume is set.
    bool WasInteractReleased(bool consume) override;
    bool WasButton2Pressed() override { return false; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return false; }
    bool SuppressesDirectionEvents() override { return true; }
    bool AcceptsStickInteract() override;
    float GetLookX() override { return 0.0f; }
    float GetLookY() override { return 0.0f; }

    Ref<CharacterAnimBase> Controller;
};

}  // namespace game
