/*
 * Answers a character's input queries from one local player's controller. An axis or button query
 * first resolves the player id, then checks that input is neither blocked nor paused, then finds
 * the controller and reads it; without a player, or while blocked or paused, the answer is zero or
 * false. The jump press and the interact press and release also take in flags queued on the
 * character's controller, which the presses clear as they read them. A missing input manager or
 * character controller throws instead, except in the hook at the end, which turns that into no
 * answer.
 */
#include "game/characters/vitals/PlayerInputProvider.h"

#include "engine/object/Exception.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace {
constexpr InputAction kJump = InputAction::Jump;
constexpr InputAction kButton2 = InputAction::Action;
constexpr InputAction kInteract = InputAction::Interact;
constexpr InputAction kButton5 = InputAction::Special;
constexpr InputAction kMoveX = InputAction::MoveX;
constexpr InputAction kMoveY = InputAction::MoveY;
constexpr InputAction kLookX = InputAction::LookX;
constexpr InputAction kLookY = InputAction::LookY;
}  // namespace

PlayerInputProvider::PlayerInputProvider(int playerNumber, Ref<CharacterAnimBase> controller)
    : playerNumber_(playerNumber), controller_(std::move(controller)) {
    // Throws when no input manager exists yet; a local player who has not joined is no fault, as
    // later queries try again.
    Resolve();
}

CharacterAnimBase& PlayerInputProvider::Owner() const {
    if (!controller_) throw NullReferenceException("PlayerInputProvider: its character controller is gone");
    return *controller_;
}

InputManager& PlayerInputProvider::Manager() {
    InputManager* manager = InputWrapper::get_InputManager();
    if (manager == nullptr) throw NullReferenceException("PlayerInputProvider: no input wrapper or input manager");
    return *manager;
}

int PlayerInputProvider::BindingTableFor(const CharacterAnimBase& controller) {
    // The girl's test comes first: her variant is a girl's controller and reads her table.
    if (dynamic_cast<const GirlAnimController*>(&controller) != nullptr) return 1;
    if (dynamic_cast<const FoxAnimController*>(&controller) != nullptr) return 2;
    return 1;
}

void PlayerInputProvider::Resolve() {
    InputManager& manager = Manager();
    // The id is kept while its controller is there; once that goes, the next query looks the
    // player up anew.
    if (localPlayerId_ != -1 && manager.HasController(localPlayerId_)) return;
    // Player numbers start at 1 and the hook's positions at 0: player 1 asks for position 0.
    localPlayerId_ = InputHooks::Get().playerIdAt(playerNumber_ - 1);
    if (localPlayerId_ == -1) return;
    // The table is set just when the player is looked up, so ordinary queries leave the
    // controller's table alone.
    if (InputController* c = manager.FindControllerById(localPlayerId_)) c->SetBindingTable(BindingTableFor(Owner()));
}

bool PlayerInputProvider::IsActive() const {
    if (localPlayerId_ == -1) return false;
    if (InputWrapper::IsInputBlocked()) return false;
    return InputHooks::Get().gameState() != PlayState::Paused;
}

InputController* PlayerInputProvider::FindController() const { return Manager().FindControllerById(localPlayerId_); }

float PlayerInputProvider::Axis(InputAction id) {
    // Resolve comes before IsActive, which refuses an id of -1: a player who has just joined is
    // served by this same query.
    Resolve();
    if (!IsActive()) return 0.0f;
    const InputController* c = FindController();
    return c ? c->GetAxis(id) : 0.0f;
}

bool PlayerInputProvider::Down(InputAction id) {
    Resolve();
    if (!IsActive()) return false;
    const InputController* c = FindController();
    return c && c->GetButtonDown(id);
}

bool PlayerInputProvider::Held(InputAction id) {
    Resolve();
    if (!IsActive()) return false;
    const InputController* c = FindController();
    return c && c->GetButton(id);
}

bool PlayerInputProvider::Up(InputAction id) {
    Resolve();
    if (!IsActive()) return false;
    const InputController* c = FindController();
    return c && c->GetButtonUp(id);
}

bool PlayerInputProvider::Merged(bool& queued, bool clear, bool (InputController::*test)(InputAction) const, InputAction id) {
    Resolve();
    // The queued flag is left as it is here, so a press queued before a pause can still be
    // answered after it.
    if (!IsActive()) return false;
    // queued refers to the character controller's own flag, so its value is copied before the
    // clearing. A queued press and a button press in the same query give one true.
    const bool wasQueued = queued;
    if (clear) queued = false;
    const InputController* c = FindController();
    if (c == nullptr) return wasQueued;
    return (c->*test)(id) || wasQueued;
}

float PlayerInputProvider::GetMoveX() { return Axis(kMoveX); }
float PlayerInputProvider::GetMoveY() { return Axis(kMoveY); }
bool PlayerInputProvider::WasJumpPressed() { return Merged(Owner().get_queuedJump(), true, &InputController::GetButtonDown, kJump); }
bool PlayerInputProvider::IsJumpHeld() { return Held(kJump); }
bool PlayerInputProvider::WasJumpReleased() { return Up(kJump); }
bool PlayerInputProvider::WasInteractPressed() {
    return Merged(Owner().get_queuedInteractPress(), true, &InputController::GetButtonDown, kInteract);
}
bool PlayerInputProvider::IsInteractHeld() { return Held(kInteract); }
bool PlayerInputProvider::IsTopAction(int actionIndex) { return Owner().IsTopOfferedAction(actionIndex); }
bool PlayerInputProvider::WasInteractReleased(bool consume) {
    return Merged(Owner().get_queuedInteractRelease(), consume, &InputController::GetButtonUp, kInteract);
}
bool PlayerInputProvider::WasButton2Pressed() { return InputHooks::Get().button2Allowed() && Down(kButton2); }
// Not gated like the press and the hold, so a release is still reported when the button is
// disallowed while held down.
bool PlayerInputProvider::WasButton2Released() { return Up(kButton2); }
bool PlayerInputProvider::IsButton2Held() { return InputHooks::Get().button2Allowed() && Held(kButton2); }
bool PlayerInputProvider::WasButton5Pressed() { return Down(kButton5); }
bool PlayerInputProvider::AcceptsStickInteract() { return InputWrapper::IsInputBlocked(); }
float PlayerInputProvider::GetLookX() { return Axis(kLookX); }
float PlayerInputProvider::GetLookY() { return Axis(kLookY); }

// The input hooks' answer for the player a character's input source follows (declared with the
// hooks): only a player's provider follows one.
std::optional<int> InputHookDefaults::FollowedLocalPlayer(IPlayableCharacter* source) {
    auto* player = dynamic_cast<PlayerInputProvider*>(source);
    if (player == nullptr) return std::nullopt;
    try {
        player->Resolve();
    } catch (const Exception&) {
        return std::nullopt;
    }
    // Still -1 when no local player has this number yet; no value means the source is not a
    // player's, or resolving threw.
    return player->LocalPlayer();
}

}  // namespace game
