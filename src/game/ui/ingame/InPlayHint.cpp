/*
 * Compares, each frame, whether play is running and which controller is current with what was last
 * applied, and touches the label only on a difference. Start applies the hidden state first, so
 * the first frame of play counts as a change and fills in the text.
 */
#include "game/ui/ingame/InPlayHint.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/ControlPromptText.h"
#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"

namespace game {

void InPlayHint::Reflect(Reflector& r) { Super::Reflect(r); }

void InPlayHint::Start() { Apply(false); }

void InPlayHint::Update() {
    const GameManager* game = Singleton<GameManager>::get_ExistingInstance();
    const InputController* controller = InputWrapper::GetCurrentController();
    const bool show = game != nullptr && game->get_State() == PlayState::Playing && controller != nullptr;
    // While hidden, a change of controller alone is ignored.
    if (show == shown_ && (!show || controller == controller_)) return;
    controller_ = controller;
    Apply(show);
}

void InPlayHint::Apply(bool show) {
    shown_ = show;
    const Ref<kits::widgets::UILabel> label = GetComponent<kits::widgets::UILabel>();
    if (!label) return;
    if (show) {
        const bool pad = ControlPromptText::DeviceOf(controller_) == PromptDevice::GameController;
        ControlPromptText::SetLabelText(label, pad);
    }
    label->set_enabled(show);
}

}  // namespace game
