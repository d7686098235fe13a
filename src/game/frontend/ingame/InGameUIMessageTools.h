#pragma once
// Small steps the in-game interface's parts share about its message objects.
#include <string>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace kits::widgets {
class UITweener;
}  // namespace kits::widgets

namespace game {

class InputController;

namespace ingameui {

// The game manager's developer switch 15 at 1 silences the interface's messages.
bool InterfaceSuppressed();
// A controller with key bindings, whose keys the messages name.
bool NamesKeys(const InputController* controller);
void SetActive(const Ref<GameObject>& object, bool active);
// A message object comes in through its tween (its object active first) and goes out through it;
// one without a tween opens and closes by its activation.
void PlayMessage(const Ref<kits::widgets::UITweener>& tween, const Ref<GameObject>& object, bool show);
// Plays the object's first tween forward or back (nothing without one).
void PlayTween(const Ref<GameObject>& object, bool forward);
// The name of the key the controller binds to the action (empty without a controller).
std::string KeyName(const InputController* controller, InputAction action);

}  // namespace ingameui
}  // namespace game
