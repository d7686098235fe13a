#pragma once
// The input source of a character under a local player's control: it finds the local player
// with its player number, then that player's controller (looked up again on every query, so an
// unplugged controller is never held), and answers from the controller's state merged with
// the presses queued on the character's controller.
#include "engine/object/Object.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class CharacterAnimBase;
class InputController;
class InputManager;

class PlayerInputProvider : public IPlayableCharacter {
public:
    // The owner is the character's controller.
    PlayerInputProvider(int playerNumber, Ref<CharacterAnimBase> controller);

    float GetMoveX() override;
    float GetMoveY() override;
    bool WasJumpPressed() override;
    bool IsJumpHeld() override;
    bool WasJumpReleased() override;
    bool WasInteractPressed() override;
    bool IsInteractHeld() override;
    bool IsTopAction(int actionIndex) override;
    bool WasInteractReleased(bool consume) override;
    bool WasButton2Pressed() override;
    bool WasButton2Released() override;
    bool IsButton2Held() override;
    bool WasButton5Pressed() override;
    bool IsAIControlled() override { return false; }
    bool SuppressesDirectionEvents() override { return true; }
    bool AcceptsStickInteract() override;
    float GetLookX() override;
    float GetLookY() override;

    void Resolve();
    bool IsActive() const;
    int PlayerIndex() const { return playerNumber_ - 1; }
    // The resolved local player's id; -1 until one with this number exists.
    int LocalPlayer() const { return localPlayerId_; }

    // The binding table a controller reads: 1 for the girl's (her variant included, as a
    // girl), 2 for the fox's, 1 for any other.
    static int BindingTableFor(const CharacterAnimBase& controller);

private:
    CharacterAnimBase& Owner() const;
    // The wrapper's input manager; a missing wrapper or manager is a set-up fault.
    static InputManager& Manager();
    InputController* FindController() const;
    float Axis(InputAction id);
    bool Down(InputAction id);
    bool Held(InputAction id);
    bool Up(InputAction id);
    // Reads and (when asked) clears a queued flag, then ORs it with the button test.
    bool Merged(bool& queued, bool clear, bool (InputController::*test)(InputAction) const, InputAction id);

    int playerNumber_ = 1;
    Ref<CharacterAnimBase> controller_;
    int localPlayerId_ = -1;
};

}  // namespace game
